// Pictures of the main page's screens, for looking at: node tests/page/screenshots.mjs <folder>
import { mkdir } from 'node:fs/promises';
import { join } from 'node:path';
import { suite, plugin, installed, library, settingsAnswer, HubFailure, deferred, sleep } from './harness.mjs';

const out = process.argv[2];
if (!out) {
  console.error('usage: node tests/page/screenshots.mjs <folder>');
  process.exit(2);
}
await mkdir(out, { recursive: true });

const plugins = () => [
  plugin('vantor', { name: 'Vantor', sub: 'Tape delay', version: '1.3.0', installed: installed('1.2.0'),
    formats: { vst3: { size: 48 * 1048576 } },
    releases: [{ version: '1.3.0', date: '2026-12-11', notes: ['Warmer saturation on the drive stage', 'Syncs to the host tempo', 'Lower CPU at high oversampling'] }] }),
  plugin('quellin', { name: 'Quellin', sub: 'Dimensional chorus', version: '2.0.0', installed: installed('2.0.0') }),
  plugin('pelmar', { name: 'Pelmar', sub: 'Plate reverb', version: '1.10', installed: installed('1.9') }),
  plugin('droswick', { name: 'Droswick', sub: 'Bus compressor', version: '0.9.0' }),
  plugin('zorvel', { name: 'Zorvel', sub: 'Spectral freeze', version: '1.0.0' }),
  plugin('brintle35', { name: 'Brintle 35', sub: 'Drum machine', version: '3.5.0', installed: installed('3.5.0') }),
];

const base = {
  library: () => library(plugins()),
  settings: () => settingsAnswer({ autoUpdate: false, root: 'C:\\Program Files\\Common Files\\VST3' }),
  hubUpdate: () => ({ version: '1.2.0', url: 'https://tavilab.com/hub', notes: 'Faster start', setup: { url: 'x' } }),
  install: () => new Promise(() => {}),
};

const s = await suite();
const shoot = async (page, name) => {
  await sleep(900);
  await page.screenshot({ path: join(out, name + '.png') });
};

try {
  let o = await s.open({ handlers: base });
  await shoot(o.page, 'library');
  await o.page.click('.pr[data-id="droswick"] [data-act]');
  await o.page.click('.pr[data-id="zorvel"] [data-act]');
  await o.host.emit('progress', { id: 'droswick', pct: 62 });
  await o.page.click('.pr[data-id="droswick"]');
  await o.page.click('#more');
  await shoot(o.page, 'library-installing-menu');
  await o.page.keyboard.press('Escape');
  await o.page.click('.it[data-tab="updates"]');
  await shoot(o.page, 'library-updates');
  await o.page.fill('#q', 'nothing like it');
  await shoot(o.page, 'library-search-empty');
  await o.page.click('.it[data-page="set"]');
  await shoot(o.page, 'settings');
  await o.page.click('.me');
  await shoot(o.page, 'account');
  await o.close();

  const refuse = () => { throw new HubFailure('Wrong email or password.', 'login'); };
  o = await s.open({ handlers: { ...base, library: () => null, login: refuse } });
  await shoot(o.page, 'signin');
  await o.page.fill('#f-email', 'ada@example.com');
  await o.page.fill('#f-pass', 'not it');
  await o.page.click('#auth-form .auth-go');
  await o.page.click('#tab-up');
  await o.page.click('#tab-in');
  await o.page.fill('#f-pass', 'not it');
  await o.page.press('#f-pass', 'Enter');
  await shoot(o.page, 'signin-error');
  await o.host.emit('signinMfa', 'ticket');
  await shoot(o.page, 'signin-two-step');
  await o.close();

  const gate = deferred();
  o = await s.open({ handlers: { ...base, install: () => gate.promise } });
  await o.page.click('.pr[data-id="droswick"] [data-act]');
  gate.resolve(null);
  await shoot(o.page, 'toast');
  await o.page.setViewportSize({ width: 960, height: 620 });
  await shoot(o.page, 'library-smallest');
  await o.close();
} finally {
  await s.close();
}
