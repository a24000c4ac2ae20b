// Where the page's frame goes at the full market: chromium's CPU profiler (the DevTools protocol's
// Profiler domain) samples the page over the frames that figures.mjs measures, and the samples taken
// inside the game's frame are summed by the function they fell in and by the frame's callees.
//
//     cmake --preset web -B build/web-profiling -DLARKSPUR_WEB_PROFILING=ON -DLARKSPUR_BUILD_TESTS=OFF
//     cmake --build build/web-profiling --target larkspur_page
//     LARKSPUR_WEB_BUILD=build/web-profiling node tests/web/profile.mjs [--awake] [PROFILE.cpuprofile]
//
// --awake keeps the page awake between frames (as figures.mjs measures it the second time).
// Without LARKSPUR_WEB_PROFILING the program's functions have no names. The profile file, when
// named, opens in the browser's developer tools. The sampler's own cost shows in the frame's times.
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';

import { desktop, importDataFolder, newPage, readFolder, startAll, waitForFrames } from './harness.mjs';

const warmUp = 120;
const frames = 300;
// The page's loop callback (the lambda PageMain.cpp's main hands to the browser's loop, numbered
// by the compiler among the file's lambdas): every frame's samples lie below it.
const frameFunction = /^main::\$_\d+::__invoke\(void\*\)$/;
const listed = 30;

// Milliseconds of samples by function name, over the samples below frameFunction: where they
// fell (self), and which of its direct callees they fell under (callees).
function summarize(profile) {
  const nodes = new Map(profile.nodes.map((node) => [node.id, node]));
  const parent = new Map();
  for (const node of profile.nodes) for (const child of node.children || []) parent.set(child, node.id);
  const sampled = new Map();
  profile.samples.forEach((id, i) => sampled.set(id, (sampled.get(id) || 0) + (profile.timeDeltas[i + 1] ?? 0) / 1000));
  const self = new Map();
  const callees = new Map();
  let total = 0;
  const add = (map, key, ms) => map.set(key, (map.get(key) || 0) + ms);
  for (const [id, ms] of sampled) {
    const chain = [];
    for (let at = id; at !== undefined; at = parent.get(at)) chain.push(nodes.get(at).callFrame.functionName || '(anonymous)');
    const frame = chain.findIndex((name) => frameFunction.test(name));
    if (frame < 0) continue;
    total += ms;
    add(self, chain[0], ms);
    add(callees, frame === 0 ? '(the frame itself)' : chain[frame - 1], ms);
  }
  return { total, self, callees };
}

function print(title, map, total) {
  console.log(title);
  for (const [name, ms] of [...map].sort((a, b) => b[1] - a[1]).slice(0, listed)) {
    console.log(`${((100 * ms) / total).toFixed(1).padStart(6)}% ${(ms / frames).toFixed(4)} ms/frame  ${name.slice(0, 140)}`);
  }
}

const awake = process.argv.includes('--awake');
const out = process.argv.slice(2).find((arg) => arg !== '--awake');
const env = await startAll();
const folder = fs.mkdtempSync(path.join(os.tmpdir(), 'larkspur-profile-'));
try {
  desktop(['run', '--headless', '--seconds', '600', '--autoplay', '--unlock-sections', '--add-money', '100000000', '--data-dir', folder]);
  const context = await env.browser.createBrowserContext();
  await importDataFolder(context, env.url, readFolder(folder));
  const page = await newPage(env.browser, { context });
  await page.goto(`${env.url}?mute&fixed&frames=${warmUp + frames}&warm-up=${warmUp}${awake ? '&awake' : ''}`);
  await waitForFrames(page, warmUp, 300000);
  const session = await page.createCDPSession();
  await session.send('Profiler.enable');
  await session.send('Profiler.setSamplingInterval', { interval: 50 });
  await session.send('Profiler.start');
  const done = await waitForFrames(page, warmUp + frames, 600000);
  const { profile } = await session.send('Profiler.stop');
  await context.close();
  if (out) fs.writeFileSync(out, JSON.stringify(profile));
  console.log(`${done.measuredFrames} frames: ${done.simulationMs.toFixed(3)} ms simulation, ${done.renderMs.toFixed(3)} ms render submission, ${done.frameMs.toFixed(3)} ms the whole frame (with the sampler)`);
  const { total, self, callees } = summarize(profile);
  console.log(`samples inside the frame: ${(total / frames).toFixed(3)} ms a frame`);
  print('--- by function', self, total);
  print('--- by the frame\'s callees, with theirs', callees, total);
} finally {
  fs.rmSync(folder, { recursive: true, force: true });
  await env.stop();
}
