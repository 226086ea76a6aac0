// The Settings page, the account card and sign-out.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import {
  suite, plugin, installed, library, settingsAnswer, HubFailure,
  text, texts, hasClass, screenShown, until, waitToast, sleep,
} from './harness.mjs';

let s;
before(async () => { s = await suite(); });
after(() => s.close());

const open = (handlers, options = {}) => s.open({ calm: true, handlers, ...options });
const switches = (page) => page.locator('#set [data-tg]').evaluateAll((nodes) =>
  nodes.map((n) => [n.dataset.tg, n.classList.contains('on'), n.getAttribute('aria-checked')]));
const openSettings = (page) => page.click('.it[data-page="set"]');

const defaults = [
  { name: 'none of the four keys, no login entry', answer: {}, on: [true, true, false, true] },
  { name: 'none of the four keys, a login entry', answer: { openAtLogin: true }, on: [true, true, true, true] },
  { name: 'all four off', answer: { autoUpdate: false, menuBar: false, openAtLogin: false, sounds: false }, on: [false, false, false, false] },
  { name: 'null counts as missing', answer: { autoUpdate: null, menuBar: null, sounds: null }, on: [true, true, false, true] },
];

for (const c of defaults) {
  test(`settings: ${c.name}`, async () => {
    const answer = settingsAnswer(c.answer);
    const { page, close } = await open({ settings: () => answer, install: () => new Promise(() => {}) });
    await openSettings(page);
    const keys = ['autoUpdate', 'menuBar', 'openAtLogin', 'sounds'];
    assert.deepEqual(await switches(page), keys.map((k, i) => [k, c.on[i], String(c.on[i])]));
    await close();
  });
}

test('settings: the page shows its groups, the plug-ins folder and the hub’s version', async () => {
  const { page, close } = await open({ settings: () => settingsAnswer({ root: 'C:\\Program Files\\Common Files\\VST3' }) });
  await openSettings(page);
  assert.deepEqual(await texts(page, '#set .gh'), ['Install', 'Hub', 'About']);
  assert.deepEqual(await texts(page, '#set .rl'), ['Plug-ins folder', 'Install updates by themselves',
    'Keep in the tray', 'Open at login', 'Interface sounds', 'TaviHUB 1.1.5']);
  assert.equal(await text(page, '#set .row .rs'), 'C:\\Program Files\\Common Files\\VST3');
  assert.deepEqual(await texts(page, '#set .pill'), ['Show in Explorer', 'Check for Updates']);
  assert.equal(await hasClass(page, '.lib', 'paged'), true);
  assert.equal(await hasClass(page, '.it[data-page="set"]', 'on'), true);
  assert.equal(await hasClass(page, '.it[data-tab="all"]', 'on'), false);
  await page.click('.it[data-tab="all"]');
  assert.equal(await hasClass(page, '.lib', 'paged'), false);
  assert.equal(await hasClass(page, '.page-wrap[data-page="set"]', 'off'), true);
  await close();
});

test('settings: its buttons open the folder and check for updates', async () => {
  const { page, host, close } = await open({ settings: () => settingsAnswer({ autoUpdate: false }) });
  await openSettings(page);
  await page.click('[data-do="folder"]');
  await page.click('[data-do="check"]');
  await waitToast(page, '2 updates are ready.');
  assert.deepEqual(host.callsOf('openFolder'), [[]]);
  await close();
});

const autoSwitch = [
  { name: 'on queues both updates at once', start: false, installs: ['vantor'], waiting: 'Waiting' },
  { name: 'off queues nothing', start: true, installs: [], waiting: 'Update' },
];

for (const c of autoSwitch) {
  test(`settings: switching "Install updates by themselves" ${c.name}`, async () => {
    let stored = { autoUpdate: c.start };
    const handlers = {
      settings: () => settingsAnswer(stored),
      setSettings: (patch) => { stored = { ...stored, ...patch }; return settingsAnswer(stored); },
      install: () => new Promise(() => {}),
      library: () => library(),
    };
    const { page, host, close } = await open(handlers);
    const before = host.callsOf('install').length;
    await openSettings(page);
    await page.click('[data-tg="autoUpdate"]');
    await until(() => host.callsOf('setSettings').length === 1, 'the change');
    assert.deepEqual(host.callsOf('setSettings'), [[{ autoUpdate: !c.start }]]);
    await sleep(50);
    assert.deepEqual(host.callsOf('install').slice(before).map((a) => a[0]), c.start ? [] : c.installs);
    await page.click('.it[data-tab="all"]');
    if (!c.start) assert.equal(await text(page, '.pr[data-id="pelmar"] .st'), c.waiting);
    await close();
  });
}

test('settings: Windows refusing "Open at login" leaves it off with the app’s message', async () => {
  const message = 'Windows didn’t let the Hub change Open at Login: Access is denied. (os error 5)';
  const handlers = { setSettings: () => { throw new HubFailure(message, 'error'); } };
  const { page, host, close } = await open(handlers);
  await openSettings(page);
  await page.click('[data-tg="openAtLogin"]');
  const t = await waitToast(page, message);
  assert.equal(t.bad, true);
  assert.deepEqual((await switches(page))[2], ['openAtLogin', false, 'false']);
  assert.deepEqual(host.callsOf('setSettings'), [[{ openAtLogin: true }]]);
  await close();
});

test('settings: "Keep in the tray" sends its patch and keeps the answer', async () => {
  const { page, host, close } = await open({});
  await openSettings(page);
  await page.click('[data-tg="menuBar"]');
  await until(() => host.callsOf('setSettings').length === 1, 'the change');
  assert.deepEqual(host.callsOf('setSettings'), [[{ menuBar: false }]]);
  assert.deepEqual((await switches(page))[1], ['menuBar', false, 'false']);
  await close();
});

const opens = [
  { name: 'the sidebar item', how: (page) => openSettings(page) },
  { name: 'Ctrl+,', how: (page) => page.keyboard.press('Control+Comma') },
  { name: 'the tray', how: (page, host) => host.emit('menu', 'settings') },
];

for (const c of opens) {
  test(`settings: ${c.name} opens the page`, async () => {
    const { page, host, close } = await open({});
    await c.how(page, host);
    await until(() => hasClass(page, '.page-wrap[data-page="set"]', 'off').then((off) => !off), 'the Settings page');
    assert.equal(await text(page, '.page-wrap[data-page="set"] .pt'), 'Settings');
    await close();
  });
}

test('settings: the tray’s "Installed" leaves the page for the Installed tab', async () => {
  const { page, host, close } = await open({});
  await openSettings(page);
  await host.emit('menu', 'installed');
  assert.equal(await hasClass(page, '.lib', 'paged'), false);
  assert.equal(await text(page, '#ttl'), 'Installed');
  await close();
});

const people = [
  { name: 'a user with a name', me: { name: 'Ada Lovelace', email: 'ada@example.com' }, shown: 'Ada Lovelace' },
  { name: 'a user without a name shows the e-mail in both lines', me: { name: '', email: 'ada@example.com' }, shown: 'ada@example.com' },
];

for (const c of people) {
  test(`account: ${c.name}`, async () => {
    const { page, close } = await open({ library: () => ({ me: c.me, plugins: [plugin('droswick')] }) });
    assert.equal(await text(page, '#who'), c.shown);
    await page.click('.me');
    assert.equal(await text(page, '#acc .an'), c.shown);
    assert.equal(await text(page, '#acc .rs'), 'ada@example.com · signed in on this PC');
    assert.deepEqual(await texts(page, '#acc .pill'), ['Manage', 'Sign Out']);
    await close();
  });
}

test('account: "Manage" opens the site’s account page', async () => {
  const { page, host, close } = await open({});
  await page.click('.me');
  await page.click('[data-do="manage"]');
  assert.deepEqual(host.callsOf('openWeb'), [['https://tavilab.com/account']]);
  await close();
});

test('account: "Sign Out" without a connection still shows the sign-in screen', async () => {
  const handlers = {
    settings: () => settingsAnswer({ autoUpdate: false }),
    logout: () => { throw new HubFailure('Can’t reach Tavilab. Check your connection.', 'offline'); },
  };
  const { page, host, close } = await open(handlers);
  await page.click('.me');
  await page.click('[data-do="signout"]');
  await until(async () => (await screenShown(page))[0] === 'signin', 'the sign-in screen');
  assert.deepEqual(host.callsOf('status').at(-1), [{}]);
  assert.equal(await hasClass(page, '.page-wrap[data-page="account"]', 'off'), true);
  assert.equal(await hasClass(page, '#toast', 'off'), true, 'no message for a failed sign-out');
  await until(() => page.evaluate(() => document.activeElement.id === 'f-email'), 'the email field to take the focus');
  await host.emit('menu', 'settings');
  assert.equal(await hasClass(page, '.page-wrap[data-page="set"]', 'off'), true, 'no pages while signed out');
  await close();
});

test('account: a refresh while the page is open renders it again', async () => {
  const me = { name: 'Ada', email: 'ada@example.com' };
  const { page, host, close } = await open({ library: () => ({ me, plugins: [] }) });
  await page.click('.me');
  me.name = 'Ada Byron';
  await host.emit('stale', null);
  await until(async () => (await text(page, '#acc .an')) === 'Ada Byron', 'the card to follow');
  assert.equal(await text(page, '#who'), 'Ada Byron');
  await close();
});
