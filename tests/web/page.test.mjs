// The game's page in the browser engine under test (browser.mjs): what it shows is read from its
// pixels, never from the program's state. Needs the page built (scripts/lib/web-build.sh) and, for
// the first-frame test, the native reference pictures (CHECKERS_BOARD_PICTURE: the board-picture
// tool of a desktop build).
import assert from 'node:assert/strict';
import {execFileSync} from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';

import {
  boardOf, cannot, difference, gameStarted, kFrame, kSquare, kOrigin, pageDir, pixels, readPpm,
  reportRenderer, serve, squaresWith, standInRenderer, waitForPicture, webglRenderer,
} from '../../tools/web/lib/browser.mjs';
import {oneBrowser} from './one-browser.mjs';
import {click} from './play.mjs';
import {describe, test} from './runner.mjs';

const shared = oneBrowser();
const {open} = shared;

// The 64 x 64 pixels of square (x, y), to compare two pictures there.
const sameSquare = (a, b, x, y) => {
  for (let dy = 0; dy < kSquare; dy++) {
    for (let dx = 0; dx < kSquare; dx++) {
      const i = 4 * ((kOrigin + kSquare * y + dy) * a.width + kOrigin + kSquare * x + dx);
      const j = 4 * ((kOrigin + kSquare * y + dy) * b.width + kOrigin + kSquare * x + dx);
      if (a.data.readUInt32BE(i) !== b.data.readUInt32BE(j)) return false;
    }
  }
  return true;
};
const describeBoard = (picture) => `\n${boardOf(picture).join('\n')}`;

// Black moves first: its man lands on row 3. Returns that square's column.
function blackOpening(board) {
  const moved = squaresWith(board, 'b').filter((s) => s.endsWith(',3'));
  assert.equal(moved.length, 1, `one Black man on row 3 after Black's first move:${board.join('\n')}`);
  return Number(moved[0].split(',')[0]);
}

describe('the page', () => {
  test('is called Checkers, its canvas covers the window and follows it', async () => {
    const {page} = await open({width: 1280, height: 900});
    assert.equal(await page.title(), 'Checkers');
    const size = () => page.evaluate(() => {
      const r = document.getElementById('canvas').getBoundingClientRect();
      return [r.left, r.top, r.width, r.height];
    });
    assert.deepEqual(await size(), [0, 0, 1280, 900]);
    const before = await pixels(page);
    await page.setViewport({width: 1000, height: 700, deviceScaleFactor: 1});
    await page.waitForFunction(() => {
      const c = document.getElementById('canvas');
      return c.width === 1000 && c.height === 700;
    }, {timeout: 5000});
    assert.deepEqual(await size(), [0, 0, 1000, 700]);
    // The board stays where it was, one canvas pixel per CSS pixel.
    const resized = await waitForPicture(page, (p) => difference(p, before, kFrame, kFrame).count === 0);
    assert.ok(resized, 'the board moved or changed when the window was resized');
    assert.deepEqual(await page.problems(), []);
    await page.close();
  });

  test('shows a loading line until the game has drawn', async () => {
    // A server of its own, at another origin, which no service worker of an earlier page serves
    // for: the .wasm comes only when released.
    const server = await serve(pageDir, {hold: '.wasm'});
    const page = await shared.browser.newPage({width: 800, height: 600});
    await page.goto(server.url('checkers.html'));
    const until = Date.now() + 30000;
    while (!server.state.requests.includes('/checkers.wasm') && Date.now() < until) {
      await new Promise((resolve) => setTimeout(resolve, 50));
    }
    assert.ok(server.state.requests.includes('/checkers.wasm'), 'the .wasm was not asked for');
    assert.equal(await page.evaluate(() => document.getElementById('status').hidden), false);
    assert.match(await page.evaluate(() => document.getElementById('status').textContent), /^Loading/);
    server.state.release();
    await page.waitForFunction(() => document.getElementById('status').hidden, {timeout: 30000});
    await page.close();
    await server.close();
  });

  test('says so clearly when the browser has no WebAssembly', {skip: cannot('preload')}, async () => {
    const page = await shared.browser.newPage();
    await page.evaluateOnNewDocument(() => { delete globalThis.WebAssembly; });
    await page.goto(shared.server.url('checkers.html'));
    const text = await page.evaluate(() => {
      const s = document.getElementById('status');
      return s.hidden ? '' : s.textContent;
    });
    assert.match(text, /no WebAssembly/);
    await page.close();
  });
});

describe('the first frame', () => {
  test('is pixel for pixel the native software renderer\'s picture of the same position', async () => {
    const tool = process.env.CHECKERS_BOARD_PICTURE;
    assert.ok(tool && fs.existsSync(tool), 'CHECKERS_BOARD_PICTURE names the board-picture tool');
    const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'checkers-pictures-'));
    execFileSync(tool, [dir]);
    // Black opens with one of its seven moves; the frame must equal that position's picture.
    const references = fs.readdirSync(dir).filter((f) => f.startsWith('after-'));
    assert.equal(references.length, 7);
    const {page} = await open();
    const frame = await pixels(page);
    const compared = references.map((f) => ({f, ...difference(frame, readPpm(path.join(dir, f)), 800, 600)}));
    compared.sort((a, b) => a.count - b.count);
    const best = compared[0];
    assert.equal(best.count, 0,
        `closest picture ${best.f}: ${best.count} pixels differ in x ${best.box?.left}..` +
        `${best.box?.right}, y ${best.box?.top}..${best.box?.bottom}`);
    fs.rmSync(dir, {recursive: true});
    assert.deepEqual(await page.problems(), []);
    await page.close();
  });
});

describe('playing by clicks', () => {
  test('a Red piece shows its ring and destinations, a click there moves it, and Black replies; ' +
       'then the capture that Black\'s reply leaves is the only move offered', async () => {
    const {page} = await open();
    const start = await pixels(page);
    const b = blackOpening(boardOf(start));
    // Red answers next to Black's man from (m, 5), so that Black must take it and Red must take back.
    const [m, to] = b <= 4 ? [b + 2, b + 1] : [b - 2, b - 1];

    await click(page, m, 5);
    const selected = await waitForPicture(page, (p) => squaresWith(boardOf(p), '*').length > 0);
    assert.ok(selected, 'no destinations after clicking a Red man');
    const destinations = squaresWith(boardOf(selected), '*').sort();
    assert.deepEqual(destinations, [`${m - 1},4`, `${m + 1},4`].sort(), describeBoard(selected));
    assert.ok(!sameSquare(selected, start, m, 5), 'no ring around the selected man');
    assert.equal(boardOf(selected)[5][m], 'r', 'the selected man is still drawn');

    await click(page, to, 4);
    // Black's forced capture: its man jumps from (b, 3) over (to, 4) to (m, 5).
    const replied = await waitForPicture(page, (p) => {
      const board = boardOf(p);
      return board[5][m] === 'b' && board[4][to] === '.' && board[3][b] === '.';
    });
    assert.ok(replied, `Black did not take within 5 s:${describeBoard(await pixels(page))}`);
    const board = boardOf(replied);
    assert.deepEqual(squaresWith(board, '*'), []);

    // Red must take back: a man with a plain step (on row 5, beside the empty (to, 4)) offers none.
    // The game marks any piece clicked, so the ring shows that the click arrived; the destinations
    // would come in the same frame.
    const stepper = [to - 1, to + 1].find((x) => board[5][x] === 'r');
    await click(page, stepper, 5);
    const refused = await waitForPicture(page, (p) => !sameSquare(p, replied, stepper, 5));
    assert.ok(refused, `no ring around the clicked man:${describeBoard(await pixels(page))}`);
    assert.equal(boardOf(refused)[5][stepper], 'r', 'the clicked man is still drawn');
    assert.deepEqual(squaresWith(boardOf(refused), '*'), [], `a plain move was offered:${describeBoard(refused)}`);
    // A man behind Black's man offers only its jump. A right-click first drops the stepper's
    // selection: a left click on the taker would only drop it.
    await click(page, stepper, 5, 'right');
    const taker = [m - 1, m + 1].find((x) => board[6][x] === 'r');
    await click(page, taker, 6);
    const jumping = await waitForPicture(page, (p) => squaresWith(boardOf(p), '*').length > 0);
    assert.ok(jumping, 'the capture was not offered');
    assert.deepEqual(squaresWith(boardOf(jumping), '*'), [`${2 * m - taker},4`], describeBoard(jumping));
    assert.deepEqual(await page.problems(), []);
    await page.close();
  });

  test('a right-click drops the selection and opens no context menu', async () => {
    const {page} = await open();
    await page.evaluate(() => {
      window.menus = 0;
      window.menusAllowed = 0;
      // Runs after the page's own handlers: a menu opens only if none prevented it.
      window.addEventListener('contextmenu', (e) => {
        window.menus++;
        if (!e.defaultPrevented) window.menusAllowed++;
      });
    });
    const start = await pixels(page);
    await click(page, 0, 5);
    assert.ok(await waitForPicture(page, (p) => squaresWith(boardOf(p), '*').length > 0));
    await click(page, 5, 2, 'right');
    const cleared = await waitForPicture(page, (p) => difference(p, start, 800, 600).count === 0);
    assert.ok(cleared, `the selection stayed:${describeBoard(await pixels(page))}`);
    assert.equal(await page.evaluate(() => window.menus), 1, 'the right-click asked for no context menu');
    assert.equal(await page.evaluate(() => window.menusAllowed), 0, 'the context menu was not prevented');
    assert.deepEqual(await page.problems(), []);
    await page.close();
  });
});

describe('where the browser draws WebGL on the CPU', () => {
  // Firefox under an X display draws WebGL with Mesa's llvmpipe; elsewhere the WebGL that the
  // page's own probe sees is made to name llvmpipe, before the page starts.
  const software = /llvmpipe|softpipe|swrast|software/i;
  test('the page starts with one context on its canvas, a 2D one, and plays: Black answers a move', async (t) => {
    const page = await shared.browser.newPage({width: 800, height: 600});
    await page.goto(shared.server.url('checkers-192.png'));
    const real = await webglRenderer(page);
    if (!software.test(real)) {
      if (cannot('preload')) {
        await page.close();
        t.skip(`this engine's WebGL names no software rasteriser (${real}), and ${cannot('preload')}`);
        return;
      }
      await reportRenderer(page, standInRenderer.software);
    }
    await page.goto(shared.server.url('checkers.html'));
    await gameStarted(page);
    // A canvas that holds a WebGL context gives no 2D one, and the other way round.
    assert.deepEqual(await page.evaluate(() => {
      const c = document.getElementById('canvas');
      return [!!c.getContext('2d'), !!c.getContext('webgl')];
    }), [true, false]);
    const start = boardOf(await pixels(page));
    blackOpening(start);
    const m = squaresWith(start, 'r').map((sq) => sq.split(',').map(Number))
        .find(([x, y]) => y === 5 && [x - 1, x + 1].some((d) => start[4][d] === '.'))[0];
    const to = [m - 1, m + 1].find((d) => start[4][d] === '.');
    await click(page, m, 5);
    await click(page, to, 4);
    // Black may answer by taking the man.
    const answered = await waitForPicture(page, (p) => {
      const board = boardOf(p);
      return board[5][m] !== 'r' && squaresWith(board, 'b').join(' ') !== squaresWith(start, 'b').join(' ');
    });
    assert.ok(answered, `no move, or no answer:${describeBoard(await pixels(page))}`);
    assert.deepEqual(await page.problems(), []);
    await page.close();
  });
});
