// The splash page in a real browser, its timers and frames driven by a fake clock.
import { describe, test } from 'node:test';
import assert from 'node:assert/strict';
import { useUiBrowser } from './ui-harness.mjs';

const env = useUiBrowser();

async function openSplash({ reducedMotion = 'no-preference' } = {}) {
  const page = await env.browser.context.newPage();
  await page.emulateMedia({ reducedMotion });
  await page.clock.install({ time: 0 });
  await page.clock.pauseAt(1000); // time moves only when a test runs the clock
  await page.goto(env.server.origin + '/splash.html');
  await page.evaluate(() => document.fonts.ready);
  return page;
}

// The step line as the reader sees it: the text of the span that is not leaving.
const shownStep = (page) => page.evaluate(() => {
  const spans = [...document.querySelectorAll('#st span:not(.out)')];
  return spans.map((s) => s.textContent).join(' / ');
});
const barValue = (page) => page.evaluate(() => document.getElementById('bar').style.getPropertyValue('--p'));
const settle = (page) => page.clock.runFor(3000); // far more frames than the bar needs

describe('version line', () => {
  for (const [info, expected] of [
    [{ arch: 'Windows', build: '', version: '1.1.5' }, 'Version 1.1.5 · Windows'],
    [{ arch: 'Windows', build: '42', version: '1.1.5' }, 'Version 1.1.5 (42) · Windows'],
  ]) {
    test(`build "${info.build}" gives ${expected}`, async () => {
      const page = await openSplash();
      assert.equal(await page.textContent('#ver'), '');
      await page.evaluate((o) => splashInit(o), info);
      assert.equal(await page.textContent('#ver'), expected);
      await page.close();
    });
  }
});

describe('steps', () => {
  test('four steps evaluated together show 500 ms apart', async () => {
    const page = await openSplash();
    await page.evaluate(() => {
      splashStep('Checking your account', '', 0);
      splashStep('Looking for updates', '', 0.5);
      splashStep('Checking plug-ins', '', 0.75);
      splashStep('Opening the Hub', '', 1);
    });
    const seen = [await shownStep(page)];
    for (const wait of [499, 1, 499, 1, 499, 1]) {
      await page.clock.runFor(wait);
      seen.push(await shownStep(page));
    }
    assert.deepEqual(seen, [
      'Checking your account', 'Checking your account',
      'Looking for updates', 'Looking for updates',
      'Checking plug-ins', 'Checking plug-ins',
      'Opening the Hub',
    ]);
    await page.close();
  });

  test('a step arriving while the queue is idle shows at once', async () => {
    const page = await openSplash();
    await page.evaluate(() => splashStep('Checking your account', '', 0));
    await page.clock.runFor(2000);
    await page.evaluate(() => splashStep('Opening the Hub', '', 1));
    assert.equal(await shownStep(page), 'Opening the Hub');
    await page.close();
  });

  test('a repeated step is skipped, does not raise the bar and keeps its slot', async () => {
    const page = await openSplash();
    await page.evaluate(() => {
      splashStep('Checking plug-ins', '2 of 6', 0.3);
      splashStep('Checking plug-ins', '2 of 6', 0.9);
      splashStep('Opening the Hub', '', 0.4);
    });
    await page.clock.runFor(900);
    assert.equal(await shownStep(page), 'Checking plug-ins · 2 of 6');
    assert.equal(await page.locator('#st span').count(), 1, 'the repeat adds no span');
    await settle(page);
    assert.equal(await barValue(page), '0.4000', 'the repeat’s 0.9 was ignored');
    await page.close();
  });

  test('detail, empty detail and markup are shown as text', async () => {
    const page = await openSplash();
    await page.evaluate(() => {
      splashStep('Looking for updates', '3 plug-ins', 0.5);
      splashStep('Opening the Hub', '', 1);
      splashStep('<b>bold</b> & <img src=x onerror=alert(1)>', '<i>it</i>', 1);
    });
    assert.equal(await page.innerHTML('#st span:not(.out)'), 'Looking for updates<em> · 3 plug-ins</em>');
    await page.clock.runFor(500);
    assert.equal(await page.innerHTML('#st span:not(.out)'), 'Opening the Hub');
    await page.clock.runFor(500);
    const span = page.locator('#st span:not(.out)');
    assert.equal(await span.textContent(), '<b>bold</b> & <img src=x onerror=alert(1)> · <i>it</i>');
    assert.equal(await page.locator('#st b, #st i, #st img').count(), 0);
    await page.close();
  });

  test('the new step cross-fades in and the old one is removed after its fade', async () => {
    const page = await openSplash();
    await page.evaluate(() => splashStep('Checking your account', '', 0));
    assert.equal(await page.getAttribute('#st span', 'class'), 'in');
    await page.clock.runFor(100);
    assert.equal(await page.getAttribute('#st span', 'class'), '');
    await page.evaluate(() => splashStep('Looking for updates', '', 0.5));
    await page.clock.runFor(500);
    assert.deepEqual(await page.$$eval('#st span', (s) => s.map((e) => e.className)), ['out', '']);
    await page.clock.runFor(300);
    assert.equal(await page.locator('#st span').count(), 1);
    await page.close();
  });
});

describe('bar', () => {
  for (const [name, steps, goal] of [
    ['moves toward 0.08 at load', [], '0.0800'],
    ['a step of 0 counts as 0.25', [['Checking your account', '', 0]], '0.2500'],
    ['a missing fraction counts as 0.25', [['Checking your account', '']], '0.2500'],
    ['0.1 after 0.5 leaves the goal at 0.5', [['A', '', 0.5], ['B', '', 0.1]], '0.5000'],
    ['the app’s four steps end at 1', [['A', '', 0], ['B', '', 0.5], ['C', '', 0.75], ['D', '', 1]], '1.0000'],
  ]) {
    test(name, async () => {
      const page = await openSplash();
      await page.evaluate((all) => all.forEach((s) => splashStep(...s)), steps);
      await settle(page);
      assert.equal(await barValue(page), goal);
      await page.close();
    });
  }

  test('eases a tenth of the way each frame and never moves back', async () => {
    const page = await openSplash();
    await settle(page);
    await page.evaluate(() => splashDone());
    const values = [];
    for (let i = 0; i < 12; i++) {
      await page.clock.runFor(100);
      values.push(Number(await barValue(page)));
    }
    assert.ok(values[0] > 0.08 && values[0] < 1, `eases rather than jumps: ${values[0]}`);
    assert.deepEqual([...values].sort((a, b) => a - b), values, 'never moves back');
    assert.equal(values.at(-1), 1, 'full about 66 frames after splashDone');
    await page.close();
  });

  test('splashOut fills the bar at once', async () => {
    const page = await openSplash();
    await page.evaluate(() => splashOut());
    assert.equal(await barValue(page), '1.0000');
    await page.close();
  });
});

describe('motion', () => {
  const styleOf = (page, selector, property) =>
    page.$eval(selector, (el, p) => getComputedStyle(el)[p], property);

  // Every change of the picture frame's place over one way there and back: [x, y] in CSS pixels.
  const driftChanges = (page, ms) => page.evaluate(async (ms) => {
    const cam = document.querySelector('.cam');
    const places = [];
    new MutationObserver(() => {
      const m = /translate\((-?[\d.]+)px, (-?[\d.]+)px\)/.exec(cam.style.transform);
      places.push(m ? [Number(m[1]), Number(m[2])] : [0, 0]);
    }).observe(cam, { attributes: true, attributeFilter: ['style'] });
    window.__places = places;
  }, ms).then(() => page.clock.runFor(ms)).then(() => page.evaluate(() => window.__places));

  test('the picture drifts 10 px left and 6 px down and back in whole pixels, each when the eased path rounds to it', async () => {
    const page = await openSplash();
    assert.equal(await page.$eval('.cam', (el) => el.getAnimations().length), 0, 'no animation that draws every frame');
    const places = await driftChanges(page, 28000);
    // At a device-pixel ratio of 1: ten pixel crossings across and six down each way, two of
    // them at the same moment (at a quarter and three quarters of the way).
    assert.equal(places.length, 28, JSON.stringify(places));
    assert.deepEqual(places[13], [-10, 6], 'the far end');
    assert.deepEqual(places[27], [0, 0], 'back at the start');
    let last = [0, 0];
    for (const place of places) {
      assert.ok(place.every(Number.isInteger), `whole pixels: ${place}`);
      assert.ok(Math.abs(place[0] - last[0]) <= 1 && Math.abs(place[1] - last[1]) <= 1, `${last} to ${place}`);
      last = place;
    }
    await page.close();
  });

  test('the picture comes into focus once splashIn is called', async () => {
    const page = await openSplash();
    assert.equal(await styleOf(page, '.cam img', 'animationName'), 'none', 'sharp before splashIn');
    await page.evaluate(() => splashIn());
    assert.equal(await styleOf(page, '.cam img', 'animationName'), 'focus');
    await page.close();
  });

  test('reduced motion: no drift, no focus-in, no fades, yet the bar eases', async () => {
    const page = await openSplash({ reducedMotion: 'reduce' });
    await page.evaluate(() => {
      splashIn();
      splashStep('Checking your account', '', 0);
    });
    assert.equal(await styleOf(page, '.cam img', 'animationName'), 'none');
    assert.equal(await styleOf(page, '#st span', 'transitionDuration'), '0s');
    await page.clock.runFor(100);
    const p = Number(await barValue(page));
    assert.ok(p > 0 && p < 0.25, `the bar is on its way: ${p}`);
    assert.deepEqual(await driftChanges(page, 14000), [], 'no drift');
    await page.close();
  });
});

test('under "win" the card has square corners and a white ground', async () => {
  const page = await openSplash();
  assert.equal(await page.$eval('#sp', (el) => getComputedStyle(el).clipPath), 'inset(0px round 32px)');
  await page.evaluate(() => document.documentElement.classList.add('win'));
  assert.deepEqual(await page.$eval('#sp', (el) => [getComputedStyle(el).clipPath, getComputedStyle(el).borderTopLeftRadius]), ['none', '0px']);
  assert.equal(await page.$eval('body', (el) => getComputedStyle(el).backgroundColor), 'rgb(255, 255, 255)');
  await page.close();
});

// The fine print's lines, as the widths of its line boxes, and the lines the same text
// takes at the column's whole width.
const finePrint = (page) => page.evaluate(() => {
  const fine = document.querySelector('.fine');
  const widths = (node) => {
    const range = document.createRange();
    range.selectNodeContents(node);
    const rects = [...range.getClientRects()];
    return [...new Set(rects.map((r) => r.top))].map((top) =>
      Math.max(...rects.filter((r) => r.top === top).map((r) => r.right)) - node.getBoundingClientRect().left);
  };
  const whole = fine.cloneNode(true);
  whole.style.maxWidth = 'none';
  fine.after(whole);
  const wholeLines = widths(whole).length;
  whole.remove();
  return { widths: widths(fine), wholeLines };
});

test('the fine print wraps evenly in as many lines as the column needs', async () => {
  const page = await openSplash();
  await page.evaluate(() => new Promise((resolve) => (document.readyState === 'complete' ? resolve() : addEventListener('load', resolve))));
  await page.clock.runFor(100);
  const { widths, wholeLines } = await finePrint(page);
  assert.equal(widths.length, wholeLines, widths.join(' '));
  assert.ok(widths.length > 1);
  assert.ok(Math.min(...widths) >= 0.8 * Math.max(...widths), `uneven lines: ${widths.map(Math.round).join(' ')}`);
  await page.close();
});

test('the wordmark is one run: "HUB" takes the weight and tracking of "Tavi"', async () => {
  const page = await openSplash();
  const looks = await page.$$eval('h1, h1 b', (nodes) => nodes.map((n) => {
    const c = getComputedStyle(n);
    return [c.fontSize, c.fontWeight, c.letterSpacing, c.color].join(' ');
  }));
  assert.deepEqual(looks, ['30px 700 -1.5px rgb(0, 0, 0)', '30px 700 -1.5px rgb(0, 0, 0)']);
  await page.close();
});
