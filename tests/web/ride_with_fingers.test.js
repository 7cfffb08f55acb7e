// The web game at a desktop's and at a phone's size: the menu draws on the software renderer with
// the quality chosen for it, the sound starts at the first tap, taps take it into level 1, two
// fingers at once (throttle and lean back) ride the bike over, and the ride recorded meanwhile
// replays in the browser to its recorded end.
"use strict";

const assert = require("node:assert/strict");
const { after, before, describe, it } = require("node:test");
const { GamePage, desktop, phone, newPlayer, servedBrowser } = require("./game_page.js");
const { buttons, fromPlayToLevelOne, levelProgress, waitFor } = require("./game_screens.js");

const rideFile = "/korvane/data/fingers.ride";

const served = servedBrowser();

const soundStates = (game) => game.read("window.korvane.audioStates()");

// The frames of a ride file's text in which both fingers are down, neither lifted yet.
function framesWithTwoFingersDown(rideText) {
  let down = new Set();
  let frames = 0;
  for (const line of rideText.split("\n")) {
    const [word, finger] = line.split(" ");
    if (word === "touch-down") down.add(finger);
    else if (word === "touch-up" || word === "touch-cancel") down.delete(finger);
    else if (word === "frame" && down.size >= 2) ++frames;
  }
  return frames;
}

for (const screen of [desktop, phone]) {
  describe(screen.name, () => {
    let player;
    before(async () => {
      player = await newPlayer(served.browser, screen);
    });
    after(() => player.close());

    it("rides level 1 with two fingers and replays the ride to its recorded end", async () => {
      const game = await GamePage.open(player, served.server.url, ["--record", rideFile]);
      await waitFor(game, "menu");

      // The browser hides its software renderer behind its own name; the game reads the real
      // one and draws at the quality meant for it.
      assert.match(game.lineMatching(/\] window /) ?? "", /SwiftShader/, game.log());
      assert.ok(game.lineMatching(/render quality: Low$/), game.log());

      const sounds = await soundStates(game);
      assert.ok(sounds.length > 0, "the game made no sound context");
      assert.ok(sounds.every((state) => state !== "running"), `sound before any tap: ${sounds}`);
      await game.tap(buttons.play);
      await game.until("the sound to run after the first tap",
                       async () => (await soundStates(game)).every((state) => state === "running"));

      await fromPlayToLevelOne(game);
      const start = await levelProgress(game);
      await game.press(buttons.throttle, buttons.leanBack);
      await game.until("the bike to ride on", async () => (await levelProgress(game)) > start);
      // Held back on the throttle, the bike rears up and over: the crash ends the ride.
      await game.waitForLine(/ride of \d+ frames written to \/korvane\/data\/fingers\.ride/);
      await game.lift();
      // The page kept its device scale all along, its canvas in device pixels.
      const canvas = "document.getElementById('canvas')";
      assert.deepEqual(await game.read(`[devicePixelRatio, ${canvas}.width, ${canvas}.height]`),
                       [screen.scale, screen.viewport.width * screen.scale,
                        screen.viewport.height * screen.scale]);
      const ride = await game.readDataFile("fingers.ride");
      assert.ok(framesWithTwoFingersDown(ride) > 10, `no frames with both fingers down:\n${ride}`);
      await game.close();

      const replay = await GamePage.open(player, served.server.url, ["--replay", rideFile]);
      await replay.ended();
      const report = replay.lineMatching(/^ride \w+.* after \d+ of \d+ frames; end state/);
      assert.ok(report, replay.log());
      const [, how, played, frames, end, recorded] =
        /^ride (.+) after (\d+) of (\d+) frames; end state (\w+) \(recorded (\w+)\)$/.exec(report);
      assert.equal(how, "crashed", report);
      assert.equal(played, frames, report);
      assert.equal(end, recorded, report);
      await replay.close();
    });
  });
}
