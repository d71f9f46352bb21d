// The browsers' processes, from /proc (Linux): a browser that stops answering is ended with all
// that it started, so that none outlives its test.
import fs from 'node:fs';

// The process `pid` and its descendants, as /proc lists them now: their pids, `pid` first.
export function processTree(pid) {
  const parents = new Map();
  for (const p of fs.readdirSync('/proc').filter((name) => /^\d+$/.test(name))) {
    try {
      // The parent is the second field after the command's closing parenthesis.
      parents.set(Number(p), Number(fs.readFileSync(`/proc/${p}/stat`, 'utf8').replace(/^.*\) /s, '').split(' ')[1]));
    } catch {
      // a process that ended meanwhile
    }
  }
  const tree = [pid];
  for (let grown = true; grown;) {
    grown = false;
    for (const [p, parent] of parents) {
      if (tree.includes(parent) && !tree.includes(p)) {
        tree.push(p);
        grown = true;
      }
    }
  }
  return tree;
}

// Sends `signal` to each of `pids` (a negative one is a process group) that still runs.
export function signalAll(pids, signal = 'SIGKILL') {
  for (const pid of pids) {
    try {
      process.kill(pid, signal);
    } catch {
      // ended already
    }
  }
}

// Whether the process `pid` has ended, or stays only as a zombie for its parent to collect.
export function ended(pid) {
  try {
    return fs.readFileSync(`/proc/${pid}/stat`, 'utf8').replace(/^.*\) /s, '')[0] === 'Z';
  } catch {
    return true;
  }
}

export const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));
