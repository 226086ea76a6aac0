// window.hub: every call into the app and every event out of it.
(function () {
  'use strict';

  const EVENTS = ['progress', 'hubProgress', 'stale', 'menu', 'focus', 'fullscreen',
    'signedIn', 'signinError', 'signinMfa'];
  const handlers = Object.create(null);
  for (const name of EVENTS) handlers[name] = [];

  function post(fn, args) {
    return window.webkit.messageHandlers.hub.postMessage({ fn, args });
  }

  // Resolves with the answer's data; rejects with its message and code.
  async function call(fn, ...args) {
    const answer = await post(fn, args);
    if (answer && answer.ok === true) return answer.data;
    const failure = new Error(answer && typeof answer.error === 'string' ? answer.error : '');
    failure.code = answer ? answer.code : undefined;
    throw failure;
  }

  const on = (name) => (handler) => { handlers[name].push(handler); };

  window.hub = {
    library: () => call('library'),
    login: (email, password) => call('login', email, password),
    mfa: (ticket, code) => call('mfa', ticket, code),
    signup: (name, email, password) => call('signup', name, email, password),
    logout: () => call('logout'),
    webSignIn: (via) => call('webSignIn', via),
    install: (id, formats) => call('install', id, formats),
    uninstall: (id) => call('uninstall', id),
    hubUpdate: () => call('hubUpdate'),
    hubInstall: () => call('hubInstall'),
    settings: () => call('settings'),
    setSettings: (patch) => call('setSettings', patch),
    openFolder: () => call('openFolder'),
    openWeb: (url) => call('openWeb', url),
    status: (s) => call('status', s),
    window: (a) => call('window', a),
    splash: (text, detail, frac) => call('splash', text, detail, frac),
    ready: () => call('ready'),
    lens: (items) => call('lens', items),
    hover() {
      try { Promise.resolve(post('hover', [])).catch(() => {}); } catch (e) { /* no click then */ }
    },
    onProgress: on('progress'),
    onHubProgress: on('hubProgress'),
    onStale: on('stale'),
    onMenu: on('menu'),
    onFocus: on('focus'),
    onFullscreen: on('fullscreen'),
    onSignedIn: on('signedIn'),
    onSigninError: on('signinError'),
    onSigninMfa: on('signinMfa'),
  };

  window.__hubEmit = function (name, data) {
    const list = Object.prototype.hasOwnProperty.call(handlers, name) ? handlers[name] : null;
    if (!list) return;
    for (const handler of list.slice()) {
      try { handler(data); } catch (e) { setTimeout(() => { throw e; }); }
    }
  };

  document.addEventListener('click', (e) => {
    const button = e.target.closest && e.target.closest('[data-win]');
    if (button) window.hub.window(button.getAttribute('data-win')).catch(() => {});
  });

  window.hub.onFocus((on) => document.body.classList.toggle('blur-win', !on));
  window.hub.onFullscreen((on) => document.body.classList.toggle('full', !!on));

  // The web view's own menu stays only where copy and paste matter.
  document.addEventListener('contextmenu', (e) => {
    const field = e.target.closest && e.target.closest('input, textarea');
    if (!field) e.preventDefault();
  });
})();
