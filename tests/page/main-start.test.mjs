// The main page's start, its bridge to the app and the page functions the app runs.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { readFile } from 'node:fs/promises';
import { join } from 'node:path';
import { suite, HubFailure, screenShown, hasClass, text, until, sleep } from './harness.mjs';
import { uiFolder } from './ui-harness.mjs';

let s;
before(async () => { s = await suite(); });
after(() => s.close());

const OFFLINE = 'Can’t reach Tavilab. Check your connection.';

const starts = [
  {
    name: 'a stored session reports every step, then says ready',
    library: undefined,
    steps: [['Checking your account', '', 0], ['Looking for updates', '2 found', 0.5],
      ['Checking plug-ins', '3 installed', 0.75], ['Opening the Hub', '', 1]],
    screen: 'lib',
    error: '',
  },
  {
    name: 'no session token shows sign-in after the first step',
    library: () => null,
    steps: [['Checking your account', '', 0], ['Opening the Hub', '', 1]],
    screen: 'signin',
    error: '',
  },
  {
    name: 'no connection shows sign-in with the app’s message, and the window still comes up',
    library: () => { throw new HubFailure(OFFLINE, 'offline'); },
    steps: [['Checking your account', '', 0], ['Opening the Hub', '', 1]],
    screen: 'signin',
    error: OFFLINE,
  },
];

for (const c of starts) {
  test(`start: ${c.name}`, async () => {
    const handlers = c.library ? { library: c.library } : {};
    const { page, host, errors, close } = await s.open({ handlers, shown: false });
    assert.deepEqual(host.callsOf('splash'), c.steps);
    const order = host.calls.map((call) => call.fn);
    assert.equal(order.filter((fn) => fn === 'ready').length, 1);
    assert.ok(order.lastIndexOf('splash') < order.indexOf('ready'), 'ready comes after the last step');
    assert.deepEqual(await screenShown(page), [c.screen]);
    assert.equal(await text(page, '#err'), c.error);
    assert.equal(await hasClass(page, '#err-box', 'off'), !c.error);
    await until(() => hasClass(page, 'body', 'booting').then((on) => !on), 'booting to go');
    assert.deepEqual(errors, []);
    await close();
  });
}

test('start: the tray learns the signed-in user when the library shows', async () => {
  const { host, close } = await s.open({ handlers: { settings: () => ({ autoUpdate: false, version: '1.1.5' }) } });
  assert.deepEqual(host.callsOf('status'), [[{ name: 'Ada Lovelace', updates: 2, busy: false }]]);
  await close();
});

test('start: the version caption keeps the first two parts of the hub’s version', async () => {
  const { page, close } = await s.open();
  assert.equal(await text(page, '#hv'), 'Version 1.1');
  await close();
});

test('window: clicks before the window is shown do nothing, then work', async () => {
  const { page, close } = await s.open({ shown: false, calm: true });
  const box = await page.locator('.it[data-tab="installed"]').boundingBox();
  const click = () => page.mouse.click(box.x + box.width / 2, box.y + box.height / 2);
  await click();
  assert.equal(await text(page, '#ttl'), 'All Plugins');
  await page.evaluate('window.hubEnter && hubEnter(false)');
  assert.equal(await hasClass(page, 'body', 'still'), false);
  await click();
  assert.equal(await text(page, '#ttl'), 'Installed');
  await close();
});

test('window: hubEnter drops "entering" after 700 ms; hubLeave puts it back and settles', async () => {
  const { page, close } = await s.open({ shown: false });
  assert.equal(await hasClass(page, 'body', 'entering'), true);
  await page.evaluate('hubEnter(false)');
  await sleep(300);
  assert.equal(await hasClass(page, 'body', 'entering'), true, 'still entering 300 ms in');
  await until(() => hasClass(page, 'body', 'entering').then((on) => !on), '"entering" to go');
  assert.equal(await page.evaluate('hubLeave().then(() => document.body.classList.contains("entering"))'), true);
  await close();
});

test('window: the caption buttons ask the app to minimise and close', async () => {
  const { page, host, close } = await s.open({ calm: true });
  await page.click('.caps [data-win="min"]');
  await page.click('.caps [data-win="close"]');
  assert.deepEqual(host.callsOf('window'), [['min'], ['close']]);
  assert.equal(await page.locator('.lights').isVisible(), false, 'the other platform’s buttons stay hidden');
  await close();
});

const answers = [
  {
    name: 'a failed answer rejects with its message and code',
    setup: null,
    expected: ['Unknown plugin', 'error'],
  },
  {
    name: 'a refused invocation passes through unchanged',
    setup: () => { window.webkit.messageHandlers.hub.postMessage = () => Promise.reject(new Error('invoke refused')); },
    expected: ['invoke refused', undefined],
  },
];

for (const c of answers) {
  test(`bridge: ${c.name}`, async () => {
    const handlers = { install: () => { throw new HubFailure('Unknown plugin', 'error'); } };
    const { page, close } = await s.open({ handlers, calm: true });
    if (c.setup) await page.evaluate(c.setup);
    const got = await page.evaluate(() => window.hub.install('nope', {}).then(() => 'resolved', (e) => [e.message, e.code]));
    assert.deepEqual(got, c.expected);
    await close();
  });
}

test('bridge: unknown events, "fullscreen" and tray picks while signed out do nothing', async () => {
  const { page, host, errors, close } = await s.open({ handlers: { library: () => null }, calm: true });
  const before = host.calls.length;
  await host.emit('nope', { x: 1 });
  await host.emit('fullscreen', true);
  for (const id of ['installed', 'settings', 'check', 'updateAll']) await host.emit('menu', id);
  await sleep(100);
  assert.deepEqual(host.calls.slice(before), []);
  assert.deepEqual(await screenShown(page), ['signin']);
  assert.deepEqual(errors, []);
  await close();
});

test('bridge: "focus" marks the window inactive and active again', async () => {
  const { page, host, close } = await s.open({ calm: true });
  await host.emit('focus', false);
  assert.equal(await hasClass(page, 'body', 'blur-win'), true);
  await host.emit('focus', true);
  assert.equal(await hasClass(page, 'body', 'blur-win'), false);
  await close();
});

test('bridge: the web view’s own menu shows only in input fields', async () => {
  const { page, close } = await s.open({ calm: true });
  const prevented = (selector) => page.locator(selector).evaluate((node) =>
    !node.dispatchEvent(new MouseEvent('contextmenu', { bubbles: true, cancelable: true })));
  assert.equal(await prevented('#q'), false);
  assert.equal(await prevented('#ttl'), true);
  assert.equal(await prevented('.sb'), true);
  await close();
});

test('document: Windows words replace the shared page’s static words', async () => {
  const { page, close } = await s.open({ calm: true });
  assert.equal(await text(page, '.it[data-page="set"] .cnt'), 'Ctrl+,');
  assert.equal(await page.evaluate(() => /\bMacs?\b|⌘/.test(document.body.textContent)), false);
  await close();
});

test('document: its policy, its scripts in order, and no request for the inert files', async () => {
  const html = await readFile(join(uiFolder, 'index.html'), 'utf8');
  const policy = /http-equiv="Content-Security-Policy" content="([^"]+)"/.exec(html)[1];
  assert.equal(policy, "default-src 'none'; script-src 'self'; style-src 'self' 'unsafe-inline'; "
    + "img-src 'self' data: blob: https://tavilab.com; font-src 'self'; media-src 'self'; "
    + "connect-src 'self' ipc: http://ipc.localhost; base-uri 'none'; form-action 'none'");
  assert.deepEqual([...html.matchAll(/<script src="([^"]+)"/g)].map((m) => m[1]), ['bridge.js', 'hub.js', 'glass.js']);
  assert.deepEqual([...html.matchAll(/<link rel="stylesheet" href="([^"]+)"/g)].map((m) => m[1]), ['hub.css', 'glass.css']);

  const { page, close } = await s.open();
  await sleep(300);
  const inert = s.server.requested.filter((p) => /intro\.js|tavi-face\.js|squircle\.js|\/img\/tavi\/s\//.test(p));
  assert.deepEqual(inert, []);
  assert.equal(await page.evaluate(() => document.documentElement.className), 'win', 'glass.js adds nothing on Windows');
  await close();
});
