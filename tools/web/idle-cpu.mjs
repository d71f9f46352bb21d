// The page's CPU use while it sits idle on the start position, printed (not a test), for each of
// the browser's two ways to draw it: WebGL, and SDL's software renderer into a 2D canvas. The
// page picks one from the WebGL renderer that a canvas of its own reports; here that report is
// changed before the page starts, to a software rasteriser's name or a GPU's, so that each way is
// measured in the same browser. The figure is the CPU time of all the browser's processes over
// the idle seconds, as a share of one core, median of the rounds (alternated).
//   CHECKERS_BROWSER=firefox DISPLAY=:N node tools/web/idle-cpu.mjs [ROUNDS] [SECONDS]
// (Chromium or Firefox; Firefox has WebGL, on Mesa's llvmpipe, only with an X display.)
import fs from 'node:fs';

import {
  engine, gameStarted, launch, median, pageDir, processTree, reportRenderer, serve, standInRenderer,
  webglRenderer,
} from './lib/browser.mjs';

const rounds = Number(process.argv[2] ?? 3);
const seconds = Number(process.argv[3] ?? 10);
const ticksPerSecond = 100;  // USER_HZ, as /proc reports times in

// User and system time of `root` and its descendants, in seconds.
function cpuSeconds(root) {
  let ticks = 0;
  for (const pid of processTree(root)) {
    try {
      const fields = fs.readFileSync(`/proc/${pid}/stat`, 'utf8').replace(/^.*\) /s, '').split(' ');
      ticks += Number(fields[11]) + Number(fields[12]);
    } catch {
      // a process that ended meanwhile
    }
  }
  return ticks / ticksPerSecond;
}

const ways = {webgl: standInRenderer.gpu, software: standInRenderer.software};
const server = await serve(pageDir);
const browser = await launch();
const real = await (async () => {
  const page = await browser.newPage({width: 800, height: 600});
  await page.goto(server.url('checkers-192.png'));
  const name = await webglRenderer(page);
  await page.close();
  return name || 'none';
})();
console.log(`${engine}: WebGL's RENDERER here: ${real}; ${rounds} rounds of ${seconds} s idle at 800 x 600`);

const results = {webgl: [], software: []};
const frames = {webgl: [], software: []};
for (let round = 0; round < rounds; round++) {
  for (const [way, name] of Object.entries(ways)) {
    const page = await browser.newPage({width: 800, height: 600});
    await reportRenderer(page, name);
    await page.goto(server.url('checkers.html'));
    await gameStarted(page);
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
