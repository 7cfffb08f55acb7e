// The page around the game (korvane.js): sets the program up, shows the download's progress,
// asks for landscape and full screen on a phone, wakes the sound at the first gesture, pauses a
// ride when the tab is hidden, and shows the game's end instead of a frozen canvas.
//
// What a driver of the page can read: document.body.dataset.state ("loading", "running",
// "ended", "failed") and window.korvane (state, exitStatus, audioStates(): the state of each of
// the game's sound contexts, "running" once the first gesture woke them). The game's own lines go
// to the console.
"use strict";

(() => {
  const body = document.body;
  const canvas = document.getElementById("canvas");
  const loadingDone = document.getElementById("loading-done");
  const loadingText = document.getElementById("loading-text");
  const endedText = document.getElementById("ended-text");

  const korvane = { state: "loading", exitStatus: null };
  window.korvane = korvane;
  const setState = (state) => {
    korvane.state = state;
    body.dataset.state = state;
  };

  // Every sound context the game makes is kept, to be resumed at the first gesture: a browser
  // starts them suspended until the player has touched the page.
  const audioContexts = [];
  const NativeAudioContext = window.AudioContext || window.webkitAudioContext;
  if (NativeAudioContext) {
    class KeptAudioContext extends NativeAudioContext {
      constructor(...options) {
        super(...options);
        audioContexts.push(this);
      }
    }
    window.AudioContext = KeptAudioContext;
    window.webkitAudioContext = KeptAudioContext;
  }
  korvane.audioStates = () => audioContexts.map((context) => context.state);
  const resumeAudio = () => {
    for (const context of audioContexts) if (context.state === "suspended") context.resume();
  };

  // A phone's first tap also asks for the whole screen, held across, where the browser allows it.
  let askedForFullScreen = false;
  const askForFullScreen = (event) => {
    if (askedForFullScreen || event.pointerType !== "touch") return;
    askedForFullScreen = true;
    const page = document.documentElement;
    const request = page.requestFullscreen || page.webkitRequestFullscreen;
    if (!request) return;
    Promise.resolve(request.call(page, { navigationUI: "hide" }))
      .then(() => screen.orientation && screen.orientation.lock && screen.orientation.lock("landscape"))
      .catch(() => {});
  };
  for (const gesture of ["pointerdown", "touchend", "keydown"])
    window.addEventListener(gesture, resumeAudio, { capture: true, passive: true });
  window.addEventListener("pointerdown", askForFullScreen, { capture: true, passive: true });
  // No scrolling, zooming or long-press menu over the game.
  document.addEventListener("touchmove", (event) => event.preventDefault(), { passive: false });
  document.addEventListener("gesturestart", (event) => event.preventDefault());

  // A hidden tab pauses a ride, as Escape does (the pause panel is up when the player is back).
  document.addEventListener("visibilitychange", () => {
    if (document.visibilityState === "hidden" && korvane.state === "running" && Module._korvane_pause_ride)
      Module._korvane_pause_ride();
  });

  const showEnd = (state, text) => {
    setState(state);
    endedText.textContent = text;
    for (const context of audioContexts) context.close().catch(() => {});
  };
  document.getElementById("again").addEventListener("click", () => location.reload());

  // More of the game's arguments come in the address, one `arg` each: ?arg=--startup-report. A
  // link is anyone's to write, so only these options pass, each with a value of the form shown,
  // and the files named only rides and scripts of the game's own folders: no link can make the
  // game write over the player's saved progress or read another folder. Others are left out.
  const addressOptions = {
    "--startup-report": null,
    "--frames": /^[1-9][0-9]{0,8}$/,
    "--scene": /^[A-Za-z][A-Za-z0-9_]*$/,
    "--replay": /^\/korvane\/(assets\/rides|data)\/[A-Za-z0-9_-]+\.ride$/,
    "--record": /^\/korvane\/data\/[A-Za-z0-9_-]+\.ride$/,
    "--script": /^\/korvane\/data\/[A-Za-z0-9_-]+\.script$/,
  };
  const addressArguments = () => {
    const given = new URLSearchParams(location.search).getAll("arg");
    const passed = [];
    for (let i = 0; i < given.length; ++i) {
      const option = given[i];
      if (!Object.hasOwn(addressOptions, option)) {
        console.error(`korvane: the address's argument "${option}" is left out: ` +
                      `it takes only ${Object.keys(addressOptions).join(", ")}`);
        continue;
      }
      const form = addressOptions[option];
      if (!form) {
        passed.push(option);
        continue;
      }
      const value = given[++i];
      if (value === undefined || !form.test(value)) {
        console.error(`korvane: the address's ${option} is left out: its value "${value ?? ""}" ` +
                      `is not of the form ${form}`);
        continue;
      }
      passed.push(option, value);
    }
    return passed;
  };

  window.Module = {
    canvas,
    // The game's files are where korvane.data puts them; its saved keys in a folder of its own.
    arguments: ["--assets", "/korvane/assets", "--config", "/korvane/config/korvane.toml",
                "--data-dir", "/korvane/data", ...addressArguments()],
    print: (text) => console.log(text),
    printErr: (text) => console.error(text),
    setStatus: (text) => {
      const progress = /\((\d+(?:\.\d+)?)\/(\d+)\)/.exec(text);
      if (!progress) return;
      const percent = Math.min(100, (100 * Number(progress[1])) / Math.max(1, Number(progress[2])));
      loadingDone.style.width = `${percent.toFixed(1)}%`;
      loadingText.textContent = `Loading… ${Math.floor(percent)} %`;
    },
    onRuntimeInitialized: () => {
      setState("running");
      canvas.focus();
    },
    onExit: (status) => {
      korvane.exitStatus = status;
      showEnd(status === 0 ? "ended" : "failed",
              status === 0 ? "The game has ended." : `The game stopped (status ${status}).`);
    },
    onAbort: (what) => showEnd("failed", `The game stopped: ${what}`),
  };
  window.addEventListener("error", (event) => {
    if (korvane.state === "loading" || korvane.state === "running")
      showEnd("failed", `The game stopped: ${event.message}`);
  });
})();
