// A lost WebGL context, as a phone's browser drops it for a page in the background or a GPU reset
// does on a desktop, made on purpose through WEBGL_lose_context: once the browser gives it back,
// the same position is drawn again and play goes on; if it never comes back, the page starts
// again from the tab's storage, and says so if that does not help either. The page is made to
// draw with WebGL wherever it can be (see openGame), since a page drawn in software has no
// context to lose.
import assert from 'node:assert/strict';

import {boardOf, cannot, gameStarted, pixels, squaresWith, waitForPicture} from '../../tools/web/lib/browser.mjs';
import {oneBrowser} from './one-browser.mjs';
import {
  describeBoard, documentMark, kContextWait, loseContext, playRedMove, restoreContext,
  waitForNewDocument,
} from './play.mjs';
import {describe, test} from './runner.mjs';

const {open} = oneBrowser();

const kNoWebGL = 'the page draws without WebGL in this browser: no context to lose';

// How many squares of the board the picture shows as any of the board's colours.
const squaresShown = (picture) => boardOf(picture).join('').replace(/\?/g, '').length;

describe('a lost WebGL context', () => {
  test('given back: the same position is drawn again, and a move plays', async (t) => {
    const {page} = await open(undefined, {webgl: true});
    const board = await playRedMove(page);
    const firstStart = await documentMark(page);
    const lostAt = Date.now();
    const lost = await loseContext(page);
    if (lost === null) {
      t.skip(kNoWebGL);
      await page.close();
      return;
    }
    assert.equal(lost, true);
    // The board is gone meanwhile (else the loss would prove nothing), where the engine clears a
    // lost context's canvas; elsewhere the move played after it shows that the page draws again.
    if (!cannot('lostFrameGone')) {
      const gone = await waitForPicture(page, (p) => squaresShown(p) === 0);
      assert.ok(gone, `the board was still drawn with the context lost:${describeBoard(boardOf(await pixels(page)))}`);
    }

    assert.equal(await restoreContext(page), true);
    const back = await waitForPicture(page, (p) => boardOf(p).join() === board.join());
    assert.ok(back, `not the same board once the context was back:${describeBoard(boardOf(await pixels(page)))}`);
    const after = await playRedMove(page);
    assert.notDeepEqual(after, board);
    // Once the page's wait for a lost context has passed, it has said nothing and not started
    // again: the context was back within the wait.
    await new Promise((resolve) => setTimeout(resolve, Math.max(0, lostAt + kContextWait + 1000 - Date.now())));
    assert.equal(await page.evaluate(() => document.getElementById('status').hidden), true);
    assert.equal(await documentMark(page), firstStart, 'the page loaded again');
    assert.deepEqual(await page.problems(), []);
    await page.close();
  });

  test('never given back: the page starts again where the game was; a second time, it says so', async (t) => {
    const {page} = await open(undefined, {webgl: true});
    const board = await playRedMove(page);
    const firstStart = await documentMark(page);
    if (await loseContext(page) === null) {
      t.skip(kNoWebGL);
      await page.close();
      return;
    }
    // Within a few seconds the page loads again and resumes the game.
    await waitForNewDocument(page, firstStart);
    await gameStarted(page);
    const resumed = boardOf(await pixels(page));
    assert.deepEqual(resumed, board, `not the game that was on the board:${describeBoard(resumed)}`);
    assert.ok(squaresWith(resumed, 'r').length > 0);

    // Lost again at once, and never back: no endless reloads, but one sentence on the page.
    const secondStart = await documentMark(page);
    assert.equal(await loseContext(page), true);
    const statusLine = () => {
      const s = document.getElementById('status');
      return !s.hidden && s.textContent;
    };
    await page.waitForFunction(statusLine, {timeout: 15000, polling: 200});
    const text = await page.evaluate(statusLine);
    assert.match(text, /lost/i);
    assert.match(text, /a reload starts/i);
    assert.equal(await documentMark(page), secondStart, 'the page loaded again');
    assert.deepEqual(await page.problems(), []);
    await page.close();
  });
});
