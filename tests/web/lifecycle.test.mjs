// The page through the rest of a phone's day: frozen as Chromium freezes a background tab, hidden
// for longer than the page's wait for a lost WebGL context and shown with it still lost, and away
// and back through the history (the back-forward cache, where the engine keeps the page). Chromium
// freezes only hidden pages, so the frozen page is hidden first: a visible one frozen over the
// DevTools protocol comes back, in headless Chromium, "hidden" and with no animation frames,
// whatever the page. hidden.test.mjs has the page hidden with its context lost and given back.
import assert from 'node:assert/strict';

import {cannot, engine, gameOrFailure} from '../../tools/web/lib/browser.mjs';
import {
  assertBoard, awayAndBack, back, gameToHide, hide, kAway, show, sleep, startedAt, statusShown,
} from './away.mjs';
import {oneBrowser} from './one-browser.mjs';
import {loseContext, playRedMove, waitForNewDocument} from './play.mjs';
import {describe, test} from './runner.mjs';

const shared = oneBrowser();
const {open} = shared;

describe('a page that a phone puts away', () => {
  test('frozen while hidden with its context lost, then resumed and shown: the same game, and a move plays',
      {skip: cannot('cdp')}, async (t) => {
        const game = await gameToHide(open, t);
        if (!game) return;
        const {page, board, start} = game;
        await awayAndBack(shared.browser, page, board, start, {frozen: true});
        assert.notDeepEqual(await playRedMove(page), board);
        assert.equal(await statusShown(page), null);
        assert.deepEqual(await page.problems(), []);
        await page.close();
      });

  test('hidden for longer than the wait, shown with the context still lost: it starts again once, in the same game', async (t) => {
    const game = await gameToHide(open, t);
    if (!game) return;
    const {page, board, start} = game;
    const cover = await hide(shared.browser, page);
    assert.ok(cover, 'the page stayed visible');
    assert.equal(await loseContext(page), true);
    await sleep(kAway);
    assert.equal(await startedAt(page), start, 'the page started again while it was hidden');
    await show(page, cover);
    // The wait starts on the page's return: two seconds on, it has not run out.
    await sleep(2000);
    assert.equal(await startedAt(page), start, 'the page started again as soon as it was shown');
    await waitForNewDocument(page, start);
    assert.equal(await gameOrFailure(page), '');
    await assertBoard(page, board, 'after the new start');
    // Once: a wait's length later the new start still stands, and nothing is said.
    const again = await startedAt(page);
    await sleep(5000);
    assert.equal(await startedAt(page), again, 'the page started a second time');
    assert.equal(await statusShown(page), null);
    assert.deepEqual(await page.problems(), []);
    await page.close();
  });
});

describe('a page left and come back to', () => {
  // In WebKit the step back lost the page in 2 of 8 runs here: every script call of the driver
  // failed until the 30 s limit. Until that is understood, the test runs in the other engines.
  const kWebKitLosesThePage = engine === 'webkit' &&
      'WebKitWebDriver loses the page after a step back through the history, now and then';
  test('away and back through the history: the same game, and a move plays',
      {skip: kWebKitLosesThePage}, async (t) => {
    const {page} = await open();
    const board = await playRedMove(page);
    const start = await startedAt(page);
    const reasons = [];
    if (!cannot('cdp')) {
      const cdp = await page.createCDPSession();
      await cdp.send('Page.enable');
      cdp.on('Page.backForwardCacheNotUsed', (e) => reasons.push(...e.notRestoredExplanations.map((x) => x.reason)));
    }
    await page.evaluate(() => {
      window.checkersShownAgain = [];
      addEventListener('pageshow', (e) => window.checkersShownAgain.push(e.persisted));
    });
    await page.goto(shared.server.url('checkers-192.png'));
    await back(page);
    assert.equal(await gameOrFailure(page), '');
    const kept = await page.evaluate(() => window.checkersShownAgain ?? null);
    const fromCache = kept !== null && kept.includes(true);
    t.diagnostic(`${engine} ${fromCache ? 'kept the page in its back-forward cache' :
        `loaded the page again${reasons.length ? ` (${reasons.join(', ')})` : ''}`}`);
    assert.equal(fromCache, (await startedAt(page)) === start, 'a page from the cache is the same page');
    await assertBoard(page, board, 'after coming back');
    assert.notDeepEqual(await playRedMove(page), board);
    await page.close();
  });
});
