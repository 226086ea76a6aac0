// The mascot's player, on a page of its own: it plays the flight and every emotion to
// its end and asks only for sheets that are there.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { access } from 'node:fs/promises';
import path from 'node:path';
import { uiFolder, useUiBrowser } from './ui-harness.mjs';
import { sleep } from './harness.mjs';

const emotions = ['happy', 'laugh', 'shy', 'sleepy', 'surprised', 'wink'];
const exists = (file) => access(path.join(uiFolder, file)).then(() => true, () => false);

const env = useUiBrowser();

// Moves the page's clock on, letting sheets load and decode between steps, until `done`.
async function runUntil(tab, done, what) {
  for (let step = 0; step < 100; step++) {
    if (await tab.evaluate(done)) return;
    await tab.clock.runFor(250);
    await sleep(5);
  }
  throw new Error(`the player did not finish ${what}`);
}

test('the player plays the flight and every emotion, asking only for sheets that exist', async () => {
  const { browser, server } = env;
  const tab = await browser.context.newPage();
  await tab.clock.install();
  await tab.goto(`${server.origin}/no-such-page`);
  await tab.addScriptTag({ url: 'tavi-face.js' });
  server.requested.length = 0;
  await tab.evaluate(async () => {
    const img = document.createElement('img');
    img.src = 'img/tavi.png';
    img.style.height = '60px';
    document.body.append(img);
    await img.decode();
    window.face = window.TaviFace(img, { entrance: true, landed: () => { window.landed = true; } });
    await window.face.ready;
  });
  await runUntil(tab, () => window.landed, 'the flight');
  const played = [];
  for (const _ of emotions) {
    played.push(await tab.evaluate(() => {
      window.ended = false;
      const name = window.face.upcoming();
      window.face.play().then(() => { window.ended = true; });
      return name;
    }));
    await runUntil(tab, () => window.ended, played.at(-1));
  }
  await tab.clock.runFor(250);
  await sleep(50);

  assert.deepEqual([...played].sort(), [...emotions].sort(), 'each emotion once');
  const sheets = [...new Set(server.requested.filter((p) => p.startsWith('/img/tavi/s/')))];
  const missing = [];
  for (const sheet of sheets) if (!(await exists(sheet))) missing.push(sheet);
  assert.deepEqual(missing, [], 'sheets the player asked for that do not exist');
  for (const clip of emotions) assert.ok(sheets.includes(`/img/tavi/s/${clip}-3.webp`), `${clip} reached its last sheet`);
  assert.ok(sheets.includes('/img/tavi/s/entrance-2.webp'));
  await tab.close();
});
