// Runs inside the game's module, before main(): keeps the folder /persist in the browser's
// database (IndexedDB). Saved progress is read from there before the game starts; after a set
// the folder is copied back within a second, at once when the game asks (a sync), and when the
// page is hidden or left (a phone may end a hidden page without another word).
"use strict";

Module["preRun"] = Module["preRun"] || [];
Module["preRun"].push(function () {
  var dir = "/persist";
  var persist = (Module["spPersist"] = {
    syncs: 0,       // copies that landed
    failures: 0,
    lastError: null,
    pending: false, // a change waits for the next copy
    running: false,
    stopped: false, // after a crash nothing is copied: the files may be half written
    timer: null,
  });
  // The most a set waits before its copy starts.
  var DELAY_MS = 250;

  function copy() {
    if (persist.timer !== null) {
      clearTimeout(persist.timer);
      persist.timer = null;
    }
    if (persist.stopped) return;
    if (persist.running) {
      persist.pending = true;  // copied again once this copy lands
      return;
    }
    persist.pending = false;
    persist.running = true;
    FS.syncfs(false, function (err) {
      persist.running = false;
      if (err) {
        persist.failures++;
        persist.lastError = String(err);
        console.error("strikepoint: progress was not saved to the browser: " + err);
      } else {
        persist.syncs++;
      }
      if (persist.pending) copy();
    });
  }
  persist.soon = function () {
    if (persist.timer === null && !persist.stopped) persist.timer = setTimeout(copy, DELAY_MS);
    else persist.pending = true;
  };
  persist.now = copy;

  document.addEventListener("visibilitychange", function () {
    if (document.visibilityState === "hidden") copy();
  });
  window.addEventListener("pagehide", copy);
  var abort = Module["onAbort"];
  Module["onAbort"] = function (what) {
    persist.stopped = true;
    if (abort) abort(what);
  };

  try {
    FS.mkdir(dir);
  } catch (e) {
    // already there
  }
  FS.mount(IDBFS, {}, dir);
  addRunDependency("sp-persist");
  FS.syncfs(true, function (err) {
    if (err) {
      // The game still runs, on an empty folder; copying that back would wipe what the
      // browser holds, so nothing is copied this session.
      persist.stopped = true;
      persist.lastError = String(err);
      console.error("strikepoint: saved progress could not be read from the browser: " + err);
    }
    removeRunDependency("sp-persist");
  });
});
