// What the web build costs at rest, with its music and with its sound off, beside a blank
// page, a blank page playing a tone and the desktop build, measured in the same run
// (about 6 minutes with the default 60 s):
//   node bench/web/idle.mjs SITE_FOLDER [SECONDS] [DESKTOP_LAUNCHER]
//     SITE_FOLDER: build-web/site; SECONDS: how long each is measured at rest (default 60);
//     DESKTOP_LAUNCHER: the desktop build's game (default build/bakehouse).
// The page runs in headless Chromium as a phone (390x844 at a device-pixel ratio of 3,
// touch, WebGL through SwiftShader); the desktop game in its own Xvfb, with SDL's disk
// driver, writing nowhere, standing in for a sound card. Each is measured once it has
// started, saved and settled. The report: the page's first frame after navigation and the
// bytes of a first visit; for each, the frames presented and the processor time, of all of
// Chromium's processes for a page, by process type too. A tip slides in on the main screen
// every 10 s: the processor time is given over the whole stretch, tips included, and over
// the spans with nothing moving on screen (no frame presented in the span or the one
// before it, sampled every half second). Last, each bound the page is held to, passed or not.
import { spawn } from "node:child_process";
import { existsSync, mkdtempSync, readFileSync, readdirSync, rmSync } from "node:fs";
import { createRequire } from "node:module";
import { tmpdir } from "node:os";
import { join } from "node:path";

const require = createRequire(new URL("../../tests/web/package.json", import.meta.url));
const puppeteer = require("puppeteer-core");
const repo = new URL("../..", import.meta.url).pathname;
const [site, secondsText = "60", desktop = join(repo, "build/bakehouse")] = process.argv.slice(2);
const seconds = Number(secondsText);
const sampleSeconds = 0.5;
const ticksPerSecond = 100;  // USER_HZ on Linux
const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

// What a Chromium process does, from its command line.
function processType(pid) {
  let line = "";
  try { line = readFileSync(`/proc/${pid}/cmdline`, "utf8"); } catch { return "other"; }
  const type = /--type=([\w-]+)/.exec(line)?.[1];
  if (!type) return "browser";
  if (type === "gpu-process") return "gpu";
  if (type === "renderer") return "renderer";
  if (type === "utility") return /AudioService/.test(line) ? "audio" : "utility";
  return "other";
}

// Processor ticks of a process and all its descendants, by process type.
function treeTicks(root) {
  const children = new Map();
  const ticks = new Map();
  for (const name of readdirSync("/proc")) {
    if (!/^\d+$/.test(name)) continue;
    try {
      const stat = readFileSync(`/proc/${name}/stat`, "utf8");
      const fields = stat.slice(stat.lastIndexOf(")") + 2).split(" ");
      const parent = Number(fields[1]);
      ticks.set(Number(name), Number(fields[11]) + Number(fields[12]));
      if (!children.has(parent)) children.set(parent, []);
      children.get(parent).push(Number(name));
    } catch { /* ended meanwhile */ }
  }
  const byType = {};
  const queue = [root];
  while (queue.length) {
    const pid = queue.pop();
    const type = processType(pid);
    byType[type] = (byType[type] || 0) + (ticks.get(pid) || 0);
    queue.push(...(children.get(pid) || []));
  }
  return byType;
}

// Samples `frames()` (frames presented so far) and the processor ticks of `pid`'s tree
// every half second for `seconds`, and sums the ticks over the whole stretch and over the
// quiet spans: those with no frame presented in them or in the span before (a frame's
// composing may run on into the next span).
async function sampleAtRest(pid, frames) {
  const samples = [];
  const take = async () => samples.push({ ticks: treeTicks(pid), frames: await frames(), at: performance.now() });
  await take();
  const end = performance.now() + seconds * 1000;
  while (performance.now() < end) {
    await sleep(Math.min(sampleSeconds * 1000, end - performance.now()));
    await take();
  }
  const whole = {}, quiet = {};
  let quietSeconds = 0;
  for (let i = 1; i < samples.length; ++i) {
    const still = samples[i].frames === samples[i - 1].frames && (i < 2 || samples[i - 1].frames === samples[i - 2].frames);
    if (still) quietSeconds += (samples[i].at - samples[i - 1].at) / 1000;
    for (const type of Object.keys(samples[i].ticks)) {
      const spent = samples[i].ticks[type] - (samples[i - 1].ticks[type] || 0);
      whole[type] = (whole[type] || 0) + spent;
      if (still) quiet[type] = (quiet[type] || 0) + spent;
    }
  }
  const lasted = (samples.at(-1).at - samples[0].at) / 1000;
  const percent = (ticks, over) => Object.fromEntries(Object.entries(ticks).map(([type, value]) => [type, value / ticksPerSecond / over * 100]));
  return {
    presented: (samples.at(-1).frames - samples[0].frames) * 60 / lasted,
    whole: percent(whole, lasted),
    quiet: percent(quiet, quietSeconds || 1),
    quietSeconds,
  };
}

async function measurePage(url, settle) {
  const profile = mkdtempSync(join(tmpdir(), "bakehouse-bench-"));
  const args = ["--enable-unsafe-swiftshader", "--use-angle=swiftshader", ...(process.env.BAKEHOUSE_BENCH_CHROMIUM_ARGS || "").split(" ").filter(Boolean)];
  if (process.getuid() === 0) args.push("--no-sandbox");
  const browser = await puppeteer.launch({ executablePath: "/usr/bin/chromium", headless: true, args, userDataDir: profile });
  const page = await browser.newPage();
  await page.emulate({ viewport: { width: 390, height: 844, deviceScaleFactor: Number(process.env.BAKEHOUSE_BENCH_DPR || 3), isMobile: true, hasTouch: true },
                       userAgent: "Mozilla/5.0 (Linux; Android 14) Mobile" });
  const client = await page.createCDPSession();
  await client.send("Network.enable");
  let transferred = 0;
  client.on("Network.loadingFinished", (event) => { transferred += event.encodedDataLength; });
  page.lines = [];
  page.on("console", (message) => page.lines.push(message.text()));
  await page.goto(url, { waitUntil: "load" });
  await settle(page);
  const firstFrame = await page.evaluate(() => performance.getEntriesByName("bakehouse-first-frame")[0]?.startTime);
  const audio = await page.evaluate(() => window.Module?.SDL2?.audioContext?.state ?? "none");
  const rest = await sampleAtRest(browser.process().pid, () => page.evaluate(() => window.Module?._bakehouse_frames_drawn?.() ?? 0));
  await browser.close();
  rmSync(profile, { recursive: true, force: true });
  return { firstFrame, transferred, audio, ...rest };
}

// Lines until one matches, from a stream.
function firstMatch(stream, pattern) {
  return new Promise((resolve) => {
    let text = "";
    stream.on("data", (data) => {
      text += String(data);
      const found = pattern.exec(text);
      if (found) resolve(found);
    });
  });
}

async function waitFor(condition, what) {
  for (const end = Date.now() + 120000; !condition(); await sleep(100))
    if (Date.now() > end) throw new Error(`bench/web/idle.mjs: gave up waiting for ${what}`);
}

// The desktop game in its own Xvfb, from a new game, as the page is.
async function measureDesktop() {
  const folder = mkdtempSync(join(tmpdir(), "bakehouse-bench-desktop-"));
  const xvfb = spawn("Xvfb", ["-displayfd", "3", "-screen", "0", "1280x1024x24", "-nolisten", "tcp"],
                     { stdio: ["ignore", "ignore", "ignore", "pipe"] });
  const display = (await firstMatch(xvfb.stdio[3], /(\d+)\n/))[1];
  const frameLog = join(folder, "frames");
  const game = spawn(desktop, ["--data-dir", join(folder, "data"), "--window", "540x960", "--frame-log", frameLog],
                     { env: { ...process.env, DISPLAY: `:${display}`, SDL_AUDIODRIVER: "disk", SDL_DISKAUDIOFILE: "/dev/null" }, stdio: "ignore" });
  await waitFor(() => existsSync(join(folder, "data/saves/Save.save")) && existsSync(frameLog), "the desktop game's first save");
  await sleep(5000);
  const frames = () => { try { return Number(readFileSync(frameLog, "utf8").split(" ")[0]); } catch { return NaN; } };
  const rest = await sampleAtRest(game.pid, frames);
  // The game saves on its way out: its folder goes once it has.
  const ended = new Promise((resolve) => game.once("exit", resolve));
  game.kill();
  await ended;
  xvfb.kill();
  rmSync(folder, { recursive: true, force: true });
  return rest;
}

const server = spawn(process.execPath, [join(repo, "web/serve.mjs"), site, "0"]);
const address = (await firstMatch(server.stdout, /http:\/\/127\.0\.0\.1:\d+\//))[0];
// Settled: five seconds after the page has started (the game: saved), for the browser's
// own start-up is long and costly.
const settled = async (page) => page.waitForFunction((since) => performance.now() > since + 5000, {}, await page.evaluate(() => performance.now()));
const blank = await measurePage("about:blank", settled);
// A blank page that plays a quiet tone the way SDL plays the game's sound in a browser: a
// script processor of 1024 samples, filled on the page's thread. What any page with sound
// costs in this browser, for telling the game's own cost from it.
const withSound = await measurePage("about:blank", async (page) => {
  await page.evaluate(() => {
    const context = new AudioContext();
    const processor = context.createScriptProcessor(1024, 0, 2);
    let phase = 0;
    processor.onaudioprocess = (event) => {
      for (let channel = 0; channel < 2; ++channel) {
        const samples = event.outputBuffer.getChannelData(channel);
        for (let i = 0; i < samples.length; ++i) samples[i] = 0.01 * Math.sin((phase + i) * 0.06);
      }
      phase += 1024;
    };
    processor.connect(context.destination);
    return context.resume();  // an evaluation counts as a user's gesture
  });
  await settled(page);
});
const game = await measurePage(address, async (page) => {
  await page.waitForFunction(() => window.FS && FS.analyzePath("/data/saves/Save.save").exists, { timeout: 120000 });
  await settled(page);
});
// The same game with its sound switched off on the menu's Sound tile (then closed with
// Back), the way a player silences it: no device is open and the page plays nothing.
const tap = (page, x, y) => page.touchscreen.tap(x, y);
const aMoment = async (page) => page.waitForFunction((since) => performance.now() > since + 1000, {}, await page.evaluate(() => performance.now()));
const gameSilent = await measurePage(address, async (page) => {
  await waitFor(() => page.lines.some((line) => line.includes("InitializeGame() ended.")), "the game to start");
  await tap(page, 100, 717);  // Menu
  await aMoment(page);
  await tap(page, 282, 566);  // Sound
  await aMoment(page);
  await page.keyboard.press("Escape");
  await settled(page);
});
server.kill();
const desktopGame = await measureDesktop();

const sum = (byType) => Object.values(byType).reduce((a, b) => a + b, 0);
const types = ["browser", "gpu", "renderer", "audio", "utility", "other"];
const split = (byType) => types.filter((type) => byType[type] >= 0.005).map((type) => `${type} ${byType[type].toFixed(2)}`).join(", ");
const row = (name, run, byType = true) => {
  const parts = (ticks) => byType ? ` (${split(ticks)})` : "";
  console.log(`${name}: ${run.presented.toFixed(0)} frames presented/min`);
  console.log(`  whole ${seconds} s: ${sum(run.whole).toFixed(2)}% of a core${parts(run.whole)}`);
  console.log(`  nothing moving (${run.quietSeconds.toFixed(1)} s of it): ${sum(run.quiet).toFixed(2)}%${parts(run.quiet)}`);
};
console.log(`at rest, ${seconds} s each, processor time as % of one core:`);
row("blank page", blank);
row("blank page playing a tone", withSound);
row("game page", game);
row("game page, sound off", gameSilent);
row("desktop game (its process)", desktopGame, false);
console.log(`game page's audio context: ${game.audio}; with the sound off: ${gameSilent.audio}`);
const bounds = [
  ["first frame", `${game.firstFrame?.toFixed(0)} ms after navigation`, "<= 1000 ms", game.firstFrame <= 1000],
  ["first visit", `${(game.transferred / 1024).toFixed(0)} KB transferred`, "<= 1 MB", game.transferred <= 1024 * 1024],
  ["frames presented at rest", `${game.presented.toFixed(0)}/min`, `<= desktop's ${desktopGame.presented.toFixed(0)}/min`,
   game.presented <= desktopGame.presented],
  ["Chromium at rest, nothing moving, sound off", `${sum(gameSilent.quiet).toFixed(2)}% (${(sum(gameSilent.quiet) / sum(blank.quiet)).toFixed(1)}x)`,
   `<= 2x blank page's ${sum(blank.quiet).toFixed(2)}%`, sum(gameSilent.quiet) <= 2 * sum(blank.quiet)],
  ["Chromium at rest, nothing moving, music playing", `${sum(game.quiet).toFixed(2)}% (${(sum(game.quiet) / sum(withSound.quiet)).toFixed(1)}x)`,
   `<= 2x the blank page playing a tone, ${sum(withSound.quiet).toFixed(2)}%`, sum(game.quiet) <= 2 * sum(withSound.quiet)],
];
console.log("bounds:");
for (const [name, measured, bound, passed] of bounds)
  console.log(`  ${passed ? "pass" : "FAIL"}  ${name}: ${measured} (${bound})`);
// Not bounds, for comparison: the whole stretch, the tips' slides included, and the page
// that plays a tone.
console.log(`  (with the tips' slides: ${(sum(game.whole) / sum(blank.whole)).toFixed(1)}x the blank page;`,
            `music playing, nothing moving: ${(sum(game.quiet) / sum(blank.quiet)).toFixed(1)}x the blank page)`);
