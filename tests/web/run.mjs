// Drives the browser build in the system's chromium (headless, SwiftShader's WebGL 2) as a phone
// in landscape: 844x390 CSS pixels, device pixel ratio 3, touch.
//
//   node tests/web/run.mjs --build build-web [--shots DIR]   the game
//   node tests/web/run.mjs --stub DIR [--shots DIR]          the page around a stand-in program
//
// Prints one line per check and ends with "N passed, N failed"; exits 1 when one failed.
import puppeteer from "puppeteer-core";
import { existsSync, mkdirSync, mkdtempSync, readFileSync, rmSync } from "node:fs";
import { tmpdir } from "node:os";
import { join, resolve } from "node:path";
import { changed, decodePng } from "./png.mjs";
import { serve } from "./serve.mjs";

const argv = process.argv.slice(2);
const opt = (name, def) => {
  const i = argv.indexOf(name);
  return i >= 0 && i + 1 < argv.length ? argv[i + 1] : def;
};
const stubDir = opt("--stub", null);
const buildDir = resolve(stubDir || opt("--build", "build-web"));
const shots = resolve(opt("--shots", join(buildDir, "shots")));
const chromium = process.env.CHROMIUM ||
  ["/usr/lib/chromium/chromium", "/usr/bin/chromium"].find((p) => existsSync(p));

const PHONE = {
  viewport: { width: 844, height: 390, deviceScaleFactor: 3, isMobile: true, hasTouch: true,
              isLandscape: true },
  userAgent: "Mozilla/5.0 (Linux; Android 14; Phone) AppleWebKit/537.36 (KHTML, like Gecko) " +
    "Chrome/120.0 Mobile Safari/537.36",
};

let passed = 0;
let failed = 0;
let known = 0;
// `broken`: why the check is known to fail for now. It still runs and says how it went; it
// fails the run only once it passes, so that the mark is taken away.
async function check(name, fn, broken) {
  const t0 = Date.now();
  const took = () => `${((Date.now() - t0) / 1000).toFixed(1)} s`;
  try {
    await fn();
    if (broken) {
      failed++;
      console.log(`FAIL ${name}: passes now; take away its mark ("${broken}") (${took()})`);
    } else {
      passed++;
      console.log(`PASS ${name} (${took()})`);
    }
  } catch (e) {
    const why = e && e.message ? e.message : String(e);
    if (broken) {
      known++;
      console.log(`KNOWN ${name}: ${why} (known: ${broken})`);
    } else {
      failed++;
      console.log(`FAIL ${name}: ${why}`);
    }
  }
}
function expect(cond, what) {
  if (!cond) throw new Error(what);
}

async function open(browser, url) {
  const page = await browser.newPage();
  await page.emulate(PHONE);
  const lines = [];
  page.on("console", (m) => lines.push(m.text()));
  page.on("pageerror", (e) => lines.push("pageerror: " + e.message));
  page.lines = lines;
  await page.goto(url, { waitUntil: "load", timeout: 60000 });
  return page;
}
const state = (page) => page.evaluate(() => window.strikepoint);
async function until(page, fn, arg, timeout, what) {
  try {
    await page.waitForFunction(fn, { timeout, polling: 100 }, arg);
  } catch (e) {
    const s = await state(page).catch(() => null);
    throw new Error(`${what} (after ${timeout / 1000} s; page: ${JSON.stringify(s && {
      phase: s.phase, output: s.output.slice(-5) })})`);
  }
}
const printed = (page, text, timeout = 30000) =>
  until(page, (t) => window.strikepoint && window.strikepoint.output.some((l) => l.includes(t)),
        text, timeout, `the page never printed "${text}"`);
const copied = (page, timeout = 3000) =>
  until(page, () => window.Module.spPersist && window.Module.spPersist.syncs > 0 &&
                    !window.Module.spPersist.pending && !window.Module.spPersist.running,
        null, timeout, "the store was not copied to the browser's database");

// A CDP touch gesture: every finger of a step moves at once, as on a phone.
async function touch(page, steps) {
  const cdp = await page.createCDPSession();
  for (const { type, points, wait = 16 } of steps) {
    await cdp.send("Input.dispatchTouchEvent", {
      type,
      touchPoints: points.map(([x, y, id]) => ({ x, y, id, radiusX: 8, radiusY: 8, force: 1 })),
    });
    await new Promise((r) => setTimeout(r, wait));
  }
  await cdp.detach();
}

async function shot(page, name) {
  mkdirSync(shots, { recursive: true });
  const file = join(shots, name);
  await page.screenshot({ path: file });
  console.log(`     screenshot ${file}`);
}

async function pageChecks(browser, server) {
  const base = server.url;
  await check("the page turns only the known query parameters into arguments", async () => {
    const page = await open(browser,
      base + "?autoplay=1&level=1&seed=3&prefs=/etc/passwd&level=99&scene=a%20b&x=1");
    await until(page, () => window.strikepoint.phase === "running", null, 30000, "never ran");
    const s = await state(page);
    expect(JSON.stringify(s.args) ===
           JSON.stringify(["--headless", "--autoplay", "--level", "1", "--seed", "3", "--scene",
                           "1_Mud_Envi"]),
           "arguments " + JSON.stringify(s.args));
    await page.close();
  });

  let page;
  await check("the page loads with its progress, and hides the loading page", async () => {
    page = await open(browser, base);
    await until(page, () => window.strikepoint.phase === "running", null, 30000, "never ran");
    const s = await state(page);
    expect(s.args.includes("--touch"), "a touch screen plays without --touch: " + s.args);
    await until(page, () => getComputedStyle(document.getElementById("loading")).display === "none",
                null, 60000, "the loading page stays over the game");
    const t = await state(page);
    expect(typeof t.firstFrameMs === "number", "no first frame");
    console.log(`     page load: program running after ${t.loadedMs} ms, first frame at ` +
                `${t.firstFrameMs} ms`);
  });

  await check("the page neither scrolls nor zooms, and asks for landscape when upright", async () => {
    const box = await page.evaluate(() => ({
      scroll: document.scrollingElement.scrollHeight - innerHeight,
      wide: document.scrollingElement.scrollWidth - innerWidth,
      action: getComputedStyle(document.body).touchAction,
      viewport: document.querySelector('meta[name=viewport]').content,
      canvas: [document.getElementById("canvas").clientWidth,
               document.getElementById("canvas").clientHeight],
      rotate: getComputedStyle(document.getElementById("rotate")).display,
    }));
    expect(box.scroll <= 0 && box.wide <= 0, "the page scrolls: " + JSON.stringify(box));
    expect(box.action === "none", "touch-action " + box.action);
    expect(/user-scalable=no/.test(box.viewport), "the viewport zooms");
    expect(box.canvas[0] === 844 && box.canvas[1] === 390, "canvas " + box.canvas);
    expect(box.rotate === "none", "the rotate prompt shows in landscape");
    await page.setViewport({ ...PHONE.viewport, width: 390, height: 844, isLandscape: false });
    const upright = await page.$eval("#rotate", (e) => getComputedStyle(e).display);
    expect(upright === "flex", "no rotate prompt in portrait");
    await shot(page, "portrait.png");
    await page.setViewport(PHONE.viewport);
  });

  await check("the manifest and its icons are served", async () => {
    const got = await page.evaluate(async () => {
      const m = await (await fetch(document.querySelector("link[rel=manifest]").href)).json();
      const icons = await Promise.all(m.icons.map((i) => fetch(i.src).then((r) => r.status)));
      return { display: m.display, orientation: m.orientation, icons };
    });
    expect(got.display === "fullscreen" && got.orientation === "landscape", JSON.stringify(got));
    expect(got.icons.length >= 2 && got.icons.every((s) => s === 200), "icons " + got.icons);
  });
  return page;
}

async function stubChecks(browser, server) {
  const page = await pageChecks(browser, server);
  const base = server.url;
  await check("a set is copied within a second and survives a reload", async () => {
    await page.goto(base + "?seed=7", { waitUntil: "load" });
    await printed(page, "stub: stored 7");
    await copied(page, 1000);
    await page.goto(base, { waitUntil: "load" });
    await printed(page, "stub: found 7");
  });
  await check("a set is copied when the page is left before the second is up", async () => {
    await page.goto(base + "?seed=8", { waitUntil: "load" });
    await printed(page, "stub: stored 8");
    await page.goto(base, { waitUntil: "load" });  // at once: the page-hide copy
    await printed(page, "stub: found 8");
  });
  await check("the page starts again without a network after its first load", async () => {
    await until(page, () => window.strikepoint.offlineReady === true, null, 15000,
                "the offline cache was never filled");
    await server.close();
    await page.goto(base + "?seed=9", { waitUntil: "load" });
    await printed(page, "stub: found 8");
    await printed(page, "stub: stored 9");
    await copied(page);
    await page.reload({ waitUntil: "load" });
    await printed(page, "stub: found 9");
  });
}

// Runs `?autoplay=1&level=1&seed=3` in `context`; the summary as printed.
async function autoplay(context, base) {
  const page = await open(context, base + "?autoplay=1&level=1&seed=3");
  await until(page, () => window.strikepoint.phase !== "loading" &&
                          window.strikepoint.output.some((l) => /^adverts shown:/.test(l)),
              null, 240000, "the bot run did not finish");
  const out = (await state(page)).output;
  await page.close();
  const start = out.findIndex((l) => /^scene /.test(l));
  return out.slice(start >= 0 ? start : 0);
}

const wait = (ms) => new Promise((r) => setTimeout(r, ms));
async function picture(page, name) {
  await shot(page, name);
  return decodePng(readFileSync(join(shots, name)));
}
// CSS pixels to the screenshot's device pixels.
const box = (x, y, w, h) => [x * 3, y * 3, w * 3, h * 3];
// The mean colour of a CSS box of the page as it is drawn now.
async function colourAt(page, x, y, w, h) {
  const png = decodePng(await page.screenshot());
  const [x0, y0, bw, bh] = box(x, y, w, h);
  const sum = [0, 0, 0];
  for (let py = y0; py < y0 + bh; py++)
    for (let px = x0; px < x0 + bw; px++)
      for (let k = 0; k < 3; k++) sum[k] += png.px[(py * png.width + px) * png.channels + k];
  return sum.map((v) => v / (bw * bh));
}
// Waits until `test` holds for the colour of a CSS box: pages open and buttons show at the
// game's own pace, which a slow machine stretches.
async function untilColour(page, area, test, timeout, what) {
  const end = Date.now() + timeout;
  while (Date.now() < end) {
    if (test(await colourAt(page, ...area))) return;
    await wait(250);
  }
  throw new Error(`${what} (after ${timeout / 1000} s)`);
}
const light = (c) => c[0] > 170 && c[1] > 170 && c[2] > 170;
const orange = (c) => c[0] > 170 && c[1] > 100 && c[1] < 180 && c[2] < 90;
const green = (c) => c[1] > 100 && c[1] > c[0] + 30 && c[1] > c[2] + 30;

async function gameChecks(browser, server) {
  const page = await pageChecks(browser, server);
  const base = server.url;
  await check("the page reaches the menu", async () => {
    await page.goto(base, { waitUntil: "load" });
    await until(page, () => window.strikepoint.firstFrameMs !== undefined, null, 60000,
                "no first frame");
    const s = await state(page);
    console.log(`     page load to the first frame: ${s.firstFrameMs} ms`);
    await wait(6000);
    expect((await state(page)).phase === "running", "the game stopped");
    const menu = await picture(page, "menu.png");
    // Not one colour: something is drawn.
    const blank = { ...menu, px: Buffer.alloc(menu.px.length, 0) };
    expect(changed(menu, blank) > 0.5, "the menu's frame is empty");
  });
  await check("a tap on Play walks through level selection and the upgrade page into level 1",
    async () => {
      const tap = (x, y, ms) => touch(page, [{ type: "touchStart", points: [[x, y, 1]], wait: 120 },
                                             { type: "touchEnd", points: [], wait: ms }]);
      await tap(509, 354, 500);  // the privacy question's "Do not consent"
      // A tap on the promotion itself would follow its link (a new tab); its close button
      // shows after a few seconds in the top right corner.
      await untilColour(page, [800, 60, 14, 14], light, 30000, "the promotion's close never showed");
      await shot(page, "menu-promotion.png");
      await tap(807, 67, 500);
      // The menu's PLAY, orange, once the promotion has gone.
      await untilColour(page, [340, 195, 10, 10], orange, 20000, "the promotion stayed");
      const menu = await picture(page, "menu-answered.png");
      await tap(421, 214, 500);  // "PLAY"
      // Level selection: level 1's tile, green.
      await untilColour(page, [120, 130, 20, 10], green, 20000,
                        "Play led nowhere (no level selection)");
      expect((await state(page)).phase === "running", "the game stopped");
      const next = await picture(page, "level-selection.png");
      expect(changed(menu, next) > 0.5, "Play led nowhere (the screen stayed the menu)");
      await tap(143, 175, 500);  // level 1's tile
      // The upgrade page's PLAY, orange.
      await untilColour(page, [445, 305, 10, 8], orange, 20000, "level 1's tile led nowhere");
      const upgrades = await picture(page, "upgrades.png");
      expect(changed(next, upgrades) > 0.3, "level 1's tile led nowhere");
      await tap(513, 322, 500);  // the upgrade page's "PLAY", then level 1 loads
      // The level's health bar, green, in the top left corner.
      await untilColour(page, [40, 15, 30, 4], green, 60000, "level 1 never showed");
      expect((await state(page)).phase === "running", "the game stopped");
      const level = await picture(page, "level1-walked.png");
      expect(changed(upgrades, level) > 0.3, "the upgrade page's Play led nowhere");
    });
  await page.close().catch(() => {});

  await check("touch drags look while a finger holds the fire pad, and it fires", async () => {
    const p = await open(browser, base + "?scene=1_Mud_Envi&level=1");
    await until(p, () => window.strikepoint.firstFrameMs !== undefined, null, 60000, "no frame");
    await wait(4000);
    await touch(p, [{ type: "touchStart", points: [[421, 254, 1]], wait: 120 },
                    { type: "touchEnd", points: [], wait: 1500 }]);  // the lesson's "OK"
    const a = await picture(p, "level1.png");
    await wait(600);
    const b = await picture(p, "level1-still.png");
    const ammo = box(690, 215, 110, 20);
    // Two fingers at once: one holds the fire pad, the other drags on the look pad.
    const steps = [{ type: "touchStart", points: [[103, 184, 1], [560, 200, 2]], wait: 100 }];
    for (let i = 1; i <= 25; i++)
      steps.push({ type: "touchMove", points: [[103, 184, 1], [560 + i * 8, 200, 2]], wait: 40 });
    steps.push({ type: "touchEnd", points: [], wait: 300 });
    await touch(p, steps);
    const c = await picture(p, "level1-looked-and-fired.png");
    const still = changed(a, b), looked = changed(b, c);
    console.log(`     frame changed: ${(still * 100).toFixed(1)} % held still, ` +
                `${(looked * 100).toFixed(1)} % after the drag`);
    expect(looked > 0.2 && looked > 2 * still, "the drag did not turn the view");
    expect(changed(b, c, ammo) > 2 * changed(a, b, ammo) + 0.02, "the ammo count did not move");
    await p.close();
  });

  await check("?autoplay=1&level=1&seed=3 wins level 1 and gives the same summary twice",
    async () => {
      const runs = [];
      for (let i = 0; i < 2; i++) {
        const fresh = await browser.createBrowserContext();
        const t0 = Date.now();
        runs.push(await autoplay(fresh, base));
        console.log(`     bot run ${i + 1}: ${((Date.now() - t0) / 1000).toFixed(1)} s`);
        await fresh.close();
      }
      console.log(runs[0].map((l) => "     " + l).join("\n"));
      expect(runs[0].some((l) => /^outcome: win/.test(l)), "level 1 was not won");
      expect(JSON.stringify(runs[0]) === JSON.stringify(runs[1]),
             "the summaries differ:\n" + runs[1].join("\n"));
    });
  await check("a win's progress is still there after a reload", async () => {
    const cash = (lines) => Number((lines.join("\n").match(/cash: (\d+)/) || [])[1]);
    const first = await autoplay(browser, base);
    const again = await autoplay(browser, base);
    expect(cash(again) > cash(first), `cash ${cash(first)} then ${cash(again)}`);
  });
  await check("the game starts again without a network after its first load", async () => {
    const p = await open(browser, base);
    await until(p, () => window.strikepoint.offlineReady === true, null, 60000,
                "the offline cache was never filled");
    await server.close();
    await p.reload({ waitUntil: "load" });
    await until(p, () => window.strikepoint.firstFrameMs !== undefined, null, 60000,
                "no frame offline");
    await wait(4000);
    expect((await state(p)).phase === "running", "the game stopped offline");
    await shot(p, "menu-offline.png");
    await p.close();
  });
}

if (!chromium) {
  console.log("skipped: no chromium");
  process.exit(0);
}
if (!existsSync(join(buildDir, "index.html"))) {
  console.log(`skipped: no ${join(buildDir, "index.html")}`);
  process.exit(0);
}
const profile = mkdtempSync(join(tmpdir(), "sp-web-"));
const browser = await puppeteer.launch({
  executablePath: chromium,
  headless: true,
  userDataDir: profile,
  protocolTimeout: 30000,  // a page that stops answering fails its check, not the run
  args: ["--headless=new", "--use-angle=swiftshader", "--enable-unsafe-swiftshader",
         "--no-sandbox", "--no-first-run", "--mute-audio", "--autoplay-policy=user-gesture-required"],
});
const server = await serve(buildDir);
try {
  if (stubDir) await stubChecks(browser, server);
  else await gameChecks(browser, server);
} finally {
  await server.close().catch(() => {});
  await browser.close();
  rmSync(profile, { recursive: true, force: true });
}
if (known) console.log(`${known} known to fail (marked KNOWN above)`);
console.log(`${passed} passed, ${failed} failed`);
process.exit(failed ? 1 : 0);
