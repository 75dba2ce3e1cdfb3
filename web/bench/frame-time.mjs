// The browser version's budgets, measured in Debian's headless Chromium (software WebGL through
// SwiftShader) on a 720x1280 phone canvas: load to the first drawn frame, and the frame time of
// the running game. Serve the site first (scripts/web --serve), then:
//   node web/bench/frame-time.mjs [URL] [SECONDS]
// With progress that says the tutorial is done, the level itself is measured (--level).
import { chromium } from 'playwright-core';
import { execFileSync } from 'node:child_process';

const args = process.argv.slice(2).filter((a) => a !== '--level');
const level = process.argv.includes('--level');
const url = args[0] || 'http://127.0.0.1:8000/';
const seconds = Number(args[1] || 5);
const executablePath = process.env.CHROMIUM || execFileSync('sh', ['-c', 'command -v chromium'], { encoding: 'utf8' }).trim();
const browser = await chromium.launch({ executablePath, args: ['--use-angle=swiftshader', '--enable-unsafe-swiftshader',
  '--disable-background-networking', '--disable-component-update', '--disable-sync', '--no-first-run'] });
const context = await browser.newContext({ viewport: { width: 360, height: 640 }, deviceScaleFactor: 2, isMobile: true, hasTouch: true });
const page = await context.newPage();
const state = async () => JSON.parse(await page.evaluate(() => Module.ccall('BrTestState', 'string', [], [])));
const open = async () => {
  await page.goto(url);
  await page.waitForFunction(() => window.brFirstFrameAt, null, { timeout: 30000 });
  return page.evaluate(() => window.brFirstFrameAt);
};
let firstFrame = await open();
if (level) {
  await page.evaluate(() => Module.ccall('BrTestKeep', null, ['string', 'number'], ['IsTutorialDone', 1]));
  await page.waitForTimeout(500);
  firstFrame = await open();
}
await page.waitForTimeout(2000);
const a = await state();
const intervals = await page.evaluate((ms) => new Promise((resolve) => {
  const times = [];
  const tick = (t) => { times.push(t); if (t - times[0] < ms) requestAnimationFrame(tick); else resolve(times); };
  requestAnimationFrame(tick);
}), seconds * 1000);
const b = await state();
const cost = (b.frameMilliseconds - a.frameMilliseconds) / (b.framesTimed - a.framesTimed);
const span = (intervals.at(-1) - intervals[0]) / (intervals.length - 1);
console.log(`${level ? 'level' : 'tutorial'} at ${b.screen.join('x')}: first frame ${firstFrame.toFixed(0)} ms after load; ` +
            `game frame ${cost.toFixed(2)} ms of the page's time; one frame every ${span.toFixed(2)} ms ` +
            `(${(1000 / span).toFixed(1)} frames/s) over ${seconds} s`);
await browser.close();
