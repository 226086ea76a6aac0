// The install queue, plug-in states, automatic updates, the check and the tray status.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import {
  suite, plugin, installed, library, settingsAnswer, HubFailure, deferred,
  text, texts, rowIds, screenShown, until, waitText, waitToast, sleep,
} from './harness.mjs';

let s;
before(async () => { s = await suite(); });
after(() => s.close());

// A catalog whose installs the test lets finish one by one; a finished install shows on the next "library".
function catalog(plugins, settings = { autoUpdate: false }) {
  const gates = {};
  const handlers = {
    library: () => library(plugins),
    settings: () => settingsAnswer(settings),
    install: async (id) => {
      gates[id] = deferred();
      await gates[id].promise;
      const p = plugins.find((x) => x.id === id);
      p.installed = installed(p.version);
    },
  };
  const finish = async (id) => { await until(() => gates[id], `the install of ${id}`); gates[id].resolve(); };
  const fail = async (id, message, code) => { await until(() => gates[id], `the install of ${id}`); gates[id].reject(new HubFailure(message, code)); };
  return { handlers, finish, fail };
}

const three = () => [
  plugin('vantor', { name: 'Vantor', version: '1.3.0', installed: installed('1.2.0') }),
  plugin('droswick', { name: 'Droswick', version: '0.9.0' }),
  plugin('pelmar', { name: 'Pelmar', version: '1.10', installed: installed('1.9') }),
];
const status = (page, id) => text(page, `.pr[data-id="${id}"] .st`);

test('queue: "Update All" runs one install at a time, in catalog order, each after the previous refresh', async () => {
  const c = catalog(three());
  const { page, host, close } = await s.open({ calm: true, handlers: c.handlers });
  await page.click('#allb');
  assert.deepEqual(host.callsOf('install'), [['vantor', { au: false, vst3: true }]]);
  assert.deepEqual([await status(page, 'vantor'), await status(page, 'droswick'), await status(page, 'pelmar')],
    ['Waiting', 'Waiting', 'Waiting']);
  assert.equal(await text(page, '#go'), 'Waiting…');

  await host.emit('progress', { id: 'vantor', pct: 0 });
  assert.equal(await status(page, 'vantor'), 'Waiting');
  await host.emit('progress', { id: 'vantor', pct: 40 });
  assert.equal(await status(page, 'vantor'), '40%');
  assert.equal(await page.locator('.pr[data-id="vantor"] .job').evaluate((n) => n.style.getPropertyValue('--p')), '40%');
  assert.equal(await text(page, '#l3'), 'Installing 40%');
  assert.equal(await text(page, '#go'), 'Installing 40%');
  await host.emit('progress', { id: 'vantor', pct: 93 });
  assert.equal(await status(page, 'vantor'), '93%');

  const libraryCalls = host.callsOf('library').length;
  await c.finish('vantor');
  await waitToast(page, 'Vantor 1.3.0 is updated. Restart your DAW to use it.');
  await host.waitCall('install', 2);
  const order = host.calls.map((call) => (call.fn === 'install' ? call.args[0] : call.fn)).filter((fn) => ['library', 'vantor', 'droswick'].includes(fn));
  assert.deepEqual(order.slice(libraryCalls), ['vantor', 'library', 'droswick']);
  assert.equal(await status(page, 'vantor'), 'Installed');

  await c.finish('droswick');
  await waitToast(page, 'Droswick 0.9.0 is installed. Restart your DAW to use it.');
  await c.finish('pelmar');
  await waitText(page, '#allb', 'All Up to Date');
  assert.deepEqual(host.callsOf('install').map((a) => a[0]), ['vantor', 'droswick', 'pelmar']);
  await close();
});

test('queue: asking again for what waits or runs changes nothing', async () => {
  const c = catalog(three());
  const { page, host, close } = await s.open({ calm: true, handlers: c.handlers });
  await page.click('#allb');
  await page.click('#allb');
  await page.click('#go');
  await host.emit('menu', 'updateAll');
  await c.finish('vantor');
  await c.finish('droswick');
  await c.finish('pelmar');
  await waitText(page, '#allb', 'All Up to Date');
  assert.deepEqual(host.callsOf('install').map((a) => a[0]), ['vantor', 'droswick', 'pelmar']);
  await close();
});

test('queue: a failed install shows its message, clears the plug-in and goes on', async () => {
  const c = catalog(three());
  const { page, host, close } = await s.open({ calm: true, handlers: c.handlers });
  await page.click('#allb');
  await c.fail('vantor', 'The download is damaged. Try again.', 'sha256');
  const t = await waitToast(page, 'The download is damaged. Try again.');
  assert.equal(t.bad, true);
  await host.waitCall('install', 2);
  assert.equal(await status(page, 'vantor'), 'Update');
  await close();
});

test('queue: progress for a plug-in that is not installing is ignored', async () => {
  const c = catalog(three());
  const { page, host, errors, close } = await s.open({ calm: true, handlers: c.handlers });
  await host.emit('progress', { id: 'vantor', pct: 50 });
  await host.emit('progress', null);
  assert.equal(await status(page, 'vantor'), 'Update');
  assert.deepEqual(errors, []);
  await close();
});

const pauses = [
  { name: 'with reduced motion the success toast follows the 100 % at once', calm: true, before: true },
  { name: 'otherwise the 100 % shows for 420 ms before the toast', calm: false, before: false },
];

for (const c of pauses) {
  test(`queue: ${c.name}`, async () => {
    const q = catalog([plugin('droswick', { name: 'Droswick' })]);
    const { page, close } = await s.open({ calm: c.calm, handlers: q.handlers });
    await page.clock.install();
    await page.click('#go');
    await q.finish('droswick');
    await until(() => page.evaluate(() => document.getElementById('l3').textContent === 'Installing 100%'
      || !document.getElementById('toast').classList.contains('off')), 'the install to end');
    await sleep(50);
    const shown = () => page.evaluate(() => !document.getElementById('toast').classList.contains('off'));
    assert.equal(await shown(), c.before);
    await page.clock.runFor(430);
    await until(shown, 'the toast');
    await close();
  });
}

const versions = [
  ['2.0', '1.9', 'Installed'],
  ['1.9', '1.10', 'Update'],
  ['1.2', '1.2.0', 'Installed'],
  ['1.2.0', '1.2.1', 'Update'],
  ['1b', '1', 'Installed'],
  ['b1', '0', 'Installed'],
  ['', '0.0', 'Installed'],
  [null, '0.1', 'Update'],
];

test('states: versions compare part by part, a missing part counting 0', async () => {
  const plugins = versions.map(([have, want], i) => plugin(`p${i}`, { version: want, installed: { version: have, formats: [] } }));
  const { page, close } = await s.open({ calm: true, handlers: catalog(plugins).handlers });
  assert.deepEqual(await texts(page, '#list .st'), versions.map((v) => v[2]));
  await close();
});

test('tray: the status goes out only when it changes; sign-out sends the empty record once', async () => {
  const c = catalog(three());
  const { page, host, close } = await s.open({ calm: true, handlers: c.handlers });
  await page.click('.pr[data-id="vantor"] [data-act]');
  await host.emit('progress', { id: 'vantor', pct: 10 });
  await host.emit('progress', { id: 'vantor', pct: 20 });
  await page.click('.me');
  await page.click('[data-do="signout"]');
  await until(async () => (await screenShown(page))[0] === 'signin', 'the sign-in screen');
  await host.emit('stale', null);
  await host.emit('progress', { id: 'vantor', pct: 30 });
  await sleep(100);
  assert.deepEqual(host.callsOf('status').map((a) => a[0]), [
    { name: 'Ada Lovelace', updates: 2, busy: false },
    { name: 'Ada Lovelace', updates: 1, busy: false },
    {},
  ]);
  await close();
});

const checks = [
  { updates: 0, toast: 'Everything is up to date.' },
  { updates: 1, toast: '1 update is ready.' },
  { updates: 3, toast: '3 updates are ready.' },
];

for (const c of checks) {
  test(`check: ${c.updates} update(s) end with "${c.toast}"`, async () => {
    const plugins = [0, 1, 2].map((i) => plugin(`p${i}`, { version: '2.0', installed: installed(i < c.updates ? '1.0' : '2.0') }));
    const { page, host, close } = await s.open({ calm: true, handlers: catalog(plugins).handlers });
    const before = host.callsOf('status').length;
    const libraries = host.callsOf('library').length;
    const hubChecks = host.callsOf('hubUpdate').length;
    await host.emit('menu', 'check');
    await waitToast(page, c.toast);
    assert.deepEqual(host.callsOf('status').slice(before).map((a) => a[0].busy), [true, false]);
    assert.equal(host.callsOf('library').length, libraries + 1);
    assert.equal(host.callsOf('hubUpdate').length, hubChecks + 1);
    assert.deepEqual(host.callsOf('install'), [], 'the check queues nothing');
    await close();
  });
}

const stales = [
  { name: 'with "autoUpdate" false refreshes and queues nothing', settings: { autoUpdate: false }, installs: [] },
  { name: 'with "autoUpdate" on queues the updates, never what is not installed', settings: {}, installs: ['vantor'] },
];

for (const c of stales) {
  test(`stale: ${c.name}`, async () => {
    const plugins = [plugin('vantor', { version: '1.3.0', installed: installed('1.3.0') }), plugin('droswick')];
    const q = catalog(plugins, c.settings);
    const { page, host, close } = await s.open({ calm: true, handlers: q.handlers });
    plugins[0].version = '1.4.0';
    const libraries = host.callsOf('library').length;
    await host.emit('stale', null);
    await host.waitCall('hubUpdate', 2);
    assert.equal(host.callsOf('library').length, libraries + 1);
    if (c.installs.length) await host.waitCall('install', c.installs.length);
    else await sleep(50);
    assert.deepEqual(host.callsOf('install').map((a) => a[0]), c.installs);
    if (!c.installs.length) assert.equal(await status(page, 'vantor'), 'Update');
    await close();
  });
}

test('autoUpdate: at start the updates install by themselves, in catalog order', async () => {
  const q = catalog(three(), {});
  const { page, host, close } = await s.open({ calm: true, handlers: q.handlers });
  assert.deepEqual(host.callsOf('install').map((a) => a[0]), ['vantor']);
  assert.equal(await status(page, 'pelmar'), 'Waiting');
  assert.equal(await status(page, 'droswick'), 'Install');
  await close();
});

const trayUpdates = [
  { name: 'shows the Updates tab and queues only the updates', plugins: three, tab: 'Updates', installs: ['vantor'] },
  { name: 'with nothing to update does nothing', plugins: () => [plugin('droswick')], tab: 'All Plugins', installs: [] },
];

for (const c of trayUpdates) {
  test(`tray "Update All": ${c.name}`, async () => {
    const { page, host, close } = await s.open({ calm: true, handlers: catalog(c.plugins()).handlers });
    await host.emit('menu', 'updateAll');
    await sleep(50);
    assert.equal(await text(page, '#ttl'), c.tab);
    assert.deepEqual(host.callsOf('install').map((a) => a[0]), c.installs);
    if (c.installs.length) assert.deepEqual(await rowIds(page), ['vantor', 'pelmar']);
    await close();
  });
}

const uninstalls = [
  { name: 'moves the bundle to the Recycle Bin', answer: () => 1, toast: 'Quellin moved to the Recycle Bin.', bad: false },
  { name: 'shows a refusal as an error', answer: () => { throw new HubFailure('The Hub needs permission to change the plug-ins folder.', 'elevation'); },
    toast: 'The Hub needs permission to change the plug-ins folder.', bad: true },
];

for (const c of uninstalls) {
  test(`uninstall: ${c.name}, then refreshes`, async () => {
    const plugins = [plugin('quellin', { name: 'Quellin', installed: installed('1.0.0') })];
    const handlers = { ...catalog(plugins).handlers, uninstall: c.answer };
    const { page, host, close } = await s.open({ calm: true, handlers });
    const libraries = host.callsOf('library').length;
    await page.click('#more');
    await page.click('#menu .red');
    const t = await waitToast(page, c.toast);
    assert.equal(t.bad, c.bad);
    assert.deepEqual(host.callsOf('uninstall'), [['quellin']]);
    await until(() => host.callsOf('library').length === libraries + 1, 'the refresh');
    await close();
  });
}

test('refresh: a null library shows the sign-in screen', async () => {
  let signedIn = true;
  const plugins = [plugin('droswick')];
  const handlers = { ...catalog(plugins).handlers, library: () => (signedIn ? library(plugins) : null) };
  const { page, host, close } = await s.open({ calm: true, handlers });
  signedIn = false;
  await host.emit('stale', null);
  await until(async () => (await screenShown(page))[0] === 'signin', 'the sign-in screen');
  await close();
});
