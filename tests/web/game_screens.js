// What the web tests know of the game's screens: where its buttons are in the 1280x720 layout
// (anchored to the side of the screen their widget is), the colours that say which screen is up,
// and the taps from the menu into level 1.
"use strict";

const { layoutPoint: at } = require("./game_page.js");

const isGreen = ([r, g, b]) => g > 120 && r < 110 && b < 110;
const isYellow = ([r, g, b]) => r > 170 && g > 130 && b < 110;
const isWhite = ([r, g, b]) => r > 235 && g > 235 && b > 235;
const isPanel = ([r, g, b]) => r < 60 && g < 70 && b > r + 20 && b < 110;
const isOrange = ([r, g, b]) => r > 200 && g > 100 && g < 190 && b < 80;

const buttons = {
  play: at("left", 270, 380),
  settings: at("left", 146, 554),
  select: at("right", 1090, 635),
  levelOne: at("center", 340, 230),
  closeAdvert: at("right", 1212, 68),
  throttle: at("right", 1170, 610),
  leanBack: at("left", 110, 610),
  pause: at("right", 1212, 62),
  highQuality: at("left", 649, 476),
};

// Colours that are on screen only while a screen is up.
const marks = {
  menu: { point: at("left", 200, 380), looks: isGreen },  // the PLAY button
  selectButton: { point: at("right", 1180, 635), looks: isGreen },
  riderHelmet: { point: at("center", 820, 115), looks: isYellow },  // on the rider screen only
  levelOneTile: { point: at("center", 300, 190), looks: isOrange },
  advertBadge: { point: at("center", 276, 167), looks: isYellow },  // left of its text
  advertClosable: { point: at("right", 1212, 68), looks: isWhite },  // grey until it works
  levelThrottle: { point: at("right", 1120, 610), looks: isGreen },  // the ride's throttle button
  settingsPanel: { point: at("left", 120, 300), looks: isPanel },
  highQualityChosen: { point: at("left", 649, 495), looks: isYellow },  // its underline
};

async function shows(game, mark) {
  return mark.looks(await game.colourAt(mark.point));
}

function waitFor(game, name, timeoutMs) {
  return game.until(`the game to show ${name}`, () => shows(game, marks[name]), timeoutMs);
}

// How far along level's progress bar is, 0 to 1: the yellow part of the bar under the title.
async function levelProgress(game) {
  const strip = await game.pixels(at("center", 362, 96), at("center", 918, 97));
  let end = 0;
  for (let x = 0; x < strip.width; ++x) if (isYellow(strip.at(x, 0))) end = x + 1;
  return end / strip.width;
}

// From the menu, with taps, through the rider's and the bike's selection into level 1, past the
// advert shown before it when one has loaded.
async function goToLevelOne(game) {
  await waitFor(game, "menu");
  await game.tap(buttons.play);
  await fromPlayToLevelOne(game);
}

// The same from the tap on PLAY on.
async function fromPlayToLevelOne(game) {
  await game.until("the rider's selection",
                   async () => (await shows(game, marks.selectButton)) && shows(game, marks.riderHelmet));
  await game.tap(buttons.select);
  await game.until("the bike's selection",
                   async () => (await shows(game, marks.selectButton)) && !(await shows(game, marks.riderHelmet)));
  await game.tap(buttons.select);
  await waitFor(game, "levelOneTile");
  await game.tap(buttons.levelOne);
  // The advert's close button works once it has been up for a while (it turns white).
  await game.until("level 1", async () => {
    if (await shows(game, marks.levelThrottle)) return true;
    if ((await shows(game, marks.advertBadge)) && (await shows(game, marks.advertClosable)))
      await game.tap(buttons.closeAdvert);
    return false;
  });
}

module.exports = { buttons, marks, shows, waitFor, levelProgress, goToLevelOne, fromPlayToLevelOne };
