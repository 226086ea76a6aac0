// The brand mascot's bob: 2 px up and back every 3.2 s on ease-in-out, moved in whole device
// pixels only, each at the moment the eased path rounds to it, and nothing in between.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { suite, library, settingsAnswer } from './harness.mjs';

let s;
before(async () => { s = await suite(); });
after(() => s.close());

const handlers = { library: () => library(), settings: () => settingsAnswer({ autoUpdate: false }) };

// Every change of the mascot's offset over two periods: [time, offset in CSS pixels].
async function bobChanges(options, before = () => {}) {
  const { page, close } = await s.open({ handlers, clock: true, ...options });
  await page.clock.pauseAt(10000);
  await page.evaluate(before);
  await page.evaluate(() => {
    const img = document.querySelector('.brand img');
    window.__bob = [];
    new MutationObserver(() => {
      const m = /translateY\((-?[\d.]+)px\)/.exec(img.style.transform);
      window.__bob.push([performance.now(), m ? Number(m[1]) : 0]);
    }).observe(img, { attributes: true, attributeFilter: ['style'] });
  });
  await page.clock.runFor(6400);
  const changes = await page.evaluate(() => window.__bob);
  const running = await page.evaluate(() => document.querySelector('.brand img').getAnimations().length);
  await close();
  return { changes, running };
}

// The moments within a period (from its lowest point) at which the eased path
// cubic-bezier(.42,0,.58,1) crosses the half pixels, and the offset from then on.
const cases = [
  { scale: 1, marks: [[553.93, -1], [1046.07, -2], [2153.93, -1], [2646.07, 0]] },
  { scale: 2, marks: [[393.66, -0.5], [682.40, -1], [917.60, -1.5], [1206.34, -2],
    [1993.66, -1.5], [2282.40, -1], [2517.60, -0.5], [2806.34, 0]] },
];

for (const c of cases) {
  test(`at a device-pixel ratio of ${c.scale} the bob visits ${c.marks.length / 2 + 1} positions, each when the eased path rounds to it`, async () => {
    const { changes, running } = await bobChanges({ scale: c.scale });
    assert.equal(running, 0, 'no animation that draws every frame');
    assert.equal(changes.length, 2 * c.marks.length, JSON.stringify(changes));
    // The changes follow the marks from wherever in the period the first one fell.
    const n = c.marks.length;
    const at = (k) => c.marks[k % n][0] + 3200 * Math.floor(k / n);
    const first = c.marks.findIndex((_, f) => changes.every(([, offset], i) => offset === c.marks[(f + i) % n][1]));
    assert.notEqual(first, -1, `the offsets follow the path: ${JSON.stringify(changes)}`);
    const phase = changes[0][0] - at(first);
    changes.forEach(([time], i) => assert.ok(Math.abs(time - phase - at(first + i)) <= 2,
      `change ${i} at ${time - phase}, expected ${at(first + i)}`));
  });
}

test('reduced motion: the mascot stays where it is', async () => {
  const { changes, running } = await bobChanges({ calm: true });
  assert.deepEqual(changes, []);
  assert.equal(running, 0);
});

test('hidden, the mascot sleeps', async () => {
  const { changes } = await bobChanges({}, () => {
    Object.defineProperty(document, 'visibilityState', { value: 'hidden', configurable: true });
    document.dispatchEvent(new Event('visibilitychange'));
  });
  assert.deepEqual(changes, []);
});
