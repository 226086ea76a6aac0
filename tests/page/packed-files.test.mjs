// Every packed file of ui/ (besides the main page's own) is there, and decodes in
// the browser as its kind at its size.
import { before, describe, test } from 'node:test';
import assert from 'node:assert/strict';
import { readdir, readFile, stat } from 'node:fs/promises';
import path from 'node:path';
import vm from 'node:vm';
import { uiFolder, useUiBrowser } from './ui-harness.mjs';

const mainPageFiles = ['index.html', 'bridge.js', 'hub.js', 'glass.js', 'hub.css', 'glass.css'];
const plugins = ['vantor', 'quellin', 'pelmar', 'droswick', 'zorvel', 'brintle35'];
const stills = ['vantor', 'quellin', 'pelmar', 'droswick', 'brintle35'];
const symbols = ['arrow.down.circle', 'arrow.up.right', 'checkmark.circle', 'ellipsis', 'folder',
  'gearshape', 'magnifyingglass', 'return', 'square.grid.2x2', 'trash'];
const emotions = ['happy', 'laugh', 'shy', 'sleepy', 'surprised', 'wink'];

const pictures = [
  ['img/tavi.png', 360, 319],
  ['img/mascot.png', 320, 284],
  ['img/tavi-crowd.jpg', 3840, 2160],
  ['img/splash-shot.png', 1170, 1380],
  ...plugins.map((id) => [`img/photo/${id}.webp`, 360, 360]),
  ...stills.map((id) => [`img/${id}.png`, 240, 240]),
];
const sheets = [
  ...emotions.flatMap((clip) => [0, 1, 2, 3].map((n) => `img/tavi/s/${clip}-${n}.webp`)),
  ...[0, 1, 2].map((n) => `img/tavi/s/entrance-${n}.webp`),
];
const svgs = ['img/apple.svg', 'img/google.svg', ...symbols.map((s) => `img/sf/${s}.svg`)];
const scripts = ['splash.js', 'intro.js', 'tavi-face.js', 'squircle.js'];
const expected = [
  'splash.html', ...scripts, 'fonts/inter-latin.woff2', 'fonts/brellin-mono-pixel.woff2',
  'sounds/hover.mp3', ...pictures.map((p) => p[0]), ...sheets, ...svgs, 'img/tavi/s/tavi.json',
];

// The kinds as their first bytes show them.
const signatures = {
  '.png': (b) => b.subarray(0, 8).equals(Buffer.from([0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a])),
  '.jpg': (b) => b[0] === 0xff && b[1] === 0xd8 && b[2] === 0xff,
  '.webp': (b) => b.toString('latin1', 0, 4) === 'RIFF' && b.toString('latin1', 8, 12) === 'WEBP',
  '.woff2': (b) => b.toString('latin1', 0, 4) === 'wOF2',
  '.mp3': (b) => b.toString('latin1', 0, 3) === 'ID3' || (b[0] === 0xff && (b[1] & 0xe0) === 0xe0),
};

async function filesUnder(folder, prefix = '') {
  const out = [];
  for (const entry of await readdir(folder, { withFileTypes: true })) {
    const relative = prefix + entry.name;
    if (entry.isDirectory()) out.push(...await filesUnder(path.join(folder, entry.name), relative + '/'));
    else out.push(relative);
  }
  return out;
}

const env = useUiBrowser();

test('ui/ holds exactly the packed files', async () => {
  const present = (await filesUnder(uiFolder)).filter((f) => !mainPageFiles.includes(f));
  assert.deepEqual(present.sort(), [...expected].sort());
  let total = 0;
  for (const file of await filesUnder(uiFolder)) total += (await stat(path.join(uiFolder, file))).size;
  console.log(`ui/ holds ${(total / 1e6).toFixed(2)} MB`);
});

test('binary files carry their kind’s signature', async () => {
  for (const file of expected) {
    const check = signatures[path.extname(file)];
    if (check) assert.ok(check(await readFile(path.join(uiFolder, file))), file);
  }
});

test('scripts compile', async () => {
  for (const file of scripts) new vm.Script(await readFile(path.join(uiFolder, file), 'utf8'), { filename: file });
});

describe('pictures', () => {
  test('decode at their stated sizes', async () => {
    for (const [file, width, height] of pictures) {
      const size = await env.blank.evaluate(async (url) => {
        const bitmap = await createImageBitmap(await (await fetch(url)).blob());
        return [bitmap.width, bitmap.height];
      }, file);
      assert.deepEqual(size, [width, height], file);
    }
  });

  test('SVG pictures decode; symbols follow the drawing rules and their view boxes fit', async () => {
    for (const file of svgs) {
      const result = await env.blank.evaluate(async (url) => {
        const text = await (await fetch(url)).text();
        const image = new Image();
        image.src = url;
        await image.decode();
        const host = document.createElement('div');
        host.innerHTML = text;
        document.body.append(host);
        const svg = host.querySelector('svg');
        const g = svg.querySelector('g');
        const box = g ? g.getBBox() : null;
        host.remove();
        return {
          width: image.naturalWidth,
          viewBox: svg.getAttribute('viewBox').split(' ').map(Number),
          stroke: g && ['fill', 'stroke', 'stroke-width', 'stroke-linecap', 'stroke-linejoin'].map((a) => g.getAttribute(a)),
          fills: [...svg.querySelectorAll('[fill]')].filter((e) => e !== g).length,
          box: box && [box.x, box.y, box.width, box.height],
        };
      }, file);
      assert.ok(result.width > 0, file);
      if (!file.includes('/sf/')) continue;
      assert.deepEqual(result.stroke, ['none', '#000', '1.9', 'round', 'round'], file);
      assert.equal(result.fills, 0, `${file} fills nothing`);
      const [x, y, w, h] = result.viewBox;
      const [bx, by, bw, bh] = result.box;
      const half = 1.9 / 2;
      for (const [got, want] of [[x, bx - half], [y, by - half], [w, bw + 2 * half], [h, bh + 2 * half]]) {
        assert.ok(Math.abs(got - want) < 0.15, `${file}: view box ${result.viewBox} for drawing ${result.box}`);
      }
      assert.ok(x >= 0 && y >= 0 && x + w <= 18 && y + h <= 18, `${file} lies on the 18-unit grid`);
    }
  });
});

describe('fonts', () => {
  const measure = (url, family, weight, texts) => env.blank.evaluate(async ([u, f, w, t]) => {
    const face = new FontFace(f, await (await fetch(u)).arrayBuffer(), { weight: '100 900' });
    await face.load();
    document.fonts.add(face);
    const ctx = document.createElement('canvas').getContext('2d');
    ctx.font = `${w} 20px "${f}", monospace`;
    return t.map((s) => ctx.measureText(s).width);
  }, [url, family, weight, texts]);

  test('the pixel face is monospaced over Latin, Latin Extended-A and Cyrillic', async () => {
    const ranges = [[0x20, 0x7e], [0xa0, 0xff], [0x100, 0x17f], [0x400, 0x45f]];
    const chars = ranges.flatMap(([a, b]) => Array.from({ length: b - a + 1 }, (_, i) => String.fromCodePoint(a + i)))
      .filter((c) => c !== '\u00ad'); // the soft hyphen has no width of its own
    const widths = await measure('fonts/brellin-mono-pixel.woff2', 'Pixel test', 400, chars);
    const odd = chars.filter((c, i) => Math.abs(widths[i] - 10) > 0.01); // a 6-dot cell of a 12-dot em
    assert.deepEqual(odd, [], 'characters outside the cell: drawn by a fallback face');
  });

  test('Inter is one variable face: weights from 400 to 700 differ, 100 to 900 are served', async () => {
    const weights = [100, 400, 500, 600, 700, 900];
    const widths = [];
    for (const weight of weights) widths.push((await measure('fonts/inter-latin.woff2', 'Inter test', weight, ['Reserved · “Tavilab’s” — 0123']))[0]);
    const [w100, w400, w500, w600, w700, w900] = widths;
    assert.ok(w400 < w500 && w500 < w600 && w600 < w700, `widths ${widths}`);
    assert.ok(w100 <= w400 && w900 >= w700, `widths ${widths}`);
  });
});

test('the click sound decodes as a short sound', async () => {
  const seconds = await env.blank.evaluate(async () => {
    const context = new OfflineAudioContext(1, 44100, 44100);
    const audio = await context.decodeAudioData(await (await fetch('sounds/hover.mp3')).arrayBuffer());
    return audio.duration;
  });
  assert.ok(seconds > 0.02 && seconds < 0.3, `${seconds} s`);
});

describe('sprite sheets and their description', () => {
  let description;
  let clips;        // clip name to its frames, the entrance without its empty first entry
  const sizes = {}; // sheet name to [width, height]
  before(async () => {
    description = JSON.parse(await readFile(path.join(uiFolder, 'img/tavi/s/tavi.json'), 'utf8'));
    clips = { ...description.clips, entrance: description.entrance.slice(1) };
    for (const file of sheets) {
      sizes[path.basename(file, '.webp')] = await env.blank.evaluate(async (url) => {
        const bitmap = await createImageBitmap(await (await fetch(url)).blob());
        return [bitmap.width, bitmap.height];
      }, file);
    }
  });

  test('the description has its format', () => {
    assert.equal(description.scale, 0.26);
    assert.deepEqual(description.mascot, [331.76, 294.06]);
    assert.equal(description.fps, 25);
    assert.deepEqual(Object.keys(description.clips), emotions);
    const isFrame = (f) => Array.isArray(f) && f.length === 7 && f.every(Number.isFinite);
    for (const [name, frames] of Object.entries(description.clips)) {
      assert.equal(frames.length, 88, name);
      assert.ok(frames.every(isFrame), name);
      assert.deepEqual(frames.map((f) => f[0]), frames.map((_, i) => Math.floor(i / 22)), `${name}: four sheets of 22`);
      for (const f of [frames[0], frames.at(-1)]) assert.deepEqual(f.slice(3), [338, 299, 0, 0], `${name} starts and ends at rest`);
      for (const [, , , , , ox, oy] of frames) {
        assert.ok([ox, oy].every((o) => o % 13 === 0 && o >= -26 && o <= 13), `${name} offsets ${ox}, ${oy}`);
      }
    }
    const { entrance, ex } = description;
    assert.equal(entrance.length, 64);
    assert.equal(entrance[0], 0);
    assert.ok(entrance.slice(1).every(isFrame));
    const perSheet = [0, 1, 2].map((n) => entrance.slice(1).filter((f) => f[0] === n).length);
    assert.deepEqual(perSheet, [21, 22, 20]);
    assert.equal(entrance[1][5], -1235, 'the flight starts 1,235 pixels to the left');
    assert.equal(ex.length, 64);
    assert.equal(ex[0], null);
    assert.equal(ex.at(-1), 165.75);
    assert.ok(ex[1] < -1000, 'the flight starts far to the left');
  });

  test('the description names exactly the sheet files there are', async () => {
    const named = new Set(Object.entries(clips).flatMap(([name, frames]) => frames.map((f) => `${name}-${f[0]}.webp`)));
    const files = (await readdir(path.join(uiFolder, 'img/tavi/s'))).filter((f) => f.endsWith('.webp'));
    assert.deepEqual([...named].sort(), files.sort());
  });

  test('sheets decode at about 3,800 to 4,100 by 600 to 730, and every frame lies inside its sheet', () => {
    for (const [sheet, [w, h]] of Object.entries(sizes)) {
      assert.ok(w >= 3800 && w <= 4100 && h >= 600 && h <= 730, `${sheet} measures ${w} × ${h}`);
    }
    for (const [name, frames] of Object.entries(clips)) {
      for (const [sheet, left, top, width, height] of frames) {
        const [w, h] = sizes[`${name}-${sheet}`];
        assert.ok(left >= 0 && top >= 0 && left + width <= w && top + height <= h, `${name}-${sheet}`);
      }
    }
  });

  test('every frame lies inside the player’s canvas, 360 right of and 330 below the rest', () => {
    for (const [name, frames] of Object.entries(clips)) {
      for (const [i, [, , , width, height, ox, oy]] of frames.entries()) {
        assert.ok(ox + width <= 360 && oy >= -40 && oy + height <= 330, `${name} frame ${i}`);
      }
    }
  });

  // Frames are compared a quarter of their size, alike when of one size and within the
  // lossy encoding's noise of each other.
  test('each clip moves on: its sheets differ, no sheet repeats the one before, and frames change', async () => {
    for (const [name, frames] of Object.entries(clips)) {
      const count = frames.at(-1)[0] + 1;
      const files = await Promise.all(Array.from({ length: count }, (_, n) => readFile(path.join(uiFolder, `img/tavi/s/${name}-${n}.webp`))));
      for (let a = 0; a < count; a++) {
        for (let b = a + 1; b < count; b++) assert.ok(!files[a].equals(files[b]), `${name}-${a} and ${name}-${b} are one file`);
      }
      const { repeats, stills } = await env.blank.evaluate(async ([clip, list, sheetCount]) => {
        const bitmaps = await Promise.all(Array.from({ length: sheetCount },
          async (_, n) => createImageBitmap(await (await fetch(`img/tavi/s/${clip}-${n}.webp`)).blob())));
        const small = ([sheet, x, y, w, h]) => {
          const canvas = document.createElement('canvas');
          canvas.width = Math.ceil(w / 4);
          canvas.height = Math.ceil(h / 4);
          const ctx = canvas.getContext('2d');
          ctx.drawImage(bitmaps[sheet], x, y, w, h, 0, 0, canvas.width, canvas.height);
          return { sheet, w, h, data: ctx.getImageData(0, 0, canvas.width, canvas.height).data };
        };
        const alike = (p, q) => {
          if (p.w !== q.w || p.h !== q.h) return false;
          let sum = 0;
          for (let i = 0; i < p.data.length; i++) sum += Math.abs(p.data[i] - q.data[i]);
          return sum / p.data.length < 2;
        };
        const bySheet = Array.from({ length: sheetCount }, () => []);
        for (const frame of list) bySheet[frame[0]].push(small(frame));
        return {
          repeats: bySheet.map((run, n) => n === 0 ? 0 : run.filter((p, i) => bySheet[n - 1][i] && alike(p, bySheet[n - 1][i])).length),
          stills: bySheet.map((run) => run.slice(1).filter((p, i) => alike(p, run[i])).length),
        };
      }, [name, frames, count]);
      for (let n = 0; n < count; n++) {
        const length = frames.filter((f) => f[0] === n).length;
        assert.ok(repeats[n] < length / 2, `${name}-${n} repeats ${repeats[n]} of ${length} frames of the sheet before`);
        assert.ok(stills[n] < (length - 1) / 2, `${name}-${n}: ${stills[n]} of ${length} frames are still`);
      }
    }
  });
});
