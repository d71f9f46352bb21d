// Steps of the tests of a page that is put away and come back to (hidden.test.mjs,
// lifecycle.test.mjs): hiding a page and showing it again in each engine, the history's step back,
// and a lost context's trip through a hidden page.
import assert from 'node:assert/strict';

import {boardOf, engine, pixels, waitForPicture} from '../../tools/web/lib/browser.mjs';
import {
  describeBoard, documentMark, kContextWait, loseContext, playRedMove, restoreContext,
} from './play.mjs';

// Longer than the page's wait for a lost context, and than Chromium's 1 s throttling of a hidden
// page's timers.
export const kAway = 6000;
export const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));
export const startedAt = documentMark;
export const visibility = (page) => page.evaluate(() => document.visibilityState);
export const statusShown = (page) => page.evaluate(() => {
  const s = document.getElementById('status');
  return s.hidden ? null : s.textContent;
});

// Until `page`'s visibilityState is `state`, up to 5 s; whether it came.
export async function becomes(page, state) {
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
export async function hide(browser, page) {
  if (engine === 'webkit') {
    await page.send('POST', '/window/minimize', {});
    if (await becomes(page, 'hidden')) return {webkit: true};
    return null;
  }
  const cover = await browser.newPage({width: 800, height: 600});
  await cover.bringToFront();
  if (await becomes(page, 'hidden')) return cover;
  await cover.close();
  await page.bringToFront();
  return null;
}

// WebDriver's Set Window Rect restores a minimised window.
export async function show(page, cover) {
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
export async function back(page) {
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
export async function gameToHide(open, t) {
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
export async function assertBoard(page, board, when) {
  const back = await waitForPicture(page, (p) => boardOf(p).join() === board.join());
  assert.ok(back, `not the same board ${when}:${describeBoard(boardOf(await pixels(page)))}`);
}

// Hidden, its context lost there for kAway, shown, given back: the same page draws the same game.
export async function awayAndBack(browser, page, board, start, {frozen = false} = {}) {
  const cover = await hide(browser, page);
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
  const shownAt = Date.now();
  assert.ok(await restoreContext(page), 'the page started again meanwhile');
  await assertBoard(page, board, 'once the context was back');
  // The wait that began on the return has passed: the context came back within it.
  await sleep(Math.max(0, shownAt + kContextWait + 1000 - Date.now()));
  assert.equal(await startedAt(page), start, 'the page started again');
}
