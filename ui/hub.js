// The hub's page: library, install queue, sign-in, settings, account and the hub's own update.
(function () {
  'use strict';

  const hub = window.hub;
  const SITE = 'https://tavilab.com';
  const WIN = window.hubPlatform === 'win';
  const words = WIN
    ? { pc: 'PC', pcs: 'PCs', files: 'Explorer', bin: 'Recycle Bin', tray: 'tray', settingsKey: 'Ctrl+,' }
    : { pc: 'Mac', pcs: 'Macs', files: 'Finder', bin: 'Trash', tray: 'menu bar', settingsKey: '⌘,' };
  const calm = window.matchMedia('(prefers-reduced-motion: reduce)').matches;
  const EASE = 'cubic-bezier(.65,0,.35,1)';
  const MONTHS = ['Jan', 'Feb', 'Mar', 'Apr', 'May', 'Jun', 'Jul', 'Aug', 'Sep', 'Oct', 'Nov', 'Dec'];
  const TAB_TITLES = { all: 'All Plugins', installed: 'Installed', updates: 'Updates' };
  const COLOURS = { vantor: '#ffbee3', quellin: '#dcb5fb', pelmar: '#cfe06a', droswick: '#deac6d', zorvel: '#a9d8ff', brintle35: '#ffc2a8' };
  const FORMAT_NAMES = { vst3: 'VST3', au: 'AU' };

  // ---------------------------------------------------------------- helpers

  const $ = (sel, root) => (root || document).querySelector(sel);
  const $$ = (sel, root) => Array.from((root || document).querySelectorAll(sel));
  const noop = () => {};
  const ENTITIES = { '&': '&amp;', '<': '&lt;', '>': '&gt;', '"': '&quot;', "'": '&#39;' };
  const esc = (v) => String(v == null ? '' : v).replace(/[&<>"']/g, (c) => ENTITIES[c]);
  const wait = (ms) => new Promise((resolve) => setTimeout(resolve, ms));
  // Cosmetic pauses vanish under reduced motion.
  const pause = (ms) => (calm ? 0 : ms);
  const sf = (name) => 'img/sf/' + name + '.svg';
  const symbol = (name, extra) => `<i class="sf${extra ? ' ' + extra : ''}" style="--m:url('${sf(name)}')"></i>`;
  const plural = (n, one, many) => (n === 1 ? one : many);

  // ---------------------------------------------------------------- state

  const S = {
    lib: null,
    settings: { formats: { au: true, vst3: true } },
    info: null,
    tab: 'all',
    page: null,
    query: '',
    sel: null,
    busy: new Map(),
    queue: [],
    working: false,
    told: '',
    checking: false,
    mode: 'in',
    ticket: null,
    hubRel: null,
    hubBusy: false,
  };

  const el = {
    body: document.body,
    lib: $('.lib'),
    list: $('#list'),
    ttl: $('#ttl'),
    hc: $('#hc'),
    hd: $('.hd'),
    q: $('#q'),
    allb: $('#allb'),
    who: $('#who'),
    hv: $('#hv'),
    det: $('#det'),
    cv: $('#cv'),
    go: $('#go'),
    more: $('#more'),
    menu: $('#menu'),
    toast: $('#toast'),
    toastText: $('#toast-t'),
    set: $('#set'),
    acc: $('#acc'),
    hubup: $('#hubup'),
    hubTitle: $('#hub-t'),
    hubNote: $('#hub-n'),
    hubGo: $('#hub-go'),
    authForm: $('#auth-form'),
    authMain: $('.auth-main'),
    authTabs: $('.auth-tabs'),
    authStack: $('.auth-stack'),
    nameBox: $('#name-box'),
    fName: $('#f-name'),
    fEmail: $('#f-email'),
    fPass: $('#f-pass'),
    errBox: $('#err-box'),
    err: $('#err'),
    authGo: $('#auth-form .auth-go'),
    goText: $('#auth-form .go-txt'),
    mfaForm: $('#mfa-form'),
    fCode: $('#f-code'),
    mfaErrBox: $('#mfa-err-box'),
    mfaErr: $('#mfa-err'),
    mfaGo: $('#mfa-form .auth-go'),
  };

  // ---------------------------------------------------------------- plug-ins and their states

  const plugins = () => (S.lib && Array.isArray(S.lib.plugins) ? S.lib.plugins : []);
  const idOf = (p) => (typeof p.id === 'string' ? p.id : '');
  const nameOf = (p) => p.name || idOf(p);
  const byId = (id) => plugins().find((p) => idOf(p) === id) || null;
  const me = () => (S.lib && S.lib.me) || {};
  const userName = () => String(me().name || me().email || '');

  // Dotted numbers compared part by part, a missing part counting 0.
  function cmp(a, b) {
    const parts = (v) => (v == null || v === '' ? '0' : String(v)).split('.').map((x) => parseInt(x, 10) || 0);
    const pa = parts(a);
    const pb = parts(b);
    for (let i = 0; i < Math.max(pa.length, pb.length); i++) {
      const d = (pa[i] || 0) - (pb[i] || 0);
      if (d) return d;
    }
    return 0;
  }

  // The state a plug-in has apart from an install under way.
  function restState(p) {
    if (!p.installed) return 'get';
    return cmp(p.installed.version, p.version) < 0 ? 'update' : 'installed';
  }
  const state = (p) => (S.busy.has(idOf(p)) ? 'busy' : restState(p));
  const inState = (s) => plugins().filter((p) => state(p) === s);
  const outstanding = () => plugins().filter((p) => state(p) === 'get' || state(p) === 'update');
  const ids = (list) => list.map(idOf);

  function colourOf(p) {
    return p.color || COLOURS[idOf(p)] || '#eee';
  }

  function vst3Of(p) {
    const f = p.formats;
    return f && typeof f === 'object' && Object.prototype.hasOwnProperty.call(f, 'vst3') ? f.vst3 : undefined;
  }

  function sizeText(p) {
    const info = vst3Of(p);
    const bytes = info && typeof info === 'object' ? Number(info.size) || 0 : 0;
    return bytes > 0 ? Math.max(1, Math.round(bytes / 1048576)) + ' MB' : '—';
  }

  function formatNames(p) {
    const f = p.formats && typeof p.formats === 'object' ? p.formats : {};
    return Object.keys(FORMAT_NAMES).filter((k) => Object.prototype.hasOwnProperty.call(f, k))
      .map((k) => FORMAT_NAMES[k]).join(' · ');
  }

  function dayOf(text) {
    const m = /^(\d{4})-(\d{2})-(\d{2})/.exec(typeof text === 'string' ? text : '');
    if (!m) return '';
    const d = new Date(+m[1], +m[2] - 1, +m[3], 12);
    if (d.getMonth() !== +m[2] - 1 || d.getDate() !== +m[3]) return '';
    return d.getDate() + ' ' + MONTHS[d.getMonth()];
  }

  // ---------------------------------------------------------------- swapping content

  const morphs = new Map();

  function morph(target, change) {
    if (calm || !target.isConnected) {
      change();
      return;
    }
    if (morphs.has(target)) {
      morphs.set(target, change);
      return;
    }
    morphs.set(target, change);
    const out = target.animate([{ opacity: 1, filter: 'blur(0px)' }, { opacity: 0, filter: 'blur(4px)' }],
      { duration: 160, easing: EASE, fill: 'forwards' });
    setTimeout(() => {
      const pending = morphs.get(target);
      morphs.delete(target);
      const result = pending();
      const shown = result instanceof Element ? result : target;
      out.cancel();
      shown.animate([{ opacity: 0, filter: 'blur(4px)' }, { opacity: 1, filter: 'blur(0px)' }],
        { duration: 280, easing: EASE });
    }, 170);
  }

  // ---------------------------------------------------------------- rows

  const rowOf = (id) => $$('.pr', el.list).find((row) => row.dataset.id === id) || null;

  function versionCell(p) {
    const up = state(p) === 'update';
    const html = up
      ? `<i>${esc(p.installed.version)}</i> → ${esc(p.version)}`
      : esc(p.installed ? p.installed.version : p.version);
    return { cls: up ? 'v up' : 'v', html };
  }

  function statusKind(p) {
    const s = state(p);
    if (s !== 'busy') return s;
    return S.busy.get(idOf(p)) > 0 ? 'run' : 'wait';
  }

  function statusHtml(p) {
    const b = S.busy.get(idOf(p)) || 0;
    switch (statusKind(p)) {
      case 'run': return `<span class="job" style="--p:${b}%"><span class="bar"><i></i></span><span class="pc">${b}%</span></span>`;
      case 'wait': return '<span class="job wait">Waiting</span>';
      case 'installed': return `<span class="ok">${symbol('checkmark.circle')}Installed</span>`;
      case 'update': return '<button type="button" class="pill pri" data-act="">Update</button>';
      default: return '<button type="button" class="pill pri" data-act="">Install</button>';
    }
  }

  function statusCell(p) {
    const cell = document.createElement('div');
    cell.className = 'st';
    cell.innerHTML = statusHtml(p);
    cell.kind = statusKind(p);
    return cell;
  }

  function rowHtml(p, i, anim) {
    const id = idOf(p);
    const v = versionCell(p);
    return `<div class="pr${id === S.sel ? ' on' : ''}${anim ? ' in' : ''}" data-id="${esc(id)}" style="animation-delay:${i * 35}ms">`
      + `<div class="tb"><img src="img/photo/${esc(encodeURIComponent(id))}.webp" alt="" draggable="false"></div>`
      + `<div class="nm"><b>${esc(nameOf(p))}</b><span>${esc(p.sub)}</span></div>`
      + `<div class="${v.cls}">${v.html}</div>`
      + `<div class="st">${statusHtml(p)}</div></div>`;
  }

  // Which rows show: the search text and the tab.
  function shown() {
    const q = S.query.trim().toLowerCase();
    return plugins().filter((p) => {
      if (q && !(nameOf(p) + ' ' + (p.sub || '')).toLowerCase().includes(q)) return false;
      if (S.tab === 'installed') return !!p.installed;
      if (S.tab === 'updates') return restState(p) === 'update';
      return true;
    });
  }

  function emptyText() {
    const q = S.query.trim();
    if (q) return `Nothing called “${q}”.`;
    if (S.tab === 'installed') return 'Nothing installed yet.';
    return 'Everything is up to date.';
  }

  function build(anim) {
    const rows = shown();
    const enter = anim && !calm;
    el.list.innerHTML = rows.length
      ? rows.map((p, i) => rowHtml(p, i, enter)).join('')
      : `<div class="empty${enter ? ' in' : ''}">${esc(emptyText())}</div>`;
    for (const row of $$('.pr', el.list)) {
      const p = byId(row.dataset.id);
      row.querySelector('.tb').style.setProperty('--c', colourOf(p));
      const v = versionCell(p);
      row.querySelector('.v').key = v.cls + v.html;
      const cell = row.querySelector('.st');
      cell.kind = statusKind(p);
      cell.pct = S.busy.get(idOf(p)) || 0;
    }
    el.hc.textContent = rows.length + plural(rows.length, ' plugin', ' plugins');

    let sel = S.sel;
    if (rows.length) {
      if (sel === null || !rows.some((p) => idOf(p) === sel)) sel = idOf(rows[0]);
    } else if (sel !== null && !byId(sel)) {
      sel = null;
    }
    if (sel !== S.sel) {
      S.sel = sel;
      markSelection();
      detail(true);
    }
    counts();
  }

  function markSelection() {
    for (const row of $$('.pr', el.list)) row.classList.toggle('on', row.dataset.id === S.sel);
  }

  // A thumbnail missing from the package comes from the site; failing that, the tile stays.
  el.list.addEventListener('error', (e) => {
    const img = e.target;
    if (!(img instanceof HTMLImageElement)) return;
    const row = img.closest('.pr');
    if (!img.dataset.site && row) {
      img.dataset.site = '1';
      img.src = SITE + '/hub-app/img/photo/' + encodeURIComponent(row.dataset.id) + '.webp';
    } else {
      img.remove();
    }
  }, true);

  // Brings the rows up to date in place, then the counts, the panel and the tray.
  function update() {
    for (const row of $$('.pr', el.list)) {
      const id = row.dataset.id;
      if (!byId(id)) continue;
      const vcell = row.querySelector('.v');
      const v = versionCell(byId(id));
      if (vcell.key !== v.cls + v.html) {
        vcell.key = v.cls + v.html;
        morph(vcell, () => {
          const p = byId(id);
          if (!p) return;
          const now = versionCell(p);
          vcell.className = now.cls;
          vcell.innerHTML = now.html;
          vcell.key = now.cls + now.html;
        });
      }
      const cell = row.querySelector('.st');
      const p = byId(id);
      const kind = statusKind(p);
      const b = S.busy.get(id) || 0;
      if (cell.kind === kind && (kind !== 'run' || cell.pct === b)) continue;
      if (cell.kind === 'run' && kind === 'run' && !morphs.has(cell)) {
        setBar(cell, b);
        continue;
      }
      cell.kind = kind;
      morph(cell, () => {
        const fresh = byId(id);
        if (!fresh || !cell.parentNode) return undefined;
        const made = statusCell(fresh);
        made.pct = S.busy.get(id) || 0;
        cell.replaceWith(made);
        return made;
      });
    }
    counts();
    detail(false);
    tell();
  }

  function setBar(cell, b) {
    cell.pct = b;
    const job = cell.querySelector('.job');
    job.style.setProperty('--p', b + '%');
    job.querySelector('.pc').textContent = b + '%';
  }

  function counts() {
    const all = plugins();
    const cnt = (tab) => $(`.it[data-tab="${tab}"] .cnt`);
    cnt('all').textContent = String(all.length);
    cnt('installed').textContent = String(all.filter((p) => p.installed).length);
    const ups = inState('update').length;
    cnt('updates').textContent = ups ? String(ups) : '';
    cnt('updates').classList.toggle('hot', ups > 0);

    const left = outstanding();
    const running = S.busy.size;
    el.allb.disabled = !left.length && !running;
    el.allb.textContent = running ? 'Installing…'
      : !left.length ? 'All Up to Date'
        : left.every((p) => state(p) === 'update') ? 'Update All' : 'Install All';
    el.who.textContent = S.lib ? userName() : '';
  }

  // ---------------------------------------------------------------- the panel

  let swapping = false;
  let swapTimer = 0;
  let goKind = null;

  function detail(swap) {
    if (swap && !calm) {
      clearTimeout(swapTimer);
      swapping = true;
      el.det.classList.add('swap');
      swapTimer = setTimeout(() => {
        swapping = false;
        goKind = null;
        fill();
        el.det.classList.remove('swap');
      }, 260);
      return;
    }
    if (!swapping) fill();
  }

  function fill() {
    const p = S.sel === null ? null : byId(S.sel);
    if (!p) {
      el.det.classList.add('none');
      return;
    }
    el.det.classList.remove('none');
    const s = state(p);
    const b = S.busy.get(idOf(p)) || 0;
    const text = (id, t) => { $(id).textContent = t; };
    text('#l1', nameOf(p));
    text('#l1r', 'V' + (p.version == null ? '' : p.version));
    text('#l2', p.sub || '');
    text('#l2r', formatNames(p));
    text('#l3', s === 'busy' ? (b > 0 ? `Installing ${b}%` : 'Waiting')
      : s === 'installed' ? 'Installed' : s === 'update' ? 'Update ready' : 'Not installed');
    text('#l3r', '');
    text('#pn', nameOf(p));
    text('#pd', (p.sub ? p.sub + ' · ' : '') + 'in your account');

    $('#stats').innerHTML =
      `<div class="stat"><span class="cap">Version</span><b${s === 'update' ? ' class="df"' : ''}>${esc(p.version)}</b></div>`
      + `<div class="stat"><span class="cap">Size</span><b>${esc(sizeText(p))}</b></div>`;
    $('#notes').innerHTML = notesHtml(p);

    const kind = s === 'busy' ? (b > 0 ? 'run' : 'wait') : s;
    if (morphs.has(el.go)) morphs.set(el.go, setGo);
    else if (goKind !== null && goKind !== kind) morph(el.go, setGo);
    else setGo();
    goKind = kind;
    draw(p);
  }

  function notesHtml(p) {
    const releases = Array.isArray(p.releases) ? p.releases.filter((r) => r && typeof r === 'object') : [];
    const rel = releases.find((r) => r.version === p.version) || releases[0];
    if (!rel) {
      return `<div class="nt"><span class="cap">${esc(nameOf(p))}</span></div><ul><li>${esc(p.sub)}</li></ul>`;
    }
    const notes = Array.isArray(rel.notes) ? rel.notes : rel.notes ? [rel.notes] : [];
    return `<div class="nt"><span class="cap">What’s new in ${esc(rel.version)}</span><span class="cap">${esc(dayOf(rel.date))}</span></div>`
      + `<ul>${notes.map((n) => `<li>${esc(n)}</li>`).join('')}</ul>`;
  }

  // The panel's main pill, read afresh from the panel's plug-in.
  function setGo() {
    const p = S.sel === null ? null : byId(S.sel);
    if (!p) return;
    const s = state(p);
    const b = S.busy.get(idOf(p)) || 0;
    el.go.disabled = s === 'installed';
    el.go.style.removeProperty('--p');
    if (s === 'busy') {
      el.go.className = 'pill busy';
      el.go.style.setProperty('--p', b + '%');
      el.go.textContent = b > 0 ? `Installing ${b}%` : 'Waiting…';
    } else if (s === 'installed') {
      el.go.className = 'pill';
      el.go.innerHTML = symbol('checkmark.circle') + 'Installed';
    } else {
      el.go.className = 'pill pri';
      el.go.innerHTML = (s === 'update' ? 'Update' : 'Install') + symbol('return', 'ret');
    }
  }

  // The pixel screen: a 4 px dot grid lit per column.
  function draw(p) {
    if (!p) return;
    const cv = el.cv;
    const r = window.devicePixelRatio || 1;
    const W = cv.clientWidth;
    const H = cv.clientHeight;
    if (!W) return;
    cv.width = Math.round(W * r);
    cv.height = Math.round(H * r);
    const g = cv.getContext('2d');
    g.setTransform(r, 0, 0, r, 0, 0);
    g.clearRect(0, 0, W, H);
    const cols = Math.floor(W / 4);
    const rows = Math.floor(H / 4);
    const id = idOf(p);
    const b = S.busy.get(id);
    const height = (x) => {
      if (b !== undefined) return x / cols < b / 100 ? rows : 0;
      if (id === 'vantor') return x % (cols / 6) < 3 ? rows * 0.9 * Math.pow(0.62, Math.floor(x / (cols / 6))) : 0;
      if (id === 'quellin') return rows * (0.25 + 0.2 * Math.sin(0.32 * x) + 0.18 * Math.sin(0.16 * x));
      if (id === 'pelmar') return rows * 0.85 * Math.exp(-x / (0.45 * cols)) * (0.7 + 0.3 * Math.sin(0.9 * x));
      return rows * (0.2 + 0.15 * Math.abs(Math.sin(0.21 * x + id.length)));
    };
    const lit = new Path2D();
    const dark = new Path2D();
    for (let x = 0; x < cols; x++) {
      const h = height(x);
      for (let y = 0; y < rows; y++) {
        const path = y >= rows - h ? lit : dark;
        path.moveTo(4 * x + 2 + 1.05, 4 * y + 2);
        path.arc(4 * x + 2, 4 * y + 2, 1.05, 0, Math.PI * 2);
      }
    }
    g.fillStyle = 'rgba(255,255,255,.07)';
    g.fill(dark);
    g.shadowColor = 'rgba(255,255,255,.5)';
    g.shadowBlur = 3;
    g.fillStyle = 'rgba(255,255,255,.95)';
    g.fill(lit);
  }

  const drawSelected = () => draw(S.sel === null ? null : byId(S.sel));
  window.addEventListener('resize', drawSelected);
  document.addEventListener('visibilitychange', () => { if (!document.hidden) drawSelected(); });

  // ---------------------------------------------------------------- picking and acting

  function pick(id) {
    if (id === S.sel) return;
    S.sel = id;
    markSelection();
    detail(true);
  }

  function act(p) {
    if (!p) return;
    const s = state(p);
    if (s === 'get' || s === 'update') install([idOf(p)]);
  }

  el.list.addEventListener('click', (e) => {
    const row = e.target.closest('.pr');
    if (!row) return;
    if (e.target.closest('[data-act]')) act(byId(row.dataset.id));
    pick(row.dataset.id);
  });

  el.list.addEventListener('contextmenu', (e) => {
    const row = e.target.closest('.pr');
    if (!row) return;
    e.preventDefault();
    pick(row.dataset.id);
    openMenu(byId(row.dataset.id), { x: e.clientX, y: e.clientY });
  });

  el.go.addEventListener('click', () => act(S.sel === null ? null : byId(S.sel)));

  // ---------------------------------------------------------------- the row menu

  function openMenu(p, at) {
    if (!p) return;
    const items = [];
    if (p.installed) items.push({ sym: 'folder', label: 'Show in ' + words.files, run: () => hub.openFolder().catch(noop) });
    const url = typeof p.url === 'string' && p.url ? p.url : SITE;
    items.push({ sym: 'arrow.up.right', label: 'Product Page', run: () => hub.openWeb(url).catch(noop) });
    if (p.installed && state(p) !== 'busy') {
      items.push(null);
      items.push({ sym: 'trash', label: 'Uninstall', red: true, run: () => uninstall(p) });
    }
    el.menu.innerHTML = items.map((it, i) => (it
      ? `<button type="button" role="menuitem" data-i="${i}"${it.red ? ' class="red"' : ''}>${symbol(it.sym)}${esc(it.label)}</button>`
      : '<div class="sep" role="separator"></div>')).join('');
    el.menu.actions = items;

    const w = el.menu.offsetWidth;
    const h = el.menu.offsetHeight;
    let left;
    let top;
    if (at) {
      left = at.x;
      top = at.y;
      el.menu.style.transformOrigin = '0 0';
    } else {
      const r = el.more.getBoundingClientRect();
      left = r.left;
      top = r.top - 8 - h;
      el.menu.style.transformOrigin = '18px 100%';
    }
    left = Math.max(8, Math.min(left, window.innerWidth - w - 8));
    top = Math.max(8, Math.min(top, window.innerHeight - h - 8));
    el.menu.style.left = left + 'px';
    el.menu.style.top = top + 'px';
    el.menu.classList.remove('off');
  }

  function closeMenu() {
    el.menu.classList.add('off');
  }

  const menuOpen = () => !el.menu.classList.contains('off');

  el.menu.addEventListener('click', (e) => {
    const item = e.target.closest('[data-i]');
    if (!item) return;
    const run = el.menu.actions[+item.dataset.i].run;
    closeMenu();
    run();
  });

  el.more.addEventListener('click', (e) => {
    e.stopPropagation();
    const p = S.sel === null ? null : byId(S.sel);
    if (menuOpen()) closeMenu();
    else openMenu(p);
  });

  document.addEventListener('mousedown', (e) => {
    if (menuOpen() && !el.menu.contains(e.target) && !el.more.contains(e.target)) closeMenu();
  });
  window.addEventListener('blur', closeMenu);

  // ---------------------------------------------------------------- the toast

  let toastTimer = 0;

  function say(html, bad) {
    el.toastText.innerHTML = html;
    el.toast.classList.toggle('err', !!bad);
    el.toast.classList.remove('off');
    clearTimeout(toastTimer);
    toastTimer = setTimeout(() => el.toast.classList.add('off'), bad ? 5200 : 3200);
  }

  const sayText = (text, bad) => say(esc(text), bad);

  // ---------------------------------------------------------------- tabs, pages, screens

  function side() {
    for (const item of $$('.sb .it')) {
      item.classList.toggle('on', S.page ? item.dataset.page === S.page : item.dataset.tab === S.tab);
    }
  }

  let tabTimer = 0;

  function showTab(t) {
    const hadPage = !!S.page;
    if (hadPage) leavePage();
    if (t === S.tab && !hadPage) return;
    S.tab = t;
    side();
    clearTimeout(tabTimer);
    if (calm) {
      el.ttl.textContent = TAB_TITLES[t];
      build(false);
      return;
    }
    el.list.classList.add('out');
    el.hd.classList.add('swap');
    tabTimer = setTimeout(() => {
      el.ttl.textContent = TAB_TITLES[S.tab];
      build(true);
      el.list.scrollTop = 0;
      el.list.classList.remove('out');
      el.hd.classList.remove('swap');
    }, 170);
  }

  function showPage(key) {
    S.page = key;
    side();
    closeMenu();
    renderPage();
    el.lib.classList.add('paged');
    for (const wrap of $$('.page-wrap')) wrap.classList.toggle('off', wrap.dataset.page !== key);
  }

  function openPage(key) {
    if (S.page !== key) showPage(key);
  }

  function leavePage() {
    S.page = null;
    el.lib.classList.remove('paged');
    for (const wrap of $$('.page-wrap')) wrap.classList.add('off');
    side();
  }

  function screen(name) {
    for (const scr of $$('[data-s]')) {
      const on = scr.dataset.s === name;
      scr.classList.toggle('off', !on);
      scr.inert = !on;
    }
  }

  $('.sb').addEventListener('click', (e) => {
    const item = e.target.closest('[data-tab], [data-page]');
    if (!item) return;
    if (item.dataset.tab) showTab(item.dataset.tab);
    else openPage(item.dataset.page);
  });

  el.q.addEventListener('input', () => {
    S.query = el.q.value;
    build(false);
  });

  el.allb.addEventListener('click', () => install(ids(outstanding())));

  // ---------------------------------------------------------------- install queue

  function install(list) {
    for (const id of list) {
      if (S.busy.has(id)) continue;
      S.busy.set(id, 0);
      S.queue.push(id);
    }
    update();
    next();
  }

  async function next() {
    if (S.working || !S.queue.length) return;
    const id = S.queue.shift();
    S.working = true;
    const p = byId(id);
    const was = p ? restState(p) : 'get';
    const label = esc(p ? nameOf(p) : id) + ' ' + esc(p ? p.version : '');
    try {
      await hub.install(id, (S.settings || {}).formats);
      S.busy.set(id, 100);
      update();
      if (!calm) await wait(420);
      say(`<b>${label}</b> is ${was === 'update' ? 'updated' : 'installed'}. Restart your DAW to use it.`);
    } catch (e) {
      sayText(e.message, true);
    }
    S.busy.delete(id);
    S.working = false;
    await refresh();
    next();
  }

  hub.onProgress((d) => {
    if (!d || typeof d.id !== 'string' || !S.busy.has(d.id)) return;
    S.busy.set(d.id, Math.max(0, Math.min(100, Math.round(Number(d.pct) || 0))));
    update();
  });

  async function refresh() {
    let got;
    try {
      got = await hub.library();
    } catch (e) {
      sayText(e.message, true);
      if (S.lib) update();
      return;
    }
    if (!S.lib) return; // signed out while the answer was on its way
    if (!got) {
      showSignin();
      return;
    }
    S.lib = got;
    const now = $$('.pr', el.list).map((row) => row.dataset.id).join('\n');
    if (now !== ids(shown()).join('\n')) build(false);
    update();
    if (S.page) renderPage();
  }

  function autoUpdate() {
    if (!S.lib || !setting('autoUpdate')) return;
    const ups = ids(inState('update'));
    if (ups.length) install(ups);
  }

  async function checkNow() {
    S.checking = true;
    tell();
    await refresh();
    await checkHub();
    S.checking = false;
    tell();
    const n = inState('update').length;
    sayText(n === 0 ? 'Everything is up to date.' : n === 1 ? '1 update is ready.' : n + ' updates are ready.');
  }

  function tell() {
    const record = S.lib ? { name: userName(), updates: inState('update').length, busy: S.checking } : {};
    const text = JSON.stringify(record);
    if (text === S.told) return;
    S.told = text;
    hub.status(record).catch(noop);
  }

  async function uninstall(p) {
    try {
      await hub.uninstall(idOf(p));
      sayText(`${nameOf(p)} moved to the ${words.bin}.`);
    } catch (e) {
      sayText(e.message, true);
    }
    await refresh();
  }

  // ---------------------------------------------------------------- settings and account pages

  const SWITCHES = {
    autoUpdate: { on: true, title: 'Install updates by themselves', sub: 'While the Hub is open or in the ' + words.tray },
    menuBar: { on: true, title: 'Keep in the ' + words.tray, sub: 'Tavi stays in the ' + words.tray + ' when the window closes' },
    openAtLogin: { on: false, title: 'Open at login', sub: '' },
    sounds: { on: true, title: 'Interface sounds', sub: 'The same soft clicks as TaviROOM' },
  };

  function setting(key) {
    const v = S.settings ? S.settings[key] : undefined;
    return v == null ? SWITCHES[key].on : !!v;
  }

  const row = (label, sub, end, lead) => `<div class="row${lead ? ' lead' : ''}">${lead || ''}`
    + `<div class="rt"><div class="rl">${label}</div>${sub ? `<div class="rs">${sub}</div>` : ''}</div>${end}</div>`;

  function switchRow(key) {
    const on = setting(key);
    const sw = `<button type="button" class="tg${on ? ' on' : ''}" role="switch" aria-checked="${on}" data-tg="${key}" aria-label="${esc(SWITCHES[key].title)}"></button>`;
    return row(esc(SWITCHES[key].title), esc(SWITCHES[key].sub), sw);
  }

  function settingsHtml() {
    const info = S.info || {};
    const card = (...rows) => `<div class="card">${rows.join('')}</div>`;
    return '<h3 class="gh">Install</h3>'
      + card(row('Plug-ins folder', esc(info.root), `<button type="button" class="pill" data-do="folder">Show in ${words.files}</button>`),
        switchRow('autoUpdate'))
      + '<h3 class="gh">Hub</h3>'
      + card(switchRow('menuBar'), switchRow('openAtLogin'), switchRow('sounds'))
      + '<h3 class="gh">About</h3>'
      + card(row(`TaviHUB ${esc(info.version)}`, '© 2026 Tavilab. All rights reserved.',
        '<button type="button" class="pill" data-do="check">Check for Updates</button>',
        '<span class="pi about"><img src="img/tavi.png" alt=""></span>'));
  }

  function accountHtml() {
    const email = String(me().email || '');
    return '<div class="card">'
      + row(`<b class="an">${esc(userName())}</b>`, `${esc(email)} · signed in on this ${words.pc}`,
        '<span class="pair"><button type="button" class="pill" data-do="manage">Manage</button>'
        + '<button type="button" class="pill" data-do="signout">Sign Out</button></span>',
        '<span class="av"></span>')
      + '</div>';
  }

  function renderPage() {
    if (!S.lib) return;
    if (S.page === 'set') el.set.innerHTML = settingsHtml();
    else if (S.page === 'account') el.acc.innerHTML = accountHtml();
  }

  function showSwitch(sw, on) {
    sw.classList.toggle('on', on);
    sw.setAttribute('aria-checked', String(on));
  }

  async function flip(sw) {
    const key = sw.dataset.tg;
    const was = sw.classList.contains('on');
    showSwitch(sw, !was);
    try {
      S.settings = await hub.setSettings({ [key]: !was });
    } catch (e) {
      showSwitch(sw, was);
      sayText(e.message, true);
      return;
    }
    if (key === 'autoUpdate' && !was) autoUpdate();
  }

  async function signOut() {
    try { await hub.logout(); } catch (e) { /* signed out here all the same */ }
    S.lib = null;
    showSignin();
  }

  const PAGE_ACTIONS = {
    folder: () => hub.openFolder().catch(noop),
    check: () => checkNow(),
    manage: () => hub.openWeb(SITE + '/account').catch(noop),
    signout: () => signOut(),
  };

  for (const wrap of $$('.page-wrap')) {
    wrap.addEventListener('click', (e) => {
      const sw = e.target.closest('[data-tg]');
      if (sw) { flip(sw); return; }
      const action = e.target.closest('[data-do]');
      if (action && PAGE_ACTIONS[action.dataset.do]) PAGE_ACTIONS[action.dataset.do]();
    });
  }

  // ---------------------------------------------------------------- hub update card

  function hubIdle(note, label) {
    S.hubBusy = false;
    el.hubGo.classList.remove('busy');
    el.hubGo.style.removeProperty('--p');
    el.hubGo.textContent = label || 'Update';
    el.hubNote.textContent = note || 'New version';
  }

  async function checkHub() {
    if (S.hubBusy) return S.hubRel;
    let rel = null;
    try { rel = await hub.hubUpdate(); } catch (e) { rel = null; }
    if (!rel || typeof rel !== 'object') rel = null;
    el.hubup.hidden = !rel;
    S.hubRel = rel;
    if (!rel) return null;
    el.hubTitle.textContent = 'Hub ' + (rel.version == null ? '' : rel.version);
    el.hubup.title = typeof rel.notes === 'string' ? rel.notes : '';
    hubIdle();
    return rel;
  }

  el.hubGo.addEventListener('click', async () => {
    const rel = S.hubRel;
    if (!rel || S.hubBusy) return;
    if (!rel.setup && !rel.pkg) {
      hub.openWeb(rel.url).catch(noop);
      return;
    }
    S.hubBusy = true;
    el.hubGo.classList.add('busy');
    el.hubGo.style.setProperty('--p', '0%');
    el.hubGo.textContent = '0%';
    el.hubNote.textContent = 'Downloading…';
    try {
      await hub.hubInstall();
      el.hubNote.textContent = 'Restarting…';
    } catch (e) {
      if (e.code === 'cancelled') {
        hubIdle();
      } else {
        hubIdle('Didn’t update', 'Retry');
        el.hubup.title = e.message || '';
      }
    }
  });

  hub.onHubProgress((d) => {
    if (!S.hubBusy || !d) return;
    if (d.phase === 'download') {
      const pct = Math.max(0, Math.min(100, Math.round(Number(d.pct) || 0)));
      el.hubGo.style.setProperty('--p', pct + '%');
      el.hubGo.textContent = pct + '%';
    } else {
      el.hubGo.style.setProperty('--p', '100%');
      el.hubGo.textContent = '•••';
      el.hubNote.textContent = 'Installing…';
    }
  });

  // ---------------------------------------------------------------- sign-in screen

  const FIELD_OF_CODE = { email: el.fEmail, exists: el.fEmail, password: el.fPass, login: el.fPass };
  let errTimer = 0;

  function errTo(box, line, message) {
    clearTimeout(errTimer);
    if (box.classList.contains('off')) {
      line.textContent = message;
      line.classList.remove('swap');
      fold(box, true);
      return;
    }
    if (line.textContent === message && !line.classList.contains('swap')) return;
    line.classList.add('swap');
    errTimer = setTimeout(() => {
      line.textContent = message;
      line.classList.remove('swap');
    }, pause(170));
  }

  // Opens or folds a collapsible box. Its height eases from where it is to the content's
  // measured height or zero, and is let go once still, so a longer message still fits.
  const easingHeight = (box) => box.getAnimations().some((a) => a.transitionProperty === 'height');
  const freeHeight = (box) => { if (!easingHeight(box)) box.style.height = ''; };

  function fold(box, open) {
    const target = open ? box.firstElementChild.getBoundingClientRect().height : 0;
    box.style.height = box.getBoundingClientRect().height + 'px';
    void box.offsetHeight;  // the eased start is a length, not auto
    box.classList.toggle('off', !open);
    box.style.height = target + 'px';
    freeHeight(box);
  }

  for (const box of $$('.clp')) {
    for (const type of ['transitionend', 'transitioncancel']) {
      box.addEventListener(type, (e) => { if (e.target === box) freeHeight(box); });
    }
  }

  const collapse = (box) => fold(box, false);

  const unmarkFields = () => { for (const input of $$('input', el.authForm)) input.removeAttribute('aria-invalid'); };

  function fail(message, field) {
    errTo(el.errBox, el.err, message);
    unmarkFields();
    if (field) {
      field.setAttribute('aria-invalid', 'true');
      field.focus();
    }
  }

  // The error line folds away with the field marks it explained.
  function clearFail() {
    collapse(el.errBox);
    unmarkFields();
  }

  function showSignin() {
    S.lib = null;
    tell();
    if (S.page) leavePage();
    closeMenu();
    screen('signin');
    if (S.ticket !== null || mfaShown()) showMfa(false, true);
    setTimeout(() => el.fEmail.focus(), 50);
  }

  let modeTimer = 0;

  function setMode(m) {
    if (m === S.mode) return;
    S.mode = m;
    const up = m === 'up';
    el.authTabs.classList.toggle('up', up);
    for (const tab of $$('[role=tab]', el.authTabs)) {
      const on = tab.id === (up ? 'tab-up' : 'tab-in');
      tab.classList.toggle('on', on);
      tab.setAttribute('aria-selected', String(on));
    }
    fold(el.nameBox, up);
    el.nameBox.inert = !up;
    el.fPass.autocomplete = up ? 'new-password' : 'current-password';
    el.goText.classList.add('sw');
    clearTimeout(modeTimer);
    modeTimer = setTimeout(() => {
      el.goText.textContent = S.mode === 'up' ? 'Create account' : 'Sign in';
      el.goText.classList.remove('sw');
    }, pause(200));
    clearFail();
  }

  $('#tab-in').addEventListener('click', () => setMode('in'));
  $('#tab-up').addEventListener('click', () => setMode('up'));

  for (const input of $$('input', el.authForm)) {
    input.addEventListener('input', () => input.removeAttribute('aria-invalid'));
  }

  el.authForm.addEventListener('submit', async (e) => {
    e.preventDefault();
    if (el.authGo.classList.contains('wait')) return;
    const email = el.fEmail.value.trim();
    const password = el.fPass.value;
    if (!email) { fail('Enter your email.', el.fEmail); return; }
    if (!password) { fail('Enter your password.', el.fPass); return; }
    el.authGo.classList.add('wait');
    try {
      if (S.mode === 'up') {
        await hub.signup(el.fName.value.trim(), email, password);
      } else {
        const answer = await hub.login(email, password);
        if (answer && answer.mfa === true) {
          S.ticket = answer.ticket;
          el.fPass.value = '';
          clearFail();
          showMfa(true);
          return;
        }
      }
      el.fPass.value = '';
      if (await enter()) clearFail();
    } catch (err) {
      fail(err.message, FIELD_OF_CODE[err.code]);
    } finally {
      el.authGo.classList.remove('wait');
    }
  });

  async function webIn(via) {
    try {
      await hub.webSignIn(via);
      sayText('Finish signing in in your browser.');
    } catch (e) {
      fail(e.message);
    }
  }

  for (const button of $$('.sso')) button.addEventListener('click', () => webIn(button.dataset.sso.toLowerCase()));
  $('#web-in').addEventListener('click', () => webIn(''));

  const mfaShown = () => !el.mfaForm.classList.contains('off');

  function showMfa(on, now) {
    if (now) {
      el.authStack.classList.add('now');
      requestAnimationFrame(() => requestAnimationFrame(() => el.authStack.classList.remove('now')));
    }
    el.authMain.classList.toggle('off', on);
    el.authMain.inert = on;
    el.mfaForm.classList.toggle('off', !on);
    el.mfaForm.inert = !on;
    collapse(el.mfaErrBox);
    el.fCode.removeAttribute('aria-invalid');
    if (on) {
      el.fCode.value = '';
      setTimeout(() => el.fCode.focus(), 200);
    } else {
      S.ticket = null;
      if (!now) setTimeout(() => el.fPass.focus(), 200);
    }
  }

  el.fCode.addEventListener('input', () => {
    el.fCode.removeAttribute('aria-invalid');
    if (/^\d{3} ?\d{3}$/.test(el.fCode.value.trim())) el.mfaForm.requestSubmit();
  });

  el.mfaForm.addEventListener('submit', async (e) => {
    e.preventDefault();
    const code = el.fCode.value.trim();
    if (!code) {
      errTo(el.mfaErrBox, el.mfaErr, 'Enter the code from your app.');
      el.fCode.setAttribute('aria-invalid', 'true');
      return;
    }
    if (el.mfaGo.classList.contains('wait')) return;
    el.mfaGo.classList.add('wait');
    try {
      await hub.mfa(S.ticket, code);
    } catch (err) {
      el.mfaGo.classList.remove('wait');
      if (err.code === 'http-410') {
        showMfa(false);
        fail(err.message, el.fPass);
      } else {
        errTo(el.mfaErrBox, el.mfaErr, err.message);
        el.fCode.setAttribute('aria-invalid', 'true');
        el.fCode.select();
      }
      return;
    }
    S.ticket = null;
    try {
      await enter();
      showMfa(false, true);
    } catch (err) {
      showMfa(false);
      fail(err.message);
    } finally {
      el.mfaGo.classList.remove('wait');
    }
  });

  $('.mfa-back').addEventListener('click', () => showMfa(false));
  el.mfaForm.addEventListener('keydown', (e) => {
    if (e.key === 'Escape') showMfa(false);
  });

  hub.onSignedIn(() => {
    if (!S.lib) enter().catch((e) => fail(e.message));
  });
  hub.onSigninError((message) => {
    if (S.lib) sayText(message, true);
    else fail(message);
  });
  hub.onSigninMfa((ticket) => {
    if (S.lib) return;
    S.ticket = ticket;
    clearFail();
    showMfa(true);
  });

  // ---------------------------------------------------------------- events from the app

  hub.onStale(async () => {
    if (!S.lib) return;
    await refresh();
    checkHub();
    autoUpdate();
  });

  hub.onMenu((id) => {
    if (!S.lib) return;
    if (id === 'installed') showTab('installed');
    else if (id === 'settings') openPage('set');
    else if (id === 'check') checkNow();
    else if (id === 'updateAll') {
      const ups = ids(inState('update'));
      if (!ups.length) return;
      showTab('updates');
      install(ups);
    }
  });

  hub.onFocus((on) => { if (!on) closeMenu(); });

  // ---------------------------------------------------------------- keys

  document.addEventListener('keydown', (e) => {
    if (e.key === 'Escape') {
      closeMenu();
    } else if (e.key === 'Enter') {
      if (e.target.closest && e.target.closest('input, button, textarea, select')) return;
      if (S.page || !S.lib) return;
      act(S.sel === null ? null : byId(S.sel));
    } else if (e.key === ',' && (WIN ? e.ctrlKey : e.metaKey) && S.lib) {
      e.preventDefault();
      openPage('set');
    }
  });

  // ---------------------------------------------------------------- the pointer lean

  const LIVE = '.pill, .sso, .auth-go, .web-in, .tcm [role=menuitem], .sb .it, .me, .pr, .hubup';
  const ROW_LIKE = '.sb .it, .me, .pr, .hubup, .tcm [role=menuitem]';
  const springs = new Map();
  let hovered = null;
  let frame = 0;

  function letGo(target) {
    const s = springs.get(target);
    if (s) { s.tx = 0; s.ty = 0; }
    if (hovered === target) hovered = null;
    run();
  }

  function run() {
    if (!frame && springs.size) frame = requestAnimationFrame(step);
  }

  function step() {
    frame = 0;
    let moving = false;
    for (const [target, s] of springs) {
      s.vx = (s.vx + (s.tx - s.x) * 0.06) * 0.82;
      s.vy = (s.vy + (s.ty - s.y) * 0.06) * 0.82;
      s.x += s.vx;
      s.y += s.vy;
      const rest = Math.abs(s.x - s.tx) + Math.abs(s.y - s.ty) + Math.abs(s.vx) + Math.abs(s.vy) < 0.01;
      if (target !== hovered && rest) {
        springs.delete(target);
        target.style.removeProperty('--lx');
        target.style.removeProperty('--ly');
        continue;
      }
      target.style.setProperty('--lx', s.x.toFixed(2) + 'px');
      target.style.setProperty('--ly', s.y.toFixed(2) + 'px');
      if (!rest) moving = true;
    }
    if (moving) run();
  }

  function lean(e) {
    if (e.pointerType !== 'mouse') return;
    const target = e.buttons ? null : e.target.closest(LIVE);
    if (target !== hovered && hovered) letGo(hovered);
    if (!target || target.disabled) return;
    const box = target.getBoundingClientRect();
    let s = springs.get(target);
    if (!s) {
      s = { x: 0, y: 0, vx: 0, vy: 0, tx: 0, ty: 0 };
      springs.set(target, s);
    }
    const k = target.matches(ROW_LIKE) ? 1 : 2;
    const cx = box.left + box.width / 2 - s.x;
    const cy = box.top + box.height / 2 - s.y;
    const clamp = (v) => Math.max(-1, Math.min(1, v));
    s.tx = clamp((e.clientX - cx) / (box.width / 2 || 1)) * k;
    s.ty = clamp((e.clientY - cy) / (box.height / 2 || 1)) * k * 0.6;
    if (target !== hovered) {
      if (setting('sounds')) hub.hover();
      hovered = target;
    }
    run();
  }

  if (!calm) {
    document.addEventListener('pointermove', lean);
    document.addEventListener('pointerout', (e) => { if (!e.relatedTarget && hovered) letGo(hovered); });
  }

  // ---------------------------------------------------------------- the brand's bob

  // The mascot bobs 2px up and back every 3.2s, each way on ease-in-out, in whole device
  // pixels: a timer moves it when the eased path rounds to the next pixel and sleeps in
  // between (a smooth path has the window composed on every frame). At a device-pixel ratio
  // of 1 that is three positions, four moves a period. Hidden, it sleeps.
  const BOB_RISE = 2;
  const BOB_HALF = 1600;
  const bobbing = $('.brand img');
  let bobTimer = 0;

  // ease-in-out as the engine draws it, at a time from 0 to 1 ...
  const easing = new Animation(new KeyframeEffect(null, null, { duration: 1000, fill: 'both', easing: 'ease-in-out' }));
  const eased = (time) => {
    easing.currentTime = time * 1000;
    return easing.effect.getComputedTiming().progress;
  };

  // ... and the time at which it reaches a value.
  function easedTime(value) {
    let low = 0;
    let high = 1;
    while (high - low > 1e-9) {
      const mid = (low + high) / 2;
      if (eased(mid) < value) low = mid;
      else high = mid;
    }
    return low;
  }

  // [time in the period, device pixels up from then on], in time order.
  function bobMarks(dpr) {
    const pixels = BOB_RISE * dpr;
    const up = [];
    for (let k = 0; k + 0.5 < pixels; k++) up.push(easedTime((k + 0.5) / pixels) * BOB_HALF);
    return [...up.map((t, k) => [t, k + 1]), ...up.map((t, k) => [2 * BOB_HALF - t, k]).reverse()];
  }

  function bob() {
    const dpr = window.devicePixelRatio || 1;
    const marks = bobMarks(dpr);
    const phase = performance.now() % (2 * BOB_HALF);
    const next = marks.find(([t]) => t > phase) || [marks[0][0] + 2 * BOB_HALF];
    const passed = marks.filter(([t]) => t <= phase);
    const up = passed.length ? passed[passed.length - 1][1] : 0;
    bobbing.style.transform = up ? `translateY(${-up / dpr}px)` : '';
    bobTimer = setTimeout(bob, next[0] - phase + 1);
  }

  function bobWhileShown() {
    clearTimeout(bobTimer);
    if (document.visibilityState === 'visible') bob();
  }

  if (!calm) {
    document.addEventListener('visibilitychange', bobWhileShown);
    bobWhileShown();
  }

  // ---------------------------------------------------------------- start

  function splash(text, detail, frac) {
    try {
      hub.splash(text, detail || '', frac || 0).catch(noop);
    } catch (e) { /* the splash is only a courtesy */ }
  }

  async function enter() {
    splash('Checking your account', '', 0);
    const got = await hub.library();
    if (!got) {
      showSignin();
      return false;
    }
    const answer = await hub.settings();
    S.lib = got;
    S.info = answer;
    S.settings = answer;
    el.hv.textContent = 'Version ' + String(answer && answer.version || '').split('.').slice(0, 2).join('.');
    const ups = inState('update').length;
    splash('Looking for updates', ups ? ups + ' found' : 'none', 0.5);
    S.tab = 'all';
    S.sel = null;
    leavePage();
    el.ttl.textContent = TAB_TITLES.all;
    screen('lib');
    side();
    build(true);
    splash('Checking plug-ins', plugins().filter((p) => p.installed).length + ' installed', 0.75);
    checkHub();
    autoUpdate();
    tell();
    return true;
  }

  let enteringTimer = 0;

  window.hubShown = () => el.body.classList.remove('still');
  window.hubEnter = (coming) => {
    drawSelected();
    clearTimeout(enteringTimer);
    enteringTimer = setTimeout(() => el.body.classList.remove('entering'), 700);
    if (coming) setTimeout(window.hubShown, 1500);
    else window.hubShown();
  };
  window.hubLeave = () => {
    clearTimeout(enteringTimer);
    el.body.classList.add('entering');
    return new Promise((resolve) => requestAnimationFrame(() => requestAnimationFrame(resolve)));
  };

  // The shared page's static words, in this platform's form.
  function localise() {
    if (!WIN) return;
    const walker = document.createTreeWalker(document.body, NodeFilter.SHOW_TEXT);
    for (let node = walker.nextNode(); node; node = walker.nextNode()) {
      const text = node.nodeValue.replace(/\bMacs\b/g, words.pcs).replace(/\bMac\b/g, words.pc);
      if (text !== node.nodeValue) node.nodeValue = text;
    }
    for (const c of $$('.cnt')) if (c.textContent === '⌘,') c.textContent = words.settingsKey;
  }

  function paintSymbols() {
    for (const node of $$('[data-sf]')) {
      node.style.setProperty('--m', `url('${sf(node.dataset.sf)}')`);
      node.removeAttribute('data-sf');
    }
  }

  localise();
  paintSymbols();
  enter()
    .catch((e) => {
      showSignin();
      fail(e.message);
    })
    .then(() => {
      splash('Opening the Hub', '', 1);
      setTimeout(() => {
        el.body.classList.remove('booting');
        try { hub.ready().catch(noop); } catch (e) { /* the app shows the window anyway */ }
      }, 30);
    });
})();
