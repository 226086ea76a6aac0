// The library screen: list, tabs, search, counts, panel, row menu, escaping, thumbnails, keys.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import {
  suite, plugin, installed, library, settingsAnswer, HubFailure,
  text, texts, hasClass, rowIds, until, waitText, waitToast,
} from './harness.mjs';

let s;
before(async () => { s = await suite(); });
after(() => s.close());

// Automatic updates off, so the states stay as the fixtures give them.
const quiet = (plugins, extra = {}) => ({
  library: () => library(plugins),
  settings: () => settingsAnswer({ autoUpdate: false }),
  ...extra,
});
const open = (plugins, extra, options = {}) => s.open({ calm: true, handlers: quiet(plugins, extra), ...options });
const tabCount = (page, tab) => text(page, `.it[data-tab="${tab}"] .cnt`);

const current = plugin('quellin', { version: '2.0.0', installed: installed('2.0.0') });
const update = plugin('vantor', { version: '1.3.0', installed: installed('1.2.0') });
const missing = plugin('droswick', { version: '0.9.0' });

const countCases = [
  { name: 'everything current', plugins: [current], allb: 'All Up to Date', disabled: true, counts: ['1', '1', ''], hot: false },
  { name: 'one not installed', plugins: [current, update, missing], allb: 'Install All', disabled: false, counts: ['3', '2', '1'], hot: true },
  { name: 'only updates outstanding', plugins: [current, update], allb: 'Update All', disabled: false, counts: ['2', '2', '1'], hot: true },
  { name: 'nothing installed', plugins: [missing], allb: 'Install All', disabled: false, counts: ['1', '0', ''], hot: false },
];

for (const c of countCases) {
  test(`counts: ${c.name}`, async () => {
    const { page, close } = await open(c.plugins);
    assert.equal(await text(page, '#allb'), c.allb);
    assert.equal(await page.locator('#allb').isDisabled(), c.disabled);
    assert.deepEqual([await tabCount(page, 'all'), await tabCount(page, 'installed'), await tabCount(page, 'updates')], c.counts);
    assert.equal(await hasClass(page, '.it[data-tab="updates"] .cnt', 'hot'), c.hot);
    assert.equal(await text(page, '#who'), 'Ada Lovelace');
    await close();
  });
}

test('counts: "Installing…" while an install runs or waits', async () => {
  const { page, close } = await open([current, update], { install: () => new Promise(() => {}) });
  await page.click('.pr[data-id="vantor"] [data-act]');
  assert.equal(await text(page, '#allb'), 'Installing…');
  assert.equal(await page.locator('#allb').isDisabled(), false);
  await close();
});

const listCases = [
  { name: 'the installed tab with nothing installed', plugins: [missing], tab: 'installed', query: '', empty: 'Nothing installed yet.', caption: '0 plugins' },
  { name: 'the updates tab with nothing to update', plugins: [current], tab: 'updates', query: '', empty: 'Everything is up to date.', caption: '0 plugins' },
  { name: 'an empty catalog', plugins: [], tab: 'all', query: '', empty: 'Everything is up to date.', caption: '0 plugins' },
  { name: 'a search that matches nothing', plugins: [current, update], tab: 'all', query: '  zzz ', empty: 'Nothing called “zzz”.', caption: '0 plugins' },
  { name: 'a search that matches one, by its sub line', plugins: [current, plugin('pelmar', { sub: 'Plate Reverb' })], tab: 'all', query: 'plate', rows: ['pelmar'], caption: '1 plugin' },
  { name: 'the updates tab', plugins: [current, update, missing], tab: 'updates', query: '', rows: ['vantor'], caption: '1 plugin' },
  { name: 'the installed tab', plugins: [current, update, missing], tab: 'installed', query: '', rows: ['quellin', 'vantor'], caption: '2 plugins' },
];

for (const c of listCases) {
  test(`list: ${c.name}`, async () => {
    const { page, close } = await open(c.plugins);
    if (c.tab !== 'all') await page.click(`.it[data-tab="${c.tab}"]`);
    if (c.query) await page.fill('#q', c.query);
    assert.deepEqual(await rowIds(page), c.rows || []);
    assert.deepEqual(await texts(page, '#list .empty'), c.empty ? [c.empty] : []);
    assert.equal(await text(page, '#hc'), c.caption);
    await close();
  });
}

test('list: rows show the name, sub, version and status of each plug-in, in catalog order', async () => {
  const { page, close } = await open([update, current, missing]);
  assert.deepEqual(await rowIds(page), ['vantor', 'quellin', 'droswick']);
  assert.deepEqual(await texts(page, '#list .v'), ['1.2.0 → 1.3.0', '2.0.0', '0.9.0']);
  assert.deepEqual(await texts(page, '#list .st'), ['Update', 'Installed', 'Install']);
  assert.equal(await hasClass(page, '.pr[data-id="vantor"] .v', 'up'), true);
  assert.equal(await page.locator('.pr[data-id="vantor"] .v i').textContent(), '1.2.0');
  assert.equal(await page.locator('.pr[data-id="droswick"] .tb').evaluate((n) => n.style.getPropertyValue('--c')), '#deac6d');
  await close();
});

test('list: a search that matches nothing keeps the panel on its plug-in', async () => {
  const { page, close } = await open([current, update]);
  await page.fill('#q', 'zzz');
  assert.equal(await text(page, '#pn'), 'Quellin');
  assert.equal(await hasClass(page, '#det', 'none'), false);
  await close();
});

test('tabs: switching to a tab without the selected plug-in moves the panel to its first row', async () => {
  const { page, close } = await s.open({ handlers: quiet([current, update, missing]) });
  await page.evaluate('hubEnter(false)');
  await page.click('.pr[data-id="droswick"]');
  await waitText(page, '#pn', 'Droswick');
  await page.click('.it[data-tab="updates"]');
  await waitText(page, '#ttl', 'Updates');
  await waitText(page, '#pn', 'Vantor');
  assert.deepEqual(await rowIds(page), ['vantor']);
  assert.equal(await hasClass(page, '.it[data-tab="updates"]', 'on'), true);
  assert.equal(await hasClass(page, '.it[data-tab="all"]', 'on'), false);
  await close();
});

const panelCases = [
  {
    name: 'an update with its release notes',
    p: plugin('vantor', { name: 'Vantor', sub: 'Tape delay', version: '1.3.0', installed: installed('1.2.0'),
      formats: { vst3: { size: 300000 } },
      releases: [{ version: '1.2.0', date: '2026-10-02', notes: ['Old'] }, { version: '1.3.0', date: '2026-12-11', notes: ['Warmer', 'Faster'] }] }),
    lines: ['Vantor', 'V1.3.0', 'Tape delay', 'VST3', 'Update ready'],
    pd: 'Tape delay · in your account',
    stats: ['Version1.3.0', 'Size1 MB'],
    caption: ['What’s new in 1.3.0', '11 Dec'],
    notes: ['Warmer', 'Faster'],
    go: 'Update',
  },
  {
    name: 'a catalog version missing from the releases, and no download for Windows',
    p: plugin('quellin', { version: '2.1.0', sub: '', installed: installed('2.1.0'), formats: {},
      releases: [{ version: '2.0.0', date: 'soon', notes: ['Shimmer'] }, { version: '1.0.0', notes: ['First'] }] }),
    lines: ['Quellin', 'V2.1.0', '', '', 'Installed'],
    pd: 'in your account',
    stats: ['Version2.1.0', 'Size—'],
    caption: ['What’s new in 2.0.0', ''],
    notes: ['Shimmer'],
    go: 'Installed',
  },
  {
    name: 'no releases at all',
    p: plugin('droswick', { name: 'Droswick', sub: 'Compressor', version: '0.9.0', formats: { vst3: { size: 52428800 } } }),
    lines: ['Droswick', 'V0.9.0', 'Compressor', 'VST3', 'Not installed'],
    pd: 'Compressor · in your account',
    stats: ['Version0.9.0', 'Size50 MB'],
    caption: ['Droswick'],
    notes: ['Compressor'],
    go: 'Install',
  },
];

for (const c of panelCases) {
  test(`panel: ${c.name}`, async () => {
    const { page, close } = await open([c.p]);
    const lines = [];
    for (const id of ['#l1', '#l1r', '#l2', '#l2r', '#l3']) lines.push(await text(page, id));
    assert.deepEqual(lines, c.lines);
    assert.equal(await text(page, '#l3r'), '');
    assert.equal(await text(page, '#pn'), c.lines[0]);
    assert.equal(await text(page, '#pd'), c.pd);
    assert.deepEqual(await texts(page, '#stats .stat'), c.stats);
    assert.deepEqual(await texts(page, '#notes .nt .cap'), c.caption);
    assert.deepEqual(await texts(page, '#notes li'), c.notes);
    assert.equal(await text(page, '#go'), c.go);
    assert.equal(await page.locator('#go').isDisabled(), c.go === 'Installed');
    await close();
  });
}

test('panel: the pixel screen lights its dots', async () => {
  const { page, close } = await open([update]);
  const lit = await page.evaluate(() => {
    const cv = document.getElementById('cv');
    const data = cv.getContext('2d').getImageData(0, 0, cv.width, cv.height).data;
    let bright = 0;
    for (let i = 0; i < data.length; i += 4) if (data[i + 3] > 100) bright++;
    return { width: cv.width, bright };
  });
  assert.ok(lit.width > 0 && lit.bright > 0, JSON.stringify(lit));
  await close();
});

test('panel: clicking a row picks it; the row’s pill acts as well', async () => {
  const { page, host, close } = await open([current, missing], { install: () => new Promise(() => {}) });
  await page.click('.pr[data-id="droswick"] .nm');
  assert.equal(await text(page, '#pn'), 'Droswick');
  assert.equal(await hasClass(page, '.pr[data-id="droswick"]', 'on'), true);
  assert.equal(await hasClass(page, '.pr[data-id="quellin"]', 'on'), false);
  assert.deepEqual(host.callsOf('install'), []);
  await page.click('.pr[data-id="droswick"] [data-act]');
  assert.deepEqual(host.callsOf('install').map((a) => a[0]), ['droswick']);
  await close();
});

const menuCases = [
  { name: 'a plug-in that is not installed', p: missing, busy: false, items: ['Product Page'] },
  { name: 'an installed plug-in', p: current, busy: false, items: ['Show in Explorer', 'Product Page', 'Uninstall'] },
  { name: 'an installed plug-in that is installing', p: update, busy: true, items: ['Show in Explorer', 'Product Page'] },
];

for (const c of menuCases) {
  test(`menu: ${c.name}`, async () => {
    const { page, close } = await open([c.p], { install: () => new Promise(() => {}) });
    if (c.busy) await page.click('#go');
    await page.click('#more');
    assert.deepEqual(await texts(page, '#menu [role=menuitem]'), c.items);
    assert.equal(await page.locator('#menu .sep').count(), c.items.includes('Uninstall') ? 1 : 0);
    await page.keyboard.press('Escape');
    assert.equal(await hasClass(page, '#menu', 'off'), true);
    await close();
  });
}

test('menu: its items open the folder and the product page, and close the menu', async () => {
  const noUrl = plugin('quellin', { installed: installed('1.0.0'), url: null });
  const { page, host, close } = await open([update, noUrl]);
  await page.click('#more');
  await page.click('#menu [role=menuitem]:has-text("Product Page")');
  assert.equal(await hasClass(page, '#menu', 'off'), true);
  await page.click('.pr[data-id="quellin"]', { button: 'right' });
  await page.click('#menu [role=menuitem]:has-text("Product Page")');
  await page.click('#more');
  await page.click('#menu [role=menuitem]:has-text("Show in Explorer")');
  assert.deepEqual(host.callsOf('openWeb'), [['https://tavilab.com/vantor'], ['https://tavilab.com']]);
  assert.deepEqual(host.callsOf('openFolder'), [[]]);
  await close();
});

test('menu: a right click selects the row and opens the menu at the pointer, kept 8 px inside', async () => {
  const { page, close } = await open([current, missing]);
  const row = await page.locator('.pr[data-id="droswick"]').boundingBox();
  await page.mouse.click(row.x + 40, row.y + 20, { button: 'right' });
  assert.equal(await text(page, '#pn'), 'Droswick');
  const at = await page.locator('#menu').boundingBox();
  assert.deepEqual([at.x, at.y], [row.x + 40, row.y + 20]);

  await page.mouse.click(5, 5);
  assert.equal(await hasClass(page, '#menu', 'off'), true, 'a press outside closes it');
  await page.evaluate(() => document.querySelector('.pr[data-id="quellin"]').dispatchEvent(
    new MouseEvent('contextmenu', { bubbles: true, cancelable: true, clientX: 1035, clientY: 675 })));
  const edge = await page.locator('#menu').boundingBox();
  assert.equal(Math.round(edge.x + edge.width), 1040 - 8);
  assert.equal(Math.round(edge.y + edge.height), 680 - 8);
  await close();
});

test('menu: the pill ⋯ opens it above itself and toggles it', async () => {
  const { page, close } = await open([current]);
  await page.click('#more');
  const more = await page.locator('#more').boundingBox();
  const menu = await page.locator('#menu').boundingBox();
  // the pill under the pointer is scaled up a little, hence a pixel of slack
  assert.ok(Math.abs(menu.x - more.x) <= 1, `${menu.x} ${more.x}`);
  assert.ok(Math.abs(menu.y + menu.height - (more.y - 8)) <= 1, `${menu.y + menu.height} ${more.y - 8}`);
  await page.click('#more');
  assert.equal(await hasClass(page, '#menu', 'off'), true);
  await close();
});

test('keys: Enter acts on the panel’s plug-in, except in a field', async () => {
  const { page, host, close } = await open([missing], { install: () => new Promise(() => {}) });
  await page.focus('#q');
  await page.keyboard.press('Enter');
  assert.deepEqual(host.callsOf('install'), []);
  await page.evaluate(() => document.activeElement.blur());
  await page.keyboard.press('Enter');
  assert.deepEqual(host.callsOf('install').map((a) => a[0]), ['droswick']);
  await close();
});

test('escaping: texts from the service and from answers stay text', async () => {
  const evil = '<img src=x id=inj onerror=alert(1)>"\'&';
  const p = plugin('a"b<i id=inj>', {
    name: evil, sub: evil, version: '1.0<i id=inj>', color: 'red;background:url(https://tavilab.com/x)',
    installed: installed('0.9<i id=inj>'),
    releases: [{ version: '1.0<i id=inj>', date: '2026-01-02', notes: [evil] }],
  });
  const handlers = {
    library: () => ({ me: { name: evil, email: evil }, plugins: [p] }),
    install: () => { throw new HubFailure(evil, 'error'); },
  };
  const { page, close } = await open(null, handlers);
  assert.equal(await page.locator('#inj, [onerror]').count(), 0);
  assert.equal(await page.locator('.pr .nm b').textContent(), evil);
  assert.equal(await text(page, '#who'), evil);
  assert.deepEqual(await texts(page, '#notes li'), [evil]);
  assert.equal(await page.locator('.pr').getAttribute('data-id'), 'a"b<i id=inj>');
  assert.equal(await page.locator('.pr .tb').evaluate((n) => getComputedStyle(n).backgroundImage), 'none');
  await page.click('#go');
  const t = await waitToast(page, evil);
  assert.equal(t.bad, true);
  await page.click('.me');
  assert.equal(await page.locator('#inj, [onerror]').count(), 0);
  assert.equal(await text(page, '#acc .an'), evil);
  await close();
});

test('escaping: the install toast sets the name and version in bold, escaped', async () => {
  const p = plugin('vantor', { name: 'V<i>', version: '2&3' });
  const { page, close } = await open([p]);
  await page.click('#go');
  const t = await waitToast(page, 'V<i> 2&3 is installed. Restart your DAW to use it.');
  assert.equal(t.html, '<b>V&lt;i&gt; 2&amp;3</b> is installed. Restart your DAW to use it.');
  await close();
});

const PIXEL = Buffer.from('iVBORw0KGgoAAAANSUhEUgAAAAEAAAABCAQAAAC1HAwCAAAAC0lEQVR42mP8/x8AAwMCAO+ip1sAAAAASUVORK5CYII=', 'base64');
const thumbCases = [
  { name: 'comes from the site when the package has none', site: (route) => route.fulfill({ contentType: 'image/png', body: PIXEL }), kept: true },
  { name: 'leaves the colour tile when the site has none either', site: (route) => route.abort(), kept: false },
];

for (const c of thumbCases) {
  test(`thumbnail: a missing picture ${c.name}`, async () => {
    const asked = [];
    const site = (route) => { asked.push(route.request().url()); return c.site(route); };
    const newer = plugin('newer-one', { color: '#123456' });
    const { page, close } = await open([newer], {}, { site });
    const img = page.locator('.pr[data-id="newer-one"] .tb img');
    if (c.kept) await until(() => img.evaluate((n) => n.complete && n.naturalWidth === 1), 'the site’s picture');
    else await until(async () => (await img.count()) === 0, 'the picture to go');
    assert.deepEqual(asked, ['https://tavilab.com/hub-app/img/photo/newer-one.webp']);
    assert.equal(await page.locator('.pr .tb').evaluate((n) => getComputedStyle(n).backgroundColor), 'rgb(18, 52, 86)');
    await close();
  });
}

test('toast: a newer toast replaces the text and an error stays red', async () => {
  const { page, host, close } = await open([missing], { uninstall: () => 1 });
  await host.emit('signinError', 'Link expired');
  let t = await waitToast(page, 'Link expired');
  assert.equal(t.bad, true);
  await page.click('.it[data-page="set"]');
  await page.click('[data-do="check"]');
  t = await waitToast(page, 'Everything is up to date.');
  assert.equal(t.bad, false);
  await close();
});

test('the selected row stays selected through a rebuild while it shows', async () => {
  const { page, close } = await open([current, update, missing]);
  await page.click('.pr[data-id="droswick"]');
  await page.fill('#q', 'o');
  assert.equal(await text(page, '#pn'), 'Droswick');
  assert.equal(await hasClass(page, '.pr[data-id="droswick"]', 'on'), true);
  await close();
});

