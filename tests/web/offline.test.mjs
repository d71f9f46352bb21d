// The page as an installed app: Chromium finds it installable, it plays with the network gone, and
// a new build is cached whole beside the old one and takes over once the game's page has closed.
// The folder is served under a path of its own, as any static server might, and each test has a
// browser profile of its own (a fresh service worker). Runs in the engine under test (browser.mjs).
import assert from 'node:assert/strict';
import {execFileSync} from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';

import {
  boardOf, cannot, gameStarted, launch, pageDir, pixels, root, serve, squaresWith,
} from '../../tools/web/lib/browser.mjs';
import {after, describe, endAll, kTestLimit, test} from './runner.mjs';

const prefix = '/games/checkers/';
const cleanups = [];
after(() => endAll(cleanups));

// A server and a browser for the test `t`, ended with it: a browser left running with its game
// drawing took so much of a 2-core machine that the next test's browser did not start in time.
async function setUp(t, dirs = [pageDir]) {
  const ends = [];
  t.after(() => endAll(ends), {timeout: kTestLimit});
  const server = await serve(...dirs, {prefix});
  ends.push(() => server.close());
  const browser = await launch();
  ends.push(() => browser.close());
  const page = await browser.newPage({width: 800, height: 600});
  if (process.env.CHECKERS_TEST_CONSOLE) page.on?.('console', (m) => console.log('console:', m.text()));
  return {server, browser, page};
}

// The service worker is active within 20 s and its cache holds the page's files: how many, or 0.
const workerReady = (page) => page.evaluate(async () => {
  const ready = await Promise.race([navigator.serviceWorker.ready,
    new Promise((resolve) => setTimeout(resolve, 20000))]);
  const names = await caches.keys();
  return ready && names.length === 1 ? (await (await caches.open(names[0])).keys()).length : 0;
});

const sha256 = (file) => execFileSync('sha256sum', [file]).toString().split(' ')[0];

describe('the page as an app', () => {
  test('is installable, as Chromium checks it', {skip: cannot('cdp')}, async (t) => {
    const {server, page} = await setUp(t);
    await page.goto(server.url('checkers.html'));
    await gameStarted(page);
    const cdp = await page.createCDPSession();
    const {installabilityErrors} = await cdp.send('Page.getInstallabilityErrors');
    assert.deepEqual(installabilityErrors, []);
    await cdp.detach();
    assert.deepEqual(await page.problems(), []);
  });

  test('has a manifest with its icons, relative URLs only, and a worker with its files', async (t) => {
    const {server, page} = await setUp(t);
    await page.goto(server.url('checkers.html'));
    await gameStarted(page);
    assert.equal(await workerReady(page), 7, 'no service worker with the page\'s seven files');
    const manifest = await page.evaluate(async () => (await fetch('checkers.webmanifest')).json());
    assert.equal(manifest.name, 'Checkers');
    assert.equal(manifest.display, 'standalone');
    assert.deepEqual(manifest.icons.map((i) => i.sizes), ['192x192', '512x512']);
    // Every file asked for lies in the page's folder, and was there.
    assert.deepEqual(server.state.requests.filter((r) => !r.startsWith(prefix)), []);
    for (const name of ['checkers.webmanifest', 'checkers-192.png', 'checkers-512.png', 'checkers-sw.js']) {
      assert.ok(server.state.requests.includes(prefix + name), `${name} was not asked for`);
    }
    assert.deepEqual(await page.problems(), []);
  });

  test('plays with the network gone: a reload shows the board with its 24 pieces', async (t) => {
    const {server, page} = await setUp(t);
    await page.goto(server.url('checkers.html'));
    await gameStarted(page);
    assert.equal(await workerReady(page), 7, 'no service worker with the page\'s seven files');
    await server.close();
    await page.reload();
    await gameStarted(page);
    const board = boardOf(await pixels(page));
    assert.equal(squaresWith(board, 'r').length, 12, board.join('\n'));
    assert.equal(squaresWith(board, 'b').length, 12, board.join('\n'));
    assert.deepEqual(await page.problems(), []);
  });

  test('a new build is cached whole beside the old one, which plays on whole while the game is open, and takes over once it has closed',
      {skip: cannot('preload')}, async (t) => {
    // Build B: the same files with a mark in the script and a custom section in the module, and
    // its worker written by the build's own step.
    const buildB = fs.mkdtempSync(path.join(os.tmpdir(), 'checkers-build-b-'));
    cleanups.push(() => fs.rmSync(buildB, {recursive: true, force: true}));
    for (const name of fs.readdirSync(pageDir)) fs.copyFileSync(path.join(pageDir, name), path.join(buildB, name));
    fs.appendFileSync(path.join(buildB, 'checkers.js'), "\nglobalThis.checkersTestBuild = 'B';\n");
    fs.appendFileSync(path.join(buildB, 'checkers.wasm'), Buffer.from([0, 3, 1, 0x74, 0x42]));
    execFileSync('cmake', [`-DPAGE_DIR=${buildB}`, `-DSOURCE_DIR=${root}`, '-DCOPY_SOURCES=OFF', '-P',
      path.join(root, 'cmake/web_page.cmake')], {stdio: 'ignore'});
    const worker = (dir) => fs.readFileSync(path.join(dir, 'checkers-sw.js'), 'utf8').match(/const build = '(\w+)'/)[1];
    const [a, b] = [worker(pageDir), worker(buildB)];
    assert.notEqual(a, b, 'the new build\'s worker has the old one\'s name');
    const builds = {[sha256(path.join(pageDir, 'checkers.wasm'))]: 'A', [sha256(path.join(buildB, 'checkers.wasm'))]: 'B'};

    const {server, browser, page} = await setUp(t);
    // Which build's script and module each start of the game ran.
    const recordBuild = (tab) => tab.evaluateOnNewDocument(() => {
      const hex = (buffer) => [...new Uint8Array(buffer)].map((x) => x.toString(16).padStart(2, '0')).join('');
      const record = async (bytes) => { window.wasmDigest = hex(await crypto.subtle.digest('SHA-256', bytes)); };
      const streaming = WebAssembly.instantiateStreaming;
      WebAssembly.instantiateStreaming = async function (source, imports) {
        const response = await source;
        await record(await response.clone().arrayBuffer());
        return streaming.call(this, response, imports);
      };
      const instantiate = WebAssembly.instantiate;
      WebAssembly.instantiate = async function (bytes, imports) {
        if (bytes instanceof ArrayBuffer || ArrayBuffer.isView(bytes)) await record(bytes);
        return instantiate.call(this, bytes, imports);
      };
    });
    await recordBuild(page);
    const started = async (tab = page) => {
      await gameStarted(tab);
      const run = await tab.evaluate(() => [globalThis.checkersTestBuild ?? 'A', window.wasmDigest]);
      return `${run[0]} with ${builds[run[1]] ?? 'an unknown .wasm'}`;
    };
    await page.goto(server.url('checkers.html'));
    assert.equal(await started(), 'A with A');
    await workerReady(page);
    await page.reload();
    assert.equal(await started(), 'A with A', 'the first start under the worker');
    assert.equal(await page.evaluate(() => !!navigator.serviceWorker.controller), true);

    server.state.dirs = [buildB];
    await page.reload();
    // The old worker serves the old build whole while the new one fills its cache.
    assert.equal(await started(), 'A with A', 'a start while the new build is fetched');
    // The new worker waits, its cache holding the new build's files, while a page of the game is
    // open; a start still runs the old build whole.
    await page.waitForFunction(async () => !!(await navigator.serviceWorker.getRegistration())?.waiting,
        {timeout: 30000, polling: 100});
    const cached = await page.evaluate(async (name) => {
      const hex = (buffer) => [...new Uint8Array(buffer)].map((x) => x.toString(16).padStart(2, '0')).join('');
      const cache = await caches.open(name);
      const files = {};
      for (const request of await cache.keys()) {
        files[new URL(request.url).pathname.split('/').pop()] =
            hex(await crypto.subtle.digest('SHA-256', await (await cache.match(request)).arrayBuffer()));
      }
      return files;
    }, `checkers-${b}`);
    assert.deepEqual(Object.keys(cached).sort(),
        ['checkers-180.png', 'checkers-192.png', 'checkers-512.png', 'checkers.html', 'checkers.js',
          'checkers.wasm', 'checkers.webmanifest']);
    for (const [name, hash] of Object.entries(cached)) assert.equal(hash, sha256(path.join(buildB, name)), name);
    await page.reload();
    assert.equal(await started(), 'A with A', 'a start while the new build waits');
    assert.deepEqual(await page.problems(), []);

    // Once the game's only page has closed, the next visit is the new build, whole, and the old
    // build's cache is gone.
    await page.close();
    const next = await browser.newPage({width: 800, height: 600});
    await recordBuild(next);
    await next.goto(server.url('checkers.html'));
    assert.equal(await started(next), 'B with B', 'the first visit after the page closed');
    assert.deepEqual(await next.evaluate(() => caches.keys()), [`checkers-${b}`]);
    assert.deepEqual(await next.problems(), []);
  });
});
