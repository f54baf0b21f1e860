// Runs before the game's main() (the module's preRun): keeps the folder /persist in the
// browser's database (IndexedDB). Saved progress is read from there before the game starts; after a set
// the folder is copied back within a second, at once when the game asks (a sync), and when the
// page is hidden or left (a phone may end a hidden page without another word).
//
// A copy to the database takes a few turns of the page's event loop, which a page being left
// does not get. So on hiding, the folder also goes at once into the page's local storage (one
// synchronous write, kept by the browser itself); the next start takes that snapshot over
// whatever the database holds, and drops it once a copy made after it has landed.
"use strict";

Module["preRun"] = Module["preRun"] || [];
Module["preRun"].push(function () {
  var FS = Module["FS"];
  var IDBFS = Module["IDBFS"];
  var dir = "/persist";
  var persist = (Module["spPersist"] = {
    syncs: 0,       // copies that landed
    failures: 0,
    lastError: null,
    pending: false, // a change waits for the next copy
    running: false,
    stopped: false, // after a crash nothing is copied: the files may be half written
    timer: null,
    changes: 0,     // sets asked to be copied so far
  });
  var SNAPSHOT = "strikepoint-persist";
  var SNAPSHOT_MAX = 2 << 20; // bytes of files; larger folders rely on the database alone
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
    var covers = persist.changes;
    FS.syncfs(false, function (err) {
      persist.running = false;
      if (err) {
        persist.failures++;
        persist.lastError = String(err);
        console.error("strikepoint: progress was not saved to the browser: " + err);
      } else {
        persist.syncs++;
        dropSnapshot(covers);
      }
      if (persist.pending) copy();
    });
  }
  function files(path, out) {
    var names = FS.readdir(path);
    for (var i = 0; i < names.length; i++) {
      if (names[i] === "." || names[i] === "..") continue;
      var full = path + "/" + names[i];
      var mode = FS.stat(full).mode;
      if (FS.isDir(mode)) files(full, out);
      else if (FS.isFile(mode)) out.push(full);
    }
    return out;
  }
  function base64(bytes) {
    var text = "";
    for (var i = 0; i < bytes.length; i += 0x8000)
      text += String.fromCharCode.apply(null, bytes.subarray(i, i + 0x8000));
    return btoa(text);
  }
  function unbase64(text) {
    var raw = atob(text);
    var bytes = new Uint8Array(raw.length);
    for (var i = 0; i < raw.length; i++) bytes[i] = raw.charCodeAt(i);
    return bytes;
  }
  function takeSnapshot() {
    if (persist.stopped || (persist.changes === 0 && !localStorage.getItem(SNAPSHOT))) return;
    try {
      var list = files(dir, []);
      var snap = { changes: persist.changes, files: {} };
      var total = 0;
      for (var i = 0; i < list.length; i++) {
        var data = FS.readFile(list[i]);
        total += data.length;
        if (total > SNAPSHOT_MAX) return;
        snap.files[list[i]] = base64(data);
      }
      localStorage.setItem(SNAPSHOT, JSON.stringify(snap));
    } catch (e) {
      console.error("strikepoint: no snapshot of the progress: " + e);
    }
  }
  function dropSnapshot(covers) {
    try {
      var text = localStorage.getItem(SNAPSHOT);
      if (text && JSON.parse(text).changes <= covers) localStorage.removeItem(SNAPSHOT);
    } catch (e) {
      // a broken snapshot is dropped with the next one
    }
  }
  // The folder as the last hidden page left it, over what the database gave.
  function restoreSnapshot() {
    var text;
    try {
      text = localStorage.getItem(SNAPSHOT);
    } catch (e) {
      return;
    }
    if (!text) return;
    try {
      var snap = JSON.parse(text);
      for (var path in snap.files) {
        if (path.indexOf(dir + "/") !== 0 || path.indexOf("/../") >= 0) continue;
        var parts = path.split("/");
        for (var i = 2; i < parts.length; i++) {
          try {
            FS.mkdir(parts.slice(0, i).join("/"));
          } catch (e) {
            // already there
          }
        }
        FS.writeFile(path, unbase64(snap.files[path]));
      }
      // Copied to the database at once; the snapshot goes when that has landed.
      persist.changes = 1;
      localStorage.setItem(SNAPSHOT, JSON.stringify({ changes: 1, files: snap.files }));
      copy();
    } catch (e) {
      console.error("strikepoint: a broken snapshot of the progress was left out: " + e);
      localStorage.removeItem(SNAPSHOT);
    }
  }
  function hidden() {
    takeSnapshot();
    copy();
  }

  persist.soon = function () {
    persist.changes++;
    if (persist.timer === null && !persist.stopped) persist.timer = setTimeout(copy, DELAY_MS);
    else persist.pending = true;
  };
  persist.now = function () {
    persist.changes++;
    copy();
  };

  document.addEventListener("visibilitychange", function () {
    if (document.visibilityState === "hidden") hidden();
  });
  window.addEventListener("pagehide", hidden);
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
  Module["addRunDependency"]("sp-persist");
  FS.syncfs(true, function (err) {
    if (err) {
      // The game still runs, on an empty folder; copying that back would wipe what the
      // browser holds, so nothing is copied this session.
      persist.stopped = true;
      persist.lastError = String(err);
      console.error("strikepoint: saved progress could not be read from the browser: " + err);
    } else {
      restoreSnapshot();
    }
    Module["removeRunDependency"]("sp-persist");
  });
});
