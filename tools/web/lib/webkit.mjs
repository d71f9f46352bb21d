// WebKitGTK driven through Debian's WebKitWebDriver, which speaks classic WebDriver over HTTP:
// a small client of the calls the page's tests make, shaped like the part of puppeteer's Page
// that they use (see browser.mjs). The driver has no headless mode, so it needs an X display
// (Xvfb); it takes its device pixel ratio from GDK_SCALE when it starts, for the whole session.
import {spawn} from 'node:child_process';
import net from 'node:net';

import {ended, processTree, signalAll, sleep} from './processes.mjs';

const miniBrowser = process.env.WEBKIT_MINIBROWSER ?? '/usr/lib/x86_64-linux-gnu/webkit2gtk-4.1/MiniBrowser';
// The longest that one call to the driver may take: it is given 25 s for a page's script or load,
// and a little more for its answer to come back (browser.mjs's kCallLimit is the same bound).
const kCallLimit = 30000;
const kPageLimit = 25000;
// The driver's own output, kept to put in the message of a call that fails: its last lines.
const kLogKept = 8000;

const freePort = () => new Promise((resolve, reject) => {
  const server = net.createServer();
  server.on('error', reject);
  server.listen(0, '127.0.0.1', () => {
    const {port} = server.address();
    server.close(() => resolve(port));
  });
});

// What the engine cannot do is said by the error, so that a test that needs it fails plainly.
export class Unsupported extends Error {}

// The drivers running: ended with their browsers if this process ends, or is told to end (as
// node --test does to a test file that overruns its time), before it has ended them.
const running = new Set();
const endAll = () => { for (const d of running) d.kill('SIGKILL'); };
let watching = false;
function watchExit() {
  if (watching) return;
  watching = true;
  process.on('exit', endAll);
  for (const [signal, number] of [['SIGINT', 2], ['SIGTERM', 15], ['SIGHUP', 1]]) {
    process.on(signal, () => {
      endAll();
      process.exit(128 + number);
    });
  }
}

class Driver {
  // A driver on a free port and its session. A driver that ends before its session is made (the
  // port taken meanwhile, a browser that did not start) is tried once more.
  static async start(scale) {
    for (let attempt = 1; ; attempt++) {
      const driver = new Driver(await freePort(), scale);
      try {
        await driver.begin();
        return driver;
      } catch (error) {
        await driver.end();
        if (attempt === 2 || !driver.exited) throw error;
      }
    }
  }

  constructor(port, scale) {
    this.port = port;
    this.log = '';
    this.exited = null;
    this.gone = new AbortController();
    // The driver leads a process group of its own, which its MiniBrowser and the browser's
    // processes join: they are ended together, even once the driver has gone and left them to init.
    this.process = spawn(process.env.WEBKIT_WEBDRIVER ?? '/usr/bin/WebKitWebDriver', [`--port=${port}`], {
      detached: true,
      stdio: ['ignore', 'pipe', 'pipe'],
      env: {
        ...process.env,
        // Mesa's software GL for WebGL, frames handed over in shared memory (no DMA-BUF under
        // Xvfb), and X11 even where a Wayland display is set.
        LIBGL_ALWAYS_SOFTWARE: '1',
        WEBKIT_DMABUF_RENDERER_FORCE_SHM: '1',
        GDK_BACKEND: 'x11',
        GDK_SCALE: String(scale),
      },
    });
    watchExit();
    running.add(this);
    const keep = (data) => { this.log = (this.log + data).slice(-kLogKept); };
    this.process.stdout.on('data', keep);
    this.process.stderr.on('data', keep);
    const gone = (what) => {
      this.exited ??= what;
      this.gone.abort();
    };
    this.process.on('error', (error) => gone(`could not be started (${error.message})`));
    this.process.on('exit', (code, signal) => gone(signal ? `was killed by ${signal}` : `exited with status ${code}`));
  }

  async begin() {
    const until = Date.now() + 20000;
    for (;;) {
      try {
        await this.call('GET', '/status', undefined, 2000);
        break;
      } catch (error) {
        if (this.exited || Date.now() > until) throw error;
        await sleep(100);
      }
    }
    const session = await this.call('POST', '/session', {
      capabilities: {alwaysMatch: {'webkitgtk:browserOptions': {binary: miniBrowser, args: ['--automation']}}},
    });
    this.session = `/session/${session.sessionId}`;
    await this.call('POST', `${this.session}/timeouts`, {script: kPageLimit, pageLoad: kPageLimit});
    // The session's first window stays blank for as long as the session: it ends with its last
    // window, and each page has a window of its own, as a tab of the other engines is (with its own
    // session storage, which the game keeps itself in).
    [this.home] = await this.call('GET', `${this.session}/window/handles`);
    this.current = this.home;
  }

  // One command; it fails within `ms`, or at once if the driver ends meanwhile, with what the
  // driver said.
  async call(method, path, body, ms = kCallLimit) {
    const what = `WebDriver ${method} ${path}`;
    if (this.exited) throw this.failure(what, 'not sent');
    let response;
    let value;
    // A timer of its own: AbortSignal.timeout's signal, combined with another by AbortSignal.any,
    // can be collected as garbage before it fires, and the call then waits for ever.
    const abort = new AbortController();
    let timedOut = false;
    const timer = setTimeout(() => {
      timedOut = true;
      abort.abort();
    }, ms);
    const gone = () => abort.abort();
    this.gone.signal.addEventListener('abort', gone);
    try {
      response = await fetch(`http://127.0.0.1:${this.port}${path}`, {
        method,
        headers: {'Content-Type': 'application/json; charset=utf-8'},
        body: body === undefined ? undefined : JSON.stringify(body),
        signal: abort.signal,
      });
      ({value} = await response.json());
    } catch (error) {
      if (timedOut && !this.exited) {
        // A driver that does not answer is taken for gone: the next page has a new one.
        this.exited = `did not answer within ${ms} ms, and was killed`;
        this.kill('SIGKILL');
        throw this.failure(what, 'no answer');
      }
      // A driver that was killed closes its connections a moment before its exit is seen.
      if (!this.exited) await Promise.race([new Promise((resolve) => this.process.once('exit', resolve)), sleep(500)]);
      throw this.failure(what, this.exited ? 'no answer' : (error.cause?.message ?? error.message));
    } finally {
      clearTimeout(timer);
      this.gone.signal.removeEventListener('abort', gone);
    }
    if (!response.ok) throw new Error(`${what}: ${value?.error}: ${value?.message}`);
    return value;
  }

  failure(what, why) {
    const state = this.exited ? `WebKitWebDriver ${this.exited}` : 'WebKitWebDriver still runs';
    const log = this.log.trim() ? `its output:\n${this.log.trim()}` : 'it wrote nothing';
    const error = new Error(`${what}: ${why}; ${state} (pid ${this.process.pid}, port ${this.port}); ${log}`);
    error.browserFailed = true;
    return error;
  }

  // A command for the window `handle`: the driver's commands go to its current window.
  async on(handle, method, path, body) {
    if (this.current !== handle) {
      await this.call('POST', `${this.session}/window`, {handle});
      this.current = handle;
    }
    return this.call(method, `${this.session}${path}`, body);
  }

  async window() {
    return (await this.call('POST', `${this.session}/window/new`, {type: 'window'})).handle;
  }

  // Signals the driver's process group, and any of its processes that left it.
  kill(signal) {
    signalAll([-this.process.pid, ...(this.exited ? [] : processTree(this.process.pid))], signal);
  }

  // The session is ended if the driver still answers, then the driver and its browser: asked,
  // and killed if they have not gone within 3 s.
  async end() {
    try {
      if (this.session && !this.exited) await this.call('DELETE', this.session, undefined, 5000);
    } catch {
      // it is killed below
    } finally {
      this.kill('SIGTERM');
      for (const until = Date.now() + 3000; !ended(this.process.pid) && Date.now() < until;) await sleep(50);
      this.kill('SIGKILL');
      running.delete(this);
    }
  }
}

// Runs `fn` (a function or its source) in the page with `args`, awaiting what it returns.
const script = (fn, args) => ({script: `return (${fn}).apply(null, arguments);`, args});

class Tab {
  constructor(driver, handle, ratio) {
    this.driver = driver;
    this.handle = handle;
    this.ratio = ratio;
    this.mouse = {
      click: (x, y, {button = 'left'} = {}) => this.send('POST', '/actions', {
        actions: [{
          type: 'pointer', id: 'mouse', parameters: {pointerType: 'mouse'},
          actions: [
            {type: 'pointerMove', x: Math.round(x), y: Math.round(y), origin: 'viewport'},
            {type: 'pointerDown', button: button === 'right' ? 2 : 0},
            {type: 'pointerUp', button: button === 'right' ? 2 : 0},
          ],
        }],
      }),
    };
    this.touchscreen = {
      tap: () => { throw new Unsupported('WebKitWebDriver has no touch actions'); },
    };
  }

  send(method, path, body) {
    return this.driver.on(this.handle, method, path, body);
  }

  // Script errors are caught from the moment the page has loaded: classic WebDriver runs nothing
  // before the page's own scripts. One that comes earlier still shows, as a game that never starts.
  async watch() {
    await this.evaluate(() => {
      if (window.checkersProblems) return;
      window.checkersProblems = [];
      window.addEventListener('error', (e) => window.checkersProblems.push(e.message));
      window.addEventListener('unhandledrejection', (e) => window.checkersProblems.push(String(e.reason)));
    });
  }

  async goto(url) {
    await this.send('POST', '/url', {url});
    await this.watch();
  }

  async reload() {
    await this.send('POST', '/refresh', {});
    await this.watch();
  }

  title() {
    return this.send('GET', '/title');
  }

  evaluate(fn, ...args) {
    return this.send('POST', '/execute/sync', script(fn, args));
  }

  // As puppeteer's, the wait goes on across a navigation: a script that meets the page between
  // two documents fails ("Could not parse script result"), and is tried again.
  async waitForFunction(fn, {timeout = 30000, polling = 100} = {}, ...args) {
    const until = Date.now() + timeout;
    let last = null;
    for (;;) {
      try {
        const value = await this.evaluate(fn, ...args);
        if (value) return value;
      } catch (error) {
        if (error.browserFailed) throw error;
        last = error;
      }
      if (Date.now() > until) {
        throw new Error(`waiting for ${fn} failed: ${timeout} ms passed${last ? `; the last try: ${last.message}` : ''}`);
      }
      await sleep(typeof polling === 'number' ? polling : 100);
    }
  }

  async screenshot() {
    return Buffer.from(await this.send('GET', '/screenshot'), 'base64');
  }

  // The window is set so that the page's viewport gets the size: the window's own header comes
  // on top of it. The ratio is the driver's, fixed when it started.
  async setViewport({width, height, deviceScaleFactor = 1}) {
    if (deviceScaleFactor !== this.ratio) {
      throw new Unsupported(`WebKitGTK's ratio is fixed at its start (${this.ratio}), not ${deviceScaleFactor}`);
    }
    let seen = await this.viewport();
    // The window's size beyond its viewport, as the last window of the driver had it.
    const [dw, dh] = this.driver.beyondViewport ?? [0, 0];
    let [w, h] = [width + dw, height + dh];
    for (let i = 0; i < 3; i++) {
      await this.send('POST', '/window/rect', {width: w, height: h});
      seen = await this.viewportAfter(seen, width, height);
      if (seen[0] === width && seen[1] === height) {
        this.driver.beyondViewport = [w - width, h - height];
        return;
      }
      [w, h] = [w + width - seen[0], h + height - seen[1]];
    }
    throw new Error(`WebKit's viewport could not be made ${width} x ${height}: it is ${seen.join(' x ')}`);
  }

  viewport() {
    return this.evaluate(() => [innerWidth, innerHeight]);
  }

  // The viewport once a resize of the window has reached the page. The driver answers when the
  // window has its size; the page's process learns it a moment later, which on a busy machine was
  // after the next script had read the old size (and the window was then set wrong). So, unless it
  // is already `width` x `height`, the viewport is read until it differs from `before` (up to 10 s:
  // a window of that size already keeps it) and has stayed so for two reads.
  async viewportAfter(before, width, height) {
    const until = Date.now() + 10000;
    let last = null;
    for (;;) {
      const now = await this.viewport();
      if (now[0] === width && now[1] === height) return now;
      const moved = now.join() !== before.join();
      if ((moved && last !== null && now.join() === last.join()) || Date.now() > until) return now;
      last = moved ? now : null;
      await sleep(50);
    }
  }

  problems() {
    return this.evaluate(() => window.checkersProblems ?? []);
  }

  // A new window is made from a current one: the blank first window becomes it again.
  async close() {
    await this.send('DELETE', '/window');
    await this.driver.call('POST', `${this.driver.session}/window`, {handle: this.driver.home});
    this.driver.current = this.driver.home;
  }
}

// A WebKit "browser": one driver and its session per device pixel ratio asked for, started on
// first use, since the ratio is fixed for a session. A driver that has ended fails the test that
// used it; the next page is opened with a new one, so that the run goes on.
export function launchWebKit() {
  const drivers = new Map();
  const driver = async (scale) => {
    const known = drivers.get(scale);
    if (known) {
      const d = await known.catch(() => null);
      if (d && !d.exited) return d;
      await d?.end();
    }
    const started = Driver.start(scale);
    drivers.set(scale, started);
    return started;
  };
  return {
    async newPage({deviceScaleFactor = 1, ...viewport} = {}) {
      if (!Number.isInteger(deviceScaleFactor)) {
        throw new Unsupported(`GDK_SCALE is a whole number, not ${deviceScaleFactor}`);
      }
      const d = await driver(deviceScaleFactor);
      const tab = new Tab(d, await d.window(), deviceScaleFactor);
      if (viewport.width) await tab.setViewport({...viewport, deviceScaleFactor});
      return tab;
    },
    // Every driver and its browser end, whatever state each is in.
    async close() {
      const all = [...drivers.values()];
      drivers.clear();
      await Promise.all(all.map(async (started) => (await started.catch(() => null))?.end()));
    },
  };
}
