// The same physics in the browser's build and on the desktop: the game's float functions give
// the same bits (tools/math_digest/); every kept ride (recorded on the desktop) replayed by the
// web build in node ends in its recorded state, finished; and a ride the web build records
// through a touch, to the finish of level 1, replays on the desktop (build/release/korvane) to
// its recorded state. Headless runs of the web build turn their frames at once, so each ride
// takes about a second.
"use strict";

const assert = require("node:assert/strict");
const childProcess = require("node:child_process");
const fs = require("node:fs");
const os = require("node:os");
const path = require("node:path");
const { describe, it, before, after } = require("node:test");

const { runGame, webBuild, hostFolder } = require("./node_game.js");

const sourceTree = path.resolve(__dirname, "../..");
const desktopGame = path.join(sourceTree, "build/release/korvane");
const keptRides = fs
  .readdirSync(path.join(sourceTree, "assets/rides"))
  .filter((name) => name.endsWith(".ride"))
  .sort();
const touchWin = "level_1_won_by_touch.txt";
// Rides replayed at once: each is one node of its own.
const ridesAtOnce = 4;

// The end of a program's output, enough to say why it failed.
const endOf = (text) => (text.length > 3000 ? `...${text.slice(-3000)}` : text);

// "ride finished after 1218 of 1218 frames; end state 53b0c7e3207532e3 (recorded ...)"
function replayReport(output) {
  const line = /^ride (.+) after (\d+) of (\d+) frames; end state (\w+) \(recorded (\w+)\)$/m;
  const match = line.exec(output);
  if (!match) return null;
  const [text, how, played, frames, reached, recorded] = match;
  return { line: text, how, played: Number(played), frames: Number(frames), reached, recorded };
}

function assertReplayedAsRecorded(run, what) {
  const report = replayReport(run.stdout);
  const output = `${endOf(run.stdout)}\n${endOf(run.stderr)}`;
  assert.ok(report, `${what}: no replay report (exit ${run.status})\n${output}`);
  assert.equal(report.how, "finished", `${what}: ${report.line}`);
  assert.equal(report.played, report.frames, `${what}: ${report.line}`);
  assert.equal(report.reached, report.recorded, `${what}: ${report.line}`);
  assert.equal(run.status, 0, `${what}: ${report.line}\n${endOf(run.stderr)}`);
  return report;
}

async function inGroups(items, size, work) {
  const results = [];
  for (let i = 0; i < items.length; i += size)
    results.push(...(await Promise.all(items.slice(i, i + size).map(work))));
  return results;
}

describe("the web build's physics", () => {
  it("works out the game's float functions to the desktop's bits", async (t) => {
    const desktopDigest = path.join(sourceTree, "build/release/korvane_math_digest");
    if (!fs.existsSync(desktopDigest)) {
      t.skip(`no desktop digest at ${desktopDigest} (./scripts/build release)`);
      return;
    }
    const desktop = childProcess.spawnSync(desktopDigest, { encoding: "utf8" });
    assert.equal(desktop.status, 0, endOf(desktop.stderr));
    const webDigest = path.join(webBuild, "korvane_math_digest.js");
    const web = childProcess.spawnSync(process.execPath, [webDigest], { encoding: "utf8" });
    assert.equal(web.status, 0, endOf(web.stderr));
    assert.match(desktop.stdout, /^sin +[0-9a-f]{16}$/m);
    assert.equal(web.stdout, desktop.stdout);
  });

  it("replays every kept ride to its recorded end state, finished", async () => {
    assert.equal(keptRides.length, 30, keptRides.join(" "));
    const runs = await inGroups(keptRides, ridesAtOnce, (ride) =>
      runGame(["--headless", "--replay", `/korvane/assets/rides/${ride}`]),
    );
    runs.forEach((run, i) => assertReplayedAsRecorded(run, keptRides[i]));
  });

  describe("a ride recorded by the web build", () => {
    let folder;
    before(() => {
      folder = fs.mkdtempSync(path.join(os.tmpdir(), "korvane-same-physics-"));
      // Level 1 chosen; then ridden to the finish with the on-screen throttle held by a finger.
      const levelChoice = path.join(sourceTree, "tests/fixtures/ride/level_1.txt");
      fs.copyFileSync(levelChoice, path.join(folder, "level_1.txt"));
      fs.copyFileSync(path.join(__dirname, "replays", touchWin), path.join(folder, touchWin));
    });
    after(() => fs.rmSync(folder, { recursive: true, force: true }));

    it("replays on the desktop to its recorded end state, finished", async (t) => {
      if (!fs.existsSync(desktopGame)) {
        t.skip(`no desktop game at ${desktopGame} (./scripts/build release)`);
        return;
      }
      const data = ["--data-dir", `${hostFolder}/data`];
      const chosen = await runGame(
        ["--headless", ...data, "--script", `${hostFolder}/level_1.txt`],
        { folder },
      );
      assert.equal(chosen.status, 0, endOf(chosen.stderr));
      const ridden = await runGame(
        ["--headless", ...data, "--scene", "Main", "--script", `${hostFolder}/${touchWin}`,
          "--record", `${hostFolder}/web.ride`],
        { folder },
      );
      assert.equal(ridden.status, 0, endOf(ridden.stderr));
      const ride = path.join(folder, "web.ride");
      assert.ok(fs.existsSync(ride), `the web build wrote no ride\n${endOf(ridden.stderr)}`);
      const touched = /^touch-down /m;
      assert.match(fs.readFileSync(ride, "utf8"), touched, "the throttle is held by a touch");

      const inTheWebBuild = assertReplayedAsRecorded(
        await runGame(["--headless", "--replay", `${hostFolder}/web.ride`], { folder }),
        "the web build's replay",
      );
      const onTheDesktop = childProcess.spawnSync(desktopGame, ["--headless", "--replay", ride], {
        encoding: "utf8",
        env: { ...process.env, ALSOFT_DRIVERS: "null", SDL_AUDIODRIVER: "dummy" },
      });
      const desktop = assertReplayedAsRecorded(onTheDesktop, "the desktop's replay");
      assert.equal(desktop.recorded, inTheWebBuild.recorded);
    });
  });
});
