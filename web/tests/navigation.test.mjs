// The desktop's navigation suites (tests/**/Navigation*Test.cpp, *NavMesh*Test.cpp), built for the
// browser by scripts/web --test, run in Debian's headless Chromium on the site's navigation bridge:
// the same test code, answered by the npm library instead of the desktop's Recast and Detour. Each
// GoogleTest case is reported here as a test of its own.
import { describe, it } from 'node:test';
import assert from 'node:assert/strict';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { chromium } from 'playwright-core';
import { browserArgs, executablePath, serve, skip } from './chromium.mjs';

const here = path.dirname(fileURLToPath(import.meta.url));
const folder = process.env.BR_WEB_NAVIGATION_TESTS || path.join(here, '../../build-web/navigation-tests');

// Cases that cannot run in a browser, with the reason; they are left out of the run and reported
// as skipped.
const desktopOnly = {
};

describe('the navigation tests in a browser', { skip }, () => {
  it('pass on the navigation bridge', async (t) => {
    const served = await serve(path.resolve(folder));
    const browser = await chromium.launch({ executablePath, args: browserArgs });
    const problems = [];
    try {
      const page = await browser.newPage();
      page.on('pageerror', (e) => problems.push(`page error: ${e.message}`));
      const filter = Object.keys(desktopOnly).length ? `*-${Object.keys(desktopOnly).join(':')}` : '*';
      await page.goto(`http://127.0.0.1:${served.server.address().port}/?filter=${encodeURIComponent(filter)}`);
      await page.waitForFunction(() => window.brTests, null, { timeout: 300000 });
      const result = await page.evaluate(() => window.brTests);
      const summary = result.output.filter((line) => /^\[ *(=+|PASSED|FAILED|SKIPPED) *\]/.test(line));
      for (const line of summary) t.diagnostic(line);
      assert.equal(result.error, undefined, `the tests stopped: ${result.error}\n${result.output.join('\n')}`);
      for (const suite of result.report.testsuites) {
        for (const test of suite.testsuite) {
          const name = `${suite.name}.${test.name}`;
          await t.test(name, { skip: test.result === 'SKIPPED' }, () => {
            assert.ok(!test.failures, test.failures?.map((f) => f.failure).join('\n'));
          });
        }
      }
      for (const [name, reason] of Object.entries(desktopOnly)) await t.test(name, { skip: reason }, () => {});
      assert.ok(result.report.tests > 0, 'no navigation test ran');
      assert.equal(result.code, 0, result.output.join('\n'));
      assert.deepEqual(problems, []);
    } finally {
      await browser.close();
      served.server.close();
    }
  });
});
