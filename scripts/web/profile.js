// Where a frame's time goes in the page, from Chromium's own trace, on the
// phone the page test emulates:
//
//   node profile.js URL [landscape|portrait] [menu|level|water] [SECONDS] [TRACE.json]
//
// URL serves the site as serve.py does. "level" taps through to the
// puzzle's level 1, "water" also draws its solution and lets the tap run
// (the buttons' places from the PLACES environment variable, a file as
// test.sh writes it). Prints the frame rate and, per thread, the trace's
// busiest slices in milliseconds a frame.
'use strict';
const fs = require('fs');
const os = require('os');
const path = require('path');
const puppeteer = require('puppeteer-core');

const [url, orientation = 'landscape', where = 'menu', seconds = '3', traceOut] = process.argv.slice(2);
const landscape = orientation == 'landscape';
const viewport = { width: landscape ? 844 : 390, height: landscape ? 390 : 844, deviceScaleFactor: 3,
  isMobile: true, hasTouch: true, isLandscape: landscape };
const settle = (ms) => new Promise((done) => setTimeout(done, ms));

function onPage(reference) {
  const scale = Math.min(viewport.width / 1920, viewport.height / 1080);
  const x = (viewport.width - 1920 * scale) / 2, y = (viewport.height - 1080 * scale) / 2;
  return { x: x + reference[0] * scale, y: y + reference[1] * scale };
}

// Level 1's recorded solution drawn by a finger, a move a frame; the tap then runs.
async function drawSolution(page) {
  const lines = fs.readFileSync(path.join(__dirname, '../../scenes/solutions/1.jsonl'), 'utf8')
    .split('\n').filter((l) => l.trim()).slice(1).map((l) => JSON.parse(l));
  const touch = page.touchscreen;
  for (const c of lines) {
    if (c.cmd != 'pointer') continue;
    const at = onPage([960 + c.x * 108, 540 - c.y * 108]);
    if (c.action == 'down') await touch.touchStart(at.x, at.y);
    else if (c.action == 'move') await touch.touchMove(at.x, at.y);
    else if (c.action == 'up') await touch.touchEnd();
    await settle(16);
  }
  await settle(1000);
}

async function main() {
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'biryani-profile-'));
  // SOFTWARE_COMPOSITING=0: the compositor on SwiftShader's GL too, as a
  // phone composites on its GPU, instead of reading each frame back.
  const args = [...(process.env.SOFTWARE_COMPOSITING == '0' ? [] : ['--disable-gpu']), '--disable-quic', '--no-first-run', '--disable-background-networking',
    '--disable-component-update', '--disable-sync', '--enable-unsafe-swiftshader'];
  if (process.geteuid && process.geteuid() === 0) args.push('--no-sandbox');
  const browser = await puppeteer.launch({ executablePath: process.env.CHROMIUM || '/usr/bin/chromium',
    headless: true, userDataDir: profile, args });
  try {
    const page = await browser.newPage();
    await page.emulate({ viewport, userAgent: 'Mozilla/5.0 (Linux; Android 14) Mobile' });
    await page.goto(url, { waitUntil: 'load' });
    await page.waitForFunction(() => window.biryani && window.biryani.biryaniAsk &&
      window.biryani.biryaniAsk({ cmd: 'state' }).scene == 'MainMenu', { timeout: 240000, polling: 100 });
    await settle(3000);
    if (where == 'level' || where == 'water') {
      const places = JSON.parse(fs.readFileSync(process.env.PLACES, 'utf8'));
      const tap = async (name, scene) => {
        const at = onPage(places[name]);
        await page.touchscreen.tap(at.x, at.y);
        if (scene) await page.waitForFunction((s) => window.biryani.biryaniAsk({ cmd: 'state' }).scene == s,
          { timeout: 40000, polling: 100 }, scene);
        await settle(1500);
      };
      await tap('accept');
      await tap('play', 'Selection_br');
      await settle(2000);
      await tap('puzzle', 'LevelMenu');
      await tap('level-1', '1');
      if (where == 'water') await drawSolution(page);
    }
    await page.tracing.start({ categories: ['devtools.timeline', 'disabled-by-default-devtools.timeline',
      'disabled-by-default-devtools.timeline.frame', 'toplevel', 'gpu', 'viz', 'cc', 'v8', 'blink'] });
    const frames = await page.evaluate((ms) => new Promise((done) => {
      let n = 0;
      const start = performance.now();
      const count = (now) => (now - start < ms ? (n++, requestAnimationFrame(count)) : done(n * 1000 / (now - start)));
      requestAnimationFrame(count);
    }), Number(seconds) * 1000);
    const trace = JSON.parse((await page.tracing.stop()).toString());
    const shown = await page.evaluate(() => ({ scene: window.biryani.biryaniAsk({ cmd: 'state' }).scene,
      drops: (window.biryani.biryaniAsk({ cmd: 'objects', tag: 'DynamicParticle' }).objects || []).length,
      canvas: `${document.getElementById('canvas').width} x ${document.getElementById('canvas').height}` }));
    console.log(`scene ${shown.scene}, ${shown.drops} drops, canvas ${shown.canvas}`);
    if (traceOut) fs.writeFileSync(traceOut, JSON.stringify(trace));
    report(trace, frames, Number(seconds));
  } finally {
    await browser.close();
    fs.rmSync(profile, { recursive: true, force: true });
  }
}

function report(trace, fps, seconds) {
  const events = trace.traceEvents || trace;
  const threads = new Map();
  for (const e of events)
    if (e.ph == 'M' && e.name == 'thread_name') threads.set(`${e.pid}:${e.tid}`, e.args.name);
  // Only the outermost slice of each kind counts: a slice inside one of the same name is not counted twice.
  const byThread = new Map();
  for (const e of events) {
    if (e.ph != 'X' || !e.dur) continue;
    const thread = threads.get(`${e.pid}:${e.tid}`) || `${e.pid}:${e.tid}`;
    if (!byThread.has(thread)) byThread.set(thread, new Map());
    const names = byThread.get(thread);
    names.set(e.name, (names.get(e.name) || 0) + e.dur / 1000);
  }
  const frames = fps * seconds;
  console.log(`${fps.toFixed(1)} frames a second (${frames.toFixed(0)} frames traced)`);
  const rows = [];
  for (const [thread, names] of byThread)
    for (const [name, ms] of names) rows.push({ thread, name, perFrame: ms / frames });
  rows.sort((a, b) => b.perFrame - a.perFrame);
  for (const r of rows.slice(0, 40))
    console.log(`${r.perFrame.toFixed(2).padStart(8)} ms a frame  ${r.thread.padEnd(28)} ${r.name}`);
}

main().catch((e) => {
  console.error('profile: ' + e.message);
  process.exit(1);
});
