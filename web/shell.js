// The page around the game: turns the address's query into the program's arguments, shows the
// download's progress, keeps the page from scrolling or zooming, goes full screen in landscape
// on the first touch, wakes the sound there (browsers start audio only from a gesture) and
// registers the offline cache.
"use strict";

(function () {
  // Query parameters the page understands, each with the arguments it becomes. Only these pass,
  // and only with values of the expected form: an address must not be able to name files
  // (--prefs, --record, --screenshot), remote documents or developer switches.
  const flag = (name) => (v) => (v === "1" || v === "" ? [name] : null);
  const number = (name, max) => (v) =>
    /^[0-9]{1,20}$/.test(v) && (max === undefined || Number(v) <= max) ? [name, v] : null;
  const QUERY = {
    autoplay: (v) => (v === "1" ? ["--headless", "--autoplay"] : null),
    campaign: (v) => (v === "1" ? ["--headless", "--campaign"] : null),
    level: number("--level", 15),
    seed: number("--seed"),
    seconds: number("--seconds", 1000000),
    scene: (v) => (/^[A-Za-z0-9_]{1,64}$/.test(v) ? ["--scene", v] : null),
    json: flag("--json"),
    verbose: flag("--verbose"),
    fight: flag("--fight"),
  };

  const LEVEL_SCENES = [
    ["1_Mud_Envi", [1, 5, 8, 12]],
    ["2_Military_Envi", [2, 4, 6, 9, 11, 13, 15]],
    ["3_City_Envi", [3, 7, 10, 14]],
  ];

  function programArguments(search) {
    const args = [];
    const seen = new Set();
    for (const [key, value] of new URLSearchParams(search)) {
      const make = QUERY[key];
      const got = make ? make(value) : null;
      if (!got) {
        console.warn("strikepoint: ignored the address parameter '" + key + "'");
        continue;
      }
      for (const a of got) {
        if (a.startsWith("--") && seen.has(a)) continue;  // --headless once for both runs
        if (a.startsWith("--")) seen.add(a);
        args.push(a);
      }
    }
    // A bot's run of one level plays it in its own scene, as the desktop's
    // --headless --scene S --level N --autoplay does (the table of game/state/LevelScenes.h).
    if (seen.has("--autoplay") && seen.has("--level") && !seen.has("--scene")) {
      const level = Number(args[args.indexOf("--level") + 1]);
      const scene = LEVEL_SCENES.find(([, levels]) => levels.includes(level));
      if (scene) args.push("--scene", scene[0]);
    }
    // The page is played by touch (the mouse works the on-screen controls too). The program
    // reads the address itself only when it is given no arguments, so it always gets some.
    if (!seen.has("--headless")) args.push("--touch");
    return args;
  }

  const canvas = document.getElementById("canvas");
  const loading = document.getElementById("loading");
  const fill = document.getElementById("loading-fill");
  const statusText = document.getElementById("loading-status");
  const started = performance.now();

  // What the page has done so far, for people and for the browser tests.
  const state = (window.strikepoint = {
    phase: "loading",
    args: programArguments(location.search),
    output: [],
    loadedMs: null,
    exitCode: null,
    persisted: null,
  });

  function setProgress(done, total) {
    const pct = total > 0 ? Math.min(100, Math.floor((done * 100) / total)) : 0;
    fill.style.width = pct + "%";
    loading.setAttribute("aria-valuenow", String(pct));
    const mb = (n) => (n / 1048576).toFixed(1);
    statusText.textContent = total > 0 ? "Loading " + mb(done) + " / " + mb(total) + " MB" : "Loading";
  }

  function fail(text) {
    state.phase = "failed";
    document.getElementById("failed-text").textContent = text;
    document.getElementById("failed").hidden = false;
  }

  function line(kind) {
    return (text) => {
      state.output.push(text);
      if (kind === "err") console.error(text);
      else console.log(text);
    };
  }

  window.Module = {
    canvas: canvas,
    arguments: state.args,
    print: line("out"),
    printErr: line("err"),
    // The packaged data reports "Downloading data... (done/total)".
    setStatus: (text) => {
      const m = /\((\d+(?:\.\d+)?)\/(\d+(?:\.\d+)?)\)/.exec(text || "");
      if (m) setProgress(Number(m[1]), Number(m[2]));
      else if (text) statusText.textContent = text.replace(/\.\.\.$/, "");
    },
    monitorRunDependencies: (left) => {
      if (left === 0) statusText.textContent = "Starting";
    },
    onRuntimeInitialized: () => {
      state.phase = "running";
      state.loadedMs = Math.round(performance.now() - started);
      // A bot's run draws nothing: its output is the summary.
      if (state.args.includes("--headless")) loading.classList.add("done");
      else statusText.textContent = "Starting";
    },
    onFirstFrame: () => {
      state.firstFrameMs = Math.round(performance.now());
      loading.classList.add("done");
    },
    onExit: (code) => {
      state.exitCode = code;
      state.phase = "exited";
    },
    onAbort: (what) => {
      fail("The game stopped: " + what);
    },
  };

  window.addEventListener("error", (e) => {
    if (state.phase === "loading") fail("The game could not start: " + (e.message || "an error"));
  });

  // Every touch belongs to the game: no scrolling, pinching, double-tap zoom or context menu.
  const stop = (e) => e.preventDefault();
  for (const type of ["touchmove", "gesturestart", "gesturechange", "dblclick", "contextmenu"])
    document.addEventListener(type, stop, { passive: false });
  // A touch is the game's as a finger; the mouse events a browser makes up after a tap would
  // press the same button a second time.
  for (const type of ["touchstart", "touchend"])
    canvas.addEventListener(type, stop, { passive: false });

  // Full screen and landscape need a gesture too; a browser that refuses either still plays.
  function firstGesture() {
    const el = document.documentElement;
    if (!document.fullscreenElement && el.requestFullscreen)
      el.requestFullscreen({ navigationUI: "hide" })
        .then(() => screen.orientation && screen.orientation.lock && screen.orientation.lock("landscape"))
        .catch(() => {});
    wakeAudio();
  }
  function wakeAudio() {
    const m = window.Module;
    const contexts = [m.SDL2 && m.SDL2.audioContext, m.audioContext];
    for (const ctx of contexts)
      if (ctx && ctx.state === "suspended") ctx.resume().catch(() => {});
  }
  for (const type of ["touchend", "pointerup", "keydown"])
    window.addEventListener(type, firstGesture, { passive: true });

  // The canvas follows the window; the game reads the CSS size and the device pixel ratio.
  function fit() {
    state.cssSize = [window.innerWidth, window.innerHeight];
    state.pixelRatio = window.devicePixelRatio || 1;
  }
  window.addEventListener("resize", fit);
  fit();

  // The offline cache: the game starts again without a network after its first load.
  if ("serviceWorker" in navigator && window.isSecureContext) {
    window.addEventListener("load", () => {
      navigator.serviceWorker
        .register("sw.js")
        .then(() => navigator.serviceWorker.ready)
        .then((reg) => {
          // Whatever the page fetched before the cache was there goes into it now.
          const urls = performance
            .getEntriesByType("resource")
            .map((r) => r.name)
            .filter((u) => new URL(u).origin === location.origin);
          urls.push(location.href.split("?")[0].split("#")[0]);
          (reg.active || navigator.serviceWorker.controller).postMessage({ cache: urls });
        })
        .catch((e) => console.warn("strikepoint: no offline cache: " + e));
    });
    navigator.serviceWorker.addEventListener("message", (e) => {
      if (e.data && e.data.cached !== undefined) state.offlineReady = e.data.cached;
    });
  }
  // Asks the browser not to evict the saved progress when space runs short.
  if (navigator.storage && navigator.storage.persist)
    navigator.storage.persist().then((p) => (state.persisted = p)).catch(() => {});
})();
