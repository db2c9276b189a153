// The web build in headless Chromium, played by touch in a phone's viewport.
//
//   node browser_test.js URL BUTTONS_JSON [SCREENSHOT.png]
//
// URL serves build-web/site/; BUTTONS_JSON holds the reference-screen
// positions of the main menu's buttons, as the game's driver reports them.
// Prints the measured figures; exits non-zero on the first failed check.
'use strict';
const fs = require('fs');
const os = require('os');
const path = require('path');
const puppeteer = require('puppeteer-core');

const [url, buttonsFile, screenshotOut] = process.argv.slice(2);
const buttons = JSON.parse(fs.readFileSync(buttonsFile, 'utf8'));
const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'biryani-chromium-'));
const phoneLandscape = { width: 844, height: 390, deviceScaleFactor: 3, isMobile: true, hasTouch: true,
  isLandscape: true };
const phonePortrait = { width: 390, height: 844, deviceScaleFactor: 3, isMobile: true, hasTouch: true,
  isLandscape: false };

let failures = 0;
function check(ok, what) {
  console.log((ok ? 'ok   ' : 'FAIL ') + what);
  if (!ok) failures++;
}

function launch() {
  return puppeteer.launch({
    executablePath: process.env.CHROMIUM || '/usr/bin/chromium',
    headless: true,
    userDataDir: profile,
    args: ['--no-sandbox', '--enable-unsafe-swiftshader', '--use-angle=swiftshader', '--mute-audio'],
  });
}

// Where a point of the 1920 x 1080 reference screen is on the page: the
// game is letterboxed into the window.
function onPage(viewport, reference) {
  const scale = Math.min(viewport.width / 1920, viewport.height / 1080);
  const x = (viewport.width - 1920 * scale) / 2, y = (viewport.height - 1080 * scale) / 2;
  return { x: x + reference[0] * scale, y: y + reference[1] * scale };
}

async function open(browser, viewport) {
  const page = await browser.newPage();
  await page.emulate({ viewport, userAgent: 'Mozilla/5.0 (Linux; Android 14) Mobile Chrome' });
  page.on('pageerror', (e) => console.log('page error: ' + e.message));
  const started = Date.now();
  await page.goto(url, { waitUntil: 'load' });
  await page.waitForFunction(() => window.biryani && window.biryani.biryaniFirstFrameAt, { timeout: 30000 });
  const firstFrame = await page.evaluate(() => window.biryani.biryaniFirstFrameAt);
  return { page, firstFrame, wall: Date.now() - started };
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

async function tap(page, viewport, name) {
  const at = onPage(viewport, buttons[name]);
  await page.touchscreen.tap(at.x, at.y);
}

async function menuReady(page) {
  check(await traced(page, "e.event == 'scene-start' && e.scene == 'MainMenu'"), 'the main menu appears');
  await page.waitForFunction(() => window.biryani.biryaniAsk({ cmd: 'state' }).time > 4.5, { timeout: 20000 });
}

async function framesPerSecond(page) {
  return page.evaluate(() => new Promise((done) => {
    let frames = 0;
    const start = performance.now();
    function count(now) {
      frames++;
      if (now - start < 2000) requestAnimationFrame(count);
      else done((frames * 1000) / (now - start));
    }
    requestAnimationFrame(count);
  }));
}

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

(async () => {
  let browser = await launch();
  try {
    const { page, firstFrame, wall } = await open(browser, phoneLandscape);
    console.log(`first screen ${firstFrame.toFixed(0)} ms after the page's start (${wall} ms to load)`);
    await menuReady(page);
    check((await ask(page, { cmd: 'object', name: 'PrivacyPanel' })).activeInHierarchy === true,
      'the notice is shown');
    const fps = await framesPerSecond(page);
    console.log(`main menu: ${fps.toFixed(1)} frames a second`);

    await tap(page, phoneLandscape, 'accept');
    await page.waitForFunction(() => !window.biryani.biryaniAsk({ cmd: 'object', name: 'PrivacyPanel' })
      .activeInHierarchy, { timeout: 5000 }).catch(() => {});
    check((await ask(page, { cmd: 'object', name: 'PrivacyPanel' })).activeInHierarchy === false,
      'a touch on "accept" closes the notice');
    check((await ask(page, { cmd: 'prefs' })).values.accept === 1, '"accept" is stored');
    check(await traced(page, "e.event == 'sound'", 5000), 'a sound is traced');

    const shown = await colours(page);
    check(shown > 40, `the screenshot is not blank (${shown} colours)`);

    await tap(page, phoneLandscape, 'play');
    check(await traced(page, "e.event == 'scene-start' && e.scene == 'Loading_br'"), 'play opens "Loading_br"');
    check(await traced(page, "e.event == 'scene-start' && e.scene == 'Selection_br'", 30000),
      'then "Selection_br"');
    await new Promise((r) => setTimeout(r, 500));  // the store's copy reaches the browser's storage
    await browser.close();

    // The same profile again: the stored choice is still there.
    browser = await launch();
    const again = await open(browser, phoneLandscape);
    await menuReady(again.page);
    check((await ask(again.page, { cmd: 'prefs' })).values.accept === 1, 'after a restart "accept" is still 1');
    // The browser's back button is the back key: the exit dialog; its "no" ends the game.
    await tap(again.page, phoneLandscape, 'accept');
    await new Promise((r) => setTimeout(r, 700));
    await again.page.evaluate(() => history.back());
    await new Promise((r) => setTimeout(r, 1500));
    await tap(again.page, phoneLandscape, 'no');
    const ended = await again.page.waitForFunction(() => window.biryani.biryaniEndedAt, { timeout: 5000 })
      .then(() => true, () => false);
    check(ended && await again.page.evaluate(() => getComputedStyle(document.getElementById('ended')).display == 'flex'),
      'back, then "no": the end screen');
    await again.page.close();

    // A tall window: the game letterboxed with bars above and below.
    const tall = await open(browser, phonePortrait);
    await menuReady(tall.page);
    await tap(tall.page, phonePortrait, 'accept');
    await tall.page.waitForFunction(() => !window.biryani.biryaniAsk({ cmd: 'object', name: 'PrivacyPanel' })
      .activeInHierarchy, { timeout: 5000 }).catch(() => {});
    check((await ask(tall.page, { cmd: 'object', name: 'PrivacyPanel' })).activeInHierarchy === false,
      'in a tall window a touch on "accept" closes the notice');
    await tap(tall.page, phonePortrait, 'privacy-policy');
    check(await traced(tall.page, "e.event == 'url'", 5000), 'and one in the corner opens the policy');
  } catch (e) {
    console.log('FAIL ' + (e && e.stack ? e.stack : e));
    failures++;
  } finally {
    await browser.close().catch(() => {});
    fs.rmSync(profile, { recursive: true, force: true });
  }
  process.exit(failures ? 1 : 0);
})();
