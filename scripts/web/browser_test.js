// The web build in headless Chromium, played by touch on an emulated phone.
//
//   node browser_test.js URL SITE PLACES_JSON SERVER_PID_FILE [SCREENSHOT.png]
//
// URL serves SITE (a copy of build-web/site/, which the test changes to make
// a new build) as serve.py does (pre-compressed files);
// PLACES_JSON holds where the buttons the test touches are on the reference
// screen, as the game's own driver reports them. SERVER_PID_FILE names the
// server's process, which the offline check stops. Prints each check and the
// measured figures, then "N passed, N failed".
'use strict';
const { execFileSync } = require('child_process');
const fs = require('fs');
const os = require('os');
const path = require('path');
const puppeteer = require('puppeteer-core');

const [url, site, placesFile, serverPidFile, screenshotOut] = process.argv.slice(2);
const places = JSON.parse(fs.readFileSync(placesFile, 'utf8'));
const solution = fs.readFileSync(path.join(__dirname, '../../scenes/solutions/1.jsonl'), 'utf8')
  .split('\n').filter((l) => l.trim()).slice(1).map((l) => JSON.parse(l));
const phoneLandscape = { width: 844, height: 390, deviceScaleFactor: 3, isMobile: true, hasTouch: true,
  isLandscape: true };
const phonePortrait = { width: 390, height: 844, deviceScaleFactor: 3, isMobile: true, hasTouch: true,
  isLandscape: false };
const phoneAgent = 'Mozilla/5.0 (Linux; Android 14; Pixel 8) AppleWebKit/537.36 (KHTML, like Gecko) ' +
  'Chrome/124.0 Mobile Safari/537.36';

let passed = 0, failed = 0;
const figures = [];
function check(ok, what) {
  console.log((ok ? 'ok   ' : 'FAIL ') + what);
  if (ok) passed++;
  else failed++;
  return ok;
}
function figure(text) {
  figures.push(text);
  console.log('     ' + text);
}
const settle = (ms) => new Promise((done) => setTimeout(done, ms));

// Chromium as the project runs it: headless, software drawing, no network
// of its own, a fresh profile; the sandbox off only for root.
const profiles = [];
function launch(profile) {
  if (!profile) {
    profile = fs.mkdtempSync(path.join(os.tmpdir(), 'biryani-chromium-'));
    profiles.push(profile);
  }
  const args = ['--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking',
    '--disable-component-update', '--disable-sync', '--enable-unsafe-swiftshader',
    '--autoplay-policy=document-user-activation-required'];
  if (process.geteuid && process.geteuid() === 0) args.push('--no-sandbox');
  return puppeteer.launch({
    executablePath: process.env.CHROMIUM || '/usr/bin/chromium',
    headless: true,
    userDataDir: profile,
    args,
  }).then((browser) => Object.assign(browser, { profile }));
}

// Before any script of the page: a meter on whatever the page plays, the
// vibrations it asks for, and (when asked) a browser that refuses to keep
// the storage.
function instrument(options) {
  window.biryaniTest = { vibrations: [], meter: null };
  navigator.vibrate = function (pattern) {
    window.biryaniTest.vibrations.push(pattern);
    return true;
  };
  if (options.refuseStorage && navigator.storage)
    navigator.storage.persist = () => Promise.resolve(false);
  const connect = AudioNode.prototype.connect;
  AudioNode.prototype.connect = function (target, ...rest) {
    if (target instanceof AudioDestinationNode) {
      const context = target.context;
      if (!window.biryaniTest.meter) {
        window.biryaniTest.meter = context.createAnalyser();
        window.biryaniTest.meter.fftSize = 2048;
      }
      // In the path, so the browser pulls the meter as it pulls the speakers.
      connect.call(this, window.biryaniTest.meter);
      return connect.call(window.biryaniTest.meter, target, ...rest);
    }
    return connect.call(this, target, ...rest);
  };
}

async function open(browser, viewport, options = {}) {
  const page = await browser.newPage();
  await page.emulate({ viewport, userAgent: phoneAgent });
  await page.evaluateOnNewDocument(instrument, options);
  // The page's own console calls (the browser's own notes, such as the
  // deprecation of SDL's ScriptProcessorNode, come by another way and are
  // counted apart).
  const messages = [], browserNotes = [];
  const cdp = await page.target().createCDPSession();
  await cdp.send('Runtime.enable');
  await cdp.send('Log.enable');
  cdp.on('Runtime.consoleAPICalled', (e) => messages.push({ type: e.type,
    text: e.args.map((a) => (a.value !== undefined ? String(a.value) : a.description || '')).join(' ') }));
  cdp.on('Log.entryAdded', (e) => browserNotes.push(e.entry.source + ': ' + e.entry.text));
  page.on('pageerror', (e) => messages.push({ type: 'pageerror', text: e.message }));
  await page.goto(url + (options.query || ''), { waitUntil: 'load' });
  await page.waitForFunction(() => window.biryani && window.biryani.biryaniFirstFrameAt, { timeout: 60000 });
  const firstFrame = await page.evaluate(() => window.biryani.biryaniFirstFrameAt);
  return { page, firstFrame, messages, browserNotes, viewport };
}

function traced(page, predicate, timeout = 20000) {
  return page
    .waitForFunction(
      (source) => window.biryani.biryaniTraceLines.some(new Function('e', 'return ' + source)),
      { timeout, polling: 50 }, predicate)
    .then(() => true, () => false);
}

function ask(page, command) {
  return page.evaluate((c) => window.biryani.biryaniAsk(c), command);
}

// Where a point of the 1920 x 1080 reference screen is on the page: the
// game is letterboxed into the window.
function onPage(viewport, reference) {
  const scale = Math.min(viewport.width / 1920, viewport.height / 1080);
  const x = (viewport.width - 1920 * scale) / 2, y = (viewport.height - 1080 * scale) / 2;
  return { x: x + reference[0] * scale, y: y + reference[1] * scale };
}
// A world point (the camera's 10 units tall, centred) on the reference screen.
function worldToReference(x, y) {
  const perUnit = 1080 / 10;
  return [960 + x * perUnit, 540 - y * perUnit];
}

async function tap(session, name) {
  const at = onPage(session.viewport, places[name]);
  await session.page.touchscreen.tap(at.x, at.y);
}

// The privacy notice shows until it is accepted: on a profile that has
// accepted it, there is nothing to tap (and its spot is another button's).
async function acceptNotice(session) {
  const notice = await ask(session.page, { cmd: 'object', name: 'PrivacyPanel' });
  if (notice.activeInHierarchy) await tap(session, 'accept');
}

async function menuReady(session) {
  const ok = await traced(session.page, "e.event == 'scene-start' && e.scene == 'MainMenu'");
  await session.page.waitForFunction(() => window.biryani.biryaniAsk({ cmd: 'state' }).time > 4.5,
    { timeout: 30000 }).catch(() => {});
  return ok;
}

async function framesPerSecond(page, seconds = 3) {
  return page.evaluate((ms) => new Promise((done) => {
    let frames = 0;
    const start = performance.now();
    function count(now) {
      frames++;
      if (now - start < ms) requestAnimationFrame(count);
      else done((frames * 1000) / (now - start));
    }
    requestAnimationFrame(count);
  }), seconds * 1000);
}

// The canvas's pixels, and the game's 16:9 picture letterboxed in them.
function backingStore(page) {
  return page.evaluate(() => {
    const { width, height } = document.getElementById('canvas');
    const unit = Math.min(width / 16, height / 9);
    return { width, height, picture: { width: Math.round(16 * unit), height: Math.round(9 * unit) } };
  });
}
const withinCaps = (store) => store.width <= 1920 && store.height <= 1080 && store.picture.width <= 1280 &&
  store.picture.height <= 720;
const described = (store) => `${store.width} x ${store.height}, the picture ${store.picture.width} x ` +
  `${store.picture.height} (at most 1280 x 720 in at most 1920 x 1080)`;

// Distinct colours of a screenshot, counted in the page.
async function colours(page) {
  const png = await page.screenshot({ encoding: 'base64' });
  if (screenshotOut) fs.writeFileSync(screenshotOut, Buffer.from(png, 'base64'));
  return page.evaluate(async (data) => {
    const image = new Image();
    image.src = 'data:image/png;base64,' + data;
    await image.decode();
    const canvas = document.createElement('canvas');
    canvas.width = image.width;
    canvas.height = image.height;
    const context = canvas.getContext('2d');
    context.drawImage(image, 0, 0);
    const pixels = context.getImageData(0, 0, image.width, image.height).data;
    const seen = new Set();
    for (let i = 0; i < pixels.length && seen.size < 1000; i += 4 * 7)
      seen.add((pixels[i] << 16) | (pixels[i + 1] << 8) | pixels[i + 2]);
    return seen.size;
  }, png);
}

// From the main menu (notice accepted) by touch to the puzzle's level 1.
async function toLevelOne(session) {
  await tap(session, 'play');
  if (!await traced(session.page, "e.event == 'scene-start' && e.scene == 'Selection_br'", 40000)) return false;
  await settle(1500);
  await tap(session, 'puzzle');
  if (!await traced(session.page, "e.event == 'scene-start' && e.scene == 'LevelMenu'", 40000)) return false;
  await settle(1500);
  await tap(session, 'level-1');
  return traced(session.page, "e.event == 'scene-start' && e.scene == '1'", 40000);
}

// Level 1's recorded solution drawn by a finger, a move a frame.
async function drawSolution(session) {
  const touch = session.page.touchscreen;
  let down = false;
  for (const c of solution) {
    if (c.cmd != 'pointer') continue;
    const at = onPage(session.viewport, worldToReference(c.x, c.y));
    if (c.action == 'down') {
      await touch.touchStart(at.x, at.y);
      down = true;
    } else if (c.action == 'move' && down) {
      await touch.touchMove(at.x, at.y);
    } else if (c.action == 'up' && down) {
      await touch.touchEnd();
      down = false;
    }
    await settle(16);
  }
  if (down) await touch.touchEnd();
}

const won = "e.event == 'log' && /^[0-3]star$/.test(e.text)";

// The loudest the page's audio gets over two seconds from now (the music
// may have ended while the page waited for a touch: SDL's audio runs on
// while its context is suspended), as root mean square.
async function startAudioLevel(page) {
  return page.evaluate(() => {
    window.biryaniTest.level = new Promise((done) => {
    const meter = window.biryaniTest.meter;
    if (!meter) return done(-1);
    const samples = new Float32Array(meter.fftSize);
    let loudest = 0, reads = 0;
    const timer = setInterval(() => {
      meter.getFloatTimeDomainData(samples);
      let sum = 0;
      for (const s of samples) sum += s * s;
      loudest = Math.max(loudest, Math.sqrt(sum / samples.length));
      if (++reads == 40) {
        clearInterval(timer);
        done(loudest);
      }
    }, 50);
    });
  });
}

function quietConsole(session, what) {
  const messages = session.messages;
  if (session.browserNotes.length)
    figure(`${what}: the browser's own notes: ${[...new Set(session.browserNotes)].slice(0, 3).join(' | ')}`);
  const loud = messages.filter((m) => !(m.type == 'warning' && /^warning:/.test(m.text)) && m.type != 'debug');
  check(loud.length == 0, `${what}: nothing on the console but warnings that start "warning:"` +
    (loud.length ? ` (${loud.length}: ${loud.slice(0, 3).map((m) => m.type + ' ' + m.text).join(' | ')})` : ''));
  check(!messages.some((m) => m.type == 'debug'), `${what}: no log lines without ?debug`);
}

async function firstVisit(browser) {
  const s = await open(browser, phoneLandscape);
  const { page } = s;
  figure(`first frame ${s.firstFrame.toFixed(0)} ms after the page's start`);
  // What came over the network before the first frame, as the server sent
  // it (brotli): the game's own files, and everything (the browser also
  // fetches the manifest's icons for itself).
  const payload = await page.evaluate((at) => {
    const entries = [...performance.getEntriesByType('navigation'), ...performance.getEntriesByType('resource')]
      .filter((r) => r.responseEnd <= at);
    const game = entries.filter((r) => /\/(index\.html|biryani\.js|biryani\.wasm|menus\.data)?$/.test(r.name));
    const sum = (list) => list.reduce((n, r) => n + r.transferSize, 0);
    return { game: sum(game), all: sum(entries), files: game.length };
  }, s.firstFrame);
  figure(`over the network before the first frame: the game's ${payload.files} files ${payload.game} bytes, ` +
    `everything ${payload.all} bytes (brotli)`);
  check(payload.game > 0 && payload.game <= 850000, 'what the first frame needs comes as at most 0.85 MB');

  // Installable: the manifest, its icons, a page the browser can install.
  const cdp = await page.target().createCDPSession();
  const { installabilityErrors } = await cdp.send('Page.getInstallabilityErrors');
  check(installabilityErrors.length == 0, 'installable: Page.getInstallabilityErrors reports none' +
    (installabilityErrors.length ? ' (' + JSON.stringify(installabilityErrors) + ')' : ''));
  const manifest = await cdp.send('Page.getAppManifest');
  const parsed = JSON.parse(manifest.data || '{}');
  const icons = (parsed.icons || []).map((i) => `${i.sizes}/${i.purpose || 'any'}`);
  check(parsed.display == 'fullscreen' && parsed.orientation == 'landscape' && icons.includes('192x192/any') &&
    icons.includes('512x512/maskable'), `the manifest: fullscreen, landscape, icons ${icons.join(', ')}`);
  const favicon = await page.evaluate(() => fetch('favicon.png').then((r) => r.status + ' ' + r.headers.get('content-type')));
  check(favicon == '200 image/png', `the favicon is there (${favicon})`);

  check(await menuReady(s), 'the main menu appears');
  check((await ask(page, { cmd: 'object', name: 'PrivacyPanel' })).activeInHierarchy === true, 'the notice is shown');

  // Sound: the page's context exists, suspended, until a gesture ends.
  const before = await page.evaluate(() => window.biryani.SDL2.audioContext &&
    window.biryani.SDL2.audioContext.state);
  check(before == 'suspended', `before the first touch the audio context is suspended (${before})`);

  const store = await backingStore(page);
  check(withinCaps(store) && store.picture.height >= 715,
    `landscape at 3 device pixels: the canvas is ${described(store)}`);
  const fps = await framesPerSecond(page);
  figure(`main menu, landscape: ${fps.toFixed(1)} frames a second`);

  await startAudioLevel(page);
  await tap(s, 'accept');
  await page.waitForFunction(() => !window.biryani.biryaniAsk({ cmd: 'object', name: 'PrivacyPanel' })
    .activeInHierarchy, { timeout: 5000 }).catch(() => {});
  check((await ask(page, { cmd: 'object', name: 'PrivacyPanel' })).activeInHierarchy === false,
    'a touch on "accept" closes the notice');
  check((await ask(page, { cmd: 'prefs' })).values.accept === 1, '"accept" is stored');
  await settle(300);
  const after = await page.evaluate(() => window.biryani.SDL2.audioContext.state);
  check(after == 'running', `after it the audio context runs (${after})`);
  const level = await page.evaluate(() => window.biryaniTest.level);
  figure(`the page's sound level (RMS) over the touch's click: ${level.toFixed(4)}`);
  check(level > 0.001, 'the touch\'s click is heard (above silence)');
  check(await traced(page, "e.event == 'sound'", 5000), 'a sound is traced');
  // Away and back: running again.
  await page.evaluate(() => window.biryani.SDL2.audioContext.suspend());
  await page.evaluate(() => document.dispatchEvent(new Event('visibilitychange')));
  await settle(300);
  check(await page.evaluate(() => window.biryani.SDL2.audioContext.state) == 'running',
    'a return to the page resumes it');

  const shown = await colours(page);
  check(shown > 40, `the screenshot is not blank (${shown} colours)`);

  // Into the puzzle, to a win, drawn by a finger.
  check(await toLevelOne(s), 'play, the puzzle, level 1 by touch');
  const fpsLevel = await framesPerSecond(page);
  figure(`level 1 before the water, landscape: ${fpsLevel.toFixed(1)} frames a second`);
  await drawSolution(s);
  await page.waitForFunction(() => window.biryani.biryaniAsk({ cmd: 'state' }) &&
    window.biryani.biryaniTraceLines.filter((e) => e.event == 'emitter' || e.event == 'log').length > 0,
  { timeout: 5000 }).catch(() => {});
  // The tap runs: measured once 200 drops are in play (or as many as come).
  const drops = () => page.evaluate(() =>
    (window.biryani.biryaniAsk({ cmd: 'objects', tag: 'DynamicParticle' }).objects || []).length);
  for (let i = 0; i < 40 && (await drops()) < 200; i++) await settle(250);
  const dropsThen = await drops();
  const fpsWater = await framesPerSecond(page);
  figure(`level 1 with ${dropsThen} to ${await drops()} drops, landscape: ${fpsWater.toFixed(1)} frames a second`);
  await page.setViewport(phonePortrait);
  await settle(300);
  const fpsTall = await framesPerSecond(page);
  const tallStore = await backingStore(page);
  figure(`the same turned to portrait (${await drops()} drops, canvas ${tallStore.width} x ${tallStore.height}): ` +
    `${fpsTall.toFixed(1)} frames a second`);
  await page.setViewport(phoneLandscape);
  await settle(300);
  await cdp.send('Emulation.setCPUThrottlingRate', { rate: 4 });
  const fpsSlow = await framesPerSecond(page);
  await cdp.send('Emulation.setCPUThrottlingRate', { rate: 1 });
  figure(`the same with the CPU throttled 4 times: ${fpsSlow.toFixed(1)} frames a second`);
  check(await traced(page, won, 40000), 'the level is won');
  const vibrations = await page.evaluate(() => window.biryaniTest.vibrations);
  check(vibrations.includes(80), `the win vibrates (navigator.vibrate: ${JSON.stringify(vibrations)})`);
  await page.waitForFunction(() => window.biryani.biryaniStorageKept !== undefined, { timeout: 5000 })
    .catch(() => {});
  const kept = await page.evaluate(() => [window.biryani.biryaniKeepAsked, window.biryani.biryaniStorageKept]);
  check(kept[0] === true, `after the win the page asks to keep its storage (kept: ${kept[1]})`);

  // Offline play needs the service worker, which comes after the first frame.
  const worker = await page.evaluate(() => navigator.serviceWorker.ready.then(() =>
    new Promise((done) => {
      const wait = () => (navigator.serviceWorker.controller ? done(true) : setTimeout(wait, 100));
      wait();
    })));
  check(worker === true, 'the service worker is in charge once its copies are in');
  const workerAt = await page.evaluate(() => window.biryani.biryaniWorkerAsked);
  check(workerAt > s.firstFrame, `it registered after the first frame (${(workerAt || 0).toFixed(0)} ms > ${s.firstFrame.toFixed(0)} ms)`);
  quietConsole(s, 'the first visit');
  await page.close();
}

// A new build on the server: the page changed, its copies and the service
// worker made again as build.sh makes them.
function publishNewBuild() {
  const page = path.join(site, 'index.html');
  fs.writeFileSync(page, fs.readFileSync(page, 'utf8').replace('</body>', '<!-- the next build -->\n</body>'));
  execFileSync(process.execPath, [path.join(__dirname, 'service_worker.js'), site], { stdio: 'ignore' });
  for (const name of ['index.html', 'sw.js']) {
    const file = path.join(site, name);
    execFileSync('brotli', ['-f', '-q', '11', '-k', file]);
    fs.writeFileSync(file + '.gz', require('zlib').gzipSync(fs.readFileSync(file)));
  }
}

async function newBuild(browser) {
  const cachesOf = (page) => page.evaluate(() => caches.keys());
  const before = await open(browser, phoneLandscape);
  await menuReady(before);
  const oldCaches = await cachesOf(before.page);
  publishNewBuild();
  // This start finds the new worker; it installs beside the old one, which
  // goes on serving this page.
  await before.page.evaluate(() => navigator.serviceWorker.getRegistration().then((r) => r.update()));
  const waiting = await before.page.waitForFunction(() => navigator.serviceWorker.getRegistration()
    .then((r) => !!(r && r.waiting)), { timeout: 60000, polling: 200 }).then(() => true, () => false);
  check(waiting, 'a new build\'s worker installs and waits while this page runs');
  const served = await before.page.evaluate(() => fetch('index.html').then((r) => r.text()));
  check(!served.includes('the next build'), 'the running page is still served its own build\'s files');
  await before.page.close();
  // The next start takes the new build.
  const after = await open(browser, phoneLandscape);
  await after.page.waitForFunction(() => document.documentElement.innerHTML.includes('the next build'),
    { timeout: 30000 }).catch(() => {});
  check((await after.page.content()).includes('the next build'), 'the next start runs the new build');
  check(await menuReady(after), 'and its main menu appears');
  await after.page.waitForFunction((old) => caches.keys().then((k) => k.length == 1 && !old.includes(k[0])),
    { timeout: 30000, polling: 200 }, oldCaches).catch(() => {});
  const newCaches = await cachesOf(after.page);
  check(newCaches.length == 1 && !oldCaches.includes(newCaches[0]),
    `one cache, the new build's (${oldCaches.join(', ')} -> ${newCaches.join(', ')})`);
  await after.page.close();
}

async function offline(browser) {
  // The server stops: the page, the engine and the scenes come from the worker.
  const pid = Number(fs.readFileSync(serverPidFile, 'utf8'));
  process.kill(pid);
  await settle(300);
  // This browser refuses to keep the storage: the game goes on all the same.
  const s = await open(browser, phoneLandscape, { refuseStorage: true, query: '?debug' });
  check(await menuReady(s), 'offline: the page starts and the main menu appears');
  await acceptNotice(s);
  await settle(700);
  check(await toLevelOne(s), 'offline: level 1 opens by touch');
  await drawSolution(s);
  check(await traced(s.page, won, 40000), 'offline: the level is won');
  await s.page.waitForFunction(() => window.biryani.biryaniAsk({ cmd: 'prefs' }).values['1'] === 1,
    { timeout: 15000 }).catch(() => {});
  const after = await s.page.evaluate(() => [window.biryani.biryaniStorageKept,
    window.biryani.biryaniAsk({ cmd: 'prefs' }).values['1']]);
  check(after[0] === false && after[1] === 1,
    `storage not kept (refused: ${after[0]}), and the win is stored all the same (${after[1]})`);
  // With ?debug the game's log lines are on the console too, and the trace still holds them all.
  const debug = s.messages.filter((m) => m.type == 'debug').map((m) => m.text);
  const logs = await s.page.evaluate(() => window.biryani.biryaniTraceLines.filter((e) => e.event == 'log')
    .map((e) => e.text));
  check(logs.length > 0 && logs.every((text) => debug.includes(text)),
    `with ?debug each of the ${logs.length} log lines goes to console.debug (${debug.length} debug lines)`);
  await s.page.close();

  const again = await open(browser, phoneLandscape);
  await menuReady(again);
  await acceptNotice(again);
  await settle(700);
  await tap(again, 'play');
  check(await traced(again.page, "e.event == 'scene-start' && e.scene == 'Selection_br'", 40000),
    'offline: the cooking choice opens');
  await settle(3500);  // the list runs past once
  await tap(again, 'Hyderabad');
  check(await traced(again.page, "e.event == 'scene-start' && e.scene == 'cutting_br'", 40000),
    'offline: a variant chosen by touch, the cutting board starts');
  quietConsole(again, 'offline');
  await again.page.close();
}

async function portrait(browser) {
  const s = await open(browser, phonePortrait);
  check(await menuReady(s), 'portrait: the main menu appears');
  const store = await backingStore(s.page);
  check(withinCaps(store), `portrait at 3 device pixels: the canvas is ${described(store)}`);
  figure(`main menu, portrait: ${(await framesPerSecond(s.page)).toFixed(1)} frames a second`);
  // The first visit accepted the notice on this profile: where "accept" was
  // lies another button now, which a tap would press.
  await acceptNotice(s);
  await s.page.waitForFunction(() => !window.biryani.biryaniAsk({ cmd: 'object', name: 'PrivacyPanel' })
    .activeInHierarchy, { timeout: 5000 }).catch(() => {});
  check((await ask(s.page, { cmd: 'object', name: 'PrivacyPanel' })).activeInHierarchy === false,
    'in a tall window the notice is away (accepted)');
  await tap(s, 'privacy-policy');
  check(await traced(s.page, "e.event == 'url'", 5000), 'and one in the corner opens the policy');
  // Rotated to landscape: the canvas follows, still within the cap. (The
  // policy opened in a tab of its own, in front: the game's comes back first.)
  await s.page.bringToFront();
  await s.page.setViewport(phoneLandscape);
  await settle(500);
  const turned = await backingStore(s.page);
  check(withinCaps(turned) && turned.width > turned.height, `turned to landscape: the canvas is ${described(turned)}`);
  await s.page.close();
}

async function restartAndQuit(browser) {
  // The same profile again: the stored choice is still there.
  const s = await open(browser, phoneLandscape);
  await menuReady(s);
  check((await ask(s.page, { cmd: 'prefs' })).values.accept === 1, 'after a restart "accept" is still 1');
  check((await ask(s.page, { cmd: 'object', name: 'PrivacyPanel' })).activeInHierarchy === false,
    'and the notice stays away');
  await settle(700);
  await s.page.evaluate(() => history.back());
  await settle(1500);
  await tap(s, 'no');
  const ended = await s.page.waitForFunction(() => window.biryani.biryaniEndedAt, { timeout: 5000 })
    .then(() => true, () => false);
  check(ended && await s.page.evaluate(() => getComputedStyle(document.getElementById('ended')).display == 'flex'),
    'back, then "no": the end screen');
  await s.page.close();
}

(async () => {
  let browser = await launch();
  try {
    await firstVisit(browser);
    await portrait(browser);
    const profile = browser.profile;
    await browser.close();
    browser = await launch(profile);
    await restartAndQuit(browser);
    await newBuild(browser);
    await offline(browser);
  } catch (e) {
    check(false, 'the test itself: ' + (e && e.stack ? e.stack : e));
  } finally {
    await browser.close().catch(() => {});
    for (const p of profiles) fs.rmSync(p, { recursive: true, force: true });
  }
  console.log(`browser: ${passed} passed, ${failed} failed`);
  process.exit(failed ? 1 : 0);
})();
