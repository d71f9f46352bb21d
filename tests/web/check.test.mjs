// A fatal check that fails while the game runs is said on the page with its message and place,
// in one sentence. Nothing in play fails one, so the page built with the tests offers a way to
// (checkers_test_fail_a_check, in src/platform/browser_loop.cpp): the next frame fails a check
// through the rules library's own check(), which aborts.
import assert from 'node:assert/strict';

import {oneBrowser} from './one-browser.mjs';
import {playRedMove} from './play.mjs';
import {describe, test} from './runner.mjs';

const {open} = oneBrowser();

describe('a fatal check that fails', () => {
  test('is said on the page with its message and where it failed', async () => {
    const {page} = await open();
    await playRedMove(page);
    assert.equal(await page.evaluate(() => typeof window.Module._checkers_test_fail_a_check), 'function',
        'the page was built without the tests (scripts/lib/web-build.sh tests)');
    assert.equal(await page.evaluate(() => document.getElementById('status').hidden), true);
    await page.evaluate(() => window.Module._checkers_test_fail_a_check());
    const statusLine = () => {
      const s = document.getElementById('status');
      return !s.hidden && s.textContent;
    };
    await page.waitForFunction(statusLine, {timeout: 10000, polling: 100});
    const text = await page.evaluate(statusLine);
    assert.match(text, /^The game stopped with an error \(a check failed on purpose, at browser_loop\.cpp:\d+\); a reload starts it again\.$/, text);
    await page.close();
  });
});
