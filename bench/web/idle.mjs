// What the web build costs, beside a blank page measured in the same run, in headless
// Chromium as a phone (390x844 at a device-pixel ratio of 3, touch):
//   node bench/web/idle.mjs SITE_FOLDER [SECONDS]     (SITE_FOLDER: build-web/site)
// It reports the first frame after navigation, the bytes transferred on a first visit,
// the animation frames the page asked for, the frames the game presented and the processor time of all of Chromium's
// processes over SECONDS (default 60) at rest, once the game has started and settled.
import { spawn } from "node:child_process";
import { mkdtempSync, readFileSync, readdirSync, rmSync } from "node:fs";
import { createRequire } from "node:module";
import { tmpdir } from "node:os";
import { join } from "node:path";

const require = createRequire(new URL("../../tests/web/package.json", import.meta.url));
const puppeteer = require("puppeteer-core");
const [site, secondsText = "60"] = process.argv.slice(2);
const seconds = Number(secondsText);
const ticksPerSecond = 100;  // USER_HZ on Linux

// Processor ticks of a process and all its descendants.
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
  let total = 0;
  const queue = [root];
  while (queue.length) {
    const pid = queue.pop();
    total += ticks.get(pid) || 0;
    queue.push(...(children.get(pid) || []));
  }
  return total;
}

async function measure(url, settle) {
  const profile = mkdtempSync(join(tmpdir(), "bakehouse-bench-"));
  const args = ["--enable-unsafe-swiftshader", "--use-angle=swiftshader"];
  if (process.getuid() === 0) args.push("--no-sandbox");
  const browser = await puppeteer.launch({ executablePath: "/usr/bin/chromium", headless: true, args, userDataDir: profile });
  const page = await browser.newPage();
  await page.emulate({ viewport: { width: 390, height: 844, deviceScaleFactor: 3, isMobile: true, hasTouch: true },
                       userAgent: "Mozilla/5.0 (Linux; Android 14) Mobile" });
  await page.evaluateOnNewDocument(() => {
    window.animationFrames = 0;
    const request = window.requestAnimationFrame.bind(window);
    window.requestAnimationFrame = (callback) => request((time) => { ++window.animationFrames; callback(time); });
  });
  const client = await page.createCDPSession();
  await client.send("Network.enable");
  let transferred = 0;
  client.on("Network.loadingFinished", (event) => { transferred += event.encodedDataLength; });
  await page.goto(url, { waitUntil: "load" });
  await settle(page);
  const firstFrame = await page.evaluate(() => performance.getEntriesByName("bakehouse-first-frame")[0]?.startTime);
  const pid = browser.process().pid;
  const presented = () => page.evaluate(() => window.Module?._bakehouse_frames_drawn?.() ?? 0);
  const framesBefore = await page.evaluate(() => window.animationFrames);
  const presentedBefore = await presented();
  const ticksBefore = treeTicks(pid);
  await new Promise((resolve) => setTimeout(resolve, seconds * 1000));
  const cpu = (treeTicks(pid) - ticksBefore) / ticksPerSecond / seconds * 100;
  const frames = (await page.evaluate(() => window.animationFrames)) - framesBefore;
  const drawn = (await presented()) - presentedBefore;
  await browser.close();
  rmSync(profile, { recursive: true, force: true });
  return { firstFrame, transferred, frames, drawn, cpu };
}

const server = spawn(process.execPath, [new URL("../../web/serve.mjs", import.meta.url).pathname, site, "0"]);
const address = await new Promise((resolve) => server.stdout.on("data", (data) => {
  const found = /http:\/\/127\.0\.0\.1:\d+\//.exec(String(data));
  if (found) resolve(found[0]);
}));
const blank = await measure("about:blank", async () => {});
// Settled: the game has started, its start-up dialogs are up and their animations done.
const game = await measure(address, async (page) => {
  await page.waitForFunction(() => window.FS && FS.analyzePath("/data/saves/Save.save").exists, { timeout: 120000 });
  await page.waitForFunction((since) => performance.now() > since + 5000, {}, await page.evaluate(() => performance.now()));
});
server.kill();
const per = (value) => (value * 60 / seconds).toFixed(0);
console.log(`first frame: ${game.firstFrame?.toFixed(0)} ms after navigation`);
console.log(`first visit: ${game.transferred} bytes transferred`);
console.log(`at rest for ${seconds} s: animation frames ${per(game.frames)}/min (blank page ${per(blank.frames)}/min)`);
console.log(`at rest for ${seconds} s: frames presented ${per(game.drawn)}/min`);
console.log(`at rest for ${seconds} s: Chromium's processes ${game.cpu.toFixed(2)}% of a core (blank page ${blank.cpu.toFixed(2)}%)`);
