// node:test as the page's tests use it: every test and hook has a time limit, so that a browser
// that stops answering, or a driver that has gone, fails its test within a minute and the run
// goes on (each call to a browser has a shorter limit of its own, kCallLimit in
// tools/web/lib/browser.mjs); and what a file started is ended whatever fails.
import * as node from 'node:test';

export const kTestLimit = 60000;

export const {describe} = node;

// node:test's test(), with a time limit unless the options give one.
export function test(name, options, fn) {
  return typeof options === 'function' ?
      node.test(name, {timeout: kTestLimit}, options) : node.test(name, {timeout: kTestLimit, ...options}, fn);
}

export const before = (fn) => node.before(fn, {timeout: kTestLimit});
export const after = (fn) => node.after(fn, {timeout: kTestLimit});

// Runs every one of `steps` (functions, the last first), even after one fails; then fails with
// the first failure. A server or browser left running would keep the test file's process alive.
export async function endAll(steps) {
  let failure = null;
  for (const step of [...steps].reverse()) {
    try {
      await step?.();
    } catch (error) {
      failure ??= error;
    }
  }
  if (failure) throw failure;
}
