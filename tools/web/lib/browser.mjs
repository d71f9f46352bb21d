// What the page's tests (tests/web) and tools (tools/web) share: a static file server on
// 127.0.0.1, the browser engine under test, the waits for the game's frames, the board read back
// from the page's pixels, and the browser's processes. Its npm packages are this folder's
// (package.json).
// First: it refuses a Node too old for what follows.
import './node-version.mjs';

import fs from 'node:fs';
import http from 'node:http';
import os from 'node:os';
import path from 'node:path';
import puppeteer from 'puppeteer-core';
import {PNG} from 'pngjs';

import {processTree, signalAll, sleep} from './processes.mjs';
import {launchWebKit} from './webkit.mjs';

export {processTree} from './processes.mjs';

export const root = path.resolve(path.dirname(new URL(import.meta.url).pathname), '../../..');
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
// The files whose names end in the option `hold` are answered only once `state.release()` is
// called.
export async function serve(...args) {
  const {prefix = '/', hold = null} = typeof args.at(-1) === 'object' ? args.pop() : {};
  let release;
  const released = hold ? new Promise((resolve) => { release = resolve; }) : Promise.resolve();
  const state = {dirs: args, requests: [], release: () => release?.()};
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
    (hold && name.endsWith(hold) ? released : Promise.resolve()).then(() => {
      response.writeHead(200, {'Content-Type': types[path.extname(file)] ?? 'text/plain'});
      fs.createReadStream(file).pipe(response);
    });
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

// The longest that one call to a browser may take (a page's script, a screenshot, a navigation)
// before it fails its test: a browser that stops answering fails within it.
export const kCallLimit = 30000;

// Whether `error` says that the browser failed (it did not answer in time, or has gone), rather
// than the page: a wait gives up on it at once.
export const browserFailed = (error) => !!error?.browserFailed ||
    /timed out|Target closed|Connection closed|Session closed|browser has disconnected/i.test(error?.message ?? '');

// The engine that the tests drive: CHECKERS_BROWSER=chromium (the default), firefox or webkit.
// Each is Debian's own build. Whatever the engine, a page offers the same few calls, those of
// puppeteer's Page that the tests use: goto, reload, title, evaluate, waitForFunction,
// screenshot, setViewport, mouse.click, touchscreen.tap, close, and problems() (the page's
// script errors so far).
export const engine = process.env.CHECKERS_BROWSER ?? 'chromium';
if (!['chromium', 'firefox', 'webkit'].includes(engine)) throw new Error(`CHECKERS_BROWSER=${engine}: not an engine here`);

// What an engine cannot do, with why: a test that needs it is skipped there with this reason.
const missing = {
  chromium: {},
  firefox: {
    cdp: 'Firefox has no Chrome DevTools Protocol sessions (puppeteer drives it over WebDriver BiDi)',
    v8Flags: 'a module\'s memory is held down by a flag of V8, Chromium\'s engine',
  },
  webkit: {
    cdp: 'WebKitWebDriver speaks classic WebDriver only',
    touch: 'WebKitWebDriver has no touch actions',
    preload: 'classic WebDriver runs no script before the page\'s own',
    ratioChange: 'WebKitGTK takes its device pixel ratio from GDK_SCALE when it starts, for the session',
    // Measured with WebKitGTK 2.50: its page zoom (MiniBrowser's Ctrl++) narrows innerWidth and
    // leaves devicePixelRatio at GDK_SCALE's; a GDK_SCALE of 2.625 is read as 2 by GTK 3.
    fractionalRatio: 'WebKitGTK\'s device pixel ratio is GDK_SCALE, a whole number; its page zoom leaves devicePixelRatio as it is',
    phoneWidth: 'MiniBrowser\'s window, with its toolbar, is at least 447 CSS px wide',
    lostFrameGone: 'WebKitGTK goes on showing the last frame of a lost WebGL context',
    v8Flags: 'a module\'s memory is held down by a flag of V8, Chromium\'s engine',
  },
};
// For node:test's `skip`: false where the engine can do all of `needs`, else the reason.
export const cannot = (...needs) => needs.map((n) => missing[engine][n]).find(Boolean) ?? false;

// Chromium's and Firefox's pages through puppeteer-core: Chromium over the DevTools protocol,
// Firefox over WebDriver BiDi. Neither reaches the network; each has a profile of its own.
// SwiftShader draws Chromium's WebGL where there is no GPU; Firefox draws it with Mesa where it
// has a display (Xvfb), and has none without. Chromium will not start as root with its sandbox,
// so only root goes without it. `extraArgs` go on Chromium's command line.
async function startPuppeteer(extraArgs) {
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), `checkers-${engine}-`));
  const limits = {timeout: kCallLimit, protocolTimeout: kCallLimit};
  const browser = await puppeteer.launch(engine === 'firefox' ? {
    browser: 'firefox',
    executablePath: process.env.FIREFOX ?? '/usr/bin/firefox-esr',
    headless: true,
    userDataDir: profile,
    ...limits,
  } : {
    executablePath: process.env.CHROMIUM ?? '/usr/bin/chromium',
    headless: true,
    userDataDir: profile,
    ...limits,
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
  // The browser's own output, kept to say with its end if it goes while a test runs.
  const child = browser.process();
  const state = {browser, profile, pid: child.pid, log: '', ending: false, said: false};
  child.stderr?.on('data', (data) => { state.log = (state.log + data).slice(-4000); });
  state.exited = new Promise((resolve) => child.once('exit', (code, signal) => {
    resolve(signal ? `was killed by ${signal}` : `exited with status ${code}`);
  }));
  state.exited.then((how) => { if (!state.ending) sayGone(state, how); });
  return state;
}

// Says, once, on the test's output, how a browser ended that was in use, with its last output.
function sayGone(state, how) {
  if (state.said) return;
  state.said = true;
  console.error(`${engine} (pid ${state.pid}) ${how} while in use; its last output:\n${state.log.trim() || '(none)'}`);
}

// Ends a browser of startPuppeteer, given a few seconds to close, and then every process that it
// started, whatever state it is in.
async function endPuppeteer(state) {
  const {browser, profile, pid} = state;
  state.ending = true;
  const tree = processTree(pid);
  await Promise.race([browser.close().catch(() => {}), sleep(5000)]);
  signalAll(tree);
  fs.rmSync(profile, {recursive: true, force: true});
}

async function launchPuppeteer(extraArgs) {
  let current = await startPuppeteer(extraArgs);
  const launched = {
    browser: current.browser,
    // A browser that has gone (it crashed or was killed) or stopped answering fails the test that
    // used it; the next page is opened in a new one, so that the run goes on.
    async newPage(viewport) {
      const replace = async () => {
        sayGone(current, await Promise.race([current.exited, sleep(500).then(() => 'stopped answering')]));
        await endPuppeteer(current);
        current = await startPuppeteer(extraArgs);
        launched.browser = current.browser;
      };
      // The cookies are asked of the browser itself in both protocols (Firefox's version is not).
      const answers = current.browser.connected &&
          await Promise.race([current.browser.cookies().then(() => true, () => false), sleep(5000)]);
      if (!answers) await replace();
      let page;
      try {
        page = await current.browser.newPage();
      } catch (error) {
        // One that went a moment ago may not know it yet.
        if (!browserFailed(error)) throw error;
        await replace();
        page = await current.browser.newPage();
      }
      page.setDefaultTimeout(kCallLimit);
      const problems = [];
      page.on('pageerror', (error) => problems.push(error.message));
      page.problems = async () => [...problems];
      if (viewport) await page.setViewport({deviceScaleFactor: 1, ...viewport});
      return page;
    },
    close: () => endPuppeteer(current),
  };
  return launched;
}

// The engine's browser: `newPage(viewport)` opens a blank page of that size (at 1 device pixel
// per CSS pixel unless it says otherwise), `close()` ends it all: the browser's processes are
// gone once it returns. Every call to the browser fails after at most kCallLimit ms, and one to a
// browser or driver that has ended fails at once, saying so.
export async function launch(extraArgs = []) {
  return engine === 'webkit' ? launchWebKit() : launchPuppeteer(extraArgs);
}

// WebGL renderers' names that the page's probe is made to see (reportRenderer), so that it draws
// the way chosen whatever the browser has: a GPU's (WebGL) or a software rasteriser's (SDL's
// software renderer into a 2D canvas; src/platform/renderer_choice.cpp has the names it takes so).
export const standInRenderer = {
  gpu: 'Mesa Intel(R) Graphics',
  software: 'llvmpipe (LLVM 15.0.6, 256 bits)',
};

// From the next document that `page` opens on, every WebGL context reports `name` as its
// RENDERER. A script that runs before the page's own: not in an engine that cannot('preload').
export const reportRenderer = (page, name) => page.evaluateOnNewDocument((reported) => {
  const get = WebGLRenderingContext.prototype.getParameter;
  WebGLRenderingContext.prototype.getParameter = function (p) {
    return p === this.RENDERER ? reported : get.call(this, p);
  };
}, name);

// The RENDERER that a WebGL context of a canvas of its own reports in the page's document, as the
// page's probe reads it, or '' where there is no WebGL.
export const webglRenderer = (page) => page.evaluate(() => {
  const gl = document.createElement('canvas').getContext('webgl');
  return gl ? gl.getParameter(gl.RENDERER) : '';
});

// Opens the game in a fresh page of `viewport` size and waits for its first frame (gameStarted).
// With `webgl`, the page's probe is told a GPU's name where the engine allows it, so that it draws
// with WebGL even on a software rasteriser, as Firefox's under Xvfb is.
export async function openGame(browser, url, viewport = {width: 800, height: 600}, {webgl = false} = {}) {
  const page = await browser.newPage({deviceScaleFactor: 1, ...viewport});
  if (webgl && !cannot('preload')) await reportRenderer(page, standInRenderer.gpu);
  await page.goto(url);
  await gameStarted(page);
  return {page};
}

// What the page says once the game has drawn its first frame (it then hides its loading line):
// '', or the failure sentence that it shows instead, within `ms`. A page that loads again
// meanwhile (it reloads itself) is waited for too. A page that says neither in time is named with
// its line and its script errors.
export async function gameOrFailure(page, ms = 30000) {
  const until = Date.now() + ms;
  let last = null;
  for (;;) {
    try {
      const said = await page.evaluate(() => {
        const s = document.getElementById('status');
        if (!s) return null;
        return s.hidden ? '' : /^Loading/.test(s.textContent) ? null : s.textContent;
      });
      if (said !== null) return said;
    } catch (error) {
      if (browserFailed(error)) throw error;
      // The page was between two documents.
      last = error;
    }
    if (Date.now() > until) {
      const line = await page.evaluate(() => document.getElementById('status')?.textContent).catch(() => '?');
      const problems = await Promise.resolve(page.problems?.()).catch(() => '?');
      throw new Error(`the game did not start within ${ms} ms: its line "${line}", script errors ` +
                      `${JSON.stringify(problems)}${last ? ` (${last.message})` : ''}`);
    }
    await new Promise((resolve) => setTimeout(resolve, 100));
  }
}

// Until the game has drawn its first frame, within `ms`; a failure said on the page instead fails
// with it.
export async function gameStarted(page, ms = 30000) {
  const said = await gameOrFailure(page, ms);
  if (said !== '') {
    const problems = await Promise.resolve(page.problems?.()).catch(() => '?');
    throw new Error(`the game did not start: it says "${said}"; script errors ${JSON.stringify(problems)}`);
  }
}

// Until the game has run `count` more frames (its main loop's iterations, each of which reads the
// input that came before it and draws): the sign that what was done before has been seen. A loop
// that has stopped fails it within `ms`.
export async function gameFrames(page, count = 2, ms = 10000) {
  const ran = await page.evaluate((n, limit) => new Promise((resolve) => {
    const module = window.Module;
    const previous = module.postMainLoop;
    let left = n;
    const done = (value) => {
      module.postMainLoop = previous;
      clearTimeout(timer);
      resolve(value);
    };
    const timer = setTimeout(() => done(n - left), limit);
    module.postMainLoop = function (...args) {
      previous?.apply(this, args);
      if (--left === 0) done(n);
    };
  }), count, ms);
  if (ran !== count) throw new Error(`the game ran ${ran} of ${count} frames in ${ms} ms`);
}

// The page's pixels, from a screenshot of the viewport: {width, height, data (RGBA)}.
export async function pixels(page) {
  return PNG.sync.read(Buffer.from(await page.screenshot({type: 'png'})));
}

// A PNG file's pixels: {width, height, data (RGBA)}.
export const readPng = (file) => PNG.sync.read(fs.readFileSync(file));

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

// How long a test waits for a picture to come: long enough to end a hang and not a slow frame,
// as a page drawn in software on two busy cores can take seconds for one.
const kPictureWait = 30000;

// Waits until the page's picture satisfies `test`, reading it every 100 ms up to `ms`; the
// picture, or null.
export async function waitForPicture(page, test, ms = kPictureWait) {
  const until = Date.now() + ms;
  for (;;) {
    const picture = await pixels(page);
    if (test(picture)) return picture;
    if (Date.now() > until) return null;
    await new Promise((resolve) => setTimeout(resolve, 100));
  }
}

// The median of `values` (the upper one of an even count).
export const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];
