// What a test file of the page shares: one server of the page's folder and one browser of the
// engine under test (browser.mjs), started before its first test and closed after its last.
// `open(viewport)` opens the game in a fresh page.
import {launch, openGame, pageDir, serve} from '../../tools/web/lib/browser.mjs';
import {after, before, endAll} from './runner.mjs';

export function oneBrowser() {
  const shared = {
    open: (viewport, options) => openGame(shared.browser, shared.server.url('checkers.html'), viewport, options),
  };
  before(async () => {
    shared.server = await serve(pageDir);
    shared.browser = await launch();
  });
  after(() => endAll([() => shared.server?.close(), () => shared.browser?.close()]));
  return shared;
}
