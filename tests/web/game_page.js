// The web game as its tests see it: the page served by web/serve.py, opened in the machine's own
// headless Chromium (WebGL 2 on its software rasteriser), touched with fingers through the
// DevTools protocol (Input.dispatchTouchEvent), read through its console (the game's log), its
// screen's pixels and the state the page shows (window.korvane).
"use strict";

const { spawn } = require("node:child_process");
const path = require("node:path");
const readline = require("node:readline");
const zlib = require("node:zlib");
const { chromium } = require("playwright-core");

const sourceTree = path.resolve(__dirname, "../..");
// The game lays its screen out in 1280x720 points, scaled to the window's height.
const layout = { width: 1280, height: 720 };
const desktop = { name: "desktop 1280x720", viewport: { width: 1280, height: 720 }, scale: 1 };
const phone = { name: "phone 844x390 at scale 3", viewport: { width: 844, height: 390 }, scale: 3 };

// Serves build/web on a free port of 127.0.0.1; stop() ends the server.
async function startServer() {
  const server = spawn("python3", ["web/serve.py", "build/web"], {
    cwd: sourceTree,
    stdio: ["ignore", "pipe", "inherit"],
  });
  const lines = readline.createInterface({ input: server.stdout });
  const url = await new Promise((resolve, reject) => {
    server.once("exit", (code) => reject(new Error(`web/serve.py exited with status ${code}`)));
    lines.once("line", (line) => {
      const address = /https?:\/\/\S+/.exec(line);
      if (address) resolve(address[0]);
      else reject(new Error(`web/serve.py printed no address but: ${line}`));
    });
  });
  return { url, stop: () => server.kill() };
}

function launchBrowser() {
  return chromium.launch({
    executablePath: "/usr/bin/chromium",
    // WebGL 2 on the software rasteriser, as on a machine without a graphics card; sound only
    // after a gesture, as a player's browser has it (the driver's own default lets it play).
    args: ["--use-gl=angle", "--use-angle=swiftshader", "--enable-unsafe-swiftshader",
           "--autoplay-policy=document-user-activation-required"],
    ignoreDefaultArgs: ["--autoplay-policy=no-user-gesture-required"],
  });
}

// A browser context at one of the sizes above; its pages share one IndexedDB, as a player's tabs
// do.
function newPlayer(browser, screen) {
  return browser.newContext({
    viewport: screen.viewport,
    deviceScaleFactor: screen.scale,
    hasTouch: true,
    isMobile: screen.scale > 1,
  });
}

// A point of the game's layout, anchored to a side of the screen as its widget is.
function layoutPoint(anchor, x, y) {
  return { anchor, x, y };
}

// Decodes a PNG of 8-bit RGB or RGBA (what a screenshot is) into { width, height, at(x, y) },
// `at` giving [r, g, b].
function decodePng(png) {
  let at = 8;
  const data = [];
  let width = 0;
  let height = 0;
  let channels = 0;
  while (at < png.length) {
    const length = png.readUInt32BE(at);
    const type = png.toString("ascii", at + 4, at + 8);
    const body = png.subarray(at + 8, at + 8 + length);
    if (type === "IHDR") {
      width = body.readUInt32BE(0);
      height = body.readUInt32BE(4);
      const colourType = body[9];
      if (body[8] !== 8 || body[12] !== 0 || (colourType !== 2 && colourType !== 6))
        throw new Error("a screenshot PNG is expected to be 8-bit RGB or RGBA, not interlaced");
      channels = colourType === 6 ? 4 : 3;
    }
    if (type === "IDAT") data.push(body);
    at += 12 + length;
  }
  const raw = zlib.inflateSync(Buffer.concat(data));
  const stride = width * channels;
  const pixels = Buffer.alloc(stride * height);
  for (let row = 0; row < height; ++row) {
    const filter = raw[row * (stride + 1)];
    const line = raw.subarray(row * (stride + 1) + 1, (row + 1) * (stride + 1));
    for (let i = 0; i < stride; ++i) {
      const left = i >= channels ? pixels[row * stride + i - channels] : 0;
      const up = row > 0 ? pixels[(row - 1) * stride + i] : 0;
      const upLeft = row > 0 && i >= channels ? pixels[(row - 1) * stride + i - channels] : 0;
      let predictor = 0;
      if (filter === 1) predictor = left;
      else if (filter === 2) predictor = up;
      else if (filter === 3) predictor = (left + up) >> 1;
      else if (filter === 4) {
        const p = left + up - upLeft;
        const [a, b, c] = [Math.abs(p - left), Math.abs(p - up), Math.abs(p - upLeft)];
        predictor = a <= b && a <= c ? left : b <= c ? up : upLeft;
      }
      pixels[row * stride + i] = (line[i] + predictor) & 0xff;
    }
  }
  return {
    width,
    height,
    at: (x, y) => {
      const start = y * stride + x * channels;
      return [pixels[start], pixels[start + 1], pixels[start + 2]];
    },
  };
}

class GamePage {
  // Opens the game in a new page of `player`, with the game's arguments `args` in the address.
  static async open(player, url, args = []) {
    const page = await player.newPage();
    const game = new GamePage(page, player);
    const query = args.map((arg) => `arg=${encodeURIComponent(arg)}`).join("&");
    await page.goto(query ? `${url}?${query}` : url);
    return game;
  }

  constructor(page, player) {
    this.page = page;
    this.viewport = page.viewportSize();
    this.lines = [];
    page.on("console", (message) => this.lines.push(message.text()));
    page.on("pageerror", (error) => this.lines.push(`page error: ${error.message}`));
    this.protocol = player.newCDPSession(page);
  }

  // The value of a JavaScript expression on the page, read through the protocol as no gesture:
  // the driver's own evaluate counts as the player's touch, which would let the sound start.
  async read(expression) {
    const { result, exceptionDetails } = await (await this.protocol).send(
      "Runtime.evaluate", { expression, returnByValue: true, awaitPromise: true, userGesture: false });
    if (exceptionDetails) throw new Error(`${expression}: ${exceptionDetails.exception?.description}`);
    return result.value;
  }

  log() {
    return this.lines.join("\n");
  }

  // Waits for a condition the test polls (no fixed sleeps): `check` returns a value, or
  // something false to be asked again.
  async until(what, check, timeoutMs = 60000) {
    const start = Date.now();
    for (;;) {
      const value = await check();
      if (value) return value;
      if (Date.now() - start > timeoutMs)
        throw new Error(`waited ${timeoutMs / 1000} s for ${what}; the game's log:\n${this.log()}`);
      await new Promise((resolve) => setTimeout(resolve, 50));
    }
  }

  lineMatching(pattern) {
    return this.lines.find((line) => pattern.test(line));
  }

  waitForLine(pattern, timeoutMs) {
    return this.until(`a line like ${pattern}`, () => this.lineMatching(pattern), timeoutMs);
  }

  state() {
    return this.read("window.korvane.state");
  }

  // Waits for the program to end; returns its exit status (null for a crash).
  async ended(timeoutMs = 120000) {
    await this.until("the game's end", async () => !["loading", "running"].includes(await this.state()),
                     timeoutMs);
    return this.read("window.korvane.exitStatus");
  }

  // The frames the browser's loop has run.
  frameNumber() {
    return this.read("Browser.mainLoop.currentFrameNumber");
  }

  async waitForFrames(count) {
    const first = await this.frameNumber();
    await this.until(`${count} frames`, async () => (await this.frameNumber()) >= first + count);
  }

  // Where a layout point is on the page, in CSS pixels.
  pointOf({ anchor, x, y }) {
    const scale = this.viewport.height / layout.height;
    const top = y * scale;
    if (anchor === "left") return { x: x * scale, y: top };
    if (anchor === "right") return { x: this.viewport.width - (layout.width - x) * scale, y: top };
    return { x: this.viewport.width / 2 + (x - layout.width / 2) * scale, y: top };
  }

  // The screen's pixels in the rectangle of layout points `from` to `to` (a strip may be one
  // point high), one a CSS pixel; `at(x, y)` from its corner. Taken through the protocol with no
  // clip: the driver's own screenshot counts as a touch of the page, as its evaluate does, and a
  // clipped one drops the page's device scale.
  async pixels(from, to) {
    const { data } = await (await this.protocol).send("Page.captureScreenshot", { format: "png" });
    const screen = decodePng(Buffer.from(data, "base64"));
    const a = this.pointOf(from);
    const b = this.pointOf(to);
    const left = Math.floor(Math.min(a.x, b.x));
    const top = Math.floor(Math.min(a.y, b.y));
    return {
      width: Math.max(1, Math.ceil(Math.abs(b.x - a.x))),
      height: Math.max(1, Math.ceil(Math.abs(b.y - a.y))),
      at: (x, y) => screen.at(left + x, top + y),
    };
  }

  async colourAt(point) {
    return (await this.pixels(point, point)).at(0, 0);
  }

  touchPoints(points) {
    return points.map((point, id) => ({ ...this.pointOf(point), id, radiusX: 4, radiusY: 4, force: 1 }));
  }

  // Fingers go down together on the points, and stay until lift().
  async press(...points) {
    await (await this.protocol).send("Input.dispatchTouchEvent",
                            { type: "touchStart", touchPoints: this.touchPoints(points) });
  }

  async lift() {
    await (await this.protocol).send("Input.dispatchTouchEvent", { type: "touchEnd", touchPoints: [] });
  }

  // A finger's tap, held for a few frames so the game sees it down and then up.
  async tap(point) {
    await this.press(point);
    await this.waitForFrames(2);
    await this.lift();
    await this.waitForFrames(2);
  }

  // Writes a file into the game's data folder and keeps it in IndexedDB, for the next page to read.
  // Only while no game runs on this page (it has ended), so that no copy of the game's crosses it.
  async putInDataFolder(name, text) {
    await this.read(`new Promise((resolve, reject) => {
      FS.writeFile(${JSON.stringify(`/korvane/data/${name}`)}, ${JSON.stringify(text)});
      FS.syncfs(false, (error) => (error ? reject(error) : resolve()));
    })`);
  }

  readDataFile(name) {
    return this.read(`FS.readFile(${JSON.stringify(`/korvane/data/${name}`)}, { encoding: "utf8" })`);
  }

  // The whole page in the device's own pixels (2532x1170 for a phone of 844x390 at scale 3). The
  // driver's screenshot counts as a touch of the page: for after the first tap.
  screenshot(file) {
    return this.page.screenshot({ path: file });
  }

  close() {
    return this.page.close({ runBeforeUnload: false });
  }
}

// The page's server and a browser for a test file: made before its tests, closed after them.
// Each test reads `served.server` and `served.browser` once they are up.
function servedBrowser() {
  const { after, before } = require("node:test");
  const served = { server: null, browser: null };
  before(async () => {
    served.server = await startServer();
    served.browser = await launchBrowser();
  });
  after(async () => {
    await served.browser?.close();
    served.server?.stop();
  });
  return served;
}

module.exports = { GamePage, desktop, phone, layoutPoint, launchBrowser, newPlayer, servedBrowser, sourceTree,
                   startServer };
