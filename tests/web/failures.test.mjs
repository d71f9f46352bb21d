// Every way the page can fail says so on the page, in one sentence that names what happened and
// that a reload starts again, in place of the loading line: the page's files spoiled on their way
// (a .wasm that does not compile, one that is missing, a script cut short), memory refused, and a
// script error while the game runs, in one of its frames or outside them.
import assert from 'node:assert/strict';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';

import {
  cannot, gameFrames, gameOrFailure, gameStarted, launch, pageDir, serve,
} from '../../tools/web/lib/browser.mjs';
import {playRedMove} from './play.mjs';
import {after, before, describe, endAll, test} from './runner.mjs';

let browser;
const cleanups = [];
before(async () => { browser = await launch(); });
after(() => endAll([() => browser?.close(), ...cleanups]));

// A server of the page's folder with some files changed (content) or missing (null), on a port
// of its own: another origin, so no service worker of another case serves it.
async function pageWith(changes) {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'checkers-spoilt-'));
  for (const name of fs.readdirSync(pageDir)) {
    if (name in changes) {
      if (changes[name] !== null) fs.writeFileSync(path.join(dir, name), changes[name](fs.readFileSync(path.join(pageDir, name))));
    } else {
      fs.copyFileSync(path.join(pageDir, name), path.join(dir, name));
    }
  }
  const server = await serve(dir);
  cleanups.push(() => server.close(), () => fs.rmSync(dir, {recursive: true, force: true}));
  return server;
}

// The status line's text once it no longer says "Loading", within 20 s.
async function said(page) {
  const text = await gameOrFailure(page, 20000);
  assert.notEqual(text, '', 'the game started as if nothing had failed');
  return text;
}

// One sentence: a capital, one full stop at the end and none before it.
function assertOneSentence(text, what) {
  assert.match(text, /^[A-Z][^]*[.]$/, `${what}: "${text}"`);
  assert.doesNotMatch(text.slice(0, -1), /[.!?]\s/, `${what}: more than one sentence: "${text}"`);
  assert.match(text, /a reload starts/i, `${what}: "${text}"`);
}

describe('a page that fails to start', () => {
  for (const {what, changes, says} of [
    {what: 'a .wasm that does not compile', says: /could not start.*WebAssembly/i,
      changes: {'checkers.wasm': (bytes) => Buffer.concat([Buffer.from('not a module'), bytes.subarray(12)])}},
    {what: 'a missing .wasm', says: /could not be loaded/i, changes: {'checkers.wasm': null}},
    {what: 'a script cut short', says: /error/i,
      changes: {'checkers.js': (bytes) => bytes.subarray(0, bytes.length >> 1)}},
  ]) {
    test(`says so for ${what}`, async () => {
      const server = await pageWith(changes);
      const page = await browser.newPage({width: 800, height: 600});
      await page.goto(server.url('checkers.html'));
      const text = await said(page);
      assert.match(text, says, `${what}: "${text}"`);
      assertOneSentence(text, what);
      await page.close();
    });
  }
});

describe('a browser that refuses the memory', () => {
  test('says so: the game needs its 96 MiB at start', {skip: cannot('v8Flags')}, async () => {
    // V8 (Chromium's engine) held to 1024 pages of 64 KiB, 64 MiB, for a module's memory: the
    // browser then refuses the memory as it does when it has none to give.
    const limited = await launch(['--js-flags=--wasm-max-mem-pages=1024']);
    cleanups.push(() => limited.close());
    const server = await serve(pageDir);
    cleanups.push(() => server.close());
    const page = await limited.newPage({width: 800, height: 600});
    await page.goto(server.url('checkers.html'));
    const text = await said(page);
    assert.match(text, /refused it the memory/, text);
    assertOneSentence(text, 'memory refused');
  });
});

describe('a game that fails while it runs', () => {
  const statusLine = () => {
    const s = document.getElementById('status');
    return !s.hidden && s.textContent;
  };
  // The failing code runs as a script of the page's own: Chromium mutes the errors of a script of
  // another origin (as puppeteer's are), saying no reason, and sends no unhandled rejection.
  for (const {where, fail, loopGoesOn} of [
    // The game reads the canvas's size every frame: from now on that throws. Such an error ends
    // Emscripten's main loop, so no later frame could hide the line.
    {where: 'in a frame', loopGoesOn: false, fail: `HTMLCanvasElement.prototype.getBoundingClientRect = () => {
      throw new TypeError('the canvas has no size, on purpose');
    };`},
    // Errors outside the game's frames, which go on: the line stays over them.
    {where: 'in a timer', loopGoesOn: true, fail: `setTimeout(() => {
      throw new RangeError('a timer failed, on purpose');
    });`},
    {where: 'in a promise that nothing awaits', loopGoesOn: true, fail: `setTimeout(() => {
      Promise.reject(new Error('a promise failed, on purpose'));
    });`},
  ]) {
    test(`says so for a script error ${where}${loopGoesOn ? ', and the line stays while the game draws on' : ''}`, async () => {
      const server = await serve(pageDir);
      cleanups.push(() => server.close());
      const page = await browser.newPage({width: 800, height: 600});
      await page.goto(server.url('checkers.html'));
      await gameStarted(page);
      await playRedMove(page);
      await page.evaluate((code) => {
        const script = document.createElement('script');
        script.textContent = code;
        document.body.append(script);
      }, fail);
      await page.waitForFunction(statusLine, {timeout: 10000, polling: 100});
      const text = await page.evaluate(statusLine);
      assert.match(text, /on purpose/);
      assertOneSentence(text, `a script error ${where}`);
      if (loopGoesOn) {
        // Ten more of the game's frames, each of which hides the loading line unless a failure
        // was said.
        await gameFrames(page, 10);
        assert.equal(await page.evaluate(statusLine), text, 'the game\'s frames hid the failure');
      }
      await page.close();
    });
  }
});
