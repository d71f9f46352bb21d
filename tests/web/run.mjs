// Runs the page's test files (this folder's *.test.mjs, or the files named) one after another,
// each in a process of its own through node:test's run(), in the engine that CHECKERS_BROWSER
// names (tools/web/lib/browser.mjs), and prints each file's time. A file has kFileLimit in all:
// its process is ended then, whatever it is doing. The exit status is 1 if any test failed.
//   node run.mjs [FILE...]
// The limits are Node 18's own, so that Debian 12's Node runs them: `node --test`'s
// --test-timeout and --test-force-exit came later (runner.mjs ends each file's process itself).
// First: it refuses a Node too old for what follows.
import '../../tools/web/lib/node-version.mjs';

import fs from 'node:fs';
import path from 'node:path';

// Loaded once the version is known to have them.
const {run} = await import('node:test');
const {tap} = await import('node:test/reporters');

// The slowest file took 108 s on 2 cores (screens.test.mjs in Chromium under Node 18) and 75 s
// beside two busy loops under Node 20: a last bound for a file that hangs outside its tests.
const kFileLimit = 600000;

const here = path.dirname(new URL(import.meta.url).pathname);
const files = process.argv.length > 2 ? process.argv.slice(2).map((f) => path.resolve(f)) :
  fs.readdirSync(here).filter((f) => f.endsWith('.test.mjs')).sort().map((f) => path.join(here, f));

const times = [];
let failed = false;
for (const file of files) {
  const started = Date.now();
  const stream = run({files: [file], timeout: kFileLimit});
  stream.on('test:fail', (event) => { if (!event.todo) failed = true; });
  const report = stream.compose(tap);
  report.pipe(process.stdout, {end: false});
  await new Promise((resolve, reject) => report.once('end', resolve).once('error', reject));
  times.push(`${path.basename(file)} ${((Date.now() - started) / 1000).toFixed(1)} s`);
}
console.log(`tests/web (${process.env.CHECKERS_BROWSER ?? 'chromium'}), each file's time: ${times.join(', ')}`);
process.exitCode = failed ? 1 : 0;
