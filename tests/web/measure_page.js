// Measures the web game (not a test: its figures depend on the machine): the download, gzipped;
// the time from asking for the page to the first menu frame, with the browser's cache warm; the
// frames a second in headless Chromium at 1280x720 and at a phone's 2532x1170 (844x390 at scale
// 3) in the menu and in level 1; the tab's memory; and screenshots of the phone-size page in the
// menu and in the level. Needs a web build (scripts/web-build) and the driver scripts/web-test
// installs:
//
//   NODE_PATH=~/.cache/korvane/web-test-driver/node_modules node tests/web/measure_page.js [OUT]
"use strict";

const fs = require("node:fs");
const path = require("node:path");
const zlib = require("node:zlib");
const { GamePage, desktop, phone, launchBrowser, newPlayer, sourceTree, startServer } = require("./game_page.js");
const { goToLevelOne, waitFor } = require("./game_screens.js");

const out = path.resolve(process.argv[2] ?? path.join(sourceTree, "build/web-measure"));
const sampleMs = 5000;

function downloadSize() {
  let total = 0;
  for (const file of ["korvane.js", "korvane.wasm", "korvane.data"]) {
    const bytes = fs.readFileSync(path.join(sourceTree, "build/web", file));
    const gzipped = zlib.gzipSync(bytes, { level: 9 }).length;
    console.log(`${file}: ${bytes.length} bytes, ${gzipped} gzipped`);
    total += gzipped;
  }
  console.log(`download: ${total} bytes gzipped (${(total / 1048576).toFixed(2)} MB)`);
}

// Frames a second over a few seconds of the browser's own loop, with nothing else asked of it.
async function framesPerSecond(game) {
  const first = await game.frameNumber();
  const start = Date.now();
  await new Promise((resolve) => setTimeout(resolve, sampleMs));
  return ((await game.frameNumber()) - first) / ((Date.now() - start) / 1000);
}

async function memory(game) {
  const metrics = await (await game.protocol).send("Performance.getMetrics");
  const metric = (name) => metrics.metrics.find((entry) => entry.name === name)?.value ?? 0;
  const wasm = await game.read("wasmMemory.buffer.byteLength");
  const measured = await game.read(
    "performance.measureUserAgentSpecificMemory ? performance.measureUserAgentSpecificMemory().then((m) => m.bytes) : 0");
  const mb = (bytes) => `${(bytes / 1048576).toFixed(0)} MB`;
  return `the game's memory ${mb(wasm)}, JavaScript heap ${mb(metric("JSHeapTotalSize"))}, ` +
         `the page as Chromium measures it ${measured ? mb(measured) : "not measured"}`;
}

async function visit(browser, url, screen) {
  const player = await newPlayer(browser, screen);
  const pixels = `${screen.viewport.width * screen.scale}x${screen.viewport.height * screen.scale}`;
  // The first visit fills the browser's cache; the second is timed.
  const first = await GamePage.open(player, url);
  await waitFor(first, "menu");
  await first.close();
  const asked = Date.now();
  const game = await GamePage.open(player, url, ["--startup-report"]);
  await waitFor(game, "menu");
  const menuShown = Date.now() - asked;
  const report = game.lineMatching(/first frame on the screen/) ?? "(no start-up report)";
  console.log(`${pixels}: the menu on the screen ${menuShown} ms after the page was asked for ` +
              `(polled from outside); the game's own report: ${report}`);
  await (await game.protocol).send("Performance.enable");
  console.log(`${pixels}: menu ${(await framesPerSecond(game)).toFixed(1)} frames a second`);
  if (screen === phone) await game.screenshot(path.join(out, "phone-menu.png"));
  await goToLevelOne(game);
  console.log(`${pixels}: level 1 ${(await framesPerSecond(game)).toFixed(1)} frames a second, ` +
              `quality: ${game.lineMatching(/render quality/)}`);
  if (screen === phone) await game.screenshot(path.join(out, "phone-level1.png"));
  console.log(`${pixels}: ${await memory(game)}`);
  await player.close();
}

(async () => {
  fs.mkdirSync(out, { recursive: true });
  downloadSize();
  const server = await startServer();
  const browser = await launchBrowser();
  try {
    await visit(browser, server.url, desktop);
    await visit(browser, server.url, phone);
  } finally {
    await browser.close();
    server.stop();
  }
  console.log(`screenshots in ${out}`);
})().catch((error) => {
  console.error(error.message);
  process.exit(1);
});
