// The page on a phone, a tablet and a high-DPI desktop, as the engine under test shows them
// (Chromium's and Firefox's device emulation; WebKitGTK at the ratio its driver started with): the
// framed board fits the screen, its edges fall on whole device pixels, taps play as clicks, and a
// drag or a second finger plays nothing. All is read from the page's pixels (screenshots are in
// device pixels).
import assert from 'node:assert/strict';
import path from 'node:path';

import {
  boardOf, boardScale, cannot, centre, colours, frameColour, gameFrames, kFrame, pixel, pixels,
  readPng, root, same, squaresWith, waitForPicture,
} from '../../tools/web/lib/browser.mjs';
import {oneBrowser} from './one-browser.mjs';
import {describe, test} from './runner.mjs';

const phone = {width: 390, height: 844, deviceScaleFactor: 3, isMobile: true, hasTouch: true};
const tablet = {width: 768, height: 1024, deviceScaleFactor: 2, isMobile: true, hasTouch: true};
const {open} = oneBrowser();
const describeBoard = (board) => `\n${board.join('\n')}`;
const canvasSize = (page) => page.evaluate(() => {
  const c = document.getElementById('canvas');
  return [c.width, c.height];
});
// Each tap is followed by two of the game's frames: it has then taken the tap, and drawn.
const tap = async (page, x, y) => {
  await page.touchscreen.tap(x, y);
  await gameFrames(page);
};
// The CSS point of square (x, y)'s centre at `scale` device pixels per logical one.
const cssCentre = (x, y, scale, ratio) => {
  const c = centre(x, y);
  return {x: Math.round((c.x * scale) / ratio), y: Math.round((c.y * scale) / ratio)};
};

// The picture and its board once the game has drawn at the scale it settled on.
async function settled(page) {
  const picture = await pixels(page);
  const scale = boardScale(picture);
  return {picture, scale, board: boardOf(picture, scale)};
}

// A Red man on row 5 that can step, with its destinations.
function redStep(board) {
  for (let x = 0; x < 8; x++) {
    if (board[5][x] !== 'r') continue;
    const to = [x - 1, x + 1].filter((d) => d >= 0 && d < 8 && board[4][d] === '.');
    if (to.length > 0) return {x, to};
  }
  throw new Error(`no Red man can step:${describeBoard(board)}`);
}

// Where, along `count` device pixels from (x, y) in steps of (dx, dy), the colour first becomes
// `rgb`.
function firstOf(picture, x, y, dx, dy, count, rgb) {
  for (let i = 0; i < count; i++) {
    if (same(pixel(picture, x + i * dx, y + i * dy), rgb)) return i;
  }
  return -1;
}

// The framed board lies wholly on the screen, as large as the narrower side allows to a 32nd, or
// at a whole scale no more than a sixteenth smaller than that.
function assertWholeBoard(picture, ratio, cssSide) {
  const scale = boardScale(picture);
  const side = Math.round(kFrame * scale);
  const room = cssSide * ratio;
  const least = Number.isInteger(scale) ? ((room - 18) * 15) / 16 : room - 18;
  assert.ok(side <= room, `the framed board is ${side} px, the screen ${room}`);
  assert.ok(side > least, `the framed board is ${side} px of ${room}`);
  // The frame's four sides are on the screen.
  for (const [x, y] of [[0, 0], [side - 1, 0], [0, side - 1], [side - 1, side - 1], [side >> 1, side - 1]]) {
    assert.ok(same(pixel(picture, x, y), frameColour), `no frame at (${x}, ${y})`);
  }
  return scale;
}

describe('on a phone (390 x 844 CSS px at 3x, touch)', {skip: cannot('touch')}, () => {
  test('the whole framed board is on screen, upright and turned', async () => {
    const {page} = await open(phone);
    const picture = await pixels(page);
    assert.equal(picture.width, 1170);
    const scale = assertWholeBoard(picture, 3, 390);
    // 2, texel for texel, rather than the 65/32 that would fill the width: 1152 device px of 1170.
    assert.equal(scale, 2);
    assertTexelForTexel(picture, scale, 0, 5, 'red_checker.png');
    assert.equal(squaresWith(boardOf(picture, scale), 'r').length, 12);
    assert.equal(squaresWith(boardOf(picture, scale), 'b').length, 12);
    assertSharpRow(picture, scale, 4);
    assertRoundAndCentred(picture, scale, 0, 5);
    // The canvas covers the viewport, its backing store one pixel per device pixel.
    assert.deepEqual(await canvasSize(page), [1170, 2532]);

    await page.setViewport({...phone, width: 844, height: 390});
    const turned = await waitForPicture(page, (p) => p.width === 2532 && boardScale(p) > 0 &&
        same(pixel(p, 10, Math.round(kFrame * boardScale(p)) - 1), frameColour));
    assert.ok(turned, 'the board did not fit the turned screen');
    assertWholeBoard(turned, 3, 390);
    assert.deepEqual(await canvasSize(page), [2532, 1170]);
    assert.deepEqual(await page.problems(), []);
    await page.close();
  });

  test('taps select a Red man and move it, and Black answers', async () => {
    const {page} = await open(phone);
    const {scale, board} = await settled(page);
    const man = redStep(board);
    const at = cssCentre(man.x, 5, scale, 3);
    await tap(page, at.x, at.y);
    const selected = await waitForPicture(page, (p) => squaresWith(boardOf(p, scale), '*').length > 0);
    assert.ok(selected, 'a tap on a Red man showed no destinations');
    assert.deepEqual(squaresWith(boardOf(selected, scale), '*').sort(), man.to.map((d) => `${d},4`).sort());

    const to = cssCentre(man.to[0], 4, scale, 3);
    await tap(page, to.x, to.y);
    const blackBefore = squaresWith(board, 'b').join(' ');
    const answered = await waitForPicture(page, (p) => {
      const b = boardOf(p, scale);
      // Black may answer by taking the man, even back onto its first square.
      return b[5][man.x] !== 'r' && squaresWith(b, 'b').join(' ') !== blackBefore;
    });
    assert.ok(answered, `no move, or no answer:${describeBoard(boardOf(await pixels(page), scale))}`);
    assert.deepEqual(await page.problems(), []);
    await page.close();
  });

  test('a tap at a square\'s edge means what a click at that logical point means', async () => {
    const {page} = await open(phone);
    const {scale, board} = await settled(page);
    const man = redStep(board);
    const d = man.to[0];
    const select = async () => {
      const at = cssCentre(man.x, 5, scale, 3);
      await tap(page, at.x, at.y);
      const shown = await waitForPicture(page, (p) => squaresWith(boardOf(p, scale), '*').length > 0);
      assert.ok(shown, 'the man was not selected');
      return shown;
    };
    const selected = await select();
    // The destination's left and top edges, in device pixels, from the picture: the light squares
    // left of it and above it (d is odd on row 4) meet its highlight there.
    const [cx, cy] = [Math.floor(centre(d, 4).x * scale), Math.floor(centre(d, 4).y * scale)];
    const [lx, ly] = [Math.floor(centre(d - 1, 4).x * scale), Math.floor(centre(d, 3).y * scale)];
    const edgeX = lx + firstOf(selected, lx, cy, 1, 0, cx - lx, colours.destination);
    const edgeY = ly + firstOf(selected, cx, ly, 0, 1, cy - ly, colours.destination);
    assert.ok(edgeX > lx && edgeY > ly, 'the destination\'s edges were not found');
    // The CSS pixel whose first device pixel is the edge's (or the first one after it) is on the
    // destination; the CSS pixel before it is on the light square, which drops the selection.
    const inX = Math.ceil(edgeX / 3);
    const inY = Math.ceil(edgeY / 3);
    const [midX, midY] = [Math.round(cx / 3), Math.round(cy / 3)];
    await tap(page, inX - 1, midY);
    const dropped = await waitForPicture(page, (p) => squaresWith(boardOf(p, scale), '*').length === 0);
    assert.ok(dropped, `a tap left of the edge (device x ${3 * (inX - 1)}, edge ${edgeX}) kept the selection`);
    await select();
    await tap(page, midX, inY - 1);
    const droppedAbove = await waitForPicture(page, (p) => squaresWith(boardOf(p, scale), '*').length === 0);
    assert.ok(droppedAbove, `a tap above the edge (device y ${3 * (inY - 1)}, edge ${edgeY}) kept the selection`);
    assert.equal(boardOf(droppedAbove, scale)[5][man.x], 'r', 'the man moved');
    await select();
    await tap(page, inX, inY);
    const moved = await waitForPicture(page, (p) => boardOf(p, scale)[5][man.x] !== 'r');
    assert.ok(moved, `a tap at the destination's corner (device ${3 * inX}, ${3 * inY}; edges ${edgeX}, ${edgeY}) did not move`);
    await page.close();
  });

  test('a drag, a second finger and a long press play nothing; no menu, no selected text',
      {skip: cannot('cdp')}, async () => {
    const {page} = await open(phone);
    // The touches that reach the page, counted where it stops them (on the window, as it
    // captures), so that each check that nothing was played first sees its touches arrive.
    await page.evaluate(() => {
      window.menusAllowed = 0;
      window.addEventListener('contextmenu', (e) => { if (!e.defaultPrevented) window.menusAllowed++; });
      window.touches = {touchstart: 0, touchmove: 0, touchend: 0};
      for (const type of Object.keys(window.touches)) {
        window.addEventListener(type, () => window.touches[type]++, {capture: true, passive: true});
      }
    });
    const touchesSince = async (before) => {
      const now = await page.evaluate(() => ({...window.touches}));
      return Object.fromEntries(Object.entries(now).map(([type, n]) => [type, n - (before?.[type] ?? 0)]));
    };
    const {scale, board} = await settled(page);
    const man = redStep(board);
    const at = cssCentre(man.x, 5, scale, 3);
    const to = cssCentre(man.to[0], 4, scale, 3);
    await tap(page, at.x, at.y);
    const selected = await waitForPicture(page, (p) => squaresWith(boardOf(p, scale), '*').length > 0);
    assert.ok(selected, 'the man was not selected');
    const cdp = await page.createCDPSession();
    const touch = (type, points) => cdp.send('Input.dispatchTouchEvent', {type, touchPoints: points});
    // The mouse's move is dispatched after every touch event before it, and the game's frames
    // after that have taken whatever those touches made of themselves.
    const settle = async () => {
      await page.mouse.move(1, 1);
      await gameFrames(page);
    };
    // A drag that starts on the destination and ends away from it.
    const beforeDrag = await touchesSince(null);
    await touch('touchStart', [{x: to.x, y: to.y, id: 1}]);
    for (let i = 1; i <= 5; i++) await touch('touchMove', [{x: to.x + 12 * i, y: to.y + 8 * i, id: 1}]);
    await touch('touchEnd', []);
    await settle();
    // The browser may fold a move into the next.
    const drag = await touchesSince(beforeDrag);
    assert.ok(drag.touchstart === 1 && drag.touchmove > 0 && drag.touchend === 1, `the drag's touches: ${JSON.stringify(drag)}`);
    // Two fingers, the first on the destination.
    const beforeFingers = await touchesSince(null);
    await touch('touchStart', [{x: to.x, y: to.y, id: 1}]);
    await touch('touchStart', [{x: to.x, y: to.y, id: 1}, {x: to.x + 60, y: to.y + 90, id: 2}]);
    await touch('touchEnd', [{x: to.x + 60, y: to.y + 90, id: 2}]);
    await touch('touchEnd', []);
    await settle();
    assert.deepEqual(await touchesSince(beforeFingers), {touchstart: 2, touchmove: 0, touchend: 2}, 'the two fingers\' touches');
    const stillSelected = async (after) => {
      const p = await pixels(page);
      assert.deepEqual(squaresWith(boardOf(p, scale), '*').sort(), man.to.map((x) => `${x},4`).sort(),
          `the selection changed after ${after}:${describeBoard(boardOf(p, scale))}`);
    };
    await stillSelected('a drag and two fingers');
    // A long press, on the frame, where a click would change nothing.
    const beforePress = await touchesSince(null);
    await touch('touchStart', [{x: 6, y: 6, id: 5}]);
    await new Promise((resolve) => setTimeout(resolve, 1200));
    await touch('touchEnd', []);
    await settle();
    assert.deepEqual(await touchesSince(beforePress), {touchstart: 1, touchmove: 0, touchend: 1}, 'the long press\'s touches');
    await stillSelected('a long press');
    assert.equal(await page.evaluate(() => window.menusAllowed), 0, 'a menu was allowed');
    assert.equal(await page.evaluate(() => String(window.getSelection())), '');
    const styles = await page.$eval('#canvas', (c) => {
      const s = getComputedStyle(c);
      return [s.touchAction, s.userSelect];
    });
    assert.deepEqual(styles, ['pinch-zoom', 'none']);
    // A pinch zooms the page, as on any page, and a pinch back undoes it; neither plays.
    const pinch = async (from, to) => {
      const [x, y] = [195, 300];
      await touch('touchStart', [{x: x - from, y, id: 3}, {x: x + from, y, id: 4}]);
      for (let i = 1; i <= 8; i++) {
        const d = from + ((to - from) * i) / 8;
        await touch('touchMove', [{x: x - d, y, id: 3}, {x: x + d, y, id: 4}]);
      }
      await touch('touchEnd', []);
      await settle();
    };
    await pinch(20, 120);
    await page.waitForFunction(() => visualViewport.scale > 1, {timeout: 5000}).catch(() => {});
    const zoomed = await page.evaluate(() => visualViewport.scale);
    assert.ok(zoomed > 1, `the pinch did not zoom (scale ${zoomed})`);
    await pinch(150, 10);
    await page.waitForFunction(() => visualViewport.scale === 1, {timeout: 5000}).catch(() => {});
    assert.equal(await page.evaluate(() => visualViewport.scale), 1);
    const after = await pixels(page);
    assert.deepEqual(squaresWith(boardOf(after, scale), '*').sort(), man.to.map((x) => `${x},4`).sort(),
        `the selection changed:${describeBoard(boardOf(after, scale))}`);
    await cdp.detach();
    assert.deepEqual(await page.problems(), []);
    await page.close();
  });
});

// The piece drawn on square (x, y) is round and centred: the pixels that are not the square's
// colour span the same width as height, 56 logical pixels give or take the one of linear
// sampling's blend, with equal margins on either side.
function assertRoundAndCentred(picture, scale, x, y) {
  const [left, top, side] = [Math.round((32 + 64 * x) * scale), Math.round((32 + 64 * y) * scale), Math.round(64 * scale)];
  let box = null;
  for (let dy = 0; dy < side; dy++) {
    for (let dx = 0; dx < side; dx++) {
      if (same(pixel(picture, left + dx, top + dy), colours.empty)) continue;
      box = box ?? {l: dx, r: dx, t: dy, b: dy};
      box = {l: Math.min(box.l, dx), r: Math.max(box.r, dx), t: Math.min(box.t, dy), b: Math.max(box.b, dy)};
    }
  }
  assert.ok(box, `no piece on (${x}, ${y})`);
  const [width, height] = [box.r - box.l + 1, box.b - box.t + 1];
  const where = `piece on (${x}, ${y}) at ${scale}: ${JSON.stringify(box)} in ${side}`;
  assert.ok(Math.abs(width - height) <= 1, where);
  assert.ok(Math.abs(width - 56 * scale) <= 3, where);
  assert.ok(Math.abs(box.l - (side - 1 - box.r)) <= 1 && Math.abs(box.t - (side - 1 - box.b)) <= 1, where);
}

// Every device pixel of row `y` of the board (logical), across its eight squares, is one of the
// two square colours, and each square's run is exactly 64 x scale wide: no blended edges.
function assertSharpRow(picture, scale, row) {
  const y = Math.floor((32 + 64 * row + 2) * scale);
  let blended = 0;
  const runs = [];
  let last = null;
  for (let x = Math.round(32 * scale); x < Math.round(544 * scale); x++) {
    const p = pixel(picture, x, y);
    const name = same(p, colours.light) ? 'light' : same(p, colours.empty) ? 'dark' : null;
    if (!name) blended++;
    if (name && name === last) runs[runs.length - 1]++;
    else runs.push(1);
    last = name;
  }
  assert.equal(blended, 0, `${blended} blended pixels along row ${row}`);
  assert.deepEqual(runs, Array(8).fill(64 * scale), `square widths along row ${row}`);
}

// At a whole-number scale the piece on square (x, y) is its image (assets/`file`) texel for texel:
// each opaque texel exactly `scale` x `scale` device pixels of its colour, each transparent one
// the dark square's colour.
function assertTexelForTexel(picture, scale, x, y, file) {
  const image = readPng(path.join(root, 'assets', file));
  const [left, top] = [(32 + 64 * x) * scale, (32 + 64 * y) * scale];
  let wrong = 0;
  const examples = [];
  for (let ty = 0; ty < image.height; ty++) {
    for (let tx = 0; tx < image.width; tx++) {
      const at = 4 * (ty * image.width + tx);
      const want = image.data[at + 3] === 255 ? [...image.data.subarray(at, at + 3)] : colours.empty;
      for (let dy = 0; dy < scale; dy++) {
        for (let dx = 0; dx < scale; dx++) {
          const [px, py] = [left + tx * scale + dx, top + ty * scale + dy];
          const p = pixel(picture, px, py);
          if (same(p, want)) continue;
          if (wrong++ < 4) examples.push(`(${px}, ${py}) is ${p.slice(0, 3)}, not ${want}`);
        }
      }
    }
  }
  assert.equal(wrong, 0, `${file} on (${x}, ${y}) at ${scale}x: ${wrong} device pixels off its texels: ${examples.join('; ')}`);
}

// The piece on square (x, y) at `scale` (linearly sampled between whole scales): no device pixel
// of it is darker, in any channel (beyond one of rounding), than every colour of the logical
// pixels around it, the opaque texels of its image (assets/`file`) and the dark square's, as one
// blended with black transparent texels would be.
function assertRimsBlended(picture, scale, x, y, file) {
  const image = readPng(path.join(root, 'assets', file));
  const logical = (tx, ty) => {
    const at = 4 * (ty * image.width + tx);
    return image.data[at + 3] === 255 ? [...image.data.subarray(at, at + 3)] : colours.empty;
  };
  const [left, top] = [(32 + 64 * x) * scale, (32 + 64 * y) * scale];
  let darker = 0;
  const examples = [];
  // Inside the square, a logical pixel from its edges, where only the square and the piece lie.
  for (let py = Math.ceil(top + 2 * scale); py < top + 62 * scale; py++) {
    for (let px = Math.ceil(left + 2 * scale); px < left + 62 * scale; px++) {
      const [u, v] = [Math.floor((px + 0.5 - left) / scale) - 1, Math.floor((py + 0.5 - top) / scale) - 1];
      const least = [255, 255, 255];
      for (let ty = v; ty <= v + 2; ty++) {
        for (let tx = u; tx <= u + 2; tx++) {
          logical(tx, ty).forEach((c, i) => { least[i] = Math.min(least[i], c); });
        }
      }
      const p = pixel(picture, px, py);
      if (least.every((c, i) => p[i] + 1 >= c)) continue;
      if (darker++ < 4) examples.push(`(${px}, ${py}) is ${p.slice(0, 3)}, the darkest around it ${least}`);
    }
  }
  assert.equal(darker, 0, `${file} on (${x}, ${y}) at ${scale}: ${darker} device pixels darker than the colours around them: ${examples.join('; ')}`);
}

// The ratios of phones and of high-DPI screens, each with the board's scale that the page takes
// there: the largest 32nd that fits, or a whole scale within a sixteenth below it.
const rimCases = [
  {
    name: 'a phone at 2.625x (412 x 915 CSS px): the largest 32nd that fits, 60/32',
    viewport: {width: 412, height: 915, deviceScaleFactor: 2.625, isMobile: true, hasTouch: true},
    side: 412,
    scale: 60 / 32,
    // The canvas's 1082 device px show in the viewport's 1081.5, so the frame's last column may
    // be blended: its measure is within a device pixel of 60/32's 1080.
    within: 1.5 / kFrame,
    needs: ['fractionalRatio', 'phoneWidth'],
  },
  {
    name: 'a phone at 3x (390 x 844 CSS px): the whole 2 rather than 65/32',
    viewport: phone,
    side: 390,
    scale: 2,
    needs: ['phoneWidth'],
  },
  {
    name: 'a screen at 3x, 480 CSS px high: 80/32, between whole scales',
    viewport: {width: 800, height: 480, deviceScaleFactor: 3},
    side: 480,
    scale: 80 / 32,
    needs: [],
  },
];

describe('pieces\' rims at a phone\'s and a high-DPI screen\'s ratios', () => {
  for (const c of rimCases) {
    test(`${c.name}: rims blended only with the square`, {skip: cannot(...c.needs)}, async () => {
      const {page} = await open(c.viewport);
      const ratio = c.viewport.deviceScaleFactor;
      const picture = await pixels(page);
      // The screenshot is in device pixels: the engine drew at the ratio (Firefox rounds 1081.5
      // down, Chromium up).
      const device = c.viewport.width * ratio;
      assert.ok(Math.abs(picture.width - device) < 1, `the screenshot is ${picture.width} px wide, not ${device}`);
      assertWholeBoard(picture, ratio, c.side);
      const measured = boardScale(picture);
      assert.ok(Math.abs(measured - c.scale) <= (c.within ?? 0), `the board at ${measured}, not ${c.scale}`);
      assertRimsBlended(picture, c.scale, 0, 5, 'red_checker.png');
      assertRimsBlended(picture, c.scale, 1, 0, 'black_checker.png');
      assert.deepEqual(await page.problems(), []);
      await page.close();
    });
  }
});

describe('on a tablet and a high-DPI desktop', () => {
  test('a tablet (768 x 1024 at 2x) shows the board one to one, sharp, and plays by taps',
      {skip: cannot('touch')}, async () => {
    const {page} = await open(tablet);
    const {picture, scale, board} = await settled(page);
    assert.equal(scale, 2);
    assert.deepEqual(await canvasSize(page), [1536, 2048]);
    assertSharpRow(picture, scale, 4);
    const man = redStep(board);
    const at = cssCentre(man.x, 5, scale, 2);
    await tap(page, at.x, at.y);
    const selected = await waitForPicture(page, (p) => squaresWith(boardOf(p, scale), '*').length > 0);
    assert.ok(selected, 'a tap on a Red man showed no destinations');
    assert.deepEqual(await page.problems(), []);
    await page.close();
  });

  test('a desktop at 2x from the start: sharp edges, round pieces in place', async () => {
    const {page} = await open({width: 1000, height: 700, deviceScaleFactor: 2});
    const picture = await waitForPicture(page, (p) => p.width === 2000 && boardScale(p) === 2);
    assert.ok(picture, 'the page did not draw at the pixel ratio');
    assert.deepEqual(await canvasSize(page), [2000, 1400]);
    assertSharpRow(picture, 2, 4);
    assertRoundAndCentred(picture, 2, 0, 5);
    assertRoundAndCentred(picture, 2, 1, 0);
    assertTexelForTexel(picture, 2, 0, 5, 'red_checker.png');
    assertTexelForTexel(picture, 2, 1, 0, 'black_checker.png');
    assert.deepEqual(await page.problems(), []);
    await page.close();
  });

  test('a desktop at 3x: every piece texel is 3 x 3 device pixels', async () => {
    // Room for the framed board, in a canvas that Firefox draws (at 1000 x 700 CSS px, 3000 x 2100
    // device px, it shows nothing).
    const {page} = await open({width: 700, height: 600, deviceScaleFactor: 3});
    const picture = await waitForPicture(page, (p) => p.width === 2100 && boardScale(p) === 3);
    assert.ok(picture, 'the page did not draw at the pixel ratio');
    assertSharpRow(picture, 3, 4);
    assertTexelForTexel(picture, 3, 0, 5, 'red_checker.png');
    assertTexelForTexel(picture, 3, 1, 0, 'black_checker.png');
    assert.deepEqual(await page.problems(), []);
    await page.close();
  });

  test('a desktop that goes from 1x to 2x follows the ratio: sharp edges, round pieces in place',
      {skip: cannot('ratioChange')}, async () => {
    const {page} = await open({width: 1000, height: 700});
    assert.equal(boardScale(await pixels(page)), 1);
    await page.setViewport({width: 1000, height: 700, deviceScaleFactor: 2});
    const doubled = await waitForPicture(page, (p) => p.width === 2000 && boardScale(p) === 2);
    assert.ok(doubled, 'the page did not follow the new pixel ratio');
    assert.deepEqual(await canvasSize(page), [2000, 1400]);
    assertSharpRow(doubled, 2, 4);
    assertRoundAndCentred(doubled, 2, 0, 5);
    assertRoundAndCentred(doubled, 2, 1, 0);
    // The sampling follows the new scale too.
    assertTexelForTexel(doubled, 2, 0, 5, 'red_checker.png');
    assert.deepEqual(await page.problems(), []);
    await page.close();
  });
});
