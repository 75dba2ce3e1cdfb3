// The browser version in Debian's Chromium, headless, as a phone: 720x1280 pixels (360x640 at a
// pixel ratio of 2) with touch. Runs against the site scripts/web built (BR_WEB_SITE), served here
// on a loopback port. Chromium comes from CHROMIUM or the PATH; without it the tests are skipped
// with a line that says so.
import { after, before, describe, it } from 'node:test';
import assert from 'node:assert/strict';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { chromium } from 'playwright-core';
import { browserArgs, executablePath, serve, skip } from './chromium.mjs';
import { decodePng } from './png.mjs';

const here = path.dirname(fileURLToPath(import.meta.url));
const site = process.env.BR_WEB_SITE || path.join(here, '../../build-web/site');
const phone = { width: 360, height: 640, scale: 2 };
if (skip) console.log(`browser tests: ${skip}`);

describe('the page in a browser without WebGL 2', { skip }, () => {
  it('says so plainly and loads no game', async () => {
    const served = await serve(path.resolve(site));
    const browser = await chromium.launch({ executablePath, args: [...browserArgs, '--disable-webgl', '--disable-webgl2'] });
    try {
      const page = await browser.newPage();
      await page.goto(`http://127.0.0.1:${served.server.address().port}/`);
      assert.match(await page.textContent('#message'), /needs WebGL 2/);
      assert.deepEqual(served.requests.filter((name) => name.startsWith('/belly-rumble')), []);
    } finally {
      await browser.close();
      served.server.close();
    }
  });
});

describe('the game in a phone browser', { skip }, () => {
  let browser, context, page, cdp, served, url;
  const problems = [];

  const state = async () => JSON.parse(await page.evaluate(() => Module.ccall('BrTestState', 'string', [], [])));
  const until = async (what, test, seconds) => {
    const end = Date.now() + seconds * 1000;
    for (;;) {
      const s = await state();
      if (test(s)) return s;
      if (Date.now() > end) assert.fail(`${what} within ${seconds} s; the game's state: ${JSON.stringify(s)}`);
      await page.waitForTimeout(100);
    }
  };
  const touch = (type, x, y) =>
    cdp.send('Input.dispatchTouchEvent', { type, touchPoints: type === 'touchEnd' ? [] : [{ x, y, id: 1 }] });
  const open = async () => {
    await page.goto(url);
    await page.waitForFunction(() => window.brFirstFrameAt, null, { timeout: 30000 });
    return page.evaluate(() => window.brFirstFrameAt);
  };

  before(async () => {
    served = await serve(path.resolve(site));
    url = `http://127.0.0.1:${served.server.address().port}/`;
    browser = await chromium.launch({ executablePath, args: browserArgs });
    context = await browser.newContext({ viewport: { width: phone.width, height: phone.height },
                                         deviceScaleFactor: phone.scale, isMobile: true, hasTouch: true });
    page = await context.newPage();
    page.on('console', (m) => { if (m.type() === 'error') problems.push(`console: ${m.text()}`); });
    page.on('pageerror', (e) => problems.push(`page error: ${e.message}`));
    cdp = await context.newCDPSession(page);
  });

  after(async () => {
    await browser?.close();
    served?.server.close();
  });

  it('loads, and draws the first lesson of the tutorial over the whole canvas', async () => {
    const firstFrame = await open();
    console.log(`browser tests: first frame ${firstFrame.toFixed(0)} ms after the page began loading`);
    const s = await until('the tutorial runs', (s) => s.frame > 30, 20);
    assert.equal(s.tutorialState, 1, 'the first lesson is on');
    assert.deepEqual(s.screen, [phone.width * phone.scale, phone.height * phone.scale]);
    const shot = decodePng(await page.screenshot());
    assert.deepEqual([shot.width, shot.height], s.screen);
    // The floor, the walls, the food and the player: many colours, none covering nearly everything,
    // and the blue player in the lower half (small: the camera shows the arena around it).
    const counts = new Map();
    let blueBelow = 0;
    let blueAbove = 0;
    for (let i = 0; i < shot.width * shot.height; ++i) {
      const [r, g, b] = shot.pixels.subarray(i * shot.channels, i * shot.channels + 3);
      const key = (r >> 4) << 8 | (g >> 4) << 4 | (b >> 4);
      counts.set(key, (counts.get(key) || 0) + 1);
      if (b > 180 && b > r + 80 && b > g + 30) {
        if (i >= shot.width * shot.height / 2) ++blueBelow;
        else ++blueAbove;
      }
    }
    const largest = Math.max(...counts.values()) / (shot.width * shot.height);
    assert.ok(counts.size > 40, `only ${counts.size} colours drawn`);
    assert.ok(largest < 0.6, `one colour covers ${(largest * 100).toFixed(0)} % of the canvas`);
    assert.ok(blueBelow > 0.002 * shot.width * shot.height && blueBelow > 4 * blueAbove,
              `the player is drawn in the lower half (${blueBelow} blue pixels below, ${blueAbove} above)`);
  });

  // The mesh itself (the arena on it, the lessons off it) is checked by TutorialNavMesh, which the
  // browser runs through the navigation suite (navigation.test.mjs); here the page's own start
  // bakes it and answers a path.
  it('bakes the navigation mesh through the bridge and answers path queries on it', async () => {
    const { navigation } = await state();
    assert.ok(navigation, 'a navigation mesh is baked for the tutorial');
    assert.equal(navigation.sampled, true, 'the middle of the arena is on the mesh');
    assert.ok(navigation.corners >= 2, `a path of ${navigation.corners} corners`);
  });

  it('moves the player along a touch drag', async () => {
    const before = (await state()).player;
    await touch('touchStart', 180, 450);
    for (let step = 1; step <= 5; ++step) await touch('touchMove', 180, 450 - 12 * step);
    await page.waitForTimeout(1200);
    await touch('touchEnd');
    const after = (await state()).player;
    const moved = Math.hypot(after[0] - before[0], after[2] - before[2]);
    assert.ok(moved > 1, `the player moved ${moved.toFixed(2)} m`);
    assert.ok(after[2] > before[2], 'a drag up the screen moves the player forward');
  });

  it('passes the first lesson when the player is steered by touch to every food', async () => {
    const origin = { x: 180, y: 450 };
    await touch('touchStart', origin.x, origin.y);
    const end = Date.now() + 60000;
    let s = await state();
    while (s.tutorialState === 1 && s.foodOnScreen && Date.now() < end) {
      // Screen points count up from the bottom in canvas pixels; the finger moves in page pixels.
      const dx = s.foodOnScreen[0] - s.playerOnScreen[0], dy = s.foodOnScreen[1] - s.playerOnScreen[1];
      const length = Math.hypot(dx, dy) || 1;
      await touch('touchMove', origin.x + (40 * dx) / length, origin.y - (40 * dy) / length);
      await page.waitForTimeout(80);
      s = await state();
    }
    await touch('touchEnd');
    s = await until('the ram lesson starts', (s) => s.tutorialState >= 2, 5);
    assert.ok(s.tutorialState >= 2);
  });

  it('follows the page into landscape and back at the device\'s pixel ratio', async () => {
    for (const [width, height] of [[phone.height, phone.width], [phone.width, phone.height]]) {
      await page.setViewportSize({ width, height });
      const s = await until(`the canvas takes ${width}x${height}`,
                            (s) => s.screen[0] === width * phone.scale && s.screen[1] === height * phone.scale, 5);
      const shot = decodePng(await page.screenshot());
      assert.deepEqual([shot.width, shot.height], s.screen);
    }
  });

  it('pauses while the page is hidden and goes on at the next touch', async () => {
    const setHidden = (hidden) => page.evaluate((h) => {
      Object.defineProperty(document, 'hidden', { value: h, configurable: true });
      Object.defineProperty(document, 'visibilityState', { value: h ? 'hidden' : 'visible', configurable: true });
      document.dispatchEvent(new Event('visibilitychange'));
    }, hidden);
    await setHidden(true);
    const paused = await until('the game pauses', (s) => s.paused, 5);
    await page.waitForTimeout(500);
    assert.equal((await state()).time, paused.time, 'the game clock stands still while hidden');
    await setHidden(false);
    assert.equal((await state()).paused, true, 'showing the page again waits for the player');
    await touch('touchStart', 180, 450);
    await touch('touchEnd');
    await until('the game goes on', (s) => !s.paused && s.time > paused.time, 5);
  });

  it('keeps what the store committed across a reload', async () => {
    const syncs = (await state()).storeSyncs;
    await page.evaluate(() => Module.ccall('BrTestKeep', null, ['string', 'number'], ['IsTutorialDone', 1]));
    await until('the store is written back to IndexedDB', (s) => s.storeSyncs > syncs, 10);
    await open();
    // Saved progress is read at the start: a finished tutorial is not shown again.
    const s = await until('the game runs again', (s) => s.frame > 10, 20);
    assert.equal(s.tutorialDone, 1);
    assert.notEqual(s.tutorialState, 1, 'the lessons are skipped');
  });

  it('said no error in the console and fetched nothing from another host', async () => {
    assert.deepEqual(problems, []);
    for (const name of served.requests) assert.ok(name.startsWith('/'), name);
    const requested = await page.evaluate(() => performance.getEntriesByType('resource').map((e) => e.name));
    for (const address of requested) assert.ok(address.startsWith(url), `fetched ${address}`);
  });
});
