// The page around the game: its data folder kept in the browser's storage, one tab
// playing at a time, sound started by the first touch, Back closing the topmost screen,
// and the files kept for playing offline.
"use strict";
(function () {
  const canvas = document.getElementById("canvas");
  const note = document.getElementById("note");
  const dataFolder = "/data";

  function say(text) {
    note.textContent = text;
    note.style.display = "flex";
  }

  // Writes go to storage one pass at a time; a save during a pass gets one more pass.
  let syncing = false, again = false, owner = false;
  function syncDataFolder() {
    if (!owner) return;  // a second tab does not save
    if (syncing) { again = true; return; }
    syncing = true;
    window.bakehouseStorageWrites = (window.bakehouseStorageWrites || 0) + 1;
    FS.syncfs(false, function (error) {
      syncing = false;
      if (error) console.warn("The game could not be written to the browser's storage: " + error);
      if (again) { again = false; syncDataFolder(); }
    });
  }

  function start() {
    window.Module = {
      canvas: canvas,
      arguments: ["--data-dir", dataFolder],
      syncDataFolder: syncDataFolder,
      preRun: [function () {
        FS.mkdir(dataFolder);
        FS.mount(IDBFS, {}, dataFolder);
        Module.addRunDependency("data folder");
        FS.syncfs(true, function (error) {
          if (error) console.warn("The game's storage could not be read: " + error);
          Module.removeRunDependency("data folder");
        });
      }],
      print: function (text) { console.log(text); },
      printErr: function (text) { console.log(text); },
    };
    const script = document.createElement("script");
    script.src = "bakehouse.js";
    document.body.appendChild(script);
  }

  // The sound can start only from a touch or a click, and rests while the page is hidden.
  let heard = false;
  function audioContext() { return window.Module && Module.SDL2 && Module.SDL2.audioContext; }
  function startSound() {
    const context = audioContext();
    if (context && context.state !== "running") context.resume();
    heard = heard || !!context;
  }
  for (const type of ["pointerdown", "touchend", "keydown"]) addEventListener(type, startSound, true);
  document.addEventListener("visibilitychange", function () {
    const context = audioContext();
    if (!context) return;
    if (document.hidden) context.suspend();
    else if (heard) context.resume();
  });

  // Back closes the topmost screen, as the back key does on a phone: one entry of the
  // page's history stands for it and is put back each time.
  history.pushState({ game: true }, "");
  addEventListener("popstate", function () {
    for (const type of ["keydown", "keyup"])
      window.dispatchEvent(new KeyboardEvent(type, { key: "Escape", code: "Escape", keyCode: 27, which: 27, bubbles: true }));
    history.pushState({ game: true }, "");
  });

  // No zoom, scroll or pull-to-refresh from the page's own gestures.
  for (const type of ["touchmove", "gesturestart", "dblclick"])
    document.addEventListener(type, function (event) { event.preventDefault(); }, { passive: false });

  if ("serviceWorker" in navigator) navigator.serviceWorker.register("service-worker.js").catch(function () {});
  if (navigator.storage && navigator.storage.persist) navigator.storage.persist().catch(function () {});

  // One tab plays at a time: the lock is held for as long as the page lives.
  if (navigator.locks) {
    navigator.locks.request("bakehouse-game", { ifAvailable: true }, function (lock) {
      owner = !!lock;
      if (!owner) say("Bakehouse is open in another tab. This tab does not save: play there, or close it and reload.");
      start();
      return owner ? new Promise(function () {}) : undefined;
    });
  } else {
    owner = true;
    start();
  }
})();
