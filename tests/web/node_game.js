// The web build's program (build/web/korvane.js, .wasm, .data) run in node, for what has nothing
// to show: headless replays and scripts, whose frames it turns at once.
//   node tests/web/node_game.js [--folder DIR] GAME-ARGUMENTS...
// --folder puts the machine's DIR at /host in the program's files, so a ride recorded there
// (--record /host/x.ride) is a file of the machine, and a ride of the machine can be replayed.
// runGame() runs it so from a test and gives its exit status and output.
"use strict";

const childProcess = require("node:child_process");
const fs = require("node:fs");
const path = require("node:path");
const vm = require("node:vm");

const webBuild = path.resolve(__dirname, "../../build/web");
const program = path.join(webBuild, "korvane.js");
const hostFolder = "/host";

// Runs korvane.js in this process with the game's arguments, as its page would, with its Module
// made here. The program ends the process with its exit status.
function runHere(gameArguments, folder) {
  const Module = {
    arguments: gameArguments,
    // korvane.data beside korvane.js, wherever node was started.
    locateFile: (name) => path.join(webBuild, name),
    // Read here: node's fetch, which the program would use, does not read files.
    wasmBinary: fs.readFileSync(path.join(webBuild, "korvane.wasm")),
    preRun: [
      () => {
        if (!folder) return;
        Module.FS.mkdir(hostFolder);
        Module.FS.mount(Module.FS.filesystems.NODEFS, { root: folder }, hostFolder);
      },
    ],
  };
  // Compiled as a function of Module, whose own `var Module` then keeps the one given.
  const source = fs.readFileSync(program, "utf8");
  const start = vm.compileFunction(source, ["Module", "require", "__filename", "__dirname"], {
    filename: program,
  });
  start(Module, require, program, webBuild);
}

// Runs the game in a node of its own; resolves to { status, stdout, stderr }.
function runGame(gameArguments, { folder } = {}) {
  const folderArguments = folder ? ["--folder", folder] : [];
  return new Promise((resolve, reject) => {
    const child = childProcess.spawn(
      process.execPath,
      [__filename, ...folderArguments, ...gameArguments],
      { stdio: ["ignore", "pipe", "pipe"] },
    );
    let stdout = "";
    let stderr = "";
    child.stdout.on("data", (chunk) => (stdout += chunk));
    child.stderr.on("data", (chunk) => (stderr += chunk));
    child.on("error", reject);
    child.on("close", (status) => resolve({ status, stdout, stderr }));
  });
}

if (require.main === module) {
  const argv = process.argv.slice(2);
  let folder = null;
  if (argv[0] === "--folder") {
    if (!argv[1]) throw new Error("node_game.js: --folder needs a folder of the machine");
    folder = path.resolve(argv[1]);
    argv.splice(0, 2);
  }
  if (!fs.existsSync(program))
    throw new Error(`node_game.js: no ${program} (run ./scripts/web-build)`);
  runHere(argv, folder);
}

module.exports = { runGame, webBuild, hostFolder };
