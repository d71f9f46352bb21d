// The tab keeps the game: a reload (as when a phone's browser brings back a tab that it had
// discarded) resumes the position that was on the board, a record that is no game starts a new
// one without a script error, and storage that the browser refuses costs only the resume. What
// the page shows is read from its pixels; the full table of bad records is tested in C++
// (tests/rules/position_text_test.cpp).
import assert from 'node:assert/strict';

import {boardOf, cannot, gameStarted, pixels, squaresWith, waitForPicture} from '../../tools/web/lib/browser.mjs';
import {oneBrowser} from './one-browser.mjs';
import {
  boardOfRecord, click, describeBoard, kRecordKey, playRedMove, storedRecord,
} from './play.mjs';
import {describe, test} from './runner.mjs';

const shared = oneBrowser();
const {open} = shared;

// Black has made its first move from the start: twelve Red men on their starting squares and one
// Black man moved to row 3.
function assertNewGame(board) {
  assert.deepEqual(board.slice(5), ['r-r-r-r-', '-r-r-r-r', 'r-r-r-r-'], describeBoard(board));
  assert.equal(squaresWith(board, 'b').length, 12, describeBoard(board));
  assert.equal(squaresWith(board, 'b').filter((s) => s.endsWith(',3')).length, 1, describeBoard(board));
}

async function reload(page) {
  await page.reload();
  await gameStarted(page);
}

describe('a reload in the middle of a game', () => {
  test('resumes the position on the board, and play goes on from it', async () => {
    const {page} = await open();
    await playRedMove(page);
    const board = await playRedMove(page);

    await reload(page);
    const resumed = boardOf(await pixels(page));
    assert.deepEqual(resumed, board, `not the same position after the reload:${describeBoard(resumed)}`);
    // What the tab keeps is what the board shows.
    assert.deepEqual(boardOfRecord(await storedRecord(page)), board, `kept: ${await storedRecord(page)}`);
    // Red is to move, nothing is selected, and a move plays.
    const after = await playRedMove(page);
    assert.notDeepEqual(after, board);
    assert.deepEqual(boardOfRecord(await storedRecord(page)), after);
    assert.deepEqual(await page.problems(), []);
    await page.close();
  });
});

describe('a kept record that is no game', () => {
  test('starts a new game with no script error, and the next move overwrites it', async () => {
    const {page} = await open();
    for (const record of [
      'not a game',
      'checkers-2 bbbbbbbbbbbb........rrrrrrrrrrrr R',  // another version
      'checkers-1 r............b.................. B',  // a Red man on its crowning row
      'checkers-1 bbbbbbbbbbbb........rrrrrrrrrrrr R 16',  // a pending jump that is no capture
    ]) {
      await page.evaluate((key, value) => sessionStorage.setItem(key, value), kRecordKey, record);
      await reload(page);
      const board = boardOf(await pixels(page));
      assertNewGame(board);
      // Black's first move was applied, and kept in place of the bad record.
      assert.deepEqual(boardOfRecord(await storedRecord(page)), board, `after "${record}"`);
    }
    assert.deepEqual(await page.problems(), []);
    await page.close();
  });
});

describe('storage that the browser refuses', () => {
  for (const [what, refuse] of [
    // Where the page may keep nothing (a blocked site's storage), the property itself throws.
    ['no storage', () => {
      Object.defineProperty(window, 'sessionStorage', {
        get() { throw new DOMException('The access is denied for this document.', 'SecurityError'); },
      });
    }],
    // A full quota refuses each write.
    ['a full quota', () => {
      Storage.prototype.setItem = function () {
        throw new DOMException('The quota has been exceeded.', 'QuotaExceededError');
      };
    }],
  ]) {
    test(`costs only the resume: the game plays with ${what}`, {skip: cannot('preload')}, async () => {
      const page = await shared.browser.newPage({width: 800, height: 600});
      await page.evaluateOnNewDocument(refuse);
      await page.goto(shared.server.url('checkers.html'));
      await gameStarted(page);
      assertNewGame(boardOf(await pixels(page)));
      await playRedMove(page);
      // A reload starts a new game then.
      await reload(page);
      assertNewGame(boardOf(await pixels(page)));
      await click(page, 0, 5);
      assert.ok(await waitForPicture(page, (p) => squaresWith(boardOf(p), '*').length > 0),
          'a Red man shows no destinations');
      assert.deepEqual(await page.problems(), []);
      await page.close();
    });
  }
});
