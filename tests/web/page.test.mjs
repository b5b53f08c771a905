// The page in a real browser: Debian's chromium, headless, driven by playwright-core, the page
// served from the web build's folder by python's http.server on a free port of the loopback.
import assert from 'node:assert/strict';
import { mkdtempSync, readFileSync, writeFileSync } from 'node:fs';
import { createRequire } from 'node:module';
import os from 'node:os';
import path from 'node:path';
import { after, before, test } from 'node:test';
import { desktopBuild, root, run, servePage, verifyOnDesktop, webBuild } from './support.mjs';

const { chromium } = createRequire(path.join(webBuild, 'npm', 'package.json'))('playwright-core');
const scratch = mkdtempSync(path.join(os.tmpdir(), 'quilmare-page-'));
let stopServer;
let browser;
let address;

before(async () => {
  ({ address, stop: stopServer } = await servePage());
  browser = await chromium.launch({ executablePath: '/usr/bin/chromium', args: ['--no-sandbox', '--autoplay-policy=no-user-gesture-required'] });
});

after(async () => {
  await browser?.close();
  stopServer?.();
});

// Waits until the page has shown its first picture.
const ready = (page) => page.waitForFunction(() => window.quilmare?.page.firstPicture != null, null, { timeout: 15000 });

// A fresh page in a browser profile of its own (its storage outlives a reload, not the context),
// with the test's own decoder of pictures in it: window.testPixels(base64 PNG) gives its width,
// height and RGBA bytes.
async function openPage(context) {
  const page = await context.newPage();
  const errors = [];
  page.on('pageerror', (e) => errors.push(e.message));
  await page.addInitScript(() => {
    window.testPixels = async (base64) => {
      const bitmap = await createImageBitmap(await (await fetch('data:image/png;base64,' + base64)).blob());
      const g = new OffscreenCanvas(bitmap.width, bitmap.height).getContext('2d');
      g.drawImage(bitmap, 0, 0);
      return { w: bitmap.width, h: bitmap.height, data: g.getImageData(0, 0, bitmap.width, bitmap.height).data };
    };
  });
  await page.goto(address);
  await ready(page);
  return { page, errors };
}

const state = (page) => page.evaluate(() => window.quilmare.state());

async function until(page, what, test, timeout = 15000) {
  const end = Date.now() + timeout;
  for (;;) {
    const s = await state(page);
    if (test(s)) return s;
    if (Date.now() > end) throw new Error(`${what}: still ${JSON.stringify({ where: s.where, MyX: s.MyX, Score: s.Score })}`);
    await page.waitForTimeout(50);
  }
}

async function clickMenu(page, item) {
  await page.click(`#bar .menu:has([data-name="${item}"]) .top`);
  await page.click(`#bar [data-name="${item}"]`);
}

test('the title appears, Space starts a game and a held arrow key moves the ship', async () => {
  const context = await browser.newContext({ viewport: { width: 700, height: 1030 } });
  const { page, errors } = await openPage(context);
  await until(page, 'the title', (s) => s.where === 'title');
  await page.keyboard.press('Space');
  const playing = await until(page, 'a game', (s) => s.where === 'game' && !s.MyDead);
  // The ship keeps still until a key moves it, then moves with the key held.
  await page.waitForTimeout(300);
  const still = await state(page);
  assert.equal(still.MyX, playing.MyX);
  await page.keyboard.down('ArrowLeft');
  const moved = await until(page, 'the ship moving left', (s) => s.MyX < still.MyX - 20);
  await page.keyboard.up('ArrowLeft');
  assert.ok(moved.MyY === still.MyY, 'left moves along the row only');
  await page.keyboard.down('ArrowUp');
  await until(page, 'the ship moving up', (s) => s.MyY < still.MyY - 20);
  await page.keyboard.up('ArrowUp');
  assert.deepEqual(errors, []);
  await context.close();
});

test('sound starts at the first key: the stage\'s piece plays on the synthesiser, and BGM unchecked stops it', async () => {
  const context = await browser.newContext({ viewport: { width: 700, height: 1030 } });
  const { page, errors } = await openPage(context);
  await until(page, 'the title', (s) => s.where === 'title');
  assert.equal(await page.evaluate(() => window.quilmare.sound.context), null, 'no sound before a key');
  await page.keyboard.press('Space');
  await until(page, 'a game', (s) => s.where === 'game');
  const playing = () => page.evaluate(async () => {
    const synth = window.quilmare.sound.synth;
    await window.quilmare.sound.queue;
    return synth ? synth.isPlayerPlaying() : null;
  });
  const end = Date.now() + 15000;
  while ((await playing()) !== true && Date.now() < end) await page.waitForTimeout(100);
  assert.equal(await playing(), true, 'the piece plays');
  await clickMenu(page, 'Menu006');
  await until(page, 'BGM unchecked', (s) => s.BgmRepeat === false || s.BgmRepeat === 0);
  await page.waitForTimeout(200);
  assert.equal(await playing(), false, 'the piece stopped');
  assert.deepEqual(errors, []);
  await context.close();
});

test('a key bound anew in the controls panel steers the ship, and the binding outlives a reload', async () => {
  const context = await browser.newContext({ viewport: { width: 700, height: 1030 } });
  let { page, errors } = await openPage(context);
  await until(page, 'the title', (s) => s.where === 'title');
  await clickMenu(page, 'pageControls');
  await page.click('#controls tr:nth-child(3) button');  // left
  await page.keyboard.press('KeyA');
  await page.click('#controls > button:last-child');
  const game = async () => {
    await page.keyboard.press('Space');
    const start = await until(page, 'a game', (s) => s.where === 'game' && !s.MyDead);
    await page.keyboard.down('ArrowLeft');
    await page.waitForTimeout(400);
    await page.keyboard.up('ArrowLeft');
    assert.equal((await state(page)).MyX, start.MyX, 'the old key no longer steers');
    await page.keyboard.down('KeyA');
    await until(page, 'the new key steering left', (s) => s.MyX < start.MyX - 20);
    await page.keyboard.up('KeyA');
  };
  await game();
  await page.reload();
  await ready(page);
  await until(page, 'the title after the reload', (s) => s.where === 'title');
  await game();
  assert.deepEqual(errors, []);
  await context.close();
});

// A pad in the page's place of the Gamepad API: standard mapping, its parts set by the test.
function fakePad() {
  const pad = { id: 'test pad', index: 0, connected: true, mapping: 'standard', axes: [0, 0, 0, 0],
    buttons: Array.from({ length: 17 }, () => ({ pressed: false, value: 0 })) };
  window.testPad = pad;
  navigator.getGamepads = () => [pad, null, null, null];
}

test('the page pauses when it loses focus; P and a pad\'s Start go on, and the pad steers as on the desktop', async () => {
  const context = await browser.newContext({ viewport: { width: 700, height: 1030 } });
  await context.addInitScript(fakePad);
  const { page, errors } = await openPage(context);
  await until(page, 'the title', (s) => s.where === 'title');
  await page.evaluate(() => window.dispatchEvent(new Event('gamepadconnected')));
  await until(page, 'the pad taken up', (s) => s.JoyEnabled);
  await page.keyboard.press('Space');
  const start = await until(page, 'a game', (s) => s.where === 'game' && !s.MyDead);
  const stick = (x, y) => page.evaluate(([x, y]) => { window.testPad.axes[0] = x; window.testPad.axes[1] = y; }, [x, y]);
  const button = (i, on) => page.evaluate(([i, on]) => { window.testPad.buttons[i].pressed = on; }, [i, on]);
  // Within a fifth of its travel the stick is at rest; beyond, it steers.
  await stick(0.13, -0.13);
  await page.waitForTimeout(400);
  assert.deepEqual([(await state(page)).MyX, (await state(page)).MyY], [start.MyX, start.MyY]);
  await stick(-1, 0);
  const moved = await until(page, 'the stick steering left', (s) => s.MyX < start.MyX - 20);
  await stick(0, 0);

  const pauses = [
    ['the window losing focus', () => page.evaluate(() => window.dispatchEvent(new Event('blur')))],
    ['the page hidden', () => page.evaluate(() => {
      Object.defineProperty(document, 'hidden', { value: true, configurable: true });
      document.dispatchEvent(new Event('visibilitychange'));
      delete document.hidden;
    })],
  ];
  const goOns = [
    ['P', () => page.keyboard.press('KeyP')],
    ['the pad\'s Start', async () => { await button(9, true); await page.waitForTimeout(200); await button(9, false); }],
  ];
  for (const [i, [why, pause]] of pauses.entries()) {
    await pause();
    const held = await until(page, `paused by ${why}`, (s) => s.Paused);
    await page.waitForTimeout(300);
    assert.equal((await state(page)).FrameStartTime, held.FrameStartTime, `${why}: play stands still`);
    const [how, goOn] = goOns[i];
    await goOn();
    await until(page, `going on after ${how}`, (s) => !s.Paused && s.FrameStartTime !== held.FrameStartTime);
  }
  // The pad pulled out pauses too: the player's controls are gone.
  await page.evaluate(() => { window.testPad.connected = false; });
  await until(page, 'paused by the pad pulled out', (s) => s.Paused);
  await page.keyboard.press('KeyP');
  await until(page, 'going on after P', (s) => !s.Paused);
  assert.ok(moved.MyX < start.MyX);
  assert.deepEqual(errors, []);
  await context.close();
});

// The picture in the page, read back from the screen and reduced by the page's factor, and the
// desktop's `shot` of the title at the same moment, compared pixel by pixel in the browser.
test('the still title in the page is the desktop\'s shot of it, pixel for pixel', async () => {
  const shot = path.join(scratch, 'title.png');
  const script = path.join(scratch, 'title.txt');
  writeFileSync(script, `2 shot ${shot}\n3 quit\n`);
  const desktop = run(path.join(desktopBuild, 'bin', 'quilmare'), ['--virtual-clock', '--script', script], {
    env: { ...process.env, QT_QPA_PLATFORM: 'offscreen', SDL_AUDIODRIVER: 'dummy' },
  });
  assert.equal(desktop.status, 0, desktop.err);

  for (const viewport of [{ width: 400, height: 560 }, { width: 1100, height: 1500 }]) {
    const context = await browser.newContext({ viewport });
    const { page } = await openPage(context);
    await until(page, 'the title', (s) => s.where === 'title');
    const factor = await page.evaluate(() => window.quilmare.factor());
    assert.equal(factor, Math.max(1, Math.floor(Math.min(viewport.width / 320, (viewport.height - 22) / 480))));
    const screen = await page.locator('#crt').screenshot();
    const differences = await page.evaluate(async ([screenPng, shotPng, f]) => {
      const seen = await window.testPixels(screenPng);
      const want = await window.testPixels(shotPng);
      if (seen.w !== want.w * f || seen.h !== want.h * f) return [`size ${seen.w}x${seen.h} for ${want.w}x${want.h} at ${f}`];
      const bad = [];
      for (let y = 0; y < want.h; ++y)
        for (let x = 0; x < want.w; ++x) {
          // Every screen pixel of the enlarged one, not just its corner.
          for (let dy = 0; dy < f; ++dy)
            for (let dx = 0; dx < f; ++dx) {
              const s = ((y * f + dy) * seen.w + x * f + dx) * 4;
              const d = (y * want.w + x) * 4;
              for (let k = 0; k < 3; ++k)
                if (seen.data[s + k] !== want.data[d + k] && bad.length < 5) bad.push(`(${x},${y})`);
            }
        }
      return bad;
    }, [screen.toString('base64'), readFileSync(shot).toString('base64'), factor]);
    assert.deepEqual(differences, [], `at ${factor}x`);
    await context.close();
  }
});

// A game played in the page: its high score survives a reload, and the replay the page offers
// for download verifies on the desktop with the page's score.
test('a reload keeps the high score, and the last game\'s replay verifies on the desktop', async () => {
  const context = await browser.newContext({ viewport: { width: 700, height: 1030 }, acceptDownloads: true });
  let { page, errors } = await openPage(context);
  await until(page, 'the title', (s) => s.where === 'title');
  // Without the wait the game runs as fast as the page lets it, so a score comes soon.
  await clickMenu(page, 'Menu002');
  await page.keyboard.press('Space');
  await until(page, 'a game', (s) => s.where === 'game');
  await page.keyboard.down('KeyX');
  let scored = await state(page);
  for (let sweep = 0; sweep < 40 && scored.Score === 0; ++sweep) {
    const direction = sweep % 2 ? 'ArrowLeft' : 'ArrowRight';
    await page.keyboard.down(direction);
    await page.waitForTimeout(400);
    await page.keyboard.up(direction);
    scored = await state(page);
  }
  await page.keyboard.up('KeyX');
  assert.ok(scored.Score > 0, 'the sweep scored');
  // An enemy destroyed is heard: the explosion's WAVE image played through WebAudio.
  assert.ok(await page.evaluate(() => window.quilmare.sound.effectsPlayed) > 0, 'an effect was heard');
  await page.keyboard.press('Escape');
  const ended = await until(page, 'the title again', (s) => s.where === 'title' && s.HiScoreTable.NormalHi > 0);

  const download = page.waitForEvent('download');
  await clickMenu(page, 'Menu601');
  const file = path.join(scratch, 'page-game.qrp');
  await (await download).saveAs(file);
  const desktop = verifyOnDesktop(file);
  assert.equal(desktop.status, 0, desktop.err);
  assert.equal(desktop.out, `replay: ok, score ${ended.Score}\n`);

  // The stored files are written back when the game ends; a reload reads them again.
  await page.waitForTimeout(300);
  await page.reload();
  await ready(page);
  await until(page, 'the title after the reload', (s) => s.where === 'title');
  await page.keyboard.press('Space');
  const next = await until(page, 'the next game', (s) => s.where === 'game');
  assert.equal(next.HiScore, ended.HiScoreTable.NormalHi);
  assert.deepEqual(errors, []);
  await context.close();
});

test('a replay dropped on the page is verified with the desktop\'s message', async () => {
  const context = await browser.newContext({ viewport: { width: 700, height: 1030 } });
  const { page } = await openPage(context);
  await until(page, 'the title', (s) => s.where === 'title');
  const cases = [
    ['stage1.qrp', readFileSync(path.join(root, 'tests', 'replays', 'stage1.qrp'))],
    ['broken.qrp', Buffer.from('QMREPLAY but nothing after it')],
  ];
  for (const [name, bytes] of cases) {
    const desktopFile = path.join(scratch, name);
    writeFileSync(desktopFile, bytes);
    const desktop = verifyOnDesktop(desktopFile);
    await page.evaluate(([n, b64]) => {
      window.quilmare.page.lastMessage = '';
      const bytes = Uint8Array.from(atob(b64), (c) => c.charCodeAt(0));
      const transfer = new DataTransfer();
      transfer.items.add(new File([bytes], n));
      document.dispatchEvent(new DragEvent('drop', { dataTransfer: transfer, bubbles: true, cancelable: true }));
    }, [name, bytes.toString('base64')]);
    await page.waitForFunction(() => window.quilmare.page.lastMessage !== '', null, { timeout: 10000 });
    const said = await page.evaluate(() => window.quilmare.page.lastMessage);
    // The desktop names the file where it lies; the page, where the browser put it.
    const expected = (desktop.out + desktop.err).trimEnd().replaceAll(desktopFile, `/tmp/${name}`);
    assert.equal(said, expected, name);
  }
  await context.close();
});

// その他 in the page's bar, as on the desktop: with the stage pictures chosen stage 2 plays over a
// picture of its own, where without them it plays on black; the whole bar stays in view at 1x.
test('the stage pictures chosen in the bar put stage 2 over a picture of its own', async () => {
  const context = await browser.newContext({ viewport: { width: 400, height: 560 } });
  const { page, errors } = await openPage(context);
  await until(page, 'the title', (s) => s.where === 'title');
  const right = await page.evaluate(() => Math.max(...[...document.querySelectorAll('#bar .top')].map((t) => t.getBoundingClientRect().right)));
  assert.ok(right <= 400, `the bar runs to ${right} px`);
  // The share of a strip at the canvas's left edge that is not black.
  const litShare = async () => {
    const png = await page.locator('#crt').screenshot();
    return page.evaluate(async (base64) => {
      const { w, data } = await window.testPixels(base64);
      let lit = 0, all = 0;
      for (let y = 30; y < 30 + 390; ++y)
        for (let x = 0; x < 24; ++x, ++all) {
          const i = (y * w + x) * 4;
          lit += data[i] + data[i + 1] + data[i + 2] > 0;
        }
      return lit / all;
    }, png.toString('base64'));
  };
  const playStage2 = async () => {
    await clickMenu(page, 'Menu402');
    // The title takes Space once it has finished coming in.
    const end = Date.now() + 15000;
    while ((await state(page)).where !== 'game' && Date.now() < end) {
      await page.keyboard.press('Space');
      await page.waitForTimeout(300);
    }
    await until(page, 'stage 2', (s) => s.where === 'game' && s.StageNo === 2);
    await page.waitForTimeout(1500);
    const share = await litShare();
    await page.keyboard.press('Escape');
    await until(page, 'the title again', (s) => s.where === 'title');
    return share;
  };
  const off = await playStage2();
  await clickMenu(page, 'Menu710');
  const on = await playStage2();
  assert.ok(off < 0.1, `without the stage pictures ${off} of the strip is lit`);
  assert.ok(on > 0.6, `with them only ${on}`);
  // Kept for the next visit, as the desktop keeps its marks.
  await page.reload();
  await ready(page);
  await until(page, 'the stage pictures kept', (s) => s.Menu?.Menu710?.Checked === true && s.Menu?.Menu705?.Checked === false);
  assert.deepEqual(errors, []);
  await context.close();
});
