// The web front end's figures for bench/README.md: the page's files gzipped, the page's load to its
// first title picture in headless Chromium, the frame's work in the page during play, and the
// replay verifier's speed under node. Run from the repository's root after the web build:
//
//     node bench/web-figures.mjs        (QUILMARE_WEB_BUILD and QUILMARE_BUILD as for tests/web)
import { spawnSync } from 'node:child_process';
import { readFileSync, readdirSync, statSync } from 'node:fs';
import { createRequire } from 'node:module';
import path from 'node:path';
import { gzipSync } from 'node:zlib';
import { firstGameCheckpoints, root, servePage, webBuild } from '../tests/web/support.mjs';

const pageDir = path.join(webBuild, 'page');
const median = (xs) => [...xs].sort((a, b) => a - b)[Math.floor(xs.length / 2)];
const quantile = (xs, q) => { const s = [...xs].sort((a, b) => a - b); return s[Math.min(s.length - 1, Math.floor(q * s.length))]; };

// Sizes.
let page = 0;
let font = 0;
for (const name of readdirSync(pageDir)) {
  const size = gzipSync(readFileSync(path.join(pageDir, name)), { level: 9 }).length;
  if (name === 'soundfont.sf2') font = size; else page += size;
  console.log(`gzip ${name}: ${(size / 1024).toFixed(1)} KiB of ${(statSync(path.join(pageDir, name)).size / 1024).toFixed(1)} KiB`);
}
console.log(`page files gzipped: ${(page / 1024 / 1024).toFixed(2)} MiB; the soundfont subset: ${(font / 1024 / 1024).toFixed(2)} MiB`);

// The verifier: frames a second over the kept replays, node's own start-up left out.
const verifier = path.join(webBuild, 'quilmare-verify.js');
const time = (args) => {
  const t = process.hrtime.bigint();
  spawnSync('node', ['--no-experimental-fetch', verifier, ...args]);
  return Number(process.hrtime.bigint() - t) / 1e6;
};
const startUp = median(Array.from({ length: 5 }, () => time([path.join(root, 'no-such.qrp')])));
let frames = 0;
let verifying = 0;
for (const name of readdirSync(path.join(root, 'tests', 'replays')).filter((f) => f.endsWith('.qrp'))) {
  const file = path.join(root, 'tests', 'replays', name);
  const cps = firstGameCheckpoints(readFileSync(file));
  frames += cps[cps.length - 1].frame;
  verifying += median(Array.from({ length: 5 }, () => time([file]))) - startUp;
}
console.log(`verify under node: ${frames} frames in ${verifying.toFixed(0)} ms past a start-up of ${startUp.toFixed(0)} ms: ${Math.round(frames / (verifying / 1000))} frames/s`);

// The page in headless Chromium.
const { chromium } = createRequire(path.join(webBuild, 'npm', 'package.json'))('playwright-core');
const { address, stop } = await servePage();
const browser = await chromium.launch({ executablePath: '/usr/bin/chromium', args: ['--no-sandbox'] });
const loads = [];
for (let run = 0; run < 7; ++run) {
  const context = await browser.newContext({ viewport: { width: 700, height: 1030 } });
  const p = await context.newPage();
  await p.goto(address);
  await p.waitForFunction(() => window.quilmare?.page.firstPicture != null, null, { timeout: 20000 });
  loads.push(await p.evaluate(() => window.quilmare.page.firstPicture));
  await context.close();
}
console.log(`page load to the first title picture: median ${median(loads).toFixed(0)} ms (${loads.map((l) => l.toFixed(0)).join(', ')})`);

const context = await browser.newContext({ viewport: { width: 700, height: 1030 } });
const p = await context.newPage();
await p.goto(address);
await p.waitForFunction(() => window.quilmare?.state()?.where === 'title', null, { timeout: 20000 });
await p.keyboard.press('Space');
await p.waitForFunction(() => window.quilmare.state().where === 'game');
await p.waitForTimeout(1000);
await p.evaluate(() => { window.quilmare.page.workTimes.length = 0; });
await p.keyboard.down('KeyX');
for (let sweep = 0; sweep < 30; ++sweep) {
  const key = sweep % 2 ? 'ArrowLeft' : 'ArrowRight';
  await p.keyboard.down(key);
  await p.waitForTimeout(1000);
  await p.keyboard.up(key);
}
const work = await p.evaluate(() => window.quilmare.page.workTimes.slice());
const s = await p.evaluate(() => window.quilmare.state());
console.log(`frame work in the page over ${work.length} frames (stage ${s.StageNo}, score ${s.Score}): p50 ${quantile(work, 0.5).toFixed(2)} ms, p99 ${quantile(work, 0.99).toFixed(2)} ms, max ${Math.max(...work).toFixed(2)} ms`);
await browser.close();
stop();
