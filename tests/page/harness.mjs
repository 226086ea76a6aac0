// The main page in Debian's chromium, with a scripted host standing in for the app.
import { chromium } from 'playwright-core';
import { serveUi } from './ui-harness.mjs';

export function launch() {
  return chromium.launch({
    executablePath: '/usr/bin/chromium',
    headless: true,
    // the sandbox cannot start as root; everywhere else it stays on
    chromiumSandbox: process.getuid() !== 0,
    args: ['--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking',
      '--disable-component-update', '--disable-sync'],
  });
}

// A failure the host answers with, as the app's failure record.
export class HubFailure extends Error {
  constructor(message, code = 'error') {
    super(message);
    this.code = code;
  }
}

export function deferred() {
  let resolve;
  let reject;
  const promise = new Promise((a, b) => { resolve = a; reject = b; });
  return { promise, resolve, reject };
}

export const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

export async function until(check, what = 'condition', timeout = 5000) {
  const end = Date.now() + timeout;
  for (;;) {
    const value = await check();
    if (value) return value;
    if (Date.now() > end) throw new Error(`timed out waiting for ${what}`);
    await sleep(15);
  }
}

// ---------------------------------------------------------------- fixtures

export const ME = { name: 'Ada Lovelace', email: 'ada@example.com' };

export function plugin(id, fields = {}) {
  return {
    id,
    name: id[0].toUpperCase() + id.slice(1),
    sub: 'Effect',
    version: '1.0.0',
    color: null,
    releases: [],
    url: `https://tavilab.com/${id}`,
    formats: { vst3: { size: 5 * 1048576 } },
    installed: null,
    ...fields,
  };
}

export const installed = (version) => ({ version, formats: ['vst3'] });

// Two updates among three installed plug-ins, one not installed.
export function library(plugins) {
  return {
    me: ME,
    plugins: plugins || [
      plugin('vantor', { name: 'Vantor', sub: 'Tape delay', version: '1.3.0', installed: installed('1.2.0'),
        releases: [{ version: '1.3.0', date: '2026-12-11', notes: ['Warmer saturation', 'Sync to host tempo'] },
          { version: '1.2.0', date: '2026-10-02', notes: ['First release'] }] }),
      plugin('quellin', { name: 'Quellin', sub: 'Chorus', version: '2.0.0', installed: installed('2.0.0') }),
      plugin('pelmar', { name: 'Pelmar', sub: 'Reverb', version: '1.10', installed: installed('1.9') }),
      plugin('droswick', { name: 'Droswick', sub: 'Compressor', version: '0.9.0' }),
    ],
  };
}

export function settingsAnswer(fields = {}) {
  return {
    formats: { au: false, vst3: true },
    root: '/usr/local/lib/vst3',
    version: '1.1.5',
    backend: 'https://api.tavilab.com',
    platform: 'win',
    openAtLogin: false,
    ...fields,
  };
}

// ---------------------------------------------------------------- the scripted host

// Answers the page's calls from a table; every call is logged as { fn, args }.
export class Host {
  constructor(page, handlers) {
    this.page = page;
    this.calls = [];
    this.handlers = {
      library: () => library(),
      settings: () => settingsAnswer(),
      setSettings: (patch) => settingsAnswer(patch),
      hubUpdate: () => null,
      status: () => null,
      splash: () => null,
      ready: () => null,
      hover: () => null,
      window: () => null,
      openWeb: () => null,
      openFolder: () => null,
      logout: () => null,
      install: () => null,
      uninstall: () => 1,
      ...handlers,
    };
  }

  async answer(fn, args) {
    this.calls.push({ fn, args });
    const handler = this.handlers[fn];
    if (!handler) return { code: 'error', error: `Unknown call ${fn}`, ok: false };
    try {
      const data = await handler(...args);
      return { data: data === undefined ? null : data, ok: true };
    } catch (e) {
      return { code: e.code || 'error', error: e.message, ok: false };
    }
  }

  callsOf(fn) {
    return this.calls.filter((c) => c.fn === fn).map((c) => c.args);
  }

  waitCall(fn, count = 1, timeout) {
    return until(() => this.callsOf(fn).length >= count && this.callsOf(fn), `${count} "${fn}" call(s)`, timeout);
  }

  // As the app does it: a script that hands the event to window.__hubEmit.
  emit(name, data) {
    const json = JSON.stringify({ d: data === undefined ? null : data, n: name });
    return this.page.evaluate(`(function(m){window.__hubEmit && window.__hubEmit(m.n, m.d)})(${json})`);
  }
}

const SHIM = `(() => {
  window.hubPlatform = 'win';
  const mark = () => document.documentElement && document.documentElement.classList.add('win');
  if (document.documentElement) mark(); else document.addEventListener('readystatechange', mark, { once: true });
  window.webkit = { messageHandlers: { hub: { postMessage: (m) =>
    window.__hostCall(JSON.stringify({ fn: m.fn, args: m.args || [] })).then(JSON.parse) } } };
})();`;

// Opens the main page against a fresh host. Options: handlers, calm (reduced motion),
// shown (run hubEnter once "ready" came, as the app's hand-over does), viewport, scale
// (the device-pixel ratio), clock (a fake clock from the start, running until paused).
export async function openHub(browser, server, options = {}) {
  const context = await browser.newContext({
    viewport: options.viewport || { width: 1040, height: 680 },
    reducedMotion: options.calm ? 'reduce' : 'no-preference',
    deviceScaleFactor: options.scale || 1,
  });
  await context.route(/^https?:\/\/(?!127\.0\.0\.1)/, (route) => (options.site ? options.site(route) : route.abort()));
  const page = await context.newPage();
  const errors = [];
  page.on('pageerror', (e) => errors.push(e));
  const host = new Host(page, options.handlers);
  await page.exposeFunction('__hostCall', async (text) => {
    const m = JSON.parse(text);
    return JSON.stringify(await host.answer(m.fn, m.args));
  });
  await page.addInitScript(SHIM);
  if (options.clock) await page.clock.install({ time: 0 });
  await page.goto(server.origin + '/index.html');
  await host.waitCall('ready');
  if (options.shown !== false) await page.evaluate('window.hubEnter && hubEnter(false)');
  return { page, host, errors, close: () => context.close() };
}

// ---------------------------------------------------------------- page look-ups

export const text = (page, selector) => page.locator(selector).first().textContent();
export const texts = (page, selector) => page.locator(selector).allTextContents();
export const hasClass = (page, selector, cls) =>
  page.locator(selector).first().evaluate((node, c) => node.classList.contains(c), cls);
export const rowIds = (page) => page.locator('#list .pr').evaluateAll((rows) => rows.map((r) => r.dataset.id));
export const screenShown = (page) =>
  page.evaluate(() => Array.from(document.querySelectorAll('[data-s]')).filter((s) => !s.classList.contains('off')).map((s) => s.dataset.s));
export const toast = (page) => page.evaluate(() => {
  const t = document.getElementById('toast');
  return t.classList.contains('off') ? null : { text: t.querySelector('#toast-t').textContent, html: t.querySelector('#toast-t').innerHTML, bad: t.classList.contains('err') };
});
export const waitToast = (page, expected, timeout) =>
  until(async () => { const t = await toast(page); return t && t.text === expected && t; }, `toast "${expected}"`, timeout);
export const waitText = (page, selector, expected, timeout) =>
  until(async () => (await text(page, selector)) === expected, `${selector} to read "${expected}"`, timeout);

// One browser and one server for a test file.
export async function suite() {
  const browser = await launch();
  const server = await serveUi();
  return { browser, server, open: (options) => openHub(browser, server, options), close: async () => { await browser.close(); await server.close(); } };
}
