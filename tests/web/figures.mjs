// The web page's figures, measured as a player would meet them, against the targets:
// - the compressed download (gzip -9 of the page, its script, program and content): at most 6 MB;
// - page load to the first frame in headless chromium (the median of five fresh loads): at most 3 s;
// - the full market's frame: the page's CPU time per frame (its simulation, and the whole frame)
//   against the desktop build's simulation time per frame on the same save: at most twice it.
// The full market is a save the desktop game plays to with every section open and the autoplayer's
// purchases; both builds then load it and play the same frames: 120 to warm up (shaders compiled,
// buffers grown, and the crowd, which a save does not keep, walked in), then the 300 measured.
// Each build plays them twice, and the two are compared like for like:
// - at the display's pace, as a player meets them: the page as the browser calls its frames, the
//   desktop in a window (a virtual X display, Xvfb, when there is no other); both sleep between
//   frames, and a virtual machine's processor comes back from even 16 ms of sleep with its caches
//   cold, which can make the same frame twice as slow in either build;
// - one frame right after the other: the desktop offscreen (--offscreen), the page kept awake
//   between frames (?awake).
//
//     node tests/web/figures.mjs        (make web and the desktop build first; LARKSPUR_BINARY)
//
// Exits non-zero when a figure misses its target.
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import zlib from 'node:zlib';

import { desktop, desktopBinary, importDataFolder, newPage, pageFolder, readFolder, startAll, waitForFrames } from './harness.mjs';

const targets = { downloadMB: 6, firstFrameMs: 3000, frameRatio: 2 };
const results = [];
function report(name, value, target, unit, ok) {
  results.push(ok);
  console.log(`${ok ? 'ok  ' : 'MISS'} ${name}: ${value} ${unit} (target ${target} ${unit})`);
}

// Download.
let compressed = 0;
let raw = 0;
for (const suffix of ['html', 'js', 'wasm', 'data']) {
  const bytes = fs.readFileSync(path.join(pageFolder, `larkspur_page.${suffix}`));
  const gzipped = zlib.gzipSync(bytes, { level: 9 }).length;
  console.log(`     larkspur_page.${suffix}: ${(bytes.length / 1e6).toFixed(2)} MB, ${(gzipped / 1e6).toFixed(2)} MB compressed`);
  raw += bytes.length;
  compressed += gzipped;
}
report('compressed download', (compressed / 1e6).toFixed(2), targets.downloadMB, 'MB', compressed <= targets.downloadMB * 1e6);

const env = await startAll();
try {
  // First frame.
  const times = [];
  for (let i = 0; i < 5; ++i) {
    const page = await newPage(env.browser);
    await page.goto(env.url + '?mute');
    await waitForFrames(page, 1);
    times.push(await page.evaluate(() => window.larkspurFirstFrameMs));
    await page.larkspurContext.close();
  }
  times.sort((a, b) => a - b);
  console.log(`     first frames: ${times.map((t) => t.toFixed(0)).join(', ')} ms`);
  report('page load to first frame', times[2].toFixed(0), targets.firstFrameMs, 'ms', times[2] <= targets.firstFrameMs);

  // The full market.
  const folder = fs.mkdtempSync(path.join(os.tmpdir(), 'larkspur-figures-'));
  try {
    desktop(['run', '--headless', '--seconds', '600', '--autoplay', '--unlock-sections', '--add-money', '100000000', '--data-dir', folder]);
    const warmUp = 120;
    const frames = 300;
    const files = readFolder(folder);
    const playDesktop = (options) => {
      // Each play on the save as it was made: a play saves when it ends.
      const copy = fs.mkdtempSync(path.join(os.tmpdir(), 'larkspur-figures-play-'));
      try {
        fs.cpSync(folder, copy, { recursive: true });
        const args = ['play', '--mute', '--stats', '--seconds', String((warmUp + frames) / 60),
          '--warm-up-frames', String(warmUp), '--data-dir', copy, ...options];
        const played = options.includes('--offscreen') || process.env.DISPLAY
          ? desktop(args)
          : execFileSync('xvfb-run', ['-a', '-s', '-screen 0 1280x1024x24', desktopBinary, ...args],
            { encoding: 'utf8', stdio: ['ignore', 'pipe', 'pipe'] });
        return Number(/cpu:\s+([0-9.]+) ms simulation/.exec(played)[1]);
      } finally {
        fs.rmSync(copy, { recursive: true, force: true });
      }
    };
    const desktopPaced = playDesktop(['--size', '540x960']);
    const desktopBackToBack = playDesktop(['--offscreen']);
    const playPage = async (options) => {
      const context = await env.browser.createBrowserContext();
      await importDataFolder(context, env.url, files);
      const page = await newPage(env.browser, { context });
      await page.goto(`${env.url}?mute&fixed&frames=${warmUp + frames}&warm-up=${warmUp}${options}`);
      const done = await waitForFrames(page, warmUp + frames, 600000);
      await context.close();
      return done;
    };
    const paced = await playPage('');
    const awake = await playPage('&awake');
    const line = (s) => `${s.simulationMs.toFixed(3)} ms simulation, ${s.renderMs.toFixed(3)} ms render submission, ${s.frameMs.toFixed(3)} ms the whole frame`;
    console.log(`     at the display's pace: desktop ${desktopPaced.toFixed(3)} ms simulation per frame; page ${line(paced)} (${paced.width}x${paced.height})`);
    console.log(`     one frame after the other: desktop ${desktopBackToBack.toFixed(3)} ms simulation per frame; page ${line(awake)}`);
    for (const [name, page, desktopMs] of [["at the display's pace", paced, desktopPaced],
      ['one frame after the other', awake, desktopBackToBack]]) {
      report(`${name}: page simulation / desktop simulation`, (page.simulationMs / desktopMs).toFixed(2), targets.frameRatio, 'x',
        page.simulationMs <= targets.frameRatio * desktopMs);
      report(`${name}: page whole frame / desktop simulation`, (page.frameMs / desktopMs).toFixed(2), targets.frameRatio, 'x',
        page.frameMs <= targets.frameRatio * desktopMs);
    }
  } finally {
    fs.rmSync(folder, { recursive: true, force: true });
  }
} finally {
  await env.stop();
}
process.exit(results.every(Boolean) ? 0 : 1);
