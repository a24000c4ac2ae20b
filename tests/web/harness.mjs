// What the browser tests share: the server, headless chromium (Debian's, drawing WebGL with
// SwiftShader), the page's state as it reports it, touches as a finger makes them, the page's data
// folder in IndexedDB read and written as IDBFS keeps it, the desktop game's command line, and a
// tolerant comparison of pictures.
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { PNG } from 'pngjs';
import puppeteer from 'puppeteer-core';

import { startServer } from './serve.mjs';

export const here = path.dirname(fileURLToPath(import.meta.url));
export const repository = path.resolve(here, '../..');
export const pageFolder = process.env.LARKSPUR_WEB_BUILD || path.join(repository, 'build/web');
// The desktop game, for the saves that move between the two builds.
export const desktopBinary = process.env.LARKSPUR_BINARY || path.join(repository, 'build/release/larkspur');
export const chromiumPath = process.env.CHROMIUM || '/usr/bin/chromium';
export const updateReferences = process.env.LARKSPUR_UPDATE_REFERENCES === '1';

// The page in a phone's shape, as the desktop window opens.
export const phone = { width: 540, height: 960, hasTouch: true, isMobile: false, deviceScaleFactor: 1 };

export async function startAll() {
  const { server, url } = await startServer({ root: pageFolder });
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'larkspur-chromium-'));
  const browser = await puppeteer.launch({
    executablePath: chromiumPath,
    headless: true,
    userDataDir: profile,
    args: [
      '--no-sandbox', // CI runs as root
      '--use-angle=swiftshader',
      '--enable-unsafe-swiftshader',
      '--ignore-gpu-blocklist',
      '--autoplay-policy=no-user-gesture-required',
      '--disable-background-timer-throttling',
      '--disable-renderer-backgrounding',
    ],
  });
  return {
    server,
    url,
    browser,
    async stop() {
      await browser.close();
      server.close();
      fs.rmSync(profile, { recursive: true, force: true });
    },
  };
}

// A page in a context of its own (its own IndexedDB), collecting what the page logs.
export async function newPage(browser, { context } = {}) {
  const owner = context || (await browser.createBrowserContext());
  const page = await owner.newPage();
  await page.setViewport(phone);
  page.larkspurLog = [];
  page.on('console', (message) => page.larkspurLog.push(`${message.type()}: ${message.text()}`));
  page.on('pageerror', (error) => page.larkspurLog.push(`pageerror: ${error.message}`));
  page.larkspurContext = owner;
  return page;
}

// Lines the page logged as errors or warnings, other than those named.
export function unexpectedLog(page, allowed = []) {
  return page.larkspurLog.filter(
    (line) => /^(error|warn|pageerror)/.test(line) && !allowed.some((pattern) => pattern.test(line)),
  );
}

export async function status(page) {
  const text = await page.evaluate(() =>
    typeof Module !== 'undefined' && Module.calledRun ? Module.ccall('larkspur_page_status', 'string', [], []) : 'null',
  );
  return JSON.parse(text);
}

export async function storage(page) {
  return page.evaluate(() => ({ ...Module.larkspurStorage }));
}

// Waits until condition(status, ...args) holds for the game's status; returns the status. The
// condition runs in the page, so it sees nothing of the test's but its arguments.
export async function waitForStatus(page, condition, args = [], timeout = 30000) {
  await page.waitForFunction(
    (source, args) => {
      if (typeof Module === 'undefined' || !Module.calledRun) return false;
      return (0, eval)(source)(JSON.parse(Module.ccall('larkspur_page_status', 'string', [], [])), ...args);
    },
    { timeout, polling: 50 },
    condition.toString(),
    args,
  );
  return status(page);
}

// Waits until the game has drawn at least `frames` frames; returns its status.
export async function waitForFrames(page, frames, timeout = 30000) {
  return waitForStatus(page, (s, wanted) => s.frames >= wanted, [frames], timeout);
}

// Where the scene object at path shows on the page, in CSS pixels; null when it is not shown.
export async function locate(page, objectPath) {
  const text = await page.evaluate((p) => Module.ccall('larkspur_page_locate', 'string', ['string'], [p]), objectPath);
  return JSON.parse(text);
}

// A finger put down at from, moved to `to` in steps a frame apart, and lifted.
export async function touchDrag(page, from, to, steps = 12) {
  await page.touchscreen.touchStart(from.x, from.y);
  for (let i = 1; i <= steps; ++i) {
    const t = i / steps;
    await nextFrame(page);
    await page.touchscreen.touchMove(from.x + (to.x - from.x) * t, from.y + (to.y - from.y) * t);
  }
  await nextFrame(page);
  await page.touchscreen.touchEnd();
}

// A finger's tap: down, a frame, up.
export async function tap(page, at) {
  await page.touchscreen.touchStart(at.x, at.y);
  await nextFrame(page);
  await nextFrame(page);
  await page.touchscreen.touchEnd();
}

export async function nextFrame(page) {
  await page.evaluate(() => new Promise((resolve) => requestAnimationFrame(() => resolve())));
}

// Waits for `count` more frames of the game.
export async function frames(page, count) {
  const start = (await status(page)).frames;
  return waitForFrames(page, start + count);
}

// The tab hidden, as the browser makes it when another tab comes to the front: the game pauses
// and saves, and the page copies its data folder to IndexedDB. Resolves once the copy is done.
export async function hideTab(page) {
  await page.evaluate(
    () =>
      new Promise((resolve, reject) => {
        const before = Module.larkspurStorage.completed;
        Object.defineProperty(document, 'visibilityState', { configurable: true, get: () => 'hidden' });
        Object.defineProperty(document, 'hidden', { configurable: true, get: () => true });
        document.dispatchEvent(new Event('visibilitychange'));
        const started = performance.now();
        (function check() {
          const s = Module.larkspurStorage;
          if (s.completed > before && !s.syncing && !s.again) return resolve();
          if (s.failed > 0) return reject(new Error('the copy to IndexedDB failed: ' + s.lastError));
          if (performance.now() - started > 10000) return reject(new Error('no copy to IndexedDB after the pause'));
          setTimeout(check, 20);
        })();
      }),
  );
}

// IDBFS's database of the folder /data: one entry per file and folder, keyed by its path.
const database = { name: '/data', version: 21, store: 'FILE_DATA' };

// The files of the page's data folder as IndexedDB holds them: { name: Buffer }. Read from a page
// of the same origin that is not the game (its 404 page), so nothing writes meanwhile.
export async function exportDataFolder(context, url) {
  const page = await context.newPage();
  await page.goto(new URL('not-the-game', url).href);
  const files = await page.evaluate(
    (db) =>
      new Promise((resolve, reject) => {
        const request = indexedDB.open(db.name, db.version);
        request.onerror = () => reject(request.error);
        request.onsuccess = () => {
          const all = request.result.transaction(db.store, 'readonly').objectStore(db.store).openCursor();
          const files = {};
          all.onerror = () => reject(all.error);
          all.onsuccess = () => {
            const cursor = all.result;
            if (!cursor) return resolve(files);
            const entry = cursor.value;
            if (entry.contents) {
              // IDBFS keeps what the program wrote as signed bytes, the rest as unsigned.
              const bytes = new Uint8Array(entry.contents.buffer, entry.contents.byteOffset, entry.contents.byteLength);
              let text = '';
              for (const byte of bytes) text += String.fromCharCode(byte);
              files[cursor.key.replace(/^\/data\//, '')] = btoa(text);
            }
            cursor.continue();
          };
        };
      }),
    database,
  );
  await page.close();
  return Object.fromEntries(Object.entries(files).map(([name, base64]) => [name, Buffer.from(base64, 'base64')]));
}

// Replaces the page's data folder in IndexedDB with files ({ name: Buffer }), as IDBFS would have
// stored them, from a page of the same origin that is not the game.
export async function importDataFolder(context, url, files) {
  const page = await context.newPage();
  await page.goto(new URL('not-the-game', url).href);
  const encoded = Object.fromEntries(Object.entries(files).map(([name, bytes]) => [name, bytes.toString('base64')]));
  await page.evaluate(
    (db, encoded) =>
      new Promise((resolve, reject) => {
        const request = indexedDB.open(db.name, db.version);
        request.onupgradeneeded = () => {
          const store = request.result.createObjectStore(db.store);
          store.createIndex('timestamp', 'timestamp', { unique: false });
        };
        request.onerror = () => reject(request.error);
        request.onsuccess = () => {
          const transaction = request.result.transaction(db.store, 'readwrite');
          const store = transaction.objectStore(db.store);
          store.clear();
          const now = new Date();
          const folders = new Set(['/data']);
          for (const name of Object.keys(encoded)) {
            const parts = name.split('/');
            for (let i = 1; i < parts.length; ++i) folders.add('/data/' + parts.slice(0, i).join('/'));
          }
          for (const folder of folders) store.put({ timestamp: now, mode: 0o40700 }, folder);
          for (const [name, base64] of Object.entries(encoded)) {
            const text = atob(base64);
            const contents = new Uint8Array(text.length);
            for (let i = 0; i < text.length; ++i) contents[i] = text.charCodeAt(i);
            store.put({ timestamp: now, mode: 0o100600, contents }, '/data/' + name);
          }
          transaction.oncomplete = () => resolve();
          transaction.onerror = () => reject(transaction.error);
        };
      }),
    database,
    encoded,
  );
  await page.close();
}

// Runs the desktop game's command line; its standard output.
export function desktop(args) {
  return execFileSync(desktopBinary, args, { encoding: 'utf8', stdio: ['ignore', 'pipe', 'pipe'] });
}

export function readFolder(folder) {
  const files = {};
  (function walk(relative) {
    for (const entry of fs.readdirSync(path.join(folder, relative), { withFileTypes: true })) {
      const name = relative ? `${relative}/${entry.name}` : entry.name;
      if (entry.isDirectory()) walk(name);
      else if (entry.isFile()) files[name] = fs.readFileSync(path.join(folder, name));
    }
  })('');
  return files;
}

export function writeFolder(folder, files) {
  for (const [name, bytes] of Object.entries(files)) {
    fs.mkdirSync(path.dirname(path.join(folder, name)), { recursive: true, mode: 0o700 });
    fs.writeFileSync(path.join(folder, name), bytes, { mode: 0o600 });
  }
}

// How far two pictures of the same size differ: the share of pixels whose colour moved by more
// than `threshold` in any channel, and the mean difference per channel.
export function compareImages(actualPng, expectedPng, threshold = 48) {
  const a = PNG.sync.read(actualPng);
  const b = PNG.sync.read(expectedPng);
  if (a.width !== b.width || a.height !== b.height) {
    return { sameSize: false, differing: 1, meanDifference: 255 };
  }
  let differing = 0;
  let total = 0;
  for (let i = 0; i < a.data.length; i += 4) {
    let most = 0;
    for (let c = 0; c < 3; ++c) {
      const d = Math.abs(a.data[i + c] - b.data[i + c]);
      total += d;
      most = Math.max(most, d);
    }
    if (most > threshold) ++differing;
  }
  const pixels = a.width * a.height;
  return { sameSize: true, differing: differing / pixels, meanDifference: total / (pixels * 3) };
}
