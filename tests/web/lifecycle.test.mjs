// The page through a phone's day: hidden behind another tab (its document's visibilityState
// "hidden"), frozen as Chromium freezes a background tab, away and back through the back-forward
// cache. A phone's browser takes the WebGL context of a page that it hides and gives it back when
// the page is shown, so the context is lost on the hidden page, for longer than the page's wait
// of a few seconds for it, and only the time seen counts. Each test waits 6 s where the page is
// away; the wait itself is tested in C++ (tests/gui/context_wait_test.cpp). Chromium freezes only
// hidden pages, so the frozen page is hidden first: a visible one frozen over the DevTools protocol
// comes back, in headless Chromium, "hidden" and with no animation frames, whatever the page.
import assert from 'node:assert/strict';
import {describe, test} from 'node:test';

import {boardOf, cannot, engine, gameOrFailure, pixels, waitForPicture} from '../../tools/web/lib/browser.mjs';
import {oneBrowser} from './one-browser.mjs';
import {describeBoard, loseContext, playRedMove, restoreContext} from './play.mjs';

const shared = oneBrowser();
const {open} = shared;

const kAway = 6000;
const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));
const startedAt = (page) => page.evaluate(() => performance.timeOrigin);
const visibility = (page) => page.evaluate(() => document.visibilityState);
const statusShown = (page) => page.evaluate(() => {
  const s = document.getElementById('status');
  return s.hidden ? null : s.textContent;
});

// Until `page`'s visibilityState is `state`, up to 5 s; whether it came.
async function becomes(page, state) {
  const until = Date.now() + 5000;
  while (Date.now() < until) {
    if (await visibility(page) === state) return true;
    await sleep(100);
  }
  return false;
}

// Hides `page`: behind a new tab in front of it, or where each page is a window of its own
// (WebKit's), by minimising its window. What shows it again (show), or null if the engine left it
// visible.
async function hide(page) {
  if (engine === 'webkit') {
    await page.send('POST', '/window/minimize', {});
    if (await becomes(page, 'hidden')) return {webkit: true};
    return null;
  }
  const cover = await shared.browser.newPage({width: 800, height: 600});
  await cover.bringToFront();
  if (await becomes(page, 'hidden')) return cover;
  await cover.close();
  await page.bringToFront();
  return null;
}

// WebDriver's Set Window Rect restores a minimised window.
async function show(page, cover) {
  if (cover.webkit) {
    await page.setViewport({width: 800, height: 600});
  } else {
    await page.bringToFront();
    await cover.close();
  }
  assert.ok(await becomes(page, 'visible'), `the page did not come back to the front: ${await visibility(page)}`);
}

// Back to the page before: the history's own step, which the drivers do not all follow (puppeteer's
// goBack waits in Firefox for a load that a page from the back-forward cache does not make).
async function back(page) {
  await page.evaluate(() => { setTimeout(() => history.back(), 0); });
  const until = Date.now() + 30000;
  for (;;) {
    const at = await page.evaluate(() => `${location.pathname} ${document.readyState}`).catch(() => '');
    if (/checkers\.html complete$/.test(at)) return;
    if (Date.now() > until) throw new Error(`not back on the page: "${at}"`);
    await sleep(100);
  }
}

// The game on a page that draws with WebGL, one Red move and Black's answer in: the page, the
// board and when it started. Null (the test skipped) where the page draws without WebGL.
async function gameToHide(t) {
  const {page} = await open(undefined, {webgl: true});
  if (!await page.evaluate(() => document.getElementById('canvas').getContext('webgl') !== null)) {
    t.skip('the page draws without WebGL in this browser: no context to lose');
    await page.close();
    return null;
  }
  const board = await playRedMove(page);
  return {page, board, start: await startedAt(page)};
}

// The page shows `board` again, within 5 s.
async function assertBoard(page, board, when) {
  const back = await waitForPicture(page, (p) => boardOf(p).join() === board.join(), 5000);
  assert.ok(back, `not the same board ${when}:${describeBoard(boardOf(await pixels(page)))}`);
}

// Hidden, its context lost there for kAway, shown, given back: the same page draws the same game.
async function awayAndBack(page, board, start, {frozen = false} = {}) {
  const cover = await hide(page);
  assert.ok(cover, 'the page could be hidden once, but not again');
  assert.equal(await visibility(page), 'hidden');
  assert.equal(await loseContext(page), true);
  let cdp = null;
  if (frozen) {
    cdp = await page.createCDPSession();
    await cdp.send('Page.setWebLifecycleState', {state: 'frozen'});
  }
  await sleep(kAway);
  if (cdp) {
    await cdp.send('Page.setWebLifecycleState', {state: 'active'});
    await cdp.detach();
  }
  assert.equal(await startedAt(page), start, 'the page started again while it was away');
  await show(page, cover);
  assert.ok(await restoreContext(page), 'the page started again meanwhile');
  await assertBoard(page, board, 'once the context was back');
  assert.equal(await startedAt(page), start, 'the page started again');
}

describe('a page that a phone puts away', () => {
  test('hidden, its context lost there and given back on its return: the same game, and a move plays', async (t) => {
    const game = await gameToHide(t);
    if (!game) return;
    const {page, board, start} = game;
    await awayAndBack(page, board, start);
    assert.notDeepEqual(await playRedMove(page), board);
    assert.equal(await statusShown(page), null);
    assert.deepEqual(await page.problems(), []);
    await page.close();
  });

  test('frozen while hidden with its context lost, then resumed and shown: the same game, and a move plays',
      {skip: cannot('cdp')}, async (t) => {
        const game = await gameToHide(t);
        if (!game) return;
        const {page, board, start} = game;
        await awayAndBack(page, board, start, {frozen: true});
        assert.notDeepEqual(await playRedMove(page), board);
        assert.equal(await statusShown(page), null);
        assert.deepEqual(await page.problems(), []);
        await page.close();
      });

  test('two losses within a minute, each on a hidden page given back on its return: no failure said', async (t) => {
    const game = await gameToHide(t);
    if (!game) return;
    const {page, board, start} = game;
    await awayAndBack(page, board, start);
    await awayAndBack(page, board, start);
    assert.equal(await statusShown(page), null);
    assert.notDeepEqual(await playRedMove(page), board);
    assert.deepEqual(await page.problems(), []);
    await page.close();
  });

  test('hidden for longer than the wait, shown with the context still lost: it starts again once, in the same game', async (t) => {
    const game = await gameToHide(t);
    if (!game) return;
    const {page, board, start} = game;
    const cover = await hide(page);
    assert.equal(await loseContext(page), true);
    await sleep(kAway);
    assert.equal(await startedAt(page), start, 'the page started again while it was hidden');
    await show(page, cover);
    // The wait starts on the page's return: two seconds on, it has not run out.
    await sleep(2000);
    assert.equal(await startedAt(page), start, 'the page started again as soon as it was shown');
    await page.waitForFunction((s) => performance.timeOrigin !== s, {timeout: 15000, polling: 200}, start);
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
  test('away and back through the history: the same game, and a move plays', async (t) => {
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
