// The sign-in screen: password sign-in, account creation, the two-step code, the browser sign-in.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import {
  suite, library, settingsAnswer, HubFailure, deferred,
  text, hasClass, screenShown, until, waitText, waitToast, sleep,
} from './harness.mjs';

let s;
before(async () => { s = await suite(); });
after(() => s.close());

// Signed out until a sign-in call succeeds.
function account(calls = {}) {
  const state = { signedIn: false };
  const succeed = (fn) => async (...args) => {
    const answer = fn ? await fn(...args) : null;
    if (!answer) state.signedIn = true;
    return answer;
  };
  return {
    state,
    handlers: {
      library: () => (state.signedIn ? library() : null),
      settings: () => settingsAnswer({ autoUpdate: false }),
      login: succeed(calls.login),
      signup: succeed(calls.signup),
      mfa: succeed(calls.mfa),
      webSignIn: calls.webSignIn || (() => null),
    },
  };
}

const open = (calls, options = {}) => {
  const a = account(calls);
  return s.open({ handlers: a.handlers, ...options }).then((opened) => ({ ...opened, account: a }));
};
const focused = (page) => page.evaluate(() => document.activeElement && document.activeElement.id);
const invalid = (page) => page.evaluate(() => Array.from(document.querySelectorAll('[aria-invalid=true]')).map((n) => n.id));
const errorLine = async (page) => ((await hasClass(page, '#err-box', 'off')) ? null : text(page, '#err'));
const onLibrary = (page) => until(async () => (await screenShown(page))[0] === 'lib', 'the library screen');

const empties = [
  { name: 'an empty email, even with an empty password', email: '  ', password: '', message: 'Enter your email.', field: 'f-email' },
  { name: 'an empty password', email: 'ada@example.com', password: '', message: 'Enter your password.', field: 'f-pass' },
];

for (const c of empties) {
  test(`sign in: ${c.name} is asked for and nothing is sent`, async () => {
    const { page, host, close } = await open({}, { calm: true });
    await page.fill('#f-email', c.email);
    await page.fill('#f-pass', c.password);
    await page.click('#auth-form .auth-go');
    assert.equal(await errorLine(page), c.message);
    assert.equal(await focused(page), c.field);
    assert.deepEqual(await invalid(page), [c.field]);
    assert.deepEqual(host.callsOf('login'), []);
    await close();
  });
}

const refusals = [
  { name: 'a wrong password marks the password', mode: 'in', message: 'Wrong email or password.', code: 'login', field: 'f-pass' },
  { name: 'a taken address marks the email', mode: 'up', message: 'An account with this email already exists.', code: 'exists', field: 'f-email' },
  { name: 'a bad address marks the email', mode: 'up', message: 'That email doesn’t look right.', code: 'email', field: 'f-email' },
  { name: 'a weak password marks the password', mode: 'up', message: 'Use at least 8 characters.', code: 'password', field: 'f-pass' },
  { name: 'no connection marks no field', mode: 'in', message: 'Can’t reach Tavilab. Check your connection.', code: 'offline', field: null },
];

for (const c of refusals) {
  test(`sign in: ${c.name}`, async () => {
    const refuse = () => { throw new HubFailure(c.message, c.code); };
    const { page, host, close } = await open({ login: refuse, signup: refuse }, { calm: true });
    if (c.mode === 'up') await page.click('#tab-up');
    await page.fill('#f-email', ' ada@example.com ');
    await page.fill('#f-pass', 'secret pw');
    await page.press('#f-pass', 'Enter');
    await until(async () => (await errorLine(page)) === c.message, 'the message');
    assert.deepEqual(await invalid(page), c.field ? [c.field] : []);
    if (c.field) assert.equal(await focused(page), c.field);
    assert.equal(await hasClass(page, '#auth-form .auth-go', 'wait'), false);
    const sent = c.mode === 'up' ? host.callsOf('signup') : host.callsOf('login');
    assert.deepEqual(sent, c.mode === 'up' ? [['', 'ada@example.com', 'secret pw']] : [['ada@example.com', 'secret pw']]);
    await close();
  });
}

test('sign in: success empties the password and shows the library', async () => {
  const gate = deferred();
  const { page, host, close } = await open({ login: () => gate.promise }, { calm: true });
  await page.fill('#f-email', 'ada@example.com');
  await page.fill('#f-pass', 'pw');
  await page.click('#auth-form .auth-go');
  assert.equal(await hasClass(page, '#auth-form .auth-go', 'wait'), true, 'the button waits');
  gate.resolve(null);
  await onLibrary(page);
  assert.equal(await page.inputValue('#f-pass'), '');
  assert.equal(await page.inputValue('#f-email'), 'ada@example.com');
  assert.equal(await text(page, '#who'), 'Ada Lovelace');
  assert.deepEqual(host.callsOf('status').at(-1), [{ name: 'Ada Lovelace', updates: 2, busy: false }]);
  await close();
});

test('create account: the name opens, the button changes after 200 ms, and back again', async () => {
  const { page, host, close } = await open({});
  await page.evaluate('hubEnter(false)');
  await page.clock.install({ time: 0 });
  await page.clock.pauseAt(1000);  // the label's 200 ms pause waits for the test, not the machine
  await page.click('#tab-up');
  assert.equal(await hasClass(page, '#name-box', 'off'), false);
  assert.equal(await page.locator('#name-box').evaluate((n) => n.inert), false);
  assert.equal(await page.getAttribute('#f-pass', 'autocomplete'), 'new-password');
  assert.equal(await page.getAttribute('#tab-up', 'aria-selected'), 'true');
  assert.equal(await text(page, '#auth-form .go-txt'), 'Sign in', 'the old label while it fades');
  await page.clock.runFor(200);
  await waitText(page, '#auth-form .go-txt', 'Create account', 1000);

  await page.fill('#f-name', '  Ada ');
  await page.fill('#f-email', 'ada@example.com');
  await page.click('#auth-form .auth-go');
  assert.equal(await errorLine(page), 'Enter your password.');
  await page.click('#tab-in');
  assert.equal(await hasClass(page, '#name-box', 'off'), true);
  assert.equal(await page.locator('#name-box').evaluate((n) => n.inert), true);
  assert.equal(await hasClass(page, '#err-box', 'off'), true, 'the error line collapses');
  assert.equal(await page.getAttribute('#f-pass', 'autocomplete'), 'current-password');
  await page.clock.runFor(200);
  await waitText(page, '#auth-form .go-txt', 'Sign in', 1000);

  await page.click('#tab-up');
  await page.fill('#f-pass', 'pw');
  await page.click('#auth-form .auth-go');
  await page.clock.runFor(1000);
  await onLibrary(page);
  assert.deepEqual(host.callsOf('signup'), [['Ada', 'ada@example.com', 'pw']]);
  await close();
});

// A field marked by an error keeps its mark only while the error line explains it.
const folds = [
  {
    name: 'switching to "Create account"', mode: 'in', field: 'f-pass',
    fold: (page) => page.click('#tab-up'),
  },
  {
    name: 'switching back to "Sign in"', mode: 'up', field: 'f-email',
    fold: (page) => page.click('#tab-in'),
  },
  {
    name: 'a "signinMfa" event, then "Back"', mode: 'in', field: 'f-pass',
    fold: async (page, host) => {
      await host.emit('signinMfa', 't-1');
      await page.click('.mfa-back');
    },
  },
];

for (const c of folds) {
  test(`sign in: ${c.name} folds the error line and clears the field it marked`, async () => {
    const { page, host, close } = await open({}, { calm: true });
    if (c.mode === 'up') await page.click('#tab-up');
    if (c.field === 'f-email') await page.fill('#f-pass', 'pw');
    else await page.fill('#f-email', 'ada@example.com');
    await page.click('#auth-form .auth-go');
    assert.deepEqual(await invalid(page), [c.field]);
    await c.fold(page, host);
    await until(() => hasClass(page, '.auth-main', 'off').then((off) => !off), 'the sign-in card');
    assert.equal(await errorLine(page), null);
    assert.deepEqual(await invalid(page), []);
    await close();
  });
}

// Signs in as far as the two-step form.
async function toCode(page) {
  await page.fill('#f-email', 'ada@example.com');
  await page.fill('#f-pass', 'pw');
  await page.click('#auth-form .auth-go');
  await until(() => hasClass(page, '#mfa-form', 'off').then((off) => !off), 'the two-step form');
  await until(async () => (await focused(page)) === 'f-code', 'the code field to take the focus');
}

const mfaLogin = () => ({ mfa: true, ticket: 't-1' });

const codes = [
  { name: 'six digits send themselves', typed: '123456', enter: false, sent: '123456' },
  { name: 'three digits, a blank and three send themselves', typed: '123 456', enter: false, sent: '123 456' },
  { name: 'a recovery code waits for Return', typed: 'abcd-efgh', enter: true, sent: 'abcd-efgh' },
];

for (const c of codes) {
  test(`two-step: ${c.name}`, async () => {
    const { page, host, close } = await open({ login: mfaLogin }, { calm: true });
    await toCode(page);
    assert.equal(await page.inputValue('#f-pass'), '', 'the password is emptied');
    assert.equal(await page.locator('.auth-main').evaluate((n) => n.inert), true);
    await page.locator('#f-code').pressSequentially(c.typed);
    await sleep(50);
    assert.deepEqual(host.callsOf('mfa'), c.enter ? [] : [['t-1', c.sent]]);
    if (c.enter) await page.press('#f-code', 'Enter');
    await onLibrary(page);
    assert.deepEqual(host.callsOf('mfa'), [['t-1', c.sent]]);
    assert.equal(await hasClass(page, '#mfa-form', 'off'), true, 'the sign-in card is back behind the library');
    await close();
  });
}

test('two-step: an empty code is asked for and nothing is sent', async () => {
  const { page, host, close } = await open({ login: mfaLogin }, { calm: true });
  await toCode(page);
  await page.click('#mfa-form .auth-go');
  assert.equal(await text(page, '#mfa-err'), 'Enter the code from your app.');
  assert.equal(await hasClass(page, '#mfa-err-box', 'off'), false);
  assert.deepEqual(await invalid(page), ['f-code']);
  assert.deepEqual(host.callsOf('mfa'), []);
  await close();
});

const mfaFailures = [
  {
    name: 'a lapsed ticket goes back to the password with the message',
    failure: new HubFailure('Your sign-in timed out. Sign in again.', 'http-410'),
    back: true,
  },
  {
    name: 'a wrong code stays on the code, marked and selected',
    failure: new HubFailure('That code didn’t work. Check the app and try again.', 'mfa'),
    back: false,
  },
];

for (const c of mfaFailures) {
  test(`two-step: ${c.name}`, async () => {
    const { page, close } = await open({ login: mfaLogin, mfa: () => { throw c.failure; } }, { calm: true });
    await toCode(page);
    await page.fill('#f-code', '000000');
    if (c.back) {
      await until(() => hasClass(page, '#mfa-form', 'off'), 'the sign-in card');
      assert.equal(await errorLine(page), c.failure.message);
      assert.deepEqual(await invalid(page), ['f-pass']);
      assert.equal(await focused(page), 'f-pass');
    } else {
      await waitText(page, '#mfa-err', c.failure.message);
      assert.deepEqual(await invalid(page), ['f-code']);
      assert.deepEqual(await page.evaluate(() => [document.activeElement.selectionStart, document.activeElement.selectionEnd]), [0, 6]);
      await page.fill('#f-code', '1');
      assert.deepEqual(await invalid(page), [], 'typing clears the mark');
    }
    await close();
  });
}

const backs = [
  { name: '"Back"', action: (page) => page.click('.mfa-back') },
  { name: 'Escape', action: (page) => page.press('#f-code', 'Escape') },
];

for (const c of backs) {
  test(`two-step: ${c.name} returns to the sign-in card without the ticket`, async () => {
    const { page, host, close } = await open({ login: mfaLogin }, { calm: true });
    await toCode(page);
    await c.action(page);
    assert.equal(await hasClass(page, '#mfa-form', 'off'), true);
    assert.equal(await hasClass(page, '.auth-main', 'off'), false);
    await until(async () => (await focused(page)) === 'f-pass', 'the password field to take the focus');
    await host.emit('signinMfa', 't-2');
    await until(async () => (await focused(page)) === 'f-code', 'the code field');
    await page.fill('#f-code', '654321');
    await onLibrary(page);
    assert.deepEqual(host.callsOf('mfa'), [['t-2', '654321']]);
    await close();
  });
}

const webButtons = [
  { selector: '.sso[data-sso="Apple"]', via: 'apple' },
  { selector: '.sso[data-sso="Google"]', via: 'google' },
  { selector: '#web-in', via: '' },
];

for (const c of webButtons) {
  test(`browser sign-in: ${c.selector} asks for "${c.via}"`, async () => {
    const { page, host, close } = await open({}, { calm: true });
    await page.click(c.selector);
    await waitToast(page, 'Finish signing in in your browser.');
    assert.deepEqual(host.callsOf('webSignIn'), [[c.via]]);
    await close();
  });
}

test('browser sign-in: a failed start shows in the error line; "signedIn" then shows the library', async () => {
  const refuse = () => { throw new HubFailure('Couldn’t open your browser.', 'web'); };
  const { page, host, account: a, close } = await open({ webSignIn: refuse }, { calm: true });
  await page.click('#web-in');
  await until(async () => (await errorLine(page)) === 'Couldn’t open your browser.', 'the message');
  await host.emit('signinError', 'The sign-in link has expired.');
  await until(async () => (await errorLine(page)) === 'The sign-in link has expired.', 'the later message');
  a.state.signedIn = true;
  await host.emit('signedIn', null);
  await onLibrary(page);
  await close();
});

test('browser sign-in: while the library shows, "signinMfa" does nothing and "signinError" is a toast', async () => {
  const { page, host, account: a, close } = await open({}, { calm: true });
  a.state.signedIn = true;
  await host.emit('signedIn', null);
  await onLibrary(page);
  const libraries = host.callsOf('library').length;
  await host.emit('signinMfa', 't-9');
  await host.emit('signedIn', null);
  assert.equal(await hasClass(page, '#mfa-form', 'off'), true);
  assert.deepEqual(await screenShown(page), ['lib']);
  await host.emit('signinError', 'Link expired');
  const t = await waitToast(page, 'Link expired');
  assert.equal(t.bad, true);
  assert.equal(host.callsOf('library').length, libraries, '"signedIn" while signed in does nothing');
  await close();
});

test('sign-in screen: the email field takes the focus', async () => {
  const { page, close } = await open({}, { calm: true });
  await until(async () => (await focused(page)) === 'f-email', 'the email field to take the focus');
  await close();
});
