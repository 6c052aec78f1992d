// The game's page played in headless Chromium as a phone shows it (390x844 CSS pixels at a
// device-pixel ratio of 3, touch), one visit after another in one browser profile. Every
// wait is for the event it expects, bounded generously: CI may run on a busy machine.
import assert from "node:assert/strict";
import { execFileSync, spawn } from "node:child_process";
import { mkdirSync, mkdtempSync, readFileSync, readdirSync, rmSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { after, before, test } from "node:test";
import puppeteer from "puppeteer-core";

const Bound = 60_000;
const Phone = { width: 390, height: 844, deviceScaleFactor: 3, isMobile: true, hasTouch: true };
// Where the game's buttons are on this phone, in CSS pixels.
const Cookie = [196, 398], MenuButton = [100, 717], ShopButton = [289, 717], FirstBuy = [308, 325];
// A patch in the middle of the screen's top half: the cream background on the main
// screen, the brown of a panel while a screen of the menu or the shop is open.
const PanelPatch = { x: 150, y: 160, width: 90, height: 25 };
// The menu's panel, and the screens it opens.
const MenuArea = { x: 0, y: 150, width: 390, height: 510 };
const MenuScreens = [["Market", [107, 290]], ["Prestige", [282, 290]], ["Achievements", [107, 428]],
                     ["Daily", [282, 428]], ["Information", [107, 566]]];
const SoundButton = [282, 566];
// The settings page, opened from the Information screen, and its buttons.
const SettingsButton = [280, 289], ExportButton = [112, 533], ImportButton = [195, 588];

const work = mkdtempSync(join(tmpdir(), "bakehouse-web-"));
let server, address, browser;

before(async () => {
  server = spawn(process.execPath, [new URL("../../web/serve.mjs", import.meta.url).pathname, process.env.BAKEHOUSE_SITE, "0"]);
  address = await new Promise((resolve, reject) => {
    server.stdout.on("data", (data) => {
      const found = /http:\/\/127\.0\.0\.1:\d+\//.exec(String(data));
      if (found) resolve(found[0]);
    });
    server.on("exit", () => reject(new Error("the page's server ended")));
  });
  const args = ["--enable-unsafe-swiftshader", "--use-angle=swiftshader"];
  if (process.getuid && process.getuid() === 0) args.push("--no-sandbox");  // Chromium refuses root otherwise
  browser = await puppeteer.launch({ executablePath: "/usr/bin/chromium", headless: true, args,
                                     userDataDir: join(work, "profile") });
});

after(async () => {
  if (browser) await browser.close();
  if (server) server.kill();
  rmSync(work, { recursive: true, force: true });
});

// A page of the game with its console kept; problems are console errors and page errors.
async function openPage() {
  const page = await browser.newPage();
  await page.emulate({ viewport: Phone, userAgent: "Mozilla/5.0 (Linux; Android 14; Pixel 8) Mobile Safari/537.36" });
  page.lines = [];
  page.problems = [];
  page.on("console", (message) => {
    page.lines.push(message.text());
    if (message.type() === "error") page.problems.push(message.text());
  });
  page.on("pageerror", (error) => page.problems.push(String(error)));
  return page;
}

async function waitForLine(page, text) {
  const start = Date.now();
  while (!page.lines.some((line) => line.includes(text))) {
    assert.ok(Date.now() - start < Bound, `no "${text}" in the page's log: ${page.lines.join(" | ")}`);
    await new Promise((resolve) => setTimeout(resolve, 100));
  }
}

// The game is up once it has read the save and started its routines.
async function visit(page) {
  page.lines.length = 0;
  await page.goto(address, { waitUntil: "load" });
  await waitForLine(page, "InitializeGame() ended.");
}

async function tap(page, [x, y], times = 1) {
  for (let i = 0; i < times; ++i) await page.touchscreen.tap(x, y);
}

// As the browser does when the player switches away (or back).
async function setHidden(page, hidden) {
  await page.evaluate((hidden) => {
    for (const [name, value] of [["hidden", hidden], ["visibilityState", hidden ? "hidden" : "visible"]])
      Object.defineProperty(document, name, { configurable: true, get: () => value });
    document.dispatchEvent(new Event("visibilitychange"));
  }, hidden);
}

// The save as the browser's storage holds it, read by the game's own reader; null if none.
async function storedSave(page) {
  const bytes = await page.evaluate(() => new Promise((resolve, reject) => {
    const open = indexedDB.open("/data");
    open.onerror = () => reject(open.error);
    open.onsuccess = () => {
      const db = open.result;
      if (!db.objectStoreNames.contains("FILE_DATA")) return resolve(null);
      const get = db.transaction("FILE_DATA").objectStore("FILE_DATA").get("/data/saves/Save.save");
      get.onerror = () => reject(get.error);
      get.onsuccess = () => { db.close(); resolve(get.result ? Array.from(get.result.contents) : null); };
    };
  }));
  if (!bytes) return null;
  const file = join(work, "Save.save");
  writeFileSync(file, Buffer.from(bytes));
  return JSON.parse(execFileSync(process.env.BAKEHOUSE_SAVE_SUMMARY, [file], { encoding: "utf8" }));
}

// Every path the browser's storage holds of the data folder.
function storedPaths(page) {
  return page.evaluate(() => new Promise((resolve, reject) => {
    const open = indexedDB.open("/data");
    open.onerror = () => reject(open.error);
    open.onsuccess = () => {
      const db = open.result;
      if (!db.objectStoreNames.contains("FILE_DATA")) return resolve([]);
      const keys = db.transaction("FILE_DATA").objectStore("FILE_DATA").getAllKeys();
      keys.onerror = () => reject(keys.error);
      keys.onsuccess = () => { db.close(); resolve(keys.result.map(String)); };
    };
  }));
}

async function waitForStoredSave(page, holds, what) {
  const start = Date.now();
  for (;;) {
    const save = await storedSave(page);
    if (save && holds(save)) return save;
    assert.ok(Date.now() - start < Bound, `the stored save never ${what}: ${JSON.stringify(save)}`);
    await new Promise((resolve) => setTimeout(resolve, 250));
  }
}

// The brightness of every pixel of `clip` on screen, 0..255.
async function brightness(page, clip) {
  const shot = await page.screenshot({ clip, encoding: "binary", type: "png" });
  return page.evaluate(async (png) => {
    const image = await createImageBitmap(new Blob([new Uint8Array(png)], { type: "image/png" }));
    const canvas = new OffscreenCanvas(image.width, image.height);
    const context = canvas.getContext("2d");
    context.drawImage(image, 0, 0);
    const data = context.getImageData(0, 0, image.width, image.height).data;
    const values = [];
    for (let i = 0; i < data.length; i += 4) values.push((data[i] + data[i + 1] + data[i + 2]) / 3);
    return values;
  }, Array.from(shot));
}

const mean = (values) => values.reduce((sum, value) => sum + value, 0) / values.length;
const difference = (a, b) => mean(a.map((value, i) => Math.abs(value - b[i])));

async function waitFor(what, holds) {
  const start = Date.now();
  while (!(await holds())) {
    assert.ok(Date.now() - start < Bound, what);
    await new Promise((resolve) => setTimeout(resolve, 100));
  }
}

// Waits until two looks in a row at `area` agree: what a tap opened has slid in.
async function settle(page, area = MenuArea) {
  let look = await brightness(page, area);
  await waitFor("the screen never came to rest", async () => {
    const now = await brightness(page, area);
    const still = difference(now, look) < 1;
    look = now;
    return still;
  });
  return look;
}

const panelShown = async (page) => mean(await brightness(page, PanelPatch)) < 160;
const waitForPanel = (page, shown) => waitFor(shown ? "no screen opened" : "the screen stayed open",
                                              async () => (await panelShown(page)) === shown);

let first;

test("the first visit loads with no console error and draws the game", async () => {
  first = await openPage();
  const client = await first.createCDPSession();
  await client.send("Network.enable");
  let transferred = 0;
  client.on("Network.loadingFinished", (event) => { transferred += event.encodedDataLength; });
  await visit(first);
  const firstFrame = await first.evaluate(() => performance.getEntriesByName("bakehouse-first-frame")[0]?.startTime);
  assert.ok(firstFrame > 0, "no first frame was marked");
  console.log(`first frame ${Math.round(firstFrame)} ms after navigation; ${transferred} bytes transferred`);
  const canvas = await first.evaluate(() => [canvas.width, canvas.height]);
  assert.deepEqual(canvas, [Phone.width * 3, Phone.height * 3], "the picture is drawn at the device's pixel ratio");
  assert.deepEqual(first.problems, []);
});

test("every tap counts once and raises the total, and the save reaches the browser's storage", async () => {
  // Fewer than the first level takes: its star covers the cookie for a moment.
  await tap(first, Cookie, 20);
  await setHidden(first, true);
  const save = await waitForStoredSave(first, (save) => save.taps >= 20, "held the taps");
  await setHidden(first, false);
  // No finger counts twice (SDL's own mouse from a touch, or the browser's, would), and
  // the last tap, still on its way when the page was hidden, counts too.
  assert.equal(save.taps, 20);
  assert.ok(save.cookies >= 20, JSON.stringify(save));
});

test("a purchase in the shop works, and Back closes the shop", async () => {
  await tap(first, Cookie, 25);  // for the price: the first baker costs a hair over 100 dough
  await tap(first, ShopButton);
  await waitForPanel(first, true);
  await tap(first, FirstBuy);
  await waitForStoredSave(first, (save) => save.shopLevels >= 1, "held the purchase");
  await first.goBack();
  await waitForPanel(first, false);
});

test("every screen of the menu opens and Back closes it, and the game plays on after Sound off and on", async () => {
  await tap(first, MenuButton);
  await waitForPanel(first, true);
  const menu = await settle(first);
  const nearMenu = async () => difference(await brightness(first, MenuArea), menu) < 3;
  for (const [name, at] of MenuScreens) {
    await tap(first, at);
    await waitFor(`${name} did not open`, async () => difference(await brightness(first, MenuArea), menu) > 15);
    await first.goBack();
    await waitFor(`${name} did not close`, nearMenu);
  }
  // Sound off and on again (a device closes on the way, which must not stop the game):
  // taps still count once the menu has gone (the autosave brings them to storage).
  const tapsBefore = (await storedSave(first)).taps;
  await tap(first, SoundButton, 2);
  await first.goBack();
  await waitForPanel(first, false);
  await waitFor("no tap counted after the sound came back", async () => {
    await tap(first, Cookie);
    return (await storedSave(first)).taps > tapsBefore;
  });
  assert.deepEqual(first.problems, []);
});

// Menu, Information, Settings, each once the one before has slid in.
async function openSettings(page) {
  await tap(page, MenuButton);
  await waitForPanel(page, true);
  for (const at of [MenuScreens[4][1], SettingsButton]) {
    const before = await settle(page);
    await tap(page, at);
    await waitFor("the next screen did not open", async () => difference(await brightness(page, MenuArea), before) > 15);
  }
  await settle(page);
}

// Back to the game screen from the settings page, over the screens below it.
async function closeSettings(page, screens = 3) {
  for (let i = 0; i < screens; ++i) {
    const before = await settle(page);
    await page.goBack();
    await waitFor("Back closed nothing", async () => difference(await brightness(page, MenuArea), before) > 15);
  }
  await waitForPanel(page, false);
}

const Grants = ["clipboard-read", "clipboard-write", "clipboard-sanitized-write"];
let exported;  // the text the page exported, and the game it holds

test("an exported text imports into the desktop game", async () => {
  await browser.defaultBrowserContext().overridePermissions(new URL(address).origin, Grants);
  const downloads = join(work, "downloads");
  mkdirSync(downloads);
  const session = await browser.target().createCDPSession();
  await session.send("Browser.setDownloadBehavior", { behavior: "allow", downloadPath: downloads, eventsEnabled: true });
  const downloaded = new Promise((resolve) => {
    let name;
    session.on("Browser.downloadWillBegin", (event) => { name = event.suggestedFilename; });
    session.on("Browser.downloadProgress", (event) => { if (event.state === "completed") resolve(name); });
  });
  await first.bringToFront();
  await openSettings(first);
  await tap(first, ExportButton);
  let timer;
  const name = await Promise.race([downloaded, new Promise((resolve, reject) => {
    timer = setTimeout(() => reject(new Error("the export was not downloaded")), Bound);
  })]).finally(() => clearTimeout(timer));
  assert.match(name, /^bakehouse-\d{8}-\d{6}\.txt$/);
  assert.deepEqual(readdirSync(downloads), [name]);
  const file = join(downloads, name);
  const text = readFileSync(file, "utf8").trim();
  assert.equal(await first.evaluate(() => navigator.clipboard.readText()), text, "the clipboard holds the downloaded text");
  await first.screenshot({ path: join(process.env.BAKEHOUSE_SCREENSHOTS, "web-phone-export.png") });
  const game = JSON.parse(execFileSync(process.env.BAKEHOUSE_SAVE_SUMMARY, [file], { encoding: "utf8" }));
  assert.ok(game.taps > 0 && game.shopLevels >= 1, JSON.stringify(game));
  // The export saved first: the stored game is the exported one (its cookies grow on).
  await waitForStoredSave(first, (save) => save.lastSaved >= game.lastSaved && save.taps === game.taps &&
                                           save.shopLevels === game.shopLevels, "was saved for the export");

  // The export is kept in the data folder too, and the sign-in's cloud copy lives there,
  // in the same storage as the save.
  await waitFor("the export and the cloud copy never reached the browser's storage", async () => {
    const paths = await storedPaths(first);
    return paths.includes(`/data/exports/${name}`) && paths.some((path) => path.startsWith("/data/cloud/"));
  });

  const desktop = JSON.parse(execFileSync(process.env.BAKEHOUSE_IMPORT_TEXT, [join(work, "desktop"), file],
                                          { encoding: "utf8", stdio: ["ignore", "pipe", "pipe"] }));
  assert.match(desktop.offered, /^It holds level \d+, .* cookies, .* of play\. Press Confirm import to play it\.$/);
  assert.match(desktop.status, /^Imported /);
  // The page's game plays on in the desktop game: its taps, purchases and spending as they
  // were, its cookies from there on.
  const arrived = desktop.saved;
  assert.deepEqual([arrived.taps, arrived.shopLevels, arrived.spent], [game.taps, game.shopLevels, game.spent]);
  assert.ok(arrived.cookies >= game.cookies && arrived.lastSaved >= game.lastSaved, JSON.stringify(desktop));
  exported = { text, file, game };
  assert.deepEqual(first.problems, []);
});

// The page plays on past the export, then takes it back each way: the stored game is the
// exported one again (its taps, its shop).
async function playOnThenImport(page, bringIn) {
  const before = (await storedSave(page)).taps;
  await tap(page, Cookie, 3);
  await waitForStoredSave(page, (save) => save.taps === before + 3, "held the taps played on");
  page.lines.length = 0;
  await bringIn();
  await waitForLine(page, "An import waits for its confirmation");
  await settle(page);
  await tap(page, ImportButton);  // Confirm import
  await waitForStoredSave(page, (save) => save.taps === exported.game.taps && save.shopLevels === exported.game.shopLevels,
                          "held the imported game");
  await settle(page);
}

test("the page imports a save text from the clipboard, from Ctrl+V and from a picked file", async () => {
  // From the clipboard: the press asks the browser, which answers a frame or more later.
  await closeSettings(first);
  await playOnThenImport(first, async () => {
    await first.evaluate((text) => navigator.clipboard.writeText(text), exported.text);
    await openSettings(first);
    await tap(first, ImportButton);
  });
  await first.screenshot({ path: join(process.env.BAKEHOUSE_SCREENSHOTS, "web-phone-import.png") });
  // Ctrl+V on the page pastes the text, which opens the settings page with it.
  await closeSettings(first);
  await playOnThenImport(first, async () => {
    await first.evaluate((text) => navigator.clipboard.writeText(text), exported.text);
    await first.keyboard.down("Control");
    await first.keyboard.press("KeyV", { commands: ["paste"] });
    await first.keyboard.up("Control");
  });
  await closeSettings(first, 1);
  // With no save on the clipboard, the press opens a file picker for the exported file.
  await playOnThenImport(first, async () => {
    await first.evaluate(() => navigator.clipboard.writeText("a shopping list"));
    await openSettings(first);
    const [chooser] = await Promise.all([first.waitForFileChooser({ timeout: Bound }), tap(first, ImportButton)]);
    await chooser.accept([exported.file]);
  });
  await closeSettings(first);
  assert.deepEqual(first.problems, []);
});

test("a second tab says the game is open elsewhere and does not save", async () => {
  await setHidden(first, true);
  await waitForStoredSave(first, (save) => save.shopLevels >= 1, "was written");
  // Frozen, the first tab neither saves nor writes while the second plays.
  const client = await first.createCDPSession();
  await client.send("Page.setWebLifecycleState", { state: "frozen" });
  const second = await openPage();
  await visit(second);
  const kept = await storedSave(second);
  assert.match(await second.$eval("#note", (note) => note.textContent), /open in another tab/);
  await tap(second, Cookie, 10);
  await setHidden(second, true);
  // The second tab saved into its own memory, as a save with the ten taps shows...
  await second.waitForFunction(() => FS.analyzePath("/data/saves/Save.save").exists, { timeout: Bound });
  // ...but nothing of it went to the browser's storage.
  assert.equal(await second.evaluate(() => window.bakehouseStorageWrites || 0), 0);
  assert.deepEqual(await storedSave(second), kept);
  await second.close();
  await client.send("Page.setWebLifecycleState", { state: "active" });
  await setHidden(first, false);
});

test("a reload keeps the game", async () => {
  await first.bringToFront();
  await visit(first);
  const save = await storedSave(first);
  assert.ok(save.cookies > 0 && save.shopLevels >= 1, JSON.stringify(save));
  assert.deepEqual(first.problems, []);
});

test("a second visit starts with no network", async () => {
  await first.close();
  const offline = await openPage();
  await offline.setOfflineMode(true);
  await visit(offline);
  assert.ok((await storedSave(offline)).shopLevels >= 1);
  assert.deepEqual(offline.problems, []);
  await offline.screenshot({ path: join(process.env.BAKEHOUSE_SCREENSHOTS, "web-phone.png") });
  await offline.close();
});

// Ahead of the page's own clocks by `seconds`, as if that much time had passed: the game
// reads both its calendar (Date.now) and its monotonic clock (performance.now) from them.
async function moveClocksAhead(page, seconds) {
  await page.evaluate((milliseconds) => {
    const dateNow = Date.now.bind(Date), performanceNow = performance.now.bind(performance);
    Date.now = () => dateNow() + milliseconds;
    performance.now = () => performanceNow() + milliseconds;
  }, seconds * 1000);
}

// Last, on a page of its own: its clocks stay ten minutes ahead of the others'.
test("a page hidden for ten minutes of emulated time is paid for them when shown again", async () => {
  const page = await openPage();
  await visit(page);
  await page.goBack();  // the start's own offline dialog
  await waitForPanel(page, false);
  const tapsBefore = (await storedSave(page)).taps;
  await tap(page, Cookie, 30);  // dough for the baker
  await setHidden(page, true);
  const hiddenAt = Date.now();
  const hidden = await waitForStoredSave(page, (save) => save.taps >= tapsBefore + 30, "held the taps of the hidden page");
  assert.ok(hidden.cookiesPerSecond > 0, `the baker bakes: ${JSON.stringify(hidden)}`);
  // Ten minutes go by while the page is hidden. (Not frozen meanwhile: headless Chromium
  // sends a page it froze and thawed its timers again but no animation frame.)
  await moveClocksAhead(page, 600);
  page.lines.length = 0;
  await setHidden(page, false);
  const realSeconds = (Date.now() - hiddenAt) / 1000;

  await waitForLine(page, "held in the background");
  const [, held, away] = /Back after (\d+) s held in the background: (\d+) s away to pay/
    .exec(page.lines.find((line) => line.includes("held in the background"))).map(Number);
  assert.ok(held >= 600 && held <= 601 + realSeconds, `held ${held} s`);
  assert.ok(away >= 600 && away <= 601 + realSeconds, `${away} s away paid, for ${600 + realSeconds} s`);
  await waitForPanel(page, true);  // the offline dialog
  // The next autosave brings the credit to storage: 1.5 times what the baker makes in the
  // time away, once.
  const back = await waitForStoredSave(page, (save) => save.lastSaved >= hidden.lastSaved + 600, "held the return");
  const credit = 2 * (hidden.cookiesPerSecond * away) * 0.75;
  assert.equal(back.lastOfflineCookie, credit);
  assert.ok(back.cookies - hidden.cookies >= credit && back.cookies - hidden.cookies < 2 * credit, JSON.stringify(back));

  // Shown again with no hide between: nothing more is paid.
  await setHidden(page, false);
  const later = await waitForStoredSave(page, (save) => save.lastSaved > back.lastSaved, "was saved again");
  assert.equal(page.lines.filter((line) => line.includes("held in the background")).length, 1);
  assert.equal(later.lastOfflineCookie, credit);
  assert.ok(later.cookies - back.cookies < credit, JSON.stringify(later));
  assert.deepEqual(page.problems, []);
  await page.close();
});
