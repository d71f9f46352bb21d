// A page hidden behind another tab (its document's visibilityState "hidden"), as a phone hides a
// page when another app comes to the front, with its WebGL context lost there: a phone's browser
// takes the context of a page that it hides and gives it back when the page is shown, often after
// more than the page's few seconds' wait for it, which counts only the time seen (tested in C++,
// tests/gui/context_wait_test.cpp). lifecycle.test.mjs has the page frozen, started again, and
// away through the history.
import assert from 'node:assert/strict';

import {awayAndBack, gameToHide, statusShown} from './away.mjs';
import {oneBrowser} from './one-browser.mjs';
import {playRedMove} from './play.mjs';
import {describe, test} from './runner.mjs';

const shared = oneBrowser();
const {open} = shared;

describe('a page hidden with its context lost', () => {
  test('hidden, its context lost there and given back on its return: the same game, and a move plays', async (t) => {
    const game = await gameToHide(open, t);
    if (!game) return;
    const {page, board, start} = game;
    await awayAndBack(shared.browser, page, board, start);
    assert.notDeepEqual(await playRedMove(page), board);
    assert.equal(await statusShown(page), null);
    assert.deepEqual(await page.problems(), []);
    await page.close();
  });

  test('two losses within a minute, each on a hidden page given back on its return: no failure said', async (t) => {
    const game = await gameToHide(open, t);
    if (!game) return;
    const {page, board, start} = game;
    await awayAndBack(shared.browser, page, board, start);
    await awayAndBack(shared.browser, page, board, start);
    assert.equal(await statusShown(page), null);
    assert.notDeepEqual(await playRedMove(page), board);
    assert.deepEqual(await page.problems(), []);
    await page.close();
  });
});
