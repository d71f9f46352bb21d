// WebKitGTK driven through Debian's WebKitWebDriver, which speaks classic WebDriver over HTTP:
// a small client of the calls the page's tests make, shaped like the part of puppeteer's Page
// that they use (see browser.mjs). The driver has no headless mode, so it needs an X display
// (Xvfb); it takes its device pixel ratio from GDK_SCALE when it starts, for the whole session.
import {spawn} from 'node:child_process';
import net from 'node:net';

const miniBrowser = process.env.WEBKIT_MINIBROWSER ?? '/usr/lib/x86_64-linux-gnu/webkit2gtk-4.1/MiniBrowser';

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

class Driver {
  static async start(scale) {
    const port = await freePort();
    const driver = new Driver(port);
    driver.process = spawn(process.env.WEBKIT_WEBDRIVER ?? '/usr/bin/WebKitWebDriver', [`--port=${port}`], {
      stdio: ['ignore', 'ignore', 'pipe'],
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
    driver.process.stderr.on('data', (d) => { driver.log += d; });
    const until = Date.now() + 20000;
    for (;;) {
      try {
        await driver.call('GET', '/status');
        break;
      } catch (error) {
        if (Date.now() > until) throw new Error(`WebKitWebDriver did not start: ${error.message} ${driver.log}`);
        await new Promise((resolve) => setTimeout(resolve, 100));
      }
    }
    const session = await driver.call('POST', '/session', {
      capabilities: {alwaysMatch: {'webkitgtk:browserOptions': {binary: miniBrowser, args: ['--automation']}}},
    });
    driver.session = `/session/${session.sessionId}`;
    await driver.call('POST', `${driver.session}/timeouts`, {script: 120000, pageLoad: 60000});
    // The session's first window stays blank for as long as the session: it ends with its last
    // window, and each page has a window of its own, as a tab of the other engines is (with its own
    // session storage, which the game keeps itself in).
    [driver.home] = await driver.call('GET', `${driver.session}/window/handles`);
    driver.current = driver.home;
    return driver;
  }

  constructor(port) {
    this.port = port;
    this.log = '';
  }

  async call(method, path, body) {
    const response = await fetch(`http://127.0.0.1:${this.port}${path}`, {
      method,
      headers: {'Content-Type': 'application/json; charset=utf-8'},
      body: body === undefined ? undefined : JSON.stringify(body),
    });
    const {value} = await response.json();
    if (!response.ok) throw new Error(`WebDriver ${method} ${path}: ${value?.error}: ${value?.message}`);
    return value;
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

  async quit() {
    try {
      await this.call('DELETE', this.session);
    } finally {
      this.process.kill();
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

  async waitForFunction(fn, {timeout = 30000, polling = 100} = {}, ...args) {
    const until = Date.now() + timeout;
    for (;;) {
      const value = await this.evaluate(fn, ...args);
      if (value) return value;
      if (Date.now() > until) throw new Error(`waiting for ${fn} failed: ${timeout} ms passed`);
      await new Promise((resolve) => setTimeout(resolve, typeof polling === 'number' ? polling : 100));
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
    let [w, h] = [width, height];
    for (let i = 0; i < 3; i++) {
      await this.send('POST', '/window/rect', {width: w, height: h});
      const [iw, ih] = await this.evaluate(() => [innerWidth, innerHeight]);
      if (iw === width && ih === height) return;
      [w, h] = [w + width - iw, h + height - ih];
    }
    throw new Error(`WebKit's viewport could not be made ${width} x ${height}`);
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
// first use, since the ratio is fixed for a session.
export function launchWebKit() {
  const drivers = new Map();
  const driver = (scale) => {
    if (!drivers.has(scale)) drivers.set(scale, Driver.start(scale));
    return drivers.get(scale);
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
    async close() {
      for (const d of drivers.values()) await (await d).quit();
    },
  };
}
