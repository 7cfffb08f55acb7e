// The player's progress in the browser lasts: the data folder is kept in IndexedDB, a write the
// game shows as made is there before the next frame, so a tab closed right then loses nothing,
// the coins of a win are there at the next visit, and no link can have the game write over them.
"use strict";

const assert = require("node:assert/strict");
const { it } = require("node:test");
const { GamePage, desktop, newPlayer, servedBrowser } = require("./game_page.js");
const { buttons, goToLevelOne, shows, marks, waitFor } = require("./game_screens.js");

const served = servedBrowser();

it("keeps a setting when the tab is closed the frame after it shows", async () => {
  const player = await newPlayer(served.browser, desktop);
  const game = await GamePage.open(player, served.server.url);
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

  const again = await GamePage.open(player, served.server.url);
  await again.waitForLine(/render quality: \w+$/);
  assert.ok(again.lineMatching(/render quality: High$/), again.log());
  await waitFor(again, "menu");
  await again.tap(buttons.settings);
  await waitFor(again, "settingsPanel");
  assert.ok(await shows(again, marks.highQualityChosen), "HIGH is not the chosen quality");
  await player.close();
});

it("keeps the coins of a win of level 1 when the tab is closed the frame after the finish", async () => {
  const player = await newPlayer(served.browser, desktop);
  // The script that checks the coins is put in the data folder by a game of one frame, ended.
  const start = await GamePage.open(player, served.server.url, ["--frames", "1"]);
  assert.equal(await start.ended(), 0, start.log());
  await start.putInDataFolder("coins-kept.script",
                              "# the first win's prize, and level 1 won\n" +
                              "expect-int TotalAmount 100\nexpect-int PlayedLevel 1\n");
  await start.close();

  const win = await GamePage.open(player, served.server.url);
  await goToLevelOne(win);
  // Level 1 is ridden to its finish on the throttle alone; the finish pays its prize and keeps
  // the ride as the level's best.
  await win.press(buttons.throttle);
  await win.waitForLine(/level 1: best ride [\d.]+ s kept/, 120000);
  const finished = await win.frameNumber();
  await win.until("the next frame", async () => (await win.frameNumber()) > finished);
  await win.close();

  const check = await GamePage.open(player, served.server.url, ["--script", "/korvane/data/coins-kept.script"]);
  assert.equal(await check.ended(), 0, check.log());
  await player.close();
});

it("opens the game in one tab at a time, so two never save over each other", async () => {
  const player = await newPlayer(served.browser, desktop);
  const first = await GamePage.open(player, served.server.url);
  await waitFor(first, "menu");
  const second = await GamePage.open(player, served.server.url);
  await second.until("the second tab's notice", async () => (await second.state()) === "elsewhere");
  assert.match(await second.read("document.getElementById('ended-text').textContent"),
               /already open in another tab/);
  assert.equal(await first.state(), "running");
  // Once the first tab is gone, the game starts in a new one.
  await first.close();
  await second.close();
  const third = await GamePage.open(player, served.server.url);
  await waitFor(third, "menu");
  await player.close();
});

it("leaves out a link's arguments that could write over the saved progress", async () => {
  const player = await newPlayer(served.browser, desktop);
  const link = await GamePage.open(player, served.server.url,
                                   ["--record", "/korvane/data/saved-keys.db", "--data-dir", "/tmp"]);
  await waitFor(link, "menu");
  assert.ok(link.lineMatching(/the address's --record is left out: its value "\/korvane\/data\/saved-keys\.db"/),
            link.log());
  assert.ok(link.lineMatching(/the address's argument "--data-dir" is left out/), link.log());
  assert.equal(await link.read("FS.analyzePath('/tmp/saved-keys.db').exists"), false);
  const header = await link.read("String.fromCharCode(...FS.readFile('/korvane/data/saved-keys.db').subarray(0, 15))");
  assert.equal(header, "SQLite format 3");
  await player.close();
});
