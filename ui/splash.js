// The splash card. The app drives it through splashInit, splashStep, splashIn,
// splashDone and splashOut; the page never calls the app.
(() => {
  'use strict';

  const card = document.getElementById('sp');
  const version = document.getElementById('ver');
  const line = document.getElementById('st');
  const fill = document.getElementById('bar');

  const STEP_MS = 500;
  const FADE_OUT_MS = 300;
  const text = (value) => (value == null ? '' : String(value));

  let p = 0;        // what the bar shows
  let goal = 0.08;  // what it moves toward
  let last = '';    // text|detail of the step shown last
  let busy = false; // the queue is being worked off
  const q = [];

  const paint = () => fill.style.setProperty('--p', p.toFixed(4));

  // The picture's frame drifts 10px left and 6px down and back, 14s each way on ease-in-out,
  // in whole device pixels: it moves only on the frames where the eased path rounds to
  // another pixel, so the window is not composed again for a move too small to see.
  const cam = card.querySelector('.cam');
  const DRIFT_MS = 14000;
  const drifts = !window.matchMedia('(prefers-reduced-motion: reduce)').matches;
  let place = 'translate(0px, 0px)';  // where the style sheet puts it

  // How far along its way the drift is at a time, as the engine eases and turns it.
  const way = new Animation(new KeyframeEffect(null, null,
    { duration: DRIFT_MS, iterations: Infinity, direction: 'alternate', easing: 'ease-in-out', fill: 'both' }));

  const drift = (now) => {
    way.currentTime = now;
    const along = way.effect.getComputedTiming().progress;
    const dpr = window.devicePixelRatio || 1;
    const at = (end) => Math.round(end * along * dpr) / dpr;
    const next = `translate(${at(-10)}px, ${at(6)}px)`;
    if (next !== place) cam.style.transform = place = next;
  };

  const frame = (now) => {
    p += (goal - p) * 0.1;
    if (Math.abs(goal - p) < 0.001) p = goal;
    paint();
    if (drifts) drift(now);
    requestAnimationFrame(frame);
  };
  requestAnimationFrame(frame);

  const show = (stepText, detail, frac) => {
    const key = stepText + '|' + detail;
    if (key === last) return;
    last = key;

    const shown = line.querySelector('span:not(.out)');
    if (shown) {
      shown.classList.add('out');
      setTimeout(() => shown.remove(), FADE_OUT_MS);
    }
    const span = document.createElement('span');
    span.className = 'in';
    span.textContent = stepText;
    if (detail) {
      const em = document.createElement('em');
      em.textContent = ' · ' + detail;
      span.append(em);
    }
    line.append(span);
    requestAnimationFrame(() => requestAnimationFrame(() => span.classList.remove('in')));

    goal = Math.max(goal, Number(frac) || 0.25);
  };

  const pump = () => {
    const step = q.shift();
    if (!step) {
      busy = false;
      return;
    }
    busy = true;
    show(...step);
    setTimeout(pump, STEP_MS);
  };

  // The fine print wraps evenly: the narrowest width that still takes no more lines.
  const balance = (box) => {
    const lines = () => Math.round(box.offsetHeight / parseFloat(getComputedStyle(box).lineHeight));
    const count = lines();
    let fits = box.clientWidth;
    let tooNarrow = 0;
    while (fits - tooNarrow > 1) {
      const width = (fits + tooNarrow) >> 1;
      box.style.maxWidth = width + 'px';
      if (lines() > count) tooNarrow = width;
      else fits = width;
    }
    box.style.maxWidth = fits + 'px';
  };
  addEventListener('load', () => document.fonts.ready.then(() => balance(document.querySelector('.fine'))));

  window.splashInit = (o) => {
    const info = o || {};
    const build = text(info.build);
    version.textContent = 'Version ' + text(info.version) +
      (build ? ' (' + build + ')' : '') + ' · ' + text(info.arch);
  };

  window.splashStep = (stepText, detail, frac) => {
    q.push([text(stepText), text(detail), frac]);
    if (!busy) pump();
  };

  window.splashIn = () => card.classList.add('in');

  window.splashDone = () => {
    goal = 1;
  };

  window.splashOut = () => {
    goal = 1;
    p = 1;
    paint();
  };
})();
