// What the browser tests and measurements share: a static file server on 127.0.0.1, Debian's
// Chromium driven by puppeteer-core, and the board read back from the page's pixels.
import fs from 'node:fs';
import http from 'node:http';
import os from 'node:os';
import path from 'node:path';
import puppeteer from 'puppeteer-core';
import {PNG} from 'pngjs';

export const root = path.resolve(path.dirname(new URL(import.meta.url).pathname), '../..');
// Built by scripts/lib/web-build.sh.
export const pageDir = process.env.CHECKERS_PAGE_DIR ?? path.join(root, 'build/web/page');
export const toolsDir = process.env.CHECKERS_WEB_TOOLS_DIR ?? path.join(root, 'build/web/tools');

const types = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript',
  '.wasm': 'application/wasm',
  '.webmanifest': 'application/manifest+json',
  '.png': 'image/png',
};

// Serves the files of the directories given (the first that has the name wins) on a free port of
// 127.0.0.1, under the folder `prefix` of the server's paths, if an options object comes last;
// nothing outside it is found. `state.requests` lists every path asked for; `state.dirs` may be
// changed meanwhile (a new build), and `close` ends the server at once, as when the network goes.
export async function serve(...args) {
  const {prefix = '/'} = typeof args.at(-1) === 'object' ? args.pop() : {};
  const state = {dirs: args, requests: []};
  const sockets = new Set();
  const server = http.createServer((request, response) => {
    const pathname = decodeURIComponent(new URL(request.url, 'http://x').pathname);
    state.requests.push(pathname);
    const name = pathname.startsWith(prefix) ? pathname.slice(prefix.length) : null;
    const file = name && !name.includes('/') &&
        state.dirs.map((d) => path.join(d, name)).find((f) => fs.existsSync(f));
    if (!file) {
      response.writeHead(404).end();
      return;
    }
    response.writeHead(200, {'Content-Type': types[path.extname(file)] ?? 'text/plain'});
    fs.createReadStream(file).pipe(response);
  });
  server.on('connection', (socket) => {
    sockets.add(socket);
    socket.on('close', () => sockets.delete(socket));
  });
  await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
  const port = server.address().port;
  return {
    state,
    url: (name) => `http://127.0.0.1:${port}${prefix}${name}`,
    close: () => new Promise((resolve) => {
      server.close(resolve);
      for (const socket of sockets) socket.destroy();
    }),
  };
}

// Headless Chromium as found on Debian, with nothing that reaches the network, in a profile of
// its own. SwiftShader draws the page's WebGL where there is no GPU. Chromium will not start as
// root with its sandbox, so only root goes without it. `extraArgs` go on its command line.
export async function launch(extraArgs = []) {
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'checkers-chromium-'));
  const browser = await puppeteer.launch({
    executablePath: process.env.CHROMIUM ?? '/usr/bin/chromium',
    headless: true,
    userDataDir: profile,
    args: [
      ...(process.getuid?.() === 0 ? ['--no-sandbox'] : []),
      '--use-angle=swiftshader',
      '--enable-unsafe-swiftshader',
      '--disable-background-networking',
      '--disable-component-update',
      '--disable-sync',
      '--no-first-run',
      '--disable-quic',
      ...extraArgs,
    ],
  });
  return {
    browser,
    close: async () => {
      await browser.close();
      fs.rmSync(profile, {recursive: true, force: true});
    },
  };
}

// Opens the game in a fresh page of `viewport` size (at 1 device pixel per CSS pixel unless it says
// otherwise) and waits for its first frame: the page hides its loading line once the game has
// drawn.
export async function openGame(browser, url, viewport = {width: 800, height: 600}) {
  const page = await browser.newPage();
  await page.setViewport({deviceScaleFactor: 1, ...viewport});
  const problems = [];
  page.on('pageerror', (error) => problems.push(error.message));
  await page.goto(url);
  await page.waitForFunction(() => document.getElementById('status').hidden, {timeout: 30000});
  return {page, problems};
}

// The page's pixels, from a screenshot of the viewport: {width, height, data (RGBA)}.
export async function pixels(page) {
  return PNG.sync.read(Buffer.from(await page.screenshot({type: 'png'})));
}

export function readPpm(file) {
  const bytes = fs.readFileSync(file);
  const header = bytes.toString('latin1', 0, 32).match(/^P6\s+(\d+)\s+(\d+)\s+255\s/);
  if (!header) throw new Error(`${file} is not a binary PPM`);
  const [width, height] = [Number(header[1]), Number(header[2])];
  const rgb = bytes.subarray(header[0].length);
  const data = Buffer.alloc(width * height * 4);
  for (let i = 0; i < width * height; i++) {
    rgb.copy(data, 4 * i, 3 * i, 3 * i + 3);
    data[4 * i + 3] = 255;
  }
  return {width, height, data};
}

export function pixel(picture, x, y) {
  const i = 4 * (y * picture.width + x);
  return [picture.data[i], picture.data[i + 1], picture.data[i + 2]];
}

// The pixels of `a` that differ from `b` within the rectangle (both pictures cover it), and the
// rectangle around them.
export function difference(a, b, width, height) {
  let count = 0;
  let box = null;
  for (let y = 0; y < height; y++) {
    for (let x = 0; x < width; x++) {
      const p = pixel(a, x, y);
      const q = pixel(b, x, y);
      if (p[0] === q[0] && p[1] === q[1] && p[2] === q[2]) continue;
      count++;
      box = box ?? {left: x, top: y, right: x, bottom: y};
      box.left = Math.min(box.left, x);
      box.top = Math.min(box.top, y);
      box.right = Math.max(box.right, x);
      box.bottom = Math.max(box.bottom, y);
    }
  }
  return {count, box};
}

// The board's place in the page, in CSS pixels: squares of 64 from (32, 32), as on the desktop.
export const kOrigin = 32;
export const kSquare = 64;
// The framed board's side in logical pixels, made as board_geometry.hpp makes it.
export const kFrame = 2 * kOrigin + 8 * kSquare;
export const centre = (x, y) => ({x: kOrigin + kSquare * x + kSquare / 2, y: kOrigin + kSquare * y + kSquare / 2});

// The colours that the renderer paints (tests/gui/renderer_test.cpp has the same).
export const colours = {
  red: [217, 87, 99],
  black: [50, 60, 57],
  empty: [0, 117, 43],
  destination: [0, 226, 48],
  light: [255, 255, 255],
};

export const frameColour = [76, 63, 45];
export const same = (p, rgb) => p[0] === rgb[0] && p[1] === rgb[1] && p[2] === rgb[2];

// Device pixels per logical pixel, read from the picture: the framed board's width (the frame's
// colour along its top row) over its kFrame logical pixels.
export function boardScale(picture) {
  let width = 0;
  while (width < picture.width && same(pixel(picture, width, 1), frameColour)) width++;
  return width / kFrame;
}

// What the centre of square (x, y) shows: red, black, empty, destination or light; `scale`
// device pixels to a logical one.
export function squareAt(picture, x, y, scale = 1) {
  const c = centre(x, y);
  const p = pixel(picture, Math.floor(c.x * scale), Math.floor(c.y * scale));
  for (const [name, rgb] of Object.entries(colours)) {
    if (p[0] === rgb[0] && p[1] === rgb[1] && p[2] === rgb[2]) return name;
  }
  return `unknown (${p.join(',')})`;
}

// The board as eight strings of one letter a square (r, b, ., * for a destination, - light).
export function boardOf(picture, scale = 1) {
  const letters = {red: 'r', black: 'b', empty: '.', destination: '*', light: '-'};
  const rows = [];
  for (let y = 0; y < 8; y++) {
    let row = '';
    for (let x = 0; x < 8; x++) row += letters[squareAt(picture, x, y, scale)] ?? '?';
    rows.push(row);
  }
  return rows;
}

// The squares holding `letter`, as "x,y".
export function squaresWith(board, letter) {
  const found = [];
  board.forEach((row, y) => [...row].forEach((c, x) => c === letter && found.push(`${x},${y}`)));
  return found;
}

// Waits until the page's picture satisfies `test`, reading it every 100 ms up to `ms`.
export async function waitForPicture(page, test, ms) {
  const until = Date.now() + ms;
  for (;;) {
    const picture = await pixels(page);
    if (test(picture)) return picture;
    if (Date.now() > until) return null;
    await new Promise((resolve) => setTimeout(resolve, 100));
  }
}
