// The game's data folder (/korvane/data: saved keys, controls, ghost switch, best rides and times,
// medals) kept in the browser's IndexedDB. Built into korvane.js (--pre-js), beside the program's
// own file system: the folder is loaded from IndexedDB before the game starts, and saved when the
// game asks (app/web_data_folder.cpp: after a frame that made a kept write, with the browser's
// loop held until it is done).
"use strict";

Module.korvaneStorage = (() => {
  const folder = "/korvane/data";

  // One tab at a time has the folder, as one game at a time has a desktop's: two would each save
  // over the other's progress. The lock is the tab's until it goes; a second tab never starts,
  // and the page says why (Module.onDataFolderInUse). Where there is no Web Locks API (node, an
  // old browser) the folder is taken as before.
  const holdFolder = (then) => {
    if (typeof navigator === "undefined" || !navigator.locks) return then();
    navigator.locks.request("korvane-data-folder", { ifAvailable: true }, (lock) => {
      if (!lock) {
        console.error("korvane: the game is already open in another tab of this browser");
        if (Module.onDataFolderInUse) Module.onDataFolderInUse();
        return undefined;
      }
      then();
      return new Promise(() => {});
    });
  };

  const load = () => {
    FS.mkdirTree(folder);
    // node has none: there (headless replays and scripts) the folder is the program's memory.
    if (typeof indexedDB === "undefined") return;
    addRunDependency("korvane-data-folder");
    holdFolder(() => {
      FS.mount(IDBFS, {}, folder);
      FS.syncfs(true, (error) => {
        // A browser without IndexedDB (a private window of some) still plays, without keeping.
        if (error) console.error(`korvane: the saved progress cannot be loaded: ${error}`);
        removeRunDependency("korvane-data-folder");
      });
    });
  };

  const kept = () => {
    try {
      _korvane_data_folder_kept();
    } catch (thrown) {
      // The game's end exits from here: the exit is the page's (Module.onExit), not an error.
      if (!(thrown instanceof ExitStatus) && thrown !== "unwind") throw thrown;
    }
  };

  // The game asks for one copy at a time: its loop waits for each. The program is kept alive
  // meanwhile, for a held (or ended) loop alone would let it exit.
  const save = () => {
    runtimeKeepalivePush();
    FS.syncfs(false, (error) => {
      if (error) console.error(`korvane: the progress cannot be saved: ${error}`);
      try {
        kept();
      } finally {
        runtimeKeepalivePop();
      }
    });
  };

  if (!Module.preRun) Module.preRun = [];
  else if (typeof Module.preRun === "function") Module.preRun = [Module.preRun];
  Module.preRun.push(load);
  return { save };
})();
