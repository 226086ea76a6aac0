// Redraws rounded corners as continuous curves (corner smoothing 0.6): each matching
// element gets an SVG mask in --sq, or an outline in --sq-ring / --sq-dashed when it
// asks for one (data-sq="ring" or "dashed"), and the class sq-mask or sq-out.
// Boxes without a radius, pills and circles keep plain CSS.
(() => {
  'use strict';

  const SELECTORS = ['.tb', '.pr', '.it', '.me', '.lcd', '.stats > *', '.notes', '.tcm', '.hubup', '[data-sq]'];
  const SMOOTHING = 0.6;
  const SVG_NS = 'http://www.w3.org/2000/svg';
  const drawn = new WeakMap(); // element → the key of its current mask

  const rad = (degrees) => (degrees * Math.PI) / 180;

  function corner(radius, budget) {
    let smoothing = SMOOTHING;
    let p = (1 + smoothing) * radius;
    smoothing = Math.min(smoothing, budget / radius - 1);
    p = Math.min(p, budget);
    const arc = 90 * (1 - smoothing);
    const arcLength = Math.sin(rad(arc / 2)) * radius * Math.SQRT2;
    const alpha = (90 - arc) / 2;
    const p3ToP4 = radius * Math.tan(rad(alpha / 2));
    const beta = 45 * smoothing;
    const c = p3ToP4 * Math.cos(rad(beta));
    const d = c * Math.tan(rad(beta));
    const b = (p - arcLength - c - d) / 3;
    return { a: 2 * b, b, c, d, p, arcLength, radius };
  }

  const f = (n) => +n.toFixed(3);

  // The outline of a w × h box with smooth corners of the given radius, inset by `inset`.
  function outline(w, h, radius, inset = 0) {
    const W = w - 2 * inset;
    const H = h - 2 * inset;
    const r = Math.max(0, radius - inset);
    const k = corner(r, Math.min(W, H) / 2);
    const { a, b, c, d, p, arcLength: s } = k;
    const o = inset;
    return [
      `M${f(o + W - p)} ${f(o)}`,
      `c${f(a)} 0 ${f(a + b)} 0 ${f(a + b + c)} ${f(d)}`,
      `a${f(r)} ${f(r)} 0 0 1 ${f(s)} ${f(s)}`,
      `c${f(d)} ${f(c)} ${f(d)} ${f(b + c)} ${f(d)} ${f(a + b + c)}`,
      `L${f(o + W)} ${f(o + H - p)}`,
      `c0 ${f(a)} 0 ${f(a + b)} ${f(-d)} ${f(a + b + c)}`,
      `a${f(r)} ${f(r)} 0 0 1 ${f(-s)} ${f(s)}`,
      `c${f(-c)} ${f(d)} ${f(-(b + c))} ${f(d)} ${f(-(a + b + c))} ${f(d)}`,
      `L${f(o + p)} ${f(o + H)}`,
      `c${f(-a)} 0 ${f(-(a + b))} 0 ${f(-(a + b + c))} ${f(-d)}`,
      `a${f(r)} ${f(r)} 0 0 1 ${f(-s)} ${f(-s)}`,
      `c${f(-d)} ${f(-c)} ${f(-d)} ${f(-(b + c))} ${f(-d)} ${f(-(a + b + c))}`,
      `L${f(o)} ${f(o + p)}`,
      `c0 ${f(-a)} 0 ${f(-(a + b))} ${f(d)} ${f(-(a + b + c))}`,
      `a${f(r)} ${f(r)} 0 0 1 ${f(s)} ${f(-s)}`,
      `c${f(c)} ${f(-d)} ${f(b + c)} ${f(-d)} ${f(a + b + c)} ${f(-d)}`,
      'Z',
    ].join('');
  }

  function pathLength(d) {
    const svg = document.createElementNS(SVG_NS, 'svg');
    const path = document.createElementNS(SVG_NS, 'path');
    path.setAttribute('d', d);
    svg.append(path);
    Object.assign(svg.style, { position: 'absolute', width: '0', height: '0', visibility: 'hidden' });
    document.body.append(svg);
    const length = path.getTotalLength();
    svg.remove();
    return length;
  }

  function maskUrl(w, h, body) {
    const svg = `<svg xmlns="${SVG_NS}" width="${w}" height="${h}" viewBox="0 0 ${w} ${h}">${body}</svg>`;
    return `url("data:image/svg+xml,${encodeURIComponent(svg)}")`;
  }

  function mask(el, w, h, radius) {
    const kind = el.dataset.sq;
    const style = getComputedStyle(el);
    const stroke = parseFloat(style.getPropertyValue('--sq-stroke')) || 1;
    if (kind === 'ring' || kind === 'dashed') {
      const d = outline(w, h, radius, stroke / 2);
      let dash = '';
      if (kind === 'dashed') {
        const length = pathLength(d);
        const step = length / Math.max(4, Math.round(length / (4.5 * stroke)));
        dash = ` stroke-dasharray="${f(step * 0.55)} ${f(step * 0.45)}"`;
      }
      return {
        property: kind === 'ring' ? '--sq-ring' : '--sq-dashed',
        className: 'sq-out',
        url: maskUrl(w, h, `<path d="${d}" fill="none" stroke="#000" stroke-width="${stroke}"${dash}/>`),
      };
    }
    return { property: '--sq', className: 'sq-mask', url: maskUrl(w, h, `<path d="${outline(w, h, radius)}"/>`) };
  }

  async function draw(el) {
    const w = el.offsetWidth;
    const h = el.offsetHeight;
    const radius = parseFloat(getComputedStyle(el).borderTopLeftRadius) || 0;
    const key = `${w}x${h}r${radius}${el.dataset.sq || ''}`;
    if (!w || !h || drawn.get(el) === key) return;
    drawn.set(el, key);
    if (radius <= 0 || radius >= Math.min(w, h) / 2) return; // square, pill or circle: CSS
    const { property, className, url } = mask(el, w, h, radius);
    const image = new Image();
    image.src = url.slice(5, -2);
    try {
      await image.decode();
    } catch {
      return;
    }
    if (drawn.get(el) !== key) return; // a newer size came meanwhile
    el.style.setProperty(property, url);
    el.classList.add(className);
  }

  const resized = new ResizeObserver((entries) => entries.forEach((e) => draw(e.target)));
  const selector = SELECTORS.join(',');

  function adopt(root) {
    const found = root.matches && root.matches(selector) ? [root] : [];
    if (root.querySelectorAll) found.push(...root.querySelectorAll(selector));
    for (const el of found) {
      resized.observe(el);
      draw(el);
    }
  }

  new MutationObserver((records) => {
    for (const record of records) record.addedNodes.forEach((node) => node.nodeType === 1 && adopt(node));
  }).observe(document.documentElement, { childList: true, subtree: true });
  adopt(document.documentElement);
})();
