// The injected script of the main window, in a real browser, over a scripted host.
import assert from 'node:assert/strict';
import { after, before, beforeEach, describe, test } from 'node:test';
import { injectedScript, openBrowser } from './browser.mjs';

const origin = 'http://hub.test';
const shim = injectedScript('shim');
const splashMark = injectedScript('splash');

// Runs before the shim: the host's invocation function, a clock the test moves, timers
// the test fires, and audio players that count what they are asked to do.
const host = `
window.calls = [];
window.answers = [];
window.__taviInvoke = function (command, args) {
  window.calls.push({ command: command, args: JSON.parse(JSON.stringify(args)) });
  var answer = window.answers.length ? window.answers.shift() : { ok: true, data: null };
  return Promise.resolve(answer);
};
window.clock = 1000;
performance.now = function () { return window.clock; };
window.timers = [];
window.setTimeout = function (fn, ms) { window.timers.push({ fn: fn, ms: ms }); return window.timers.length; };
window.plays = [];
window.players = 0;
window.Audio = function (src) {
  var player = { id: ++window.players, src: src, volume: 1, currentTime: 5 };
  player.play = function () {
    window.plays.push({ id: player.id, volume: player.volume, at: player.currentTime });
    return Promise.reject(new Error('refused'));
  };
  return player;
};
`;

const page_html = `<!doctype html><html><body style="margin:0;height:100vh">
<button id="button" style="position:absolute;left:300px;top:10px;width:50px;height:20px">b</button>
<a id="link" href="#" style="position:absolute;left:400px;top:10px">link</a>
<input id="field" style="position:absolute;left:500px;top:10px">
<div role="button" style="position:absolute;left:600px;top:10px;width:40px;height:20px"><span id="inner">r</span></div>
<iframe id="child" src="${origin}/child.html" style="position:absolute;left:0;top:400px"></iframe>
</body></html>`;

let browser;
let page;

before(async () => {
  browser = await openBrowser();
  await browser.context.route(`${origin}/**`, (route) => {
    const html = route.request().url().endsWith('/child.html') ? '<p>child</p>' : page_html;
    return route.fulfill({ contentType: 'text/html', body: html });
  });
  await browser.context.addInitScript({ content: host });
  await browser.context.addInitScript({ content: shim });
  await browser.context.addInitScript({ content: shim });  // a second injection does nothing
});

after(async () => { await browser.close(); });

beforeEach(async () => {
  if (page) await page.close();
  page = await browser.context.newPage();
  await page.goto(`${origin}/index.html`);
});

const post = (message) => page.evaluate((m) => window.webkit.messageHandlers.hub.postMessage(m), message);
const calls = () => page.evaluate(() => window.calls);
const hover = (at) => page.evaluate((t) => { window.clock = t; return window.webkit.messageHandlers.hub.postMessage({ fn: 'hover' }); }, at);

describe('the page', () => {
  test('is marked as the Windows variant, once, in the top frame only', async () => {
    assert.equal(await page.evaluate(() => window.hubPlatform), 'win');
    assert.equal(await page.evaluate(() => document.documentElement.className), 'win');
    const child = page.frame({ url: `${origin}/child.html` });
    assert.deepEqual(await child.evaluate(() => [window.__taviShim, window.hubPlatform, window.webkit,
      document.documentElement.className]), [undefined, undefined, undefined, '']);
  });
});

describe('the splash page', () => {
  test('gets the class "win" from its own script', async () => {
    const marked = await page.evaluate((script) => {
      document.documentElement.className = '';
      (0, eval)(script);
      return document.documentElement.className;
    }, splashMark);
    assert.equal(marked, 'win');
  });
});

describe('calls', () => {
  test('become one invocation of "hub" with the name and the arguments', async () => {
    await post({ fn: 'library', args: [] });
    await post({ fn: 'install', args: [1, { a: [true] }, null] });
    await post({ fn: 'settings' });
    assert.deepEqual(await calls(), [
      { command: 'hub', args: { call: 'library', args: [] } },
      { command: 'hub', args: { call: 'install', args: [1, { a: [true] }, null] } },
      { command: 'hub', args: { call: 'settings', args: [] } },
    ]);
  });

  test('answer with what the host answers', async () => {
    await page.evaluate(() => window.answers.push({ ok: false, error: 'Nope', code: 'auth' }));
    assert.deepEqual(await post({ fn: 'library' }), { ok: false, error: 'Nope', code: 'auth' });
  });

  test('"hover" answers at once and asks the host nothing', async () => {
    await page.evaluate(() => window.answers.push({ ok: true, data: { sounds: false } }));
    await post({ fn: 'settings' });
    assert.deepEqual(await post({ fn: 'hover' }), { ok: true, data: null });
    assert.equal((await calls()).length, 1);
  });
});

describe('the click sound', () => {
  test('plays at most once per 45 ms, on six players made once', async () => {
    await hover(2000);
    await hover(2030);  // too soon
    await hover(2080);
    for (let i = 1; i <= 5; i++) await hover(2080 + 50 * i);
    const plays = await page.evaluate(() => window.plays);
    assert.deepEqual(plays.map((p) => p.id), [1, 2, 3, 4, 5, 6, 1]);
    assert.ok(plays.every((p) => p.volume === 0.225 && p.at === 0));
    assert.equal(await page.evaluate(() => window.players), 6);
  });

  test('follows "sounds" in the settings answers', async () => {
    const settings = (data) => page.evaluate((d) => {
      window.answers.push({ ok: true, data: d });
      return window.webkit.messageHandlers.hub.postMessage({ fn: 'settings' });
    }, data);
    await settings({ sounds: false });
    await hover(2000);
    await settings({ sounds: 'no' });  // not a boolean: no change
    await hover(3000);
    assert.equal((await page.evaluate(() => window.plays)).length, 0);
    await settings({ sounds: true });
    await hover(4000);
    assert.equal((await page.evaluate(() => window.plays)).length, 1);
  });
});

describe('closing', () => {
  test('waits for hubLeave at most 120 ms', async () => {
    await page.evaluate(() => {
      window.hubLeave = () => new Promise(() => {});
      window.closing = window.webkit.messageHandlers.hub.postMessage({ fn: 'window', args: ['close', 'more'] });
    });
    assert.deepEqual(await calls(), []);
    assert.deepEqual(await page.evaluate(() => window.timers.map((t) => t.ms)), [120]);
    await page.evaluate(() => window.timers[0].fn());
    assert.deepEqual(await page.evaluate(() => window.closing), { ok: true, data: null });
    assert.deepEqual(await calls(), [{ command: 'hub', args: { call: 'window', args: ['close'] } }]);
  });

  test('goes at once without hubLeave, and after a failing one', async () => {
    await post({ fn: 'window', args: ['close'] });
    await page.evaluate(() => { window.hubLeave = () => { throw new Error('x'); }; });
    await post({ fn: 'window', args: ['close'] });
    await page.evaluate(() => { window.hubLeave = () => Promise.reject(new Error('x')); });
    await post({ fn: 'window', args: ['close'] });
    assert.equal((await calls()).length, 3);
  });
});

describe('dragging', () => {
  const press = async (x, y, clickCount = 1) => {
    await page.mouse.move(x, y);
    await page.mouse.down({ clickCount });
    await page.mouse.up({ clickCount });
  };
  const drags = async () => (await calls()).filter((c) => c.args.call === 'window').length;

  test('starts from the top strip, away from controls', async () => {
    await press(1040 - 600, 45);
    assert.equal(await drags(), 1);
    await press(1040 - 500, 45);  // the lower strip stops 520 px from the right edge
    assert.equal(await drags(), 1);
    await press(1000, 30);
    await press(10, 2);
    assert.equal(await drags(), 3);
    for (const [x, y] of [[310, 15], [405, 15], [510, 15], [610, 15], [620, 20]]) await press(x, y);
    assert.equal(await drags(), 3);
    await press(100, 100);
    assert.equal(await drags(), 3);
    assert.deepEqual((await calls())[0].args, { call: 'window', args: ['drag'] });
  });

  test('ignores the second press of a double click and other buttons', async () => {
    await press(200, 20, 1);
    await press(200, 20, 2);
    await page.mouse.move(200, 20);
    await page.mouse.down({ button: 'right' });
    await page.mouse.up({ button: 'right' });
    assert.equal(await drags(), 1);
  });
});
