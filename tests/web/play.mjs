// Steps of play that the tests of the page's resume, lost context and failures share, written
// against the page as a player meets it: clicks on squares, the board read from the pixels, and
// the tab's storage read by script. Nothing here is particular to one browser.
import assert from 'node:assert/strict';

import {boardOf, centre, gameFrames, pixels, waitForPicture} from '../../tools/web/lib/browser.mjs';

// Where the page keeps the game (src/platform/web_page.cpp).
export const kRecordKey = 'checkers.game';

// How long a lost context is waited for, while the page is seen, before the page starts again
// (kPatienceMs in src/platform/context_wait.hpp).
export const kContextWait = 4000;

export const describeBoard = (board) => `\n${board.join('\n')}`;

// The game reads the buttons once a frame, so two clicks in one frame would reach it together;
// like a person's, each click is followed by two of the game's frames, so that it has taken the
// click, and drawn what follows, before the next.
export async function click(page, x, y, button = 'left') {
  const c = centre(x, y);
  await page.mouse.click(c.x, c.y, {button});
  await gameFrames(page);
}

// The squares of the board as the pieces stand, without the destinations shown.
const pieces = (board) => board.map((row) => row.replace(/\*/g, '.'));

// Red's moves on a board of men (early play has no kings): its captures if it has any, else its
// steps, each as [from, to] squares {x, y}.
function redMoves(board) {
  const at = (x, y) => (x >= 0 && x < 8 && y >= 0 && y < 8 ? board[y][x] : null);
  const captures = [];
  const steps = [];
  for (let y = 0; y < 8; y++) {
    for (let x = 0; x < 8; x++) {
      if (board[y][x] !== 'r') continue;
      for (const dx of [-1, 1]) {
        if (at(x + dx, y - 1) === 'b' && at(x + 2 * dx, y - 2) === '.') {
          captures.push([{x, y}, {x: x + 2 * dx, y: y - 2}]);
        } else if (at(x + dx, y - 1) === '.') {
          steps.push([{x, y}, {x: x + dx, y: y - 1}]);
        }
      }
    }
  }
  return captures.length > 0 ? captures : steps;
}

// Whether a Black man could capture on `board`.
function blackCanCapture(board) {
  const at = (x, y) => (x >= 0 && x < 8 && y >= 0 && y < 8 ? board[y][x] : null);
  for (let y = 0; y < 8; y++) {
    for (let x = 0; x < 8; x++) {
      if (board[y][x] !== 'b') continue;
      if ([-1, 1].some((dx) => at(x + dx, y + 1) === 'r' && at(x + 2 * dx, y + 2) === '.')) return true;
    }
  }
  return false;
}

function applied(board, [from, to]) {
  const rows = board.map((row) => [...row]);
  rows[to.y][to.x] = rows[from.y][from.x];
  rows[from.y][from.x] = '.';
  if (Math.abs(to.x - from.x) === 2) rows[(from.y + to.y) / 2][(from.x + to.x) / 2] = '.';
  return rows.map((row) => row.join(''));
}

// Plays one move of Red, by clicks, and waits until Black has answered and its answer stands (a
// multi-jump takes a search per jump): the board then. A step that offers Black no capture is
// preferred; a capture is taken when one is compulsory, and a multi-jump followed to its end.
export async function playRedMove(page) {
  let board = pieces(boardOf(await pixels(page)));
  const moves = redMoves(board);
  if (moves.length === 0) throw new Error(`Red has no move:${describeBoard(board)}`);
  let move = moves.find((m) => !blackCanCapture(applied(board, m))) ?? moves[0];
  for (;;) {
    const [from, to] = move;
    await click(page, from.x, from.y);
    const selected = await waitForPicture(page, (p) => boardOf(p)[to.y][to.x] === '*');
    assert.ok(selected, `(${from.x},${from.y}) does not offer (${to.x},${to.y}):` +
        describeBoard(boardOf(await pixels(page))));
    await click(page, to.x, to.y);
    board = applied(board, move);
    if (Math.abs(to.x - from.x) !== 2) break;
    const next = redMoves(board).find(([f, t]) => f.x === to.x && f.y === to.y && Math.abs(t.x - f.x) === 2);
    if (!next) break;
    move = next;
  }
  const moved = board.join();
  // Black has answered once the board differs from Red's move, and stays so a search's length.
  let seen = null;
  let since = 0;
  const until = Date.now() + 15000;
  for (;;) {
    const now = pieces(boardOf(await pixels(page)));
    const shown = now.join();
    if (shown !== moved && !shown.includes('?')) {
      if (shown !== seen) [seen, since] = [shown, Date.now()];
      else if (Date.now() - since >= 800) return now;
    }
    if (Date.now() > until) {
      throw new Error(`Black did not answer Red's move:${describeBoard(board)}\nshown:${describeBoard(now)}`);
    }
    await new Promise((resolve) => setTimeout(resolve, 100));
  }
}

// Loses the canvas's WebGL context through WEBGL_lose_context; the extension stays in the page, to
// give the context back with restoreContext. Whether it is lost, or null where the game draws
// without WebGL (a canvas with a 2D context has no WebGL one).
export const loseContext = (page) => page.evaluate(() => {
  const gl = document.getElementById('canvas').getContext('webgl');
  if (!gl) return null;
  window.contextForTest = gl.getExtension('WEBGL_lose_context');
  window.contextForTest.loseContext();
  return gl.isContextLost();
});
// False where the page has no such extension: it started again, with a new context, since the loss.
export const restoreContext = (page) => page.evaluate(() => {
  if (!window.contextForTest) return false;
  window.contextForTest.restoreContext();
  return true;
});

// The record that the tab keeps, or null.
export const storedRecord = (page) => page.evaluate((key) => sessionStorage.getItem(key), kRecordKey);

// The board that a record ("checkers-1 <32 dark squares> <side> [jump]") describes, in the letters
// of boardOf (kings drawn as their side's colour).
export function boardOfRecord(record) {
  const match = /^checkers-1 ([.bBrR]{32}) [BR]( [0-7]{2})?$/.exec(record ?? '');
  if (!match) return null;
  const rows = [];
  for (let y = 0; y < 8; y++) {
    let row = '';
    for (let x = 0; x < 8; x++) {
      row += (x + y) % 2 === 0 ? '-' : match[1][4 * y + (x >> 1)].toLowerCase();
    }
    rows.push(row);
  }
  return rows;
}

// Which document the page is showing: a mark that the test leaves on it the first time it asks,
// which a reload's new document has not. performance.timeOrigin is no such mark: WebKit reckons it
// from the wall clock at each read, seen 1 ms apart on one document.
export const documentMark = (page) => page.evaluate(() => {
  if (window.checkersTestMark === undefined) window.checkersTestMark = Math.random();
  return window.checkersTestMark;
});
// Until `page` shows a document other than the one marked `mark`, up to 15 s.
export const waitForNewDocument = (page, mark) =>
  page.waitForFunction((m) => window.checkersTestMark !== m, {timeout: 15000, polling: 200}, mark);
