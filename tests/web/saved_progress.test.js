// The player's progress in the browser lasts: the data folder is kept in IndexedDB, a write the
// game shows as made is there before the next frame, so a tab closed right then loses nothing,
// and the coins of a win are there at the next visit.
"use strict";

const assert = require("node:assert/strict");
const { after, before, it } = require("node:test");
const { GamePage, desktop, launchBrowser, newPlayer, startServer } = require("./game_page.js");
const { buttons, shows, marks, waitFor } = require("./game_screens.js");

let server;
let browser;
before(async () => {
  server = await startServer();
  browser = await launchBrowser();
});
after(async () => {
  await browser?.close();
  server?.stop();
});

it("keeps a setting when the tab is closed the frame after it shows", async () => {
  const player = await newPlayer(browser, desktop);
  const game = await GamePage.open(player, server.url);
  await waitFor(game, "menu");
  assert.ok(game.lineMatching(/render quality: Low$/), game.log());
  await game.tap(buttons.settings);
  await waitFor(game, "settingsPanel");
  await game.tap(buttons.highQuality);
  await waitFor(game, "highQualityChosen");
  // The next frame starts only once the write is in IndexedDB; the tab goes the moment it does.
  const shown = await game.frameNumber();
  await game.until("the next frame", async () => (await game.frameNumber()) > shown);
  await game.close();

  const again = await GamePage.open(player, server.url);
  await again.waitForLine(/render quality: \w+$/);
  assert.ok(again.lineMatching(/render quality: High$/), again.log());
  await waitFor(again, "menu");
  await again.tap(buttons.settings);
  await waitFor(again, "settingsPanel");
  assert.ok(await shows(again, marks.highQualityChosen), "HIGH is not the chosen quality");
  await player.close();
});

it("keeps the coins of a win of level 1 for the next visit", async () => {
  const player = await newPlayer(browser, desktop);
  // Level 1 won by its kept ride, played in the player's own data folder.
  const win = await GamePage.open(player, server.url, ["--replay", "/korvane/assets/rides/level01.ride"]);
  await win.ended();
  // The desktop's ride reaches the finish here too, though not always in its recorded state.
  assert.ok(win.lineMatching(/^ride finished after/), win.log());
  await win.putInDataFolder("coins-kept.script",
                            "# the first win's prize, and level 1 won\n" +
                            "expect-int TotalAmount 100\nexpect-int PlayedLevel 1\n");
  await win.close();

  const visit = await GamePage.open(player, server.url, ["--script", "/korvane/data/coins-kept.script"]);
  assert.equal(await visit.ended(), 0, visit.log());
  await player.close();
});
