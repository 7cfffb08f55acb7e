// Drives the served web game in headless Chromium, from the menu into level 1, and keeps a
// screenshot of each at a desktop's 1280x720 and a phone's 844x390 at device scale 3 (fingers
// there, 2532x1170 pixels drawn). Prints the time from the page's load to the first frame on the
// screen, and the frames a second of the menu and of the level (the game runs one frame at each
// of the browser's animation frames).
//
//   NODE_PATH=<folder holding playwright-core> node web/screenshots.js http://127.0.0.1:PORT/ OUT
//
// The taps are in the game's layout of 1280x720 points, which its canvas scales to the window's
// height: a point is placed from the side it is anchored to.
"use strict";

const { chromium } = require("playwright-core");

const [url = "http://127.0.0.1:8000/", out = "build/web-shots"] = process.argv.slice(2);
const layoutHeight = 720;
const layoutWidth = 1280;

const toLevelOne = [
  { name: "PLAY", anchor: "left", x: 270, y: 380 },
  { name: "rider SELECT", anchor: "right", x: 1090, y: 635 },
  { name: "bike SELECT", anchor: "right", x: 1090, y: 635 },
  { name: "level 1", anchor: "center", x: 340, y: 230, until: "advert" },
  { name: "close the advert", anchor: "right", x: 1212, y: 68, until: "no advert" },
];
// The simulated advert comes before the level loads, known by its yellow "Advert" badge; the
// loading screen after it is dark where the level shows its grass.
const advertBadge = { anchor: "center", x: 278, y: 176 };
const levelGround = { anchor: "center", x: 640, y: 560 };

function pointOf(tap, viewport) {
  const scale = viewport.height / layoutHeight;
  const y = tap.y * scale;
  if (tap.anchor === "left") return { x: tap.x * scale, y };
  if (tap.anchor === "right") return { x: viewport.width - (layoutWidth - tap.x) * scale, y };
  return { x: viewport.width / 2 + (tap.x - layoutWidth / 2) * scale, y };
}

// The colour on the screen at `point` (in CSS pixels), as [r, g, b]: the first pixel of a
// screenshot of it, whose first row's first pixel no PNG filter changes.
async function colourAt(page, point) {
  const png = await page.screenshot({ clip: { x: point.x, y: point.y, width: 1, height: 1 }, scale: "css" });
  let at = 8;
  const data = [];
  while (at < png.length) {
    const length = png.readUInt32BE(at);
    const type = png.toString("ascii", at + 4, at + 8);
    if (type === "IDAT") data.push(png.subarray(at + 8, at + 8 + length));
    at += 12 + length;
  }
  const pixels = require("zlib").inflateSync(Buffer.concat(data));
  return [pixels[1], pixels[2], pixels[3]];
}

async function advertShown(page, viewport) {
  const [r, g, b] = await colourAt(page, pointOf(advertBadge, viewport));
  return r > 200 && g > 150 && b < 110;
}

async function waitForAdvert(page, viewport, name) {
  const start = Date.now();
  for (;;) {
    if (await advertShown(page, viewport)) return;
    if (Date.now() - start > 60000) {
      await page.screenshot({ path: `${out}/${name}-no-advert.png` });
      throw new Error(`${name}: the level's advert never came`);
    }
    await page.waitForTimeout(250);
  }
}

async function waitForLevel(page, viewport, name) {
  const start = Date.now();
  for (;;) {
    const [r, g, b] = await colourAt(page, pointOf(levelGround, viewport));
    if (r + g + b > 150) break;
    if (Date.now() - start > 60000) throw new Error(`${name}: level 1 never came`);
    await page.waitForTimeout(250);
  }
  await page.waitForTimeout(1500);  // the level's first moments: its title and the first lesson
}

function framesPerSecond(page) {
  return page.evaluate(() => new Promise((done) => {
    let frames = 0;
    const start = performance.now();
    const count = () => {
      ++frames;
      if (performance.now() - start < 3000) requestAnimationFrame(count);
      else done((frames * 1000) / (performance.now() - start));
    };
    requestAnimationFrame(count);
  }));
}

async function visit(browser, name, viewport, deviceScaleFactor) {
  const fingers = deviceScaleFactor > 1;
  const context = await browser.newContext({ viewport, deviceScaleFactor, hasTouch: fingers, isMobile: fingers });
  const page = await context.newPage();
  const lines = [];
  page.on("console", (message) => lines.push(message.text()));
  page.on("pageerror", (error) => lines.push(`page error: ${error.message}`));
  const start = Date.now();
  await page.goto(`${url}?arg=--startup-report`);
  await page.waitForFunction(() => window.korvane.state !== "loading", null, { timeout: 60000 });
  while (!lines.some((line) => /first frame on the screen/.test(line))) {
    if (Date.now() - start > 60000) throw new Error(`${name}: no first frame:\n${lines.join("\n")}`);
    await page.waitForTimeout(20);
  }
  console.log(`${name}: first frame on the screen ${Date.now() - start} ms after the page was asked for`);
  await page.waitForTimeout(2000);
  await page.screenshot({ path: `${out}/${name}-menu.png` });
  console.log(`${name}: menu at ${(await framesPerSecond(page)).toFixed(1)} frames a second`);
  const press = async (tap) => {
    const at = pointOf(tap, viewport);
    if (fingers) await page.touchscreen.tap(at.x, at.y);
    else await page.mouse.click(at.x, at.y);
  };
  for (const tap of toLevelOne) {
    await press(tap);
    if (tap.until === "advert") {
      await waitForAdvert(page, viewport, name);
    } else if (tap.until === "no advert") {
      // Its close button answers once the advert has been up a moment: pressed until it goes.
      for (let tries = 0; (await page.waitForTimeout(1000), await advertShown(page, viewport)); ++tries) {
        if (tries === 20) throw new Error(`${name}: the advert does not close`);
        await press(tap);
      }
      await waitForLevel(page, viewport, name);
    } else {
      await page.waitForTimeout(1500);
    }
  }
  await page.screenshot({ path: `${out}/${name}-level1.png` });
  console.log(`${name}: level 1 at ${(await framesPerSecond(page)).toFixed(1)} frames a second`);
  const memory = await page.evaluate(() => performance.memory.usedJSHeapSize + wasmMemory.buffer.byteLength);
  console.log(`${name}: ${(memory / 1048576).toFixed(0)} MiB of memory (the game's and the page's script)`);
  const state = await page.evaluate(() => window.korvane.state);
  if (state !== "running") throw new Error(`${name}: the game is ${state}:\n${lines.join("\n")}`);
  await context.close();
}

(async () => {
  require("fs").mkdirSync(out, { recursive: true });
  const browser = await chromium.launch({
    executablePath: "/usr/bin/chromium",
    // WebGL 2 on the software rasteriser, as on a machine without a graphics card.
    args: ["--use-gl=angle", "--use-angle=swiftshader", "--enable-unsafe-swiftshader"],
  });
  try {
    await visit(browser, "desktop-1280x720", { width: 1280, height: 720 }, 1);
    await visit(browser, "phone-844x390x3", { width: 844, height: 390 }, 3);
  } finally {
    await browser.close();
  }
})().catch((error) => {
  console.error(error.message);
  process.exit(1);
});
