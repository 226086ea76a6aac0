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

  // ease-in-out, cubic-bezier(.42,0,.58,1), at a time from 0 to 1
  const easeInOut = (time) => {
    const curve = (a, b, t) => 3 * a * t * (1 - t) * (1 - t) + 3 * b * t * t * (1 - t) + t * t * t;
    let low = 0;
    let high = 1;
    for (let i = 0; i < 40; i++) {
      const mid = (low + high) / 2;
      if (curve(0.42, 0.58, mid) < time) low = mid;
      else high = mid;
    }
    return curve(0, 1, low);
  };

  const drift = (now) => {
    const leg = now / DRIFT_MS;
    const way = easeInOut(Math.floor(leg) % 2 ? 1 - (leg % 1) : leg % 1);
    const dpr = window.devicePixelRatio || 1;
    const at = (end) => Math.round(end * way * dpr) / dpr;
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
