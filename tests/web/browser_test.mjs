// The browser build in headless Chromium on a phone's screen (390 x 844 CSS
// pixels at a pixel ratio of 3, touch): it loads and draws, a tap starts
// play, a drag aims and a held touch fires, the bot wins a level, money
// survives a reload, the game starts again with the network cut, and a
// run can start at level 5.
// Prints benchmark lines (never a pass or fail).
//   node tests/web/browser_test.mjs BUNDLE_FOLDER
import { createRequire } from 'node:module';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import zlib from 'node:zlib';
import { serve } from '../../scripts/web/serve.mjs';
import { decodePng } from './png.mjs';

const bundle = path.resolve(process.argv[2] || 'build/web');
const modules = process.env.ZA_NODE_MODULES || path.join(process.env.XDG_CACHE_HOME || path.join(os.homedir(), '.cache'), 'zombie-arena/web/npm');
const { chromium } = createRequire(path.join(modules, 'package.json'))('playwright-core');

const phone = { viewport: { width: 390, height: 844 }, deviceScaleFactor: 3, hasTouch: true, isMobile: true };
const failures = [];
function check(ok, what) {
  console.log(`${ok ? 'ok  ' : 'FAIL'} ${what}`);
  if (!ok) failures.push(what);
  return ok;
}

// A page whose trace (?trace=1) is gathered from the console as events.
async function openGame(context, url) {
  const page = await context.newPage();
  const game = { page, events: [], stats: [], errors: [] };
  page.on('console', (m) => {
    const text = m.text();
    if (text.startsWith('{')) {
      try { game.events.push({ ...JSON.parse(text), at: Date.now() }); } catch { /* not a trace line */ }
    } else if (/ frames: p50/.test(text)) {
      game.stats.push({ text, at: Date.now() });
    }
  });
  page.on('pageerror', (e) => game.errors.push(e.message));
  await page.goto(url);
  await page.waitForFunction(() => window.Module && Module.firstFrameAt > 0, null, { timeout: 60000 });
  return game;
}

const count = (game, ev) => game.events.filter((e) => e.ev === ev).length;
async function waitFor(game, predicate, seconds) {
  const end = Date.now() + seconds * 1000;
  while (Date.now() < end) {
    if (predicate()) return true;
    await game.page.waitForTimeout(200);
  }
  return predicate();
}

async function screenshot(page, name) {
  const bytes = await page.screenshot({ path: path.join(bundle, '..', `web-${name}.png`) });
  return decodePng(bytes);
}

// White-ish pixels (the reticle's ring) inside a box given in fractions of the image.
function whitePixels(image, x0, y0, x1, y1) {
  let n = 0;
  for (let y = Math.floor(y0 * image.height); y < y1 * image.height; ++y) {
    for (let x = Math.floor(x0 * image.width); x < x1 * image.width; ++x) {
      const o = (y * image.width + x) * image.channels;
      if (image.pixels[o] > 225 && image.pixels[o + 1] > 225 && image.pixels[o + 2] > 225) ++n;
    }
  }
  return n;
}

function distinctColours(image) {
  const seen = new Set();
  for (let o = 0; o < image.pixels.length; o += image.channels * 7) {
    seen.add((image.pixels[o] >> 4) << 8 | (image.pixels[o + 1] >> 4) << 4 | image.pixels[o + 2] >> 4);
  }
  return seen.size;
}

async function touch(cdp, type, x, y) {
  await cdp.send('Input.dispatchTouchEvent', { type, touchPoints: type === 'touchEnd' ? [] : [{ x, y, id: 1 }] });
}

const server = await serve(bundle, 0, true);
const origin = `http://localhost:${server.address().port}/`;
const browser = await chromium.launch({
  executablePath: process.env.ZA_CHROMIUM || '/usr/bin/chromium',
  args: ['--use-gl=angle', '--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--ignore-gpu-blocklist'],
});

try {
  // --- Loads, draws, takes touches.
  {
    const context = await browser.newContext(phone);
    const game = await openGame(context, origin + '?trace=1');
    const { page } = game;
    console.log(`benchmark: navigation to first drawn frame ${(await page.evaluate(() => Module.firstFrameAt)).toFixed(0)} ms`);
    await page.waitForTimeout(1500);
    const canvas = await page.evaluate(() => {
      const c = document.getElementById('canvas');
      return { width: c.width, height: c.height, css: [c.clientWidth, c.clientHeight], ratio: devicePixelRatio };
    });
    check(canvas.ratio === 3 && canvas.width === canvas.css[0] * 3 && canvas.height === canvas.css[1] * 3,
          `the canvas is its CSS size times 3 (${canvas.width}x${canvas.height} for ${canvas.css.join('x')})`);
    const menu = await screenshot(page, 'menu');
    check(distinctColours(menu) > 24, `the page draws the game (${distinctColours(menu)} colours on screen)`);
    check(!(await page.isVisible('#loading')), 'the loading screen is gone once a frame is drawn');

    check(count(game, 'wave_started') === 0, 'no wave starts before the tap');
    await page.touchscreen.tap(195, 560);
    check(await waitFor(game, () => count(game, 'wave_started') > 0, 20), 'a tap starts play (a wave starts)');

    // Hold still: the gun fires. Then drag up: the reticle's white ring
    // leaves the middle of the screen and shows above it.
    const cdp = await context.newCDPSession(page);
    // "Above" reaches near the top: how far a drag takes the ring depends on the
    // designer's sensitivity, and the ring must not leave the box by going further.
    const middle = [0.4, 0.45, 0.6, 0.55], above = [0.3, 0.05, 0.7, 0.42];
    const start = await screenshot(page, 'aim-before');
    const shotsBefore = count(game, 'shot');
    await touch(cdp, 'touchStart', 195, 700);
    // A slow machine draws few frames a second: wait for shots, not a time.
    await waitFor(game, () => count(game, 'shot') > shotsBefore, 10);
    check(count(game, 'shot') > shotsBefore, `a held touch fires (${count(game, 'shot') - shotsBefore} shots)`);
    for (let i = 1; i <= 20; ++i) {
      await touch(cdp, 'touchMove', 195, 700 - i * 25);
      await page.waitForTimeout(20);
    }
    // The last move is drawn a frame or more later: look until the ring has moved.
    const moved = (image) => whitePixels(image, ...middle) < whitePixels(start, ...middle) / 3 &&
                             whitePixels(image, ...above) > whitePixels(start, ...above) + 1000;
    let end = await screenshot(page, 'aim-after');
    for (let tries = 0; tries < 20 && !moved(end); ++tries) {
      await page.waitForTimeout(250);
      end = await screenshot(page, 'aim-after');
    }
    await touch(cdp, 'touchEnd');
    const left = [whitePixels(start, ...middle), whitePixels(end, ...middle)];
    const came = [whitePixels(start, ...above), whitePixels(end, ...above)];
    check(left[0] > 1000 && moved(end),
          `a drag moves the reticle up (white pixels in the middle ${left[0]} -> ${left[1]}, above it ${came[0]} -> ${came[1]})`);
    check(game.errors.length === 0, `no page errors${game.errors.length ? ': ' + game.errors.join('; ') : ''}`);
    await context.close();
  }

  // --- The bot wins; money survives a reload; the game starts offline.
  {
    const context = await browser.newContext(phone);
    const game = await openGame(context, origin + '?bot=1&trace=1&seed=3');
    const { page } = game;
    check(await waitFor(game, () => count(game, 'level_won') > 0, 120), 'the bot wins level 1');
    const balanceOf = (g) => g.events.filter((e) => e.ev === 'money').map((e) => e.balance);
    const won = balanceOf(game).at(-1);
    // The save, then its copy to the browser's store: wait until the store
    // holds every saved file as it is now.
    await page.waitForTimeout(1500);
    const stored = await page.waitForFunction(() => Module.storeHoldsAll(), null, { timeout: 30000, polling: 200 })
      .then(() => true, () => false);
    check(stored, 'the saved files reach the browser\'s store');
    await page.evaluate(() => navigator.serviceWorker.ready);

    const again = await openGame(context, origin + '?trace=1');
    await page.close();
    await waitFor(again, () => balanceOf(again).length > 0, 10);
    const kept = balanceOf(again)[0];
    check(won > 100 && kept >= won, `after a reload the money is still there (won with ${won}, reloaded with ${kept})`);
    await again.page.evaluate(() => navigator.serviceWorker.ready);

    await context.setOffline(true);
    const offline = await openGame(context, origin + '?trace=1');
    await offline.page.waitForTimeout(1500);  // the menu takes taps once it is up
    await offline.page.touchscreen.tap(195, 560);
    check(await waitFor(offline, () => count(offline, 'wave_started') > 0, 20),
          'with the network cut, a reload starts the game and a tap starts play');
    await context.close();
  }

  // --- Sizes and the frame time at level 5, at 1170 x 2532 pixels.
  {
    let raw = 0, gzipped = 0;
    for (const name of fs.readdirSync(bundle)) {
      const bytes = fs.readFileSync(path.join(bundle, name));
      raw += bytes.length;
      gzipped += zlib.gzipSync(bytes, { level: 9 }).length;
    }
    const mb = (n) => (n / 1048576).toFixed(2);
    console.log(`benchmark: transfer ${mb(raw)} MB raw, ${mb(gzipped)} MB gzipped`);
    check(gzipped <= 2 * 1048576, 'the whole transfer is at most 2 MB gzipped');

    const context = await browser.newContext(phone);
    // Level 5 straight away: playing the four before it costs minutes on a small machine.
    const game = await openGame(context, origin + '?bot=1&trace=1&stats=1&seed=5&level=5');
    const started = await waitFor(game, () => count(game, 'wave_started') > 0, 60);
    const levels = game.events.filter((e) => e.ev === 'level_instantiated').map((e) => e.index + 1);
    check(started && levels[0] === 5, `?level=5 starts the run at level 5 and it plays (levels loaded: ${levels.join(', ')})`);
    if (started) {
      const since = game.events.find((e) => e.ev === 'wave_started').at;
      await waitFor(game, () => game.stats.some((s) => s.at >= since + 10500), 40);
      const line = game.stats.find((s) => s.at >= since + 10500);
      const p95 = line && /p95 ([\d.]+) ms/.exec(line.text);
      console.log(`benchmark: level 5 with the bot at 1170x2532: ${p95 ? `p95 ${p95[1]} ms` : 'no stats line'}` +
                  (line ? ` (${line.text})` : ''));
    }
    await context.close();
  }
} finally {
  await browser.close();
  server.close();
}

console.log(failures.length ? `browser test: ${failures.length} failed` : 'browser test: all passed');
process.exit(failures.length ? 1 : 0);
