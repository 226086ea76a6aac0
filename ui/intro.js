// The launch intro: the maker's name stands centred, Tavi flies in, the name turns into
// "Hub" and the intro leaves. window.hubIntro resolves when it starts to leave.
//   <div class="intro"><span class="word">Tavilab</span><img src="img/tavi.png" alt=""></div>
(() => {
  'use strict';

  const AFTER_LANDING_MS = 525;
  const OLD_WORD_MS = 1200;
  const HOLD_MS = 2250;
  const LEAVING_MS = 400;
  const LONGEST_MS = 9000;
  const SWAP = '.9s cubic-bezier(.65,0,.35,1)';

  let resolveIntro;
  window.hubIntro = new Promise((resolve) => { resolveIntro = resolve; });

  const intro = document.querySelector('.intro');
  const word = intro && intro.querySelector('.word');
  const picture = intro && intro.querySelector('img');
  const reduced = matchMedia('(prefers-reduced-motion: reduce)').matches;
  const face = intro && picture && !reduced && typeof TaviFace === 'function'
    ? TaviFace(picture, { entrance: true, landed: onLanded })
    : null;
  if (!face) {
    resolveIntro();
    return;
  }

  const timers = [];
  const later = (fn, ms) => timers.push(setTimeout(fn, ms));
  let left = false;

  function leave() {
    if (left) return;
    left = true;
    timers.forEach(clearTimeout);
    removeEventListener('keydown', leave, true);
    intro.removeEventListener('click', leave);
    intro.classList.add('leaving');
    resolveIntro();
    setTimeout(() => intro.remove(), LEAVING_MS);
  }

  function onLanded() {
    later(swapWord, AFTER_LANDING_MS);
  }

  // The word cross-blurs into "Hub" while its box eases to the new width.
  function swapWord() {
    if (!word) {
      later(leave, HOLD_MS);
      return;
    }
    const old = document.createElement('span');
    old.textContent = word.textContent;
    const next = document.createElement('span');
    next.textContent = 'Hub';
    word.textContent = '';
    Object.assign(word.style, { display: 'inline-block', position: 'relative', whiteSpace: 'nowrap' });
    word.append(old, next);
    const from = old.getBoundingClientRect().width;
    Object.assign(next.style, { position: 'absolute', left: '0', top: '0', opacity: '0', filter: 'blur(8px)' });
    const to = next.getBoundingClientRect().width;
    word.style.width = from + 'px';
    for (const el of [word, old, next]) el.style.transition = `width ${SWAP}, opacity ${SWAP}, filter ${SWAP}`;
    requestAnimationFrame(() => requestAnimationFrame(() => {
      word.style.width = to + 'px';
      Object.assign(old.style, { opacity: '0', filter: 'blur(8px)' });
      Object.assign(next.style, { opacity: '1', filter: 'blur(0)' });
    }));
    later(() => {
      old.remove();
      next.style.position = '';
    }, OLD_WORD_MS);
    later(leave, HOLD_MS);
  }

  intro.addEventListener('click', leave);
  addEventListener('keydown', leave, true);
  later(leave, LONGEST_MS);
  face.ready.catch(leave);
})();
