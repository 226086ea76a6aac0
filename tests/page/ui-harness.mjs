// Serves ui/ over local HTTP and opens Debian's chromium on it, headless, with a
// fresh profile. Every request the server sees is recorded, so a test can tell
// which files a page asked for.
import { createServer } from 'node:http';
import { mkdtemp, readFile, rm } from 'node:fs/promises';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { after, before } from 'node:test';
import { chromium } from 'playwright-core';

export const uiFolder = fileURLToPath(new URL('../../ui/', import.meta.url));

const types = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript; charset=utf-8',
  '.css': 'text/css; charset=utf-8',
  '.json': 'application/json',
  '.svg': 'image/svg+xml',
  '.png': 'image/png',
  '.jpg': 'image/jpeg',
  '.webp': 'image/webp',
  '.woff2': 'font/woff2',
  '.mp3': 'audio/mpeg',
};

export async function serveUi() {
  const requested = [];
  const server = createServer(async (request, response) => {
    const urlPath = decodeURIComponent(new URL(request.url, 'http://x').pathname);
    requested.push(urlPath);
    const file = path.join(uiFolder, urlPath === '/' ? 'index.html' : urlPath);
    if (!file.startsWith(uiFolder)) {
      response.writeHead(403).end();
      return;
    }
    try {
      const body = await readFile(file);
      response.writeHead(200, { 'content-type': types[path.extname(file)] ?? 'application/octet-stream' });
      response.end(body);
    } catch {
      response.writeHead(404, { 'content-type': 'text/plain' }).end('not found');
    }
  });
  await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
  return {
    origin: `http://127.0.0.1:${server.address().port}`,
    requested,
    close: () => new Promise((resolve) => server.close(resolve)),
  };
}

export async function openBrowser() {
  const profile = await mkdtemp(path.join(tmpdir(), 'ui-page-test-'));
  const args = ['--disable-gpu', '--disable-quic', '--no-first-run',
    '--disable-background-networking', '--disable-component-update', '--disable-sync'];
  const context = await chromium.launchPersistentContext(profile, {
    executablePath: '/usr/bin/chromium',
    headless: true,
    chromiumSandbox: process.getuid?.() !== 0,
    args,
    viewport: { width: 660, height: 400 },
  });
  return {
    context,
    close: async () => {
      await context.close();
      await rm(profile, { recursive: true, force: true });
    },
  };
}

// For a test file: the server, the browser and a tab on the server's origin without
// a page (so without a content policy), opened before its tests and closed after.
export function useUiBrowser() {
  const env = {};
  before(async () => {
    env.server = await serveUi();
    env.browser = await openBrowser();
    env.blank = await env.browser.context.newPage();
    await env.blank.goto(env.server.origin + '/no-such-page');
  });
  after(async () => {
    await env.browser?.close();
    await env.server?.close();
  });
  return env;
}
