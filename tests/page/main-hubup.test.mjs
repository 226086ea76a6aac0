// The hub update card: the offer, the download's progress, and the ways it ends.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { suite, settingsAnswer, HubFailure, deferred, text, hasClass, until, sleep, toast } from './harness.mjs';

let s;
before(async () => { s = await suite(); });
after(() => s.close());

const RELEASE = {
  version: '1.2.0',
  url: 'https://tavilab.com/hub',
  notes: 'Faster start',
  setup: { url: 'https://tavilab.com/dl/hub-1.2.0.exe', sha256: 'ab'.repeat(32), size: 1000 },
};

// The hub's installer runs until the test settles it.
function offer(release = RELEASE) {
  let run = null;
  const handlers = {
    settings: () => settingsAnswer({ autoUpdate: false }),
    hubUpdate: () => release,
    hubInstall: () => { run = deferred(); return run.promise; },
  };
  return { handlers, run: () => until(() => run, 'the installer') };
}

const card = async (page) => ({
  shown: await page.locator('#hubup').isVisible(),
  title: await text(page, '#hub-t'),
  note: await text(page, '#hub-n'),
  pill: await text(page, '#hub-go'),
  tip: await page.getAttribute('#hubup', 'title'),
});

test('hub update: an offer shows the card at rest', async () => {
  const { page, close } = await s.open({ calm: true, handlers: offer().handlers });
  await until(() => page.locator('#hubup').isVisible(), 'the card');
  assert.deepEqual(await card(page), { shown: true, title: 'Hub 1.2.0', note: 'New version', pill: 'Update', tip: 'Faster start' });
  await close();
});

// The card's texts in the state it shows, and those cut short by their box.
const cardTexts = (page) => page.evaluate(async () => {
  await document.fonts.load('600 12.5px Inter');
  const texts = ['hub-t', 'hub-n', 'hub-go'].map((id) => document.getElementById(id));
  return { shown: texts.map((n) => n.textContent), cut: texts.filter((n) => n.scrollWidth > n.clientWidth).map((n) => n.textContent) };
});

test('hub update: every text of the card fits its box in every state', async () => {
  const o = offer();
  const { page, host, close } = await s.open({ calm: true, handlers: o.handlers });
  await until(() => page.locator('#hubup').isVisible(), 'the card');
  const states = [await cardTexts(page)];
  await page.click('#hub-go');
  states.push(await cardTexts(page));
  await host.emit('hubProgress', { pct: 99, phase: 'download' });
  states.push(await cardTexts(page));
  await host.emit('hubProgress', { pct: 100, phase: 'install' });
  states.push(await cardTexts(page));
  (await o.run()).reject(new HubFailure('The update download is damaged. Try again.', 'sha256'));
  await until(async () => (await text(page, '#hub-go')) === 'Retry', 'Retry');
  states.push(await cardTexts(page));
  await page.click('#hub-go');
  (await o.run()).resolve(null);
  await until(async () => (await text(page, '#hub-n')) === 'Restarting…', 'the restart note');
  states.push(await cardTexts(page));
  assert.deepEqual(states, [
    ['Hub 1.2.0', 'New version', 'Update'],
    ['Hub 1.2.0', 'Downloading…', '0%'],
    ['Hub 1.2.0', 'Downloading…', '99%'],
    ['Hub 1.2.0', 'Installing…', '•••'],
    ['Hub 1.2.0', 'Didn’t update', 'Retry'],
    ['Hub 1.2.0', 'Restarting…', '0%'],
  ].map((shown) => ({ shown, cut: [] })));
  await close();
});

const empties = [
  { name: 'no offer', answer: () => null },
  { name: 'a failed check', answer: () => { throw new HubFailure('Can’t reach Tavilab. Check your connection.', 'offline'); } },
];

for (const c of empties) {
  test(`hub update: ${c.name} leaves the card hidden`, async () => {
    const { page, close } = await s.open({ calm: true, handlers: { hubUpdate: c.answer } });
    await sleep(50);
    assert.equal(await page.locator('#hubup').isVisible(), false);
    await close();
  });
}

test('hub update: the pill follows the download, then the installer', async () => {
  const o = offer();
  const { page, host, close } = await s.open({ calm: true, handlers: o.handlers });
  await page.click('#hub-go');
  assert.equal(await text(page, '#hub-go'), '0%');
  assert.equal(await text(page, '#hub-n'), 'Downloading…');
  assert.equal(await hasClass(page, '#hub-go', 'busy'), true);
  await host.emit('hubProgress', { pct: 42, phase: 'download' });
  assert.equal(await text(page, '#hub-go'), '42%');
  assert.equal(await page.locator('#hub-go').evaluate((n) => n.style.getPropertyValue('--p')), '42%');

  const checks = host.callsOf('hubUpdate').length;
  await host.emit('menu', 'check');
  await until(async () => (await toast(page)) !== null, 'the check to end');
  assert.equal(host.callsOf('hubUpdate').length, checks, 'no offer is asked for while the update runs');
  assert.equal(await text(page, '#hub-go'), '42%');

  await host.emit('hubProgress', { pct: 100, phase: 'install' });
  assert.equal(await text(page, '#hub-go'), '•••');
  assert.equal(await text(page, '#hub-n'), 'Installing…');
  (await o.run()).resolve(null);
  await until(async () => (await text(page, '#hub-n')) === 'Restarting…', 'the restart note');
  assert.equal(await text(page, '#hub-go'), '•••');
  assert.deepEqual(host.callsOf('hubInstall'), [[]]);
  await close();
});

test('hub update: declining the permission prompt returns to rest without a word', async () => {
  const o = offer();
  const { page, host, close } = await s.open({ calm: true, handlers: o.handlers });
  await page.click('#hub-go');
  (await o.run()).reject(new HubFailure('The update was cancelled.', 'cancelled'));
  await until(async () => (await text(page, '#hub-go')) === 'Update', 'the card at rest');
  assert.deepEqual(await card(page), { shown: true, title: 'Hub 1.2.0', note: 'New version', pill: 'Update', tip: 'Faster start' });
  assert.equal(await hasClass(page, '#hub-go', 'busy'), false);
  assert.equal(await toast(page), null);
  await host.emit('hubProgress', { pct: 10, phase: 'download' });
  assert.equal(await text(page, '#hub-go'), 'Update', 'progress while at rest changes nothing');
  await close();
});

test('hub update: a failure offers "Retry" with the message as the tooltip, and "Retry" starts again', async () => {
  const o = offer();
  const { page, close } = await s.open({ calm: true, handlers: o.handlers });
  await page.click('#hub-go');
  (await o.run()).reject(new HubFailure('The update download is damaged. Try again.', 'sha256'));
  await until(async () => (await text(page, '#hub-go')) === 'Retry', 'Retry');
  const c = await card(page);
  assert.equal(c.note, 'Didn’t update');
  assert.equal(c.tip, 'The update download is damaged. Try again.');
  await page.click('#hub-go');
  assert.equal(await text(page, '#hub-go'), '0%');
  assert.equal(await text(page, '#hub-n'), 'Downloading…');
  await close();
});

test('hub update: a later check at rest sets the texts back', async () => {
  const o = offer();
  const { page, host, close } = await s.open({ calm: true, handlers: o.handlers });
  await page.click('#hub-go');
  (await o.run()).reject(new HubFailure('The Hub is up to date', 'current'));
  await until(async () => (await text(page, '#hub-go')) === 'Retry', 'Retry');
  await host.emit('stale', null);
  await until(async () => (await text(page, '#hub-go')) === 'Update', 'the card at rest');
  assert.equal(await text(page, '#hub-n'), 'New version');
  await close();
});

test('hub update: a release without a setup package opens its page and stays at rest', async () => {
  const o = offer({ ...RELEASE, setup: undefined });
  const { page, host, close } = await s.open({ calm: true, handlers: o.handlers });
  await until(() => page.locator('#hubup').isVisible(), 'the card');
  await page.click('#hub-go');
  assert.deepEqual(host.callsOf('openWeb'), [['https://tavilab.com/hub']]);
  assert.deepEqual(host.callsOf('hubInstall'), []);
  assert.equal(await text(page, '#hub-go'), 'Update');
  await close();
});

test('hub update: an offer that goes away hides the card', async () => {
  let release = RELEASE;
  const { page, host, close } = await s.open({ calm: true, handlers: { ...offer().handlers, hubUpdate: () => release } });
  await until(() => page.locator('#hubup').isVisible(), 'the card');
  release = null;
  await host.emit('stale', null);
  await until(async () => !(await page.locator('#hubup').isVisible()), 'the card to hide');
  await close();
});
