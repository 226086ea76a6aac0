// Debian's chromium through playwright-core, with a fresh profile, and the hub's own
// injected scripts as the built program holds them.
import { execFileSync } from 'node:child_process';
import { mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { chromium } from 'playwright-core';

const flags = ['--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking',
  '--disable-component-update', '--disable-sync'];

export function injectedScript(which) {
  const build = process.env.TAVI_BUILD_DIR;
  if (!build) throw new Error('TAVI_BUILD_DIR names the build folder');
  return execFileSync(join(build, 'src/tools/page_script'), [which], { encoding: 'utf8' });
}

export async function openBrowser() {
  const profile = mkdtempSync(join(tmpdir(), 'tavi-page-'));
  const args = [...flags];
  if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
  const context = await chromium.launchPersistentContext(profile, {
    executablePath: '/usr/bin/chromium', headless: true, args, viewport: { width: 1040, height: 680 },
  });
  return {
    context,
    async close() {
      await context.close();
      rmSync(profile, { recursive: true, force: true });
    },
  };
}
