// Refuses, in one line, a Node older than the page's tools (tools/web) and tests (tests/web) need:
// Ubuntu 24.04's 18.19, the oldest of the systems that scripts/setup.sh takes (Debian 12 has
// 18.20). Its node:test runs a file's top-level after() hooks once its tests have ended and has
// run() with its reporters (tests/web/runner.mjs, run.mjs); fetch (webkit.mjs) came in 18.
// Imported first, before anything that an older Node would fail on less plainly;
// scripts/lib/common.sh's need_node asks the same of the scripts' Node.
export const kNodeNeeded = [18, 19];
const [major, minor] = process.versions.node.split('.').map(Number);
if (major < kNodeNeeded[0] || (major === kNodeNeeded[0] && minor < kNodeNeeded[1])) {
  console.error(`this is Node ${process.versions.node}; the page's tools and tests need Node ${kNodeNeeded.join('.')} or newer`);
  process.exit(1);
}
