// The game's web page in headless chromium, served from 127.0.0.1 as any static host would: the
// market drawn as its reference picture shows it, the layout kept upright in a wide window, the
// loading bar filling with the download, a finger's drag moving the camera, the market drawn again
// after the browser took the WebGL context away and gave it back, a tap on a panel button
// buying an upgrade, the save kept in IndexedDB over a reload, the same save file moving
// between the desktop game and the browser both ways, and the page's save menu: clear of the
// game's buttons, its download imported by the desktop game, a desktop export loaded through its
// file picker, and files the game cannot read refused with the save left as it was.
//
//     npm ci --prefix tests/web && node --test tests/web/page.test.mjs
//
// LARKSPUR_UPDATE_REFERENCES=1 draws the reference pictures of tests/web/reference anew.
import assert from 'node:assert/strict';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { after, before, test } from 'node:test';

import {
  compareImages,
  desktop,
  exportDataFolder,
  frames,
  here,
  hideTab,
  importDataFolder,
  locate,
  newPage,
  readFolder,
  startAll,
  status,
  tap,
  touchDrag,
  unexpectedLog,
  updateReferences,
  waitForFrames,
  waitForStatus,
  writeFolder,
} from './harness.mjs';

let env;
const temporary = [];

before(async () => {
  env = await startAll();
});

after(async () => {
  await env?.stop();
  for (const folder of temporary) fs.rmSync(folder, { recursive: true, force: true });
});

function temporaryFolder() {
  const folder = fs.mkdtempSync(path.join(os.tmpdir(), 'larkspur-web-test-'));
  temporary.push(folder);
  return folder;
}

// The save's money and the sum of its upgrade levels, from the desktop's `save dump`.
function dumpSave(folder) {
  const save = JSON.parse(desktop(['save', 'dump', '--data-dir', folder]));
  const levels = Object.entries(save.UpgradeServiceData?.NameToLevel || {}).filter(([key]) => key !== '$type');
  return { money: save.PlayerResourcesData?.Money, upgradeLevels: levels.reduce((sum, [, level]) => sum + level, 0) };
}

test('the page draws the market as its reference picture shows it', async (t) => {
  const page = await newPage(env.browser);
  // Fixed 1/60 s steps, stopped after 90: the same picture every time but for the rasteriser.
  await page.goto(env.url + '?fixed&frames=90&mute');
  const state = await waitForFrames(page, 90);
  assert.equal(state.width, 540);
  assert.equal(state.height, 960);
  const firstFrameMs = await page.evaluate(() => window.larkspurFirstFrameMs);
  t.diagnostic(`first frame ${firstFrameMs.toFixed(0)} ms after the page's navigation began`);
  assert.equal(await page.$eval('#loading', (e) => getComputedStyle(e).display), 'none', 'the loading bar is gone');

  const picture = await page.screenshot({ type: 'png' });
  const reference = path.join(here, 'reference', 'market-540x960.png');
  fs.mkdirSync(path.join(here, 'output'), { recursive: true });
  fs.writeFileSync(path.join(here, 'output', 'market-540x960.png'), picture);
  if (updateReferences || !fs.existsSync(reference)) {
    assert.ok(updateReferences, `no reference picture ${reference}: run with LARKSPUR_UPDATE_REFERENCES=1`);
    fs.writeFileSync(reference, picture);
  }
  const difference = compareImages(picture, fs.readFileSync(reference));
  t.diagnostic(`${(100 * difference.differing).toFixed(2)} % of pixels differ, mean ${difference.meanDifference.toFixed(2)}`);
  assert.ok(difference.sameSize);
  assert.ok(difference.differing < 0.03, `${(100 * difference.differing).toFixed(2)} % of the pixels differ`);
  assert.ok(difference.meanDifference < 4, `mean difference ${difference.meanDifference.toFixed(2)}`);
  assert.deepEqual(unexpectedLog(page), []);
  await page.larkspurContext.close();
});

test('a wide window keeps the portrait layout in a full-height column', async () => {
  const page = await newPage(env.browser);
  await page.setViewport({ width: 1280, height: 720, hasTouch: true });
  await page.goto(env.url + '?mute');
  await waitForFrames(page, 5);
  let state = await status(page);
  assert.deepEqual([state.width, state.height], [405, 720]);
  const box = await page.$eval('#canvas', (e) => e.getBoundingClientRect().toJSON());
  assert.deepEqual([box.left, box.top, box.width, box.height], [437, 0, 405, 720]);

  // Turned upright, the window is filled whole.
  await page.setViewport({ width: 600, height: 900, hasTouch: true });
  await frames(page, 5);
  state = await status(page);
  assert.deepEqual([state.width, state.height], [600, 900]);
  assert.deepEqual(unexpectedLog(page), []);
  await page.larkspurContext.close();
});

test('the loading bar fills as the download arrives and goes at the first frame', async () => {
  const page = await newPage(env.browser);
  const client = await page.createCDPSession();
  // About 4 MB a second: the download takes a second or two, long enough to watch.
  await client.send('Network.emulateNetworkConditions', {
    offline: false,
    latency: 20,
    downloadThroughput: 4 * 1024 * 1024,
    uploadThroughput: 1024 * 1024,
  });
  await page.goto(env.url + '?mute', { waitUntil: 'domcontentloaded' });
  const seen = await page.evaluate(
    () =>
      new Promise((resolve) => {
        const widths = new Set();
        (function watch() {
          widths.add(document.getElementById('fill').style.width);
          if (getComputedStyle(document.getElementById('loading')).display === 'none') return resolve([...widths]);
          setTimeout(watch, 10);
        })();
      }),
  );
  const percents = seen.filter((w) => w.endsWith('%')).map((w) => parseFloat(w));
  assert.ok(percents.some((p) => p > 0 && p < 100), `no partial progress seen: ${seen.join(' ')}`);
  assert.ok(percents.includes(100), `the bar never filled: ${seen.join(' ')}`);
  await page.larkspurContext.close();
});

// A browser context whose IndexedDB holds the data folder the desktop game leaves after args.
async function contextWithDesktopSave(args) {
  const folder = temporaryFolder();
  desktop(['run', '--headless', '--data-dir', folder, ...args]);
  const context = await env.browser.createBrowserContext();
  await importDataFolder(context, env.url, readFolder(folder));
  return { context, folder };
}

test('a finger dragged across the market, and the keys, move the camera along its rail', async () => {
  // Every section open, so that the rail reaches past the first.
  const { context } = await contextWithDesktopSave(['--seconds', '1', '--unlock-sections']);
  const page = await newPage(env.browser, { context });
  await page.goto(env.url + '?mute');
  const start = await waitForFrames(page, 10);
  assert.ok(start.railLength > 1, `rail of ${start.railLength} m`);
  await touchDrag(page, { x: 450, y: 600 }, { x: 100, y: 600 });
  const dragged = await frames(page, 30);
  const forward = dragged.rail - start.rail;
  assert.ok(Math.abs(forward) > 1, `the camera moved ${forward} m`);
  await touchDrag(page, { x: 100, y: 600 }, { x: 400, y: 600 });
  const back = (await frames(page, 30)).rail - dragged.rail;
  assert.ok(Math.sign(back) === -Math.sign(forward) && Math.abs(back) > 1, `then moved ${back} m`);

  // The desktop's keys: End jumps to the rail's far end, a held arrow scrolls back from it.
  await page.keyboard.press('End');
  const atEnd = await frames(page, 10);
  assert.ok(Math.abs(atEnd.rail - atEnd.railLength) < 0.01, `End went to ${atEnd.rail} of ${atEnd.railLength} m`);
  await page.keyboard.down('ArrowLeft');
  await frames(page, 20);
  await page.keyboard.up('ArrowLeft');
  const scrolled = await frames(page, 2);
  assert.ok(scrolled.rail < atEnd.rail - 1, `the arrow key scrolled to ${scrolled.rail} m`);
  // 1 to 4 (main row or keypad) show the sections, 20 m apart along the rail, as on the desktop.
  for (const [key, section] of [['Digit2', 1], ['Digit1', 0], ['Numpad4', 3], ['Digit3', 2]]) {
    await page.keyboard.press(key);
    const shown = await frames(page, 10);
    const wanted = (section * atEnd.railLength) / 3;
    assert.ok(Math.abs(shown.rail - wanted) < 0.5, `${key} showed ${shown.rail} m, not section ${section + 1} at ${wanted} m`);
  }
  assert.deepEqual(unexpectedLog(page), []);
  await page.larkspurContext.close();
});

test('a lost WebGL context comes back: the game plays on undrawn, then draws the market again', async (t) => {
  // Five minutes of play behind it: customers come in steadily.
  const { context } = await contextWithDesktopSave(['--seconds', '300', '--autoplay']);
  const page = await newPage(env.browser, { context });
  await page.goto(env.url + '?fixed&mute');
  await waitForFrames(page, 30);
  // The whole page, and the head-up display's top row (money, level, section, settings) alone.
  const hud = { clip: { x: 0, y: 0, width: 540, height: 170 } };
  const drawn = [await page.screenshot(), await page.screenshot(hud)];

  // WEBGL_lose_context takes the context away as a GPU reset would (asked for while there is one).
  await page.evaluate(() => {
    window.loseContext = document.getElementById('canvas').getContext('webgl2').getExtension('WEBGL_lose_context');
    window.loseContext.loseContext();
  });
  const lost = await waitForStatus(page, (s) => !s.drawing);
  assert.ok(compareImages(await page.screenshot(), drawn[0]).differing > 0.5, 'the market still shows');
  // Sales go on while nothing is drawn.
  const earned = await waitForStatus(page, (s, money) => !s.drawing && s.money > money, [lost.money]);
  assert.ok(earned.frames > lost.frames);

  await page.evaluate(() => window.loseContext.restoreContext());
  await waitForStatus(page, (s) => s.drawing);
  await frames(page, 5);
  // The market has moved on meanwhile (customers walk, a booster may be offered, the money rose).
  const [market, top] = [compareImages(await page.screenshot(), drawn[0]), compareImages(await page.screenshot(hud), drawn[1])];
  t.diagnostic(`after the loss ${(100 * market.differing).toFixed(2)} % of the page differs, ${(100 * top.differing).toFixed(2)} % of its top row`);
  assert.ok(market.differing < 0.1, `${(100 * market.differing).toFixed(2)} % of the page differs from before`);
  assert.ok(top.differing < 0.05, `${(100 * top.differing).toFixed(2)} % of the head-up display differs from before`);
  assert.deepEqual(unexpectedLog(page, [/The WebGL context was lost/]), []);
  await context.close();
});

test('a desktop save plays on in the browser, keeps a tapped upgrade over a reload, and goes back', async (t) => {
  // The desktop game writes a data folder with money to spend, which the page finds in its
  // IndexedDB, and loads.
  const { context, folder: desktopFolder } = await contextWithDesktopSave(['--seconds', '3', '--add-money', '50000']);
  const desktopSave = dumpSave(desktopFolder);
  assert.ok(desktopSave.money >= 50000);
  const page = await newPage(env.browser, { context });
  await page.goto(env.url + '?mute');
  await waitForFrames(page, 3);
  const loaded = await status(page);
  assert.ok(Math.abs(loaded.money - desktopSave.money) < 100, `${loaded.money} loaded of ${desktopSave.money}`);

  // A tap on the desk's button opens its panel; a tap on the earnings row's buy button buys.
  const deskButton = await locate(page, 'Market/greengrocer/Greengrocer/Desks/Desk 1/Upgrades button/Canvas/Button');
  assert.ok(deskButton, "the first desk's upgrade button is not shown");
  await tap(page, deskButton);
  await frames(page, 10);
  const buy = await locate(page, 'HUD/Views/UpgradeCashDeskView/Panel/Earnings/Buy');
  assert.ok(buy, 'the upgrade panel did not open');
  const beforeBuying = await status(page);
  await tap(page, buy);
  await frames(page, 10);
  const bought = await status(page);
  t.diagnostic(`money ${beforeBuying.money} before the tap, ${bought.money} after`);
  assert.ok(bought.money < beforeBuying.money - 1, 'the tap bought nothing');

  // The tab hidden: the game saves, the page copies the save to IndexedDB; a reload finds it.
  await hideTab(page);
  const saved = await status(page);
  assert.equal(saved.paused, true);
  await page.goto(env.url + '?mute&frames=1');
  const reloaded = await waitForFrames(page, 1);
  assert.equal(reloaded.money, saved.money, 'the balance after the reload is the saved one');
  assert.deepEqual(unexpectedLog(page), []);
  await page.close();

  // The browser's save, taken out of IndexedDB, loads in the desktop game with the upgrade bought.
  const browserFolder = temporaryFolder();
  const files = await exportDataFolder(context, env.url);
  assert.ok(files['Larkspur.dat'] && files['preferences.json'], `exported ${Object.keys(files).join(', ')}`);
  writeFolder(browserFolder, files);
  const browserSave = dumpSave(browserFolder);
  assert.equal(browserSave.money, saved.money);
  assert.equal(browserSave.upgradeLevels, desktopSave.upgradeLevels + 1, 'the bought upgrade is in the save');
  const played = desktop(['run', '--headless', '--seconds', '1', '--data-dir', browserFolder]);
  assert.match(played, /money: /);
  await context.close();
});

// The save menu opened afresh (its first message showing).
async function openSaveMenu(page) {
  await page.waitForSelector('#save-button', { visible: true });
  if (!(await page.$eval('#save-panel', (e) => e.hidden))) await page.click('#save-button');
  await page.click('#save-button');
  await page.waitForSelector('#save-panel', { visible: true });
}

// A file chosen through the save menu's picker; the menu's message once it has read the file.
async function chooseSaveFile(page, file) {
  await openSaveMenu(page);
  const first = await page.$eval('#save-message', (e) => e.textContent);
  const [chooser] = await Promise.all([page.waitForFileChooser(), page.click('#save-load')]);
  await chooser.accept([file]);
  await page.waitForFunction((text) => document.getElementById('save-message').textContent !== text, {}, first);
  return page.$eval('#save-message', (e) => e.textContent);
}

test("the save menu's button stays clear of the game's buttons, upright and in a wide window, and takes its keys", async () => {
  const page = await newPage(env.browser);
  await page.goto(env.url + '?mute');
  await waitForFrames(page, 3);
  const overlaps = (a, b) => a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
  for (const [width, height] of [[540, 960], [390, 844], [1280, 720]]) {
    await page.setViewport({ width, height, hasTouch: true });
    await frames(page, 5);
    // Placed at the next frame of the page after the window's change.
    await page.evaluate(() => new Promise((resolve) => requestAnimationFrame(() => requestAnimationFrame(resolve))));
    const button = await page.$eval('#save-button', (e) => e.getBoundingClientRect().toJSON());
    assert.ok(button.left >= 0 && button.right <= width && button.top >= 0, `${width}x${height}: off the page`);
    for (const path of ['HUD/Money', 'HUD/Level', 'HUD/Section', 'HUD/Settings', 'HUD/Unlocks']) {
      const at = await locate(page, path);
      const box = { left: at.x - at.width / 2, right: at.x + at.width / 2, top: at.y - at.height / 2, bottom: at.y + at.height / 2 };
      assert.ok(!overlaps(button, box), `${width}x${height}: the save button covers ${path}`);
    }
    if (width > height) {
      const column = await page.$eval('#canvas', (e) => e.getBoundingClientRect().toJSON());
      assert.ok(button.right <= column.left, `${width}x${height}: the button is not beside the game's column`);
    }
  }
  // The keyboard presses the focused button, not the game's keys.
  await page.focus('#save-button');
  await page.keyboard.press('Space');
  await page.waitForSelector('#save-panel', { visible: true, timeout: 5000 });
  await page.keyboard.press('Escape');
  await page.waitForSelector('#save-panel', { hidden: true, timeout: 5000 });
  assert.deepEqual(unexpectedLog(page), []);
  await page.larkspurContext.close();
});

test('the save downloaded from the page imports into the desktop game', async () => {
  const { context } = await contextWithDesktopSave(['--seconds', '3', '--add-money', '50000']);
  const page = await newPage(env.browser, { context });
  await page.goto(env.url + '?mute');
  await waitForFrames(page, 3);
  const downloads = temporaryFolder();
  const session = await page.createCDPSession();
  await session.send('Browser.setDownloadBehavior', {
    behavior: 'allow',
    downloadPath: downloads,
    eventsEnabled: true,
    browserContextId: context.id,
  });
  const ended = new Promise((resolve) => session.on('Browser.downloadProgress', (e) => e.state !== 'inProgress' && resolve(e)));
  await openSaveMenu(page);
  const before = await status(page);
  await page.click('#save-download');
  const download = await ended;
  const after = await status(page);
  assert.equal(download.state, 'completed');
  assert.match(path.basename(download.filePath), /^larkspur-save-\d{4}-\d\d-\d\d-\d{4}\.txt$/);
  assert.match(await page.$eval('#save-message', (e) => e.textContent), /^Downloaded larkspur-save-.*larkspur save import FILE\.$/);

  // The money the game had as it saved for the download.
  const desktopFolder = temporaryFolder();
  assert.match(desktop(['save', 'import', download.filePath, '--data-dir', desktopFolder]), /^Imported /);
  const { money } = dumpSave(desktopFolder);
  assert.ok(money >= before.money && money <= after.money, `${money} imported, ${before.money} to ${after.money} on the page`);
  assert.deepEqual(unexpectedLog(page), []);
  await context.close();
});

test("a save file loads through the page's picker once the game's reader takes it; others leave the save as it is", async () => {
  // The desktop's save, exported as a player would take it to the browser.
  const desktopFolder = temporaryFolder();
  desktop(['run', '--headless', '--seconds', '3', '--add-money', '77777', '--data-dir', desktopFolder]);
  const desktopMoney = dumpSave(desktopFolder).money;
  const files = temporaryFolder();
  const exported = path.join(files, 'market.txt');
  desktop(['save', 'export', exported, '--data-dir', desktopFolder]);

  // A new game on the page; the desktop's save takes its place after the player agrees.
  const page = await newPage(env.browser);
  await page.goto(env.url + '?mute');
  await waitForFrames(page, 3);
  const question = await chooseSaveFile(page, exported);
  assert.match(question, /^Load “market\.txt” \(\$77,7\d\d(\.\d+)? at level 1\)\? It takes the place of this game \(\$0 at level 1\)/);
  await Promise.all([page.waitForNavigation(), page.click('#save-replace')]);
  const loaded = await waitForFrames(page, 3);
  assert.ok(Math.abs(loaded.money - desktopMoney) < 100, `${loaded.money} after the reload, ${desktopMoney} on the desktop`);

  // Files the game cannot read, each refused with its reason.
  const text = fs.readFileSync(exported, 'utf8');
  const flipped = text.slice(0, 60) + (text[60] === 'A' ? 'B' : 'A') + text.slice(61);
  const refused = [
    ['empty.txt', '', /the file is empty/],
    ['notes.txt', 'apples, bread, milk', /cannot be deciphered with this installation's key/],
    ['damaged.txt', flipped, /the exported save is damaged: its checksum does not match/],
    // The desktop's own file, enciphered with that installation's key.
    ['Larkspur.dat', fs.readFileSync(path.join(desktopFolder, 'Larkspur.dat')), /cannot be deciphered with this installation's key.*larkspur save export FILE/],
  ];
  for (const [name, bytes, reason] of refused) {
    fs.writeFileSync(path.join(files, name), bytes);
    const message = await chooseSaveFile(page, path.join(files, name));
    assert.match(message, new RegExp(`^“${name.replace('.', '\\.')}” cannot be loaded: `));
    assert.match(message, reason);
    assert.match(message, /Your game is unchanged\.$/);
    assert.ok(await page.$eval('#save-confirm', (e) => e.hidden), `${name}: the page offers to load it`);
  }
  // Still the desktop's save, in the page and over a reload.
  await hideTab(page);
  const saved = await status(page);
  assert.ok(saved.money >= loaded.money, `${saved.money} after the refused files`);
  await page.goto(env.url + '?mute&frames=1');
  assert.equal((await waitForFrames(page, 1)).money, saved.money);
  assert.deepEqual(unexpectedLog(page), []);
  await page.close();

  // The new game the file replaced is kept as a backup, as the desktop lists backups.
  const browserFolder = temporaryFolder();
  writeFolder(browserFolder, await exportDataFolder(page.larkspurContext, env.url));
  assert.match(desktop(['save', 'backups', '--data-dir', browserFolder]), /money 0, level 1/);
  await page.larkspurContext.close();
});

test('an unreadable save in IndexedDB is kept aside and the game starts afresh', async () => {
  const context = await env.browser.createBrowserContext();
  await importDataFolder(context, env.url, { 'Larkspur.dat': Buffer.from('not a save at all') });
  const page = await newPage(env.browser, { context });
  await page.goto(env.url + '?mute');
  const state = await waitForFrames(page, 5);
  assert.equal(state.money, 0);
  await hideTab(page);
  await page.close();
  const files = await exportDataFolder(context, env.url);
  const aside = Object.keys(files).filter((name) => /^Larkspur\.dat\.unreadable-\d{8}T\d{6}Z$/.test(name));
  assert.equal(aside.length, 1, `kept: ${Object.keys(files).join(', ')}`);
  assert.equal(files[aside[0]].toString(), 'not a save at all');
  assert.ok(files['Larkspur.dat'], 'the fresh game saved at the pause');
  // What was wrong with the save, and where it was kept.
  const expected = [/Could not load save data/, /the save is not valid Base64/, /The unreadable save was kept as/];
  assert.deepEqual(unexpectedLog(page, expected), []);
  await context.close();
});
