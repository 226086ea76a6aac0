// Tavi's face player: puts a canvas over a mascot picture and plays the mascot's
// sprite clips on it (img/tavi/<set>/tavi.json and its sheets).
//   const face = TaviFace(img, { set, entrance, auto, still, tap, landed });
(() => {
  'use strict';

  const FOLDER = 'img/tavi/';
  const BAG_KEY = 'tavi-bag';
  const LAST_KEY = 'tavi-face';
  const REST_S = 3;          // rest between automatic emotions: two breaths
  const BREATH_S = 1.5;
  const BREATH_STRETCH = 0.012;
  const BREATH_FPS = 30;
  const MAX_STEP_S = 0.1;
  const TAP_RUSH_S = 0.5;    // a tap plays fast at first: speed 1 + 2u², u from 1 to 0
  const FLIGHT_SPEED = 0.06 * 7136; // sheet pixels a frame at scale 1, before frame 3
  const BASE_SCALE = 0.26;   // the scale the canvas margins are given for
  const MARGIN = { left: 40, top: 40, right: 360, bottom: 330 };

  const reducedMotion = () => matchMedia('(prefers-reduced-motion: reduce)').matches;
  const smoothstep = (t) => {
    const x = Math.min(Math.max(t, 0), 1);
    return x * x * (3 - 2 * x);
  };

  // One description, one fetch and one decode per sheet, shared by every player of a set.
  const sets = new Map();
  function sheetSet(name) {
    if (!sets.has(name)) {
      const base = FOLDER + name + '/';
      const data = new Map();
      const bitmaps = new Map();
      const fetched = (file) => {
        if (!data.has(file)) {
          data.set(file, fetch(base + file).then((r) => {
            if (!r.ok) throw new Error('no frames');
            return r.blob();
          }));
        }
        return data.get(file);
      };
      sets.set(name, {
        description: fetch(base + 'tavi.json').then((r) => {
          if (!r.ok) throw new Error('no frames');
          return r.json();
        }),
        fetched,
        decoded(file) {
          if (!bitmaps.has(file)) {
            const bitmap = fetched(file).then(decodeThroughImage);
            bitmap.catch(() => bitmaps.delete(file));
            bitmaps.set(file, bitmap);
          }
          return bitmaps.get(file);
        },
        release(file) {
          const bitmap = bitmaps.get(file);
          if (!bitmap) return;
          bitmaps.delete(file);
          bitmap.then((b) => b.close(), () => {});
        },
      });
    }
    return sets.get(name);
  }

  async function decodeThroughImage(blob) {
    const url = URL.createObjectURL(blob);
    try {
      const image = new Image();
      image.src = url;
      await image.decode();
      return await createImageBitmap(image);
    } finally {
      URL.revokeObjectURL(url);
    }
  }

  // The deck of emotions, shared by every player of the tab.
  function readDeck(names) {
    try {
      const deck = JSON.parse(sessionStorage.getItem(BAG_KEY) || '[]');
      if (Array.isArray(deck) && deck.length && deck.every((n) => names.includes(n))) return deck;
    } catch { /* a damaged deck is dealt anew */ }
    const deck = names.slice();
    for (let i = deck.length - 1; i > 0; i--) {
      const j = Math.floor(Math.random() * (i + 1));
      [deck[i], deck[j]] = [deck[j], deck[i]];
    }
    const last = sessionStorage.getItem(LAST_KEY);
    if (deck.length > 1 && deck[0] === last) [deck[0], deck[1]] = [deck[1], deck[0]];
    sessionStorage.setItem(BAG_KEY, JSON.stringify(deck));
    return deck;
  }
  function dealFace(names) {
    const deck = readDeck(names);
    const name = deck.shift();
    sessionStorage.setItem(BAG_KEY, JSON.stringify(deck));
    sessionStorage.setItem(LAST_KEY, name);
    return name;
  }

  function TaviFace(img, options = {}) {
    if (typeof createImageBitmap !== 'function' || !img) return null;
    const setName = options.set || 's';
    const sheets = sheetSet(setName);
    const motion = !reducedMotion();
    const flying = Boolean(options.entrance) && motion;
    const canvas = document.createElement('canvas');
    const ctx = canvas.getContext('2d');
    canvas.setAttribute('aria-hidden', 'true');
    Object.assign(canvas.style, { position: 'absolute', pointerEvents: 'none', visibility: 'hidden' });
    const box = img.parentElement;
    if (getComputedStyle(box).position === 'static') box.style.position = 'relative';
    img.after(canvas);

    let desc = null;
    let names = [];
    let clip = null;        // { name, frames, sheetName, start, speed0, tapAt, done, lead, atLead }
    let restSince = performance.now();
    let lastNow = performance.now();
    let playhead = 0;       // seconds into the clip
    let shownKey = '';
    let flight = flying ? { t: 0, done: false } : null;
    let unfolded = !flying;
    let onScreen = true;
    let pending = null;     // a play asked before its first sheet was decoded

    const geometry = () => {
      const k = img.clientHeight / desc.mascot[1];     // CSS pixels per sheet pixel
      const m = desc.scale / BASE_SCALE;
      return { k, m };
    };

    const fileOf = (sheetName, n) => `${sheetName}-${n}.webp`;
    const sheetCount = (frames) => new Set(frames.map((f) => f[0])).size;

    function placeCanvas(extraLeft) {
      const { k, m } = geometry();
      const left = MARGIN.left * m * k + extraLeft;
      const width = left + MARGIN.right * m * k;
      const height = (MARGIN.top + MARGIN.bottom) * m * k;
      const density = (window.devicePixelRatio || 1) * (img.clientWidth < 300 ? 1 : 2);
      const w = Math.max(1, Math.round(width * density));
      const h = Math.max(1, Math.round(height * density));
      if (canvas.width !== w || canvas.height !== h) {
        canvas.width = w;
        canvas.height = h;
      }
      Object.assign(canvas.style, {
        left: img.offsetLeft - left + 'px',
        top: img.offsetTop - MARGIN.top * m * k + 'px',
        width: width + 'px',
        height: height + 'px',
      });
      return { scale: density * k, originX: left * density, originY: MARGIN.top * m * k * density };
    }

    async function drawFrame(frame, sheetName, shiftX = 0, stretch = 1, extraLeft = 0) {
      if (!frame) return false;
      const file = fileOf(sheetName, frame[0]);
      let bitmap;
      try {
        bitmap = await sheets.decoded(file);
      } catch {
        return false;
      }
      const [, sx, sy, w, h, ox, oy] = frame;
      const place = placeCanvas(extraLeft);
      const s = place.scale;
      const baseY = place.originY + desc.mascot[1] * s;
      ctx.setTransform(1, 0, 0, 1, 0, 0);
      ctx.clearRect(0, 0, canvas.width, canvas.height);
      ctx.setTransform(1, 0, 0, stretch, 0, baseY * (1 - stretch));
      ctx.drawImage(bitmap, sx, sy, w, h, place.originX + (ox + shiftX) * s, place.originY + oy * s, w * s, h * s);
      return true;
    }

    function showCanvas(on) {
      canvas.style.visibility = on ? 'visible' : 'hidden';
      img.style.opacity = on ? '0' : '';
    }

    const restFrame = () => {
      const name = upcoming() || names[0];
      return { frame: desc.clips[name][0], sheetName: name };
    };

    function upcoming() {
      if (!names.length) return null;
      return readDeck(names)[0];
    }

    function decodeAhead(name) {
      const count = sheetCount(desc.clips[name]);
      for (let n = 0; n < count; n++) {
        if (n < 2) sheets.decoded(fileOf(name, n)).catch(() => {});
        else sheets.fetched(fileOf(name, n)).catch(() => {});
      }
    }

    function startClip(name, since, speedUp, lead, atLead) {
      return new Promise((resolve) => {
        clip = { name, frames: desc.clips[name], start: since, tapAt: speedUp ? since : -Infinity, lead, atLead, resolve, leadDone: false };
        playhead = Math.max(0, (performance.now() - since) / 1000);
        sessionStorage.setItem(LAST_KEY, name);
        if (!options.still) showCanvas(true);
      });
    }

    function play(lead = 0, atLead = null, fromTap = false) {
      if (!desc) return ready.then(() => play(lead, atLead, fromTap));
      if (clip) return clip.promise;
      if (pending) return pending;
      const name = dealFace(names);
      const first = sheets.decoded(fileOf(name, 0));
      pending = first.then(() => {
        pending = null;
        const promise = startClip(name, performance.now(), fromTap, lead, atLead);
        clip.promise = promise;
        return promise;
      }, () => { pending = null; });
      return pending;
    }

    function resume(name, since) {
      if (!desc || !desc.clips[name]) return Promise.resolve();
      if (clip) finishClip();
      return sheets.decoded(fileOf(name, 0)).then(() => {
        const promise = startClip(name, since, false, 0, null);
        clip.promise = promise;
        return promise;
      }, () => {});
    }

    function finishClip() {
      const done = clip;
      clip = null;
      restSince = performance.now();
      for (let n = 1; n < sheetCount(done.frames); n++) sheets.release(fileOf(done.name, n));
      if (options.still) showCanvas(false);
      decodeAhead(upcoming());
      done.resolve();
    }

    function tickClip(now, dt) {
      const rush = clip.tapAt > -Infinity ? Math.max(0, 1 - (now - clip.tapAt) / 1000 / TAP_RUSH_S) : 0;
      playhead += dt * (1 + 2 * rush * rush);
      const length = clip.frames.length / desc.fps;
      if (clip.atLead && !clip.leadDone && playhead >= length - clip.lead) {
        clip.leadDone = true;
        clip.atLead();
      }
      if (playhead >= length) {
        finishClip();
        return;
      }
      const index = Math.floor(playhead * desc.fps);
      const frame = clip.frames[index];
      const key = clip.name + index;
      if (key !== shownKey) {
        shownKey = key;
        if (frame[0] + 1 < sheetCount(clip.frames)) sheets.decoded(fileOf(clip.name, frame[0] + 1)).catch(() => {});
        if (frame[0] > 0) sheets.release(fileOf(clip.name, frame[0] - 1));
        drawFrame(frame, clip.name);
      }
    }

    function tickRest(now) {
      const rested = (now - restSince) / 1000;
      const key = motion ? 'rest' + Math.floor(now / (1000 / BREATH_FPS)) : 'rest';
      if (key !== shownKey) {
        shownKey = key;
        const { frame, sheetName } = restFrame();
        const breath = rested % BREATH_S;
        const stretch = motion
          ? 1 + BREATH_STRETCH * (1 - Math.cos((2 * Math.PI * breath) / BREATH_S)) / 2
          : 1;
        drawFrame(frame, sheetName, 0, stretch);
      }
      if (motion && options.auto && onScreen && !pending && rested >= REST_S) {
        restSince = now;
        play();
      }
    }

    function tickFlight(dt) {
      const frames = desc.entrance;
      flight.t += dt;
      const f = flight.t * desc.fps;
      const index = Math.floor(f);
      const last = frames.length - 1;
      if (index >= last) {
        flight.done = true;
        flight = null;
        placeCanvas(0);
        setBoxWidth(1);
        restSince = performance.now();
        drawFrame(restFrame().frame, restFrame().sheetName);
        if (typeof options.landed === 'function') options.landed();
        return;
      }
      const landing = desc.ex[last];
      const speed = FLIGHT_SPEED * desc.scale;
      let x;
      if (f < 3) {
        x = desc.ex[3] - (3 - f) * speed;
      } else {
        const a = desc.ex[index] ?? desc.ex[3];
        const b = desc.ex[index + 1] ?? a;
        x = a + (b - a) * smoothstep(f - index);
      }
      const start = desc.ex[3] - 3 * speed;
      setBoxWidth(unfolded ? 1 : smoothstep(1 - (landing - x) / (landing - start)));
      const frame = frames[Math.max(index, 1)];
      const ex = desc.ex[Math.max(index, 1)];
      const roomLeft = img.getBoundingClientRect().left;
      drawFrame(frame, 'entrance', x - ex, 1, Math.max(0, roomLeft));
    }

    let fullWidth = null;
    function setBoxWidth(fraction) {
      if (fullWidth === null) fullWidth = box.getBoundingClientRect().width;
      box.style.width = fraction >= 1 ? '' : fullWidth * fraction + 'px';
    }

    function frameLoop(now) {
      const dt = Math.min(MAX_STEP_S, Math.max(0, (now - lastNow) / 1000));
      lastNow = now;
      if (desc) {
        if (flight) tickFlight(dt);
        else if (clip) tickClip(now, dt);
        else tickRest(now);
      }
      requestAnimationFrame(frameLoop);
    }

    const tapTarget = options.tap || img;
    if (!options.tap) {
      img.tabIndex = 0;
      img.setAttribute('role', 'button');
      img.setAttribute('aria-label', 'Tavi, tap for a new face');
    }
    tapTarget.addEventListener('click', () => play(0, null, true));
    tapTarget.addEventListener('keydown', (event) => {
      if (event.key === 'Enter' || event.key === ' ') {
        event.preventDefault();
        play(0, null, true);
      }
    });

    if ('IntersectionObserver' in window) {
      new IntersectionObserver((entries) => {
        onScreen = entries[entries.length - 1].isIntersecting;
      }).observe(img);
    }

    if (flying) {
      setBoxWidth(0);
      showCanvas(true);
    }

    const ready = sheets.description.then(async (d) => {
      desc = d;
      names = Object.keys(d.clips);
      if (!names.length) throw new Error('no frames');
      const firstSheet = flying ? fileOf('entrance', 0) : fileOf(upcoming(), 0);
      await sheets.decoded(firstSheet).catch(() => { throw new Error('no frames'); });
      decodeAhead(upcoming());
      if (flying) {
        for (let n = 1; n < 3; n++) sheets.decoded(fileOf('entrance', n)).catch(() => {});
      } else {
        if (!options.still) showCanvas(true);
        if (options.entrance && typeof options.landed === 'function') options.landed();
      }
      requestAnimationFrame(frameLoop);
    });
    ready.catch(() => {
      canvas.remove();
      setBoxWidth(1);
      img.style.opacity = '';
    });

    return {
      ready,
      unfold() {
        unfolded = true;
        setBoxWidth(1);
      },
      play: (lead, atLead) => play(lead, atLead),
      upcoming,
      resume,
    };
  }

  window.TaviFace = TaviFace;
})();
