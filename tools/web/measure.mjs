// Figures for the browser build, printed (not a test): the page's download size, the time to its
// first frame and its memory in headless Chromium, and the engine's speed (checkers-bench bench)
// natively, in Node and in Chromium, alternated round by round, as medians.
//   node tools/web/measure.mjs [ROUNDS]   (3 unless given; needs scripts/test-web.sh's builds and
//   the npm packages of tools/web/lib)
import {execFileSync} from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import zlib from 'node:zlib';

import {gameStarted, launch, median, pageDir, processTree, root, serve, toolsDir} from './lib/browser.mjs';

const rounds = Number(process.argv[2] ?? 3);
const mib = (bytes) => (bytes / 2 ** 20).toFixed(1);

console.log('page download:');
let raw = 0;
let gzip = 0;
for (const name of ['checkers.html', 'checkers.js', 'checkers.wasm']) {
  const bytes = fs.readFileSync(path.join(pageDir, name));
  const zipped = zlib.gzipSync(bytes, {level: 9}).length;
  raw += bytes.length;
  gzip += zipped;
  console.log(`  ${name.padEnd(14)} ${String(bytes.length).padStart(8)} B, gzip -9 ${String(zipped).padStart(7)} B`);
}
console.log(`  ${'all'.padEnd(14)} ${String(raw).padStart(8)} B, gzip -9 ${String(gzip).padStart(7)} B`);

// checkers-bench-web's output, from a page that runs it with the bench's arguments.
const benchDir = fs.mkdtempSync(path.join(os.tmpdir(), 'checkers-bench-page-'));
fs.writeFileSync(path.join(benchDir, 'bench.html'), `<!doctype html><title>bench</title><script>
  window.lines = [];
  var Module = {arguments: ['bench'], print: (line) => window.lines.push(line)};
</script><script src="checkers-bench-web.js"></script>`);
const server = await serve(pageDir, benchDir, toolsDir);
const chrome = await launch();

// The resident memory of each of the browser's renderer processes (the page's among them), from
// /proc, largest first.
function rendererRss() {
  const sizes = [];
  for (const pid of processTree(chrome.browser.process().pid)) {
    try {
      if (!fs.readFileSync(`/proc/${pid}/cmdline`, 'utf8').includes('--type=renderer')) continue;
      const status = fs.readFileSync(`/proc/${pid}/status`, 'utf8');
      sizes.push(1024 * Number(status.match(/VmRSS:\s+(\d+)/)[1]));
    } catch {
      // a process that ended meanwhile
    }
  }
  return sizes.sort((a, b) => b - a);
}

const firstFrames = [];
let memory = null;
for (let i = 0; i < Math.max(rounds, 3); i++) {
  const page = await chrome.browser.newPage();
  // The moment the page hides its loading line: after the game's first frame.
  await page.evaluateOnNewDocument(() => {
    document.addEventListener('DOMContentLoaded', () => {
      const status = document.getElementById('status');
      new MutationObserver(() => {
        if (status.hidden && window.firstFrameAt === undefined) window.firstFrameAt = performance.now();
      }).observe(status, {attributes: true});
    });
  });
  await page.setViewport({width: 800, height: 600, deviceScaleFactor: 1});
  await page.goto(server.url('checkers.html'));
  await gameStarted(page);
  firstFrames.push(await page.evaluate(() => window.firstFrameAt));
  if (!memory) {
    const metrics = await page.metrics();
    memory = {
      wasm: await page.evaluate(() => window.Module.HEAPU8.length),
      jsHeap: metrics.JSHeapUsedSize,
      renderer: rendererRss(),
    };
  }
  await page.close();
}
console.log(`first frame in headless Chromium (SwiftShader), from navigation, Black's 0.5 s ` +
            `search included: median ${median(firstFrames).toFixed(0)} ms of ` +
            `${firstFrames.map((t) => t.toFixed(0)).join(', ')}`);
console.log(`memory: WebAssembly ${mib(memory.wasm)} MiB (fixed), JavaScript heap ` +
            `${mib(memory.jsHeap)} MiB; renderer processes resident, largest first: ` +
            `${memory.renderer.map(mib).join(', ')} MiB`);

// The engine's speed: the bench's own nodes per second (the search alone, without start-up), run
// natively, in Node and in Chromium in turn, round by round; each engine's ratio to native is
// taken within its round, so that the machine's drift over the rounds cancels, and the median of
// those ratios is the figure.
const speed = (output) => Number(output.match(/Nodes\/second: (\d+)/)[1]);
const nodes = (output) => output.match(/Nodes searched: (\d+)/)[1];
const signature = fs.readFileSync(path.join(root, 'tools/bench/signature.txt'), 'utf8').trim();
const runs = {native: [], node: [], chromium: []};
const native = path.join(root, 'build/release/tools/checkers-bench');
for (let i = 0; i < rounds; i++) {
  const n = execFileSync(native, ['bench'], {encoding: 'utf8'});
  const w = execFileSync('node', [path.join(toolsDir, 'checkers-bench.js'), 'bench'], {encoding: 'utf8'});
  const page = await chrome.browser.newPage();
  await page.goto(server.url('bench.html'));
  await page.waitForFunction(() => window.lines.some((l) => l.startsWith('Nodes/second')), {timeout: 120000});
  const c = (await page.evaluate(() => window.lines)).join('\n');
  await page.close();
  for (const [name, out] of [['native', n], ['node', w], ['chromium', c]]) {
    if (nodes(out) !== signature) throw new Error(`${name}: Nodes searched ${nodes(out)}, not ${signature}`);
    runs[name].push(speed(out));
  }
}
console.log(`bench (depth 13, ${signature} nodes each), nodes/s over ${rounds} alternated rounds:`);
for (const [name, values] of Object.entries(runs)) {
  const ratios = values.map((v, i) => v / runs.native[i]);
  console.log(`  ${name.padEnd(9)} median ${median(values)}, ${median(ratios).toFixed(2)} of native ` +
              `(median of the rounds' ratios ${ratios.map((r) => r.toFixed(2)).join(', ')})`);
}
await chrome.close();
await server.close();
fs.rmSync(benchDir, {recursive: true});
