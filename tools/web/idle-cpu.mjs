// The page's CPU use while it sits idle on the start position, printed (not a test), for each of
// the browser's two ways to draw it: WebGL, and SDL's software renderer into a 2D canvas. The
// page picks one from the WebGL renderer that a canvas of its own reports; here that report is
// changed before the page starts, to a software rasteriser's name or a GPU's, so that each way is
// measured in the same browser. The figure is the CPU time of all the browser's processes over
// the idle seconds, as a share of one core, median of the rounds (alternated).
//   CHECKERS_BROWSER=firefox DISPLAY=:N node tools/web/idle-cpu.mjs [ROUNDS] [SECONDS]
// (Chromium or Firefox; Firefox has WebGL, on Mesa's llvmpipe, only with an X display.)
import fs from 'node:fs';

import {engine, launch, openGame, pageDir, serve} from '../../tests/web/browser.mjs';

const rounds = Number(process.argv[2] ?? 3);
const seconds = Number(process.argv[3] ?? 10);
const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];
const ticksPerSecond = 100;  // USER_HZ, as /proc reports times in

// User and system time of `root` and its descendants, in seconds.
function cpuSeconds(root) {
  const stats = new Map();
  for (const pid of fs.readdirSync('/proc').filter((p) => /^\d+$/.test(p))) {
    try {
      const fields = fs.readFileSync(`/proc/${pid}/stat`, 'utf8').replace(/^.*\) /, '').split(' ');
      stats.set(pid, {parent: fields[1], ticks: Number(fields[11]) + Number(fields[12])});
    } catch {
      // a process that ended meanwhile
    }
  }
  const ours = new Set([String(root)]);
  for (let grown = true; grown;) {
    grown = false;
    for (const [pid, {parent}] of stats) {
      if (ours.has(parent) && !ours.has(pid)) {
        ours.add(pid);
        grown = true;
      }
    }
  }
  let ticks = 0;
  for (const pid of ours) ticks += stats.get(pid)?.ticks ?? 0;
  return ticks / ticksPerSecond;
}

const ways = {
  webgl: 'Mesa Intel(R) Graphics',  // any GPU's name
  software: 'llvmpipe (LLVM 15.0.6, 256 bits)',
};
const server = await serve(pageDir);
const browser = await launch();
const real = await (async () => {
  const page = await browser.newPage({width: 800, height: 600});
  await page.goto(server.url('checkers-192.png'));
  const name = await page.evaluate(() => {
    const gl = document.createElement('canvas').getContext('webgl');
    return gl ? gl.getParameter(gl.RENDERER) : 'none';
  });
  await page.close();
  return name;
})();
console.log(`${engine}: WebGL's RENDERER here: ${real}; ${rounds} rounds of ${seconds} s idle at 800 x 600`);

const results = {webgl: [], software: []};
const frames = {webgl: [], software: []};
for (let round = 0; round < rounds; round++) {
  for (const [way, name] of Object.entries(ways)) {
    const page = await browser.newPage({width: 800, height: 600});
    await page.evaluateOnNewDocument((reported) => {
      const get = WebGLRenderingContext.prototype.getParameter;
      WebGLRenderingContext.prototype.getParameter = function (p) {
        return p === this.RENDERER ? reported : get.call(this, p);
      };
    }, name);
    await page.goto(server.url('checkers.html'));
    await page.waitForFunction(() => document.getElementById('status').hidden, {timeout: 30000});
    // The context that the page's canvas holds: a canvas that holds WebGL gives no 2D one.
    const drawn = await page.evaluate(() => (document.getElementById('canvas').getContext('2d') ? 'software' : 'webgl'));
    if (drawn !== way) throw new Error(`asked for ${way}, the page drew with ${drawn}`);
    // Black's first search is over once the page has drawn; a second lets the start settle.
    await new Promise((resolve) => setTimeout(resolve, 1000));
    // The game's frames meanwhile, counted at its main loop: a way that drew fewer frames would
    // look cheaper for it.
    await page.evaluate(() => {
      window.idleFrames = 0;
      const previous = window.Module.postMainLoop;
      window.Module.postMainLoop = function (...args) {
        window.idleFrames++;
        return previous?.apply(this, args);
      };
    });
    const before = cpuSeconds(browser.browser.process().pid);
    await new Promise((resolve) => setTimeout(resolve, seconds * 1000));
    const used = cpuSeconds(browser.browser.process().pid) - before;
    results[way].push((100 * used) / seconds);
    frames[way].push((await page.evaluate(() => window.idleFrames)) / seconds);
    await page.close();
  }
}
for (const [way, values] of Object.entries(results)) {
  console.log(`  ${way.padEnd(8)} median ${median(values).toFixed(0)} % of a core ` +
              `(rounds: ${values.map((v) => v.toFixed(0)).join(', ')}), ` +
              `${median(frames[way]).toFixed(0)} frames a second`);
}
await browser.close();
await server.close();
