// node:test as the page's tests use it: every test and hook has a time limit, so that a browser
// that stops answering, or a driver that has gone, fails its test within a minute and the run
// goes on (each call to a browser has a shorter limit of its own, kCallLimit in
// tools/web/lib/browser.mjs); what a file started is ended whatever fails; and a file's process
// ends once its tests and its after() steps have, whatever they left running (tests/web/run.mjs
// runs each file in a process of its own).
import * as node from 'node:test';

export const kTestLimit = 60000;

export const {describe} = node;

// node:test's test(), with a time limit unless the options give one.
export function test(name, options, fn) {
  return typeof options === 'function' ?
      node.test(name, {timeout: kTestLimit}, options) : node.test(name, {timeout: kTestLimit, ...options}, fn);
}

export const before = (fn) => node.before(fn, {timeout: kTestLimit});

// What a file gives after() runs once all its tests have ended, in the order given, each even
// after one before it failed; the first failure fails the file. One hook of node:test's runs them
// all (node:test runs a file's top-level after() hooks once its last test has ended, in Node 18
// as in 20): they have its minute between them.
const ends = [];
export const after = (fn) => { ends.push(fn); };

// Once the steps have run, the process is given kExitGrace to end by itself, and then ended, so
// that a socket or timer left behind (by the browser's client, say) cannot hold it: the
// `--test-force-exit` of newer Nodes. Node 18 reports each test as it ends, so no result is lost;
// the exit code says whether any test failed. A step that hangs is waited for only as long as the
// hook's limit.
const kExitGrace = 2000;
const exitAfter = (ms) => setTimeout(() => process.exit(), ms).unref();
node.after(async () => {
  exitAfter(kTestLimit + kExitGrace);
  try {
    await runAll(ends);
  } finally {
    exitAfter(kExitGrace);
  }
}, {timeout: kTestLimit});

async function runAll(steps) {
  let failure = null;
  for (const step of steps) {
    try {
      await step?.();
    } catch (error) {
      failure ??= error;
    }
  }
  if (failure) throw failure;
}

// Runs every one of `steps` (functions, the last first), even after one fails; then fails with
// the first failure. A server or browser left running would keep the test file's process alive
// for the grace above, and outlive it.
export const endAll = (steps) => runAll([...steps].reverse());
