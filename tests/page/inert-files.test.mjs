// Neither page loads the mascot player, the intro, the corner script, the sprite
// sheets or the unused stills, and no page file names them.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { readFile } from 'node:fs/promises';
import path from 'node:path';
import { uiFolder, useUiBrowser } from './ui-harness.mjs';

const inertFiles = [
  '/intro.js', '/tavi-face.js', '/squircle.js',
  '/img/vantor.png', '/img/quellin.png', '/img/pelmar.png', '/img/droswick.png', '/img/brintle35.png',
];
const isInert = (p) => inertFiles.includes(p) || p.startsWith('/img/tavi/');
const pageFiles = ['index.html', 'bridge.js', 'hub.js', 'glass.js', 'hub.css', 'glass.css', 'splash.html', 'splash.js'];
const names = ['intro.js', 'tavi-face', 'squircle', 'img/tavi/', 'TaviFace', 'hubIntro'];

const env = useUiBrowser();

for (const page of ['index.html', 'splash.html']) {
  test(`${page} requests none of the inert files`, async () => {
    const { browser, server } = env;
    const tab = await browser.context.newPage();
    server.requested.length = 0;
    await tab.goto(`${server.origin}/${page}`, { waitUntil: 'networkidle' });
    await tab.waitForTimeout(500);
    assert.ok(server.requested.includes('/' + page));
    assert.deepEqual(server.requested.filter(isInert), []);
    await tab.close();
  });
}

test('no page file names the inert files or their globals', async () => {
  for (const file of pageFiles) {
    let text;
    try {
      text = await readFile(path.join(uiFolder, file), 'utf8');
    } catch {
      continue; // the main page's own files come with the main page
    }
    for (const name of names) assert.ok(!text.includes(name), `${file} names ${name}`);
  }
});
