// The pointer lean and its click, reduced motion, swaps under quick progress, and the look's edge cases.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { suite, plugin, installed, library, settingsAnswer, text, until, sleep } from './harness.mjs';

let s;
before(async () => { s = await suite(); });
after(() => s.close());

const quiet = (settings = {}, plugins) => ({
  library: () => library(plugins),
  settings: () => settingsAnswer({ autoUpdate: false, ...settings }),
  install: () => new Promise(() => {}),
});
const lean = (page, selector) => page.locator(selector).first().evaluate((n) =>
  [parseFloat(n.style.getPropertyValue('--lx')) || 0, parseFloat(n.style.getPropertyValue('--ly')) || 0]);
const styled = (page, selector) => page.locator(selector).first().evaluate((n) => n.getAttribute('style') || '');
const hovers = (host) => host.callsOf('hover').length;
const nextFrame = (page) => page.evaluate(() => new Promise((r) => requestAnimationFrame(() => requestAnimationFrame(r))));

// Puts the pointer at a fraction of an element's box, relative to its untransformed centre.
async function pointAt(page, selector, fx, fy) {
  const box = await page.locator(selector).first().boundingBox();
  await page.mouse.move(box.x + box.width * fx, box.y + box.height * fy, { steps: 2 });
}

const leans = [
  { name: 'a pill leans up to 2 px', selector: '#allb', max: 2 },
  { name: 'a row leans up to 1 px', selector: '.pr[data-id="quellin"]', max: 1 },
];

for (const c of leans) {
  test(`lean: ${c.name} toward the pointer, clicks once, and springs back to its place`, async () => {
    const { page, host, close } = await s.open({ handlers: quiet() });
    await pointAt(page, c.selector, 0.9, 0.7);
    await until(async () => (await lean(page, c.selector))[0] > c.max * 0.5, 'the lean');
    const before = hovers(host);
    await sleep(300);
    const [x, y] = await lean(page, c.selector);
    assert.ok(x > 0 && x <= c.max + 0.01, `x ${x}`);
    assert.ok(y > 0 && y <= c.max * 0.6 + 0.01, `y ${y}`);
    await pointAt(page, c.selector, 0.6, 0.5);
    await sleep(50);
    assert.equal(hovers(host), before, 'one click per element entered');
    assert.ok(before >= 1, 'the click went out');

    await page.mouse.move(600, 660);
    await until(async () => !(await styled(page, c.selector)).includes('--l'), 'the offset to go');
    assert.deepEqual(await lean(page, c.selector), [0, 0]);
    await close();
  });
}

test('lean: the pointer leaving the window lets go', async () => {
  const { page, close } = await s.open({ handlers: quiet() });
  await pointAt(page, '#allb', 0.95, 0.5);
  await until(async () => (await lean(page, '#allb'))[0] > 1, 'the lean');
  await page.mouse.move(-10, -10);
  await page.evaluate(() => document.dispatchEvent(new PointerEvent('pointerout', { pointerType: 'mouse', relatedTarget: null })));
  await until(async () => !(await styled(page, '#allb')).includes('--l'), 'the offset to go');
  await close();
});

const quietCases = [
  { name: 'with reduced motion nothing leans and no click goes out', calm: true, settings: {}, leans: false },
  { name: 'with interface sounds off it leans without a click', calm: false, settings: { sounds: false }, leans: true },
];

for (const c of quietCases) {
  test(`lean: ${c.name}`, async () => {
    const { page, host, close } = await s.open({ calm: c.calm, handlers: quiet(c.settings) });
    await page.mouse.move(600, 400);
    await pointAt(page, '#allb', 0.95, 0.5);
    await pointAt(page, '.pr[data-id="vantor"]', 0.2, 0.5);
    await sleep(250);
    assert.equal(hovers(host), 0);
    assert.equal((await lean(page, '.pr[data-id="vantor"]'))[0] !== 0, c.leans);
    await close();
  });
}

test('lean: a disabled pill and a held button neither lean nor click', async () => {
  const current = [plugin('quellin', { installed: installed('1.0.0') })];
  const { page, host, close } = await s.open({ handlers: quiet({}, current) });
  await pointAt(page, '#allb', 0.95, 0.5);
  await page.mouse.move(600, 400);
  await page.mouse.down();
  await pointAt(page, '.pr[data-id="quellin"]', 0.9, 0.5);
  await sleep(200);
  assert.deepEqual(await lean(page, '#allb'), [0, 0]);
  assert.deepEqual(await lean(page, '.pr'), [0, 0]);
  assert.equal(hovers(host), 0);
  await page.mouse.up();
  await close();
});

const instant = [
  { name: 'the screen switch', act: (page) => page.click('.me').then(() => page.click('[data-do="signout"]')), selector: '.signin', value: '1' },
  { name: 'the row menu', act: (page) => page.click('#more'), selector: '#menu', value: '1' },
  { name: 'the toast', act: (page) => page.click('[data-act]'), selector: '#toast', value: '1' },
  { name: 'the page', act: (page) => page.click('.it[data-page="set"]'), selector: '.page-wrap[data-page="set"]', value: '1' },
];

for (const c of instant) {
  test(`reduced motion: ${c.name} completes in the same frame`, async () => {
    const { page, close } = await s.open({ calm: true, handlers: { ...quiet(), install: () => null } });
    await c.act(page);
    await nextFrame(page);
    assert.equal(await page.locator(c.selector).evaluate((n) => getComputedStyle(n).opacity), c.value);
    await close();
  });
}

test('reduced motion: a switch moves its knob in the same frame', async () => {
  const { page, close } = await s.open({ calm: true, handlers: quiet() });
  await page.click('.it[data-page="set"]');
  await page.click('[data-tg="sounds"]');
  await nextFrame(page);
  assert.equal(await page.locator('[data-tg="sounds"]').evaluate((n) => getComputedStyle(n, '::after').transform), 'none');
  await close();
});

test('swaps: quick progress settles on the latest state, once', async () => {
  const { page, host, close } = await s.open({ handlers: quiet() });
  await page.evaluate('hubEnter(false)');
  await page.click('.pr[data-id="droswick"] [data-act]');
  for (const pct of [0, 5, 9, 10, 40]) await host.emit('progress', { id: 'droswick', pct });
  await until(async () => (await text(page, '.pr[data-id="droswick"] .st')) === '40%', 'the row to read 40%');
  await until(async () => (await text(page, '#go')) === 'Installing 40%', 'the panel to read 40%');
  assert.equal(await page.locator('.pr[data-id="droswick"] .st').count(), 1);
  await close();
});

test('look: progress going 9 %, 10 %, 100 % leaves the bar’s left edge in place', async () => {
  const { page, host, close } = await s.open({ calm: true, handlers: quiet() });
  await page.click('.pr[data-id="droswick"] [data-act]');
  const edges = [];
  for (const pct of [9, 10, 100]) {
    await host.emit('progress', { id: 'droswick', pct });
    edges.push((await page.locator('.pr[data-id="droswick"] .bar').boundingBox()).x);
  }
  assert.equal(new Set(edges).size, 1, edges.join(' '));
  await close();
});

test('look: long names are cut with an ellipsis and never wrap', async () => {
  const long = 'A very long plug-in name that goes on and on and on and on';
  const p = [plugin('vantor', { name: long, sub: long })];
  const handlers = { ...quiet({}, p), library: () => ({ me: { name: long, email: 'a@b' }, plugins: p }), hubUpdate: () => ({ version: long, url: 'https://tavilab.com' }) };
  const { page, close } = await s.open({ calm: true, handlers });
  await until(() => page.locator('#hubup').isVisible(), 'the hub card');
  for (const selector of ['.pr .nm b', '#who', '#hub-t', '#pn']) {
    const got = await page.locator(selector).evaluate((n) => ({
      cut: n.scrollWidth > n.clientWidth, ellipsis: getComputedStyle(n).textOverflow, wrap: getComputedStyle(n).whiteSpace,
    }));
    assert.deepEqual(got, { cut: true, ellipsis: 'ellipsis', wrap: 'nowrap' }, selector);
  }
  await close();
});

test('look: while the window is inactive the caption glyphs are grey, except under the pointer', async () => {
  const { page, host, close } = await s.open({ calm: true, handlers: quiet() });
  await host.emit('focus', false);
  const stroke = (selector) => page.locator(selector).evaluate((n) => getComputedStyle(n).stroke);
  assert.equal(await stroke('.capb[data-win="min"] svg'), 'rgba(0, 0, 0, 0.34)');
  await page.hover('.capb[data-win="close"]');
  assert.equal(await stroke('.capb[data-win="close"] svg'), 'rgb(255, 255, 255)');
  assert.equal(await page.locator('.capb[data-win="close"]').evaluate((n) => getComputedStyle(n).backgroundColor), 'rgb(196, 43, 28)');
  await close();
});

// The rows of an element's picture as drawn, each as its darkest grey (0 black, 255 white).
async function darkestByRow(page, selector) {
  const png = await page.locator(selector).screenshot();
  const { width, height } = JSON.parse(execFileSync('identify', ['-format', '{"width":%w,"height":%h}', 'png:-'], { input: png }));
  const grey = execFileSync('convert', ['png:-', '-colorspace', 'gray', '-depth', '8', 'gray:-'], { input: png });
  return Array.from({ length: height }, (_, y) => Math.min(...grey.subarray(y * width, (y + 1) * width)));
}

for (const scale of [1, 2]) {
  test(`look: at scale ${scale} the minimise glyph is one crisp line in 78% black`, async () => {
    const { page, close } = await s.open({ calm: true, scale, handlers: quiet() });
    const rows = await darkestByRow(page, '.capb[data-win="min"]');
    const ground = Math.max(...rows);  // the page behind the button shows through
    const inked = rows.filter((grey) => grey < ground - 8);
    assert.equal(inked.length, scale, `rows: ${rows}`);
    for (const grey of inked) assert.ok(Math.abs(grey - ground * 0.22) <= 4, `rows: ${rows}`);
    await close();
  });
}

// The text style of an element and of everything inside it, each distinct one once.
const runStyles = (page, selector) => page.locator(selector).first().evaluate((n) => [...new Set([n, ...n.querySelectorAll('*')].map((e) => {
  const c = getComputedStyle(e);
  return [c.fontSize, c.fontWeight, c.letterSpacing, c.color].join(' ');
}))]);

test('look: the wordmark and the About title are each one run of text', async () => {
  const { page, close } = await s.open({ calm: true, handlers: quiet() });
  assert.equal(await text(page, '.wm'), 'TaviHUB');
  assert.deepEqual(await runStyles(page, '.wm'), ['17px 700 -0.85px rgb(0, 0, 0)']);
  await page.click('.it[data-page="set"]');
  const about = page.locator('#set .rl').last();
  assert.equal(await about.textContent(), 'TaviHUB 1.1.5');
  assert.equal((await runStyles(page, '#set .card:last-child .rl')).length, 1);
  await close();
});

const errorLines = [
  { name: 'the sign-in card', show: (page) => page.click('#auth-form .auth-go'), line: '#err' },
  {
    name: 'the two-step card',
    show: async (page, host) => {
      await host.emit('signinMfa', 't-1');
      await page.click('#mfa-form .auth-go');
    },
    line: '#mfa-err',
  },
];

for (const c of errorLines) {
  test(`look: the error line of ${c.name} is 12.5 px #d14343 at line height 1.4`, async () => {
    const { page, host, close } = await s.open({ calm: true, handlers: { ...quiet(), library: () => null } });
    await c.show(page, host);
    const look = await page.locator(c.line).evaluate((n) => {
      const s = getComputedStyle(n);
      return [s.fontSize, s.lineHeight, s.color, s.marginTop, s.paddingTop];
    });
    assert.deepEqual(look, ['12.5px', '17.5px', 'rgb(209, 67, 67)', '0px', '10px']);
    await close();
  });
}

test('look: an open error line grows with a longer message', async () => {
  const { page, host, close } = await s.open({ handlers: { ...quiet(), library: () => null } });
  await page.click('#auth-form .auth-go');
  const settled = () => page.locator('#err-box').evaluate((n) => Promise.all(n.getAnimations().map((a) => a.finished)));
  await settled();
  await host.emit('signinError', 'A message long enough to need a second line in the error line of the sign-in card.');
  await until(async () => (await text(page, '#err')).startsWith('A message'), 'the new message');
  await page.locator('#err').evaluate((n) => Promise.all(n.getAnimations().map((a) => a.finished)));
  await settled();
  const [box, line] = await page.evaluate(() => ['err-box', 'err'].map((id) => document.getElementById(id).getBoundingClientRect().height));
  assert.ok(line > 40, `two lines: ${line}`);
  assert.equal(box, line);
  await close();
});
