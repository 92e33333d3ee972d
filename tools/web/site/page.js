// The page's side of the game in a browser: the start veil, the canvas and
// its scaling, the input events, the dialogs, the sound and the music, the
// stored settings, recordings, and the small bar. The game's WebAssembly
// (sirelle.js, the web platform) calls into SirellePage.
"use strict";

(function () {
  const FOLDER = "/sirelle";
  const STORED = ["Settings/S001", "Settings/sirelle.cfg"];
  const STORE_KEY = "sirelle:";
  const SETTINGS_SIZE = 682;
  const params = new URLSearchParams(location.search);
  const replayUrl = params.get("replay");
  const fast = params.get("fast") === "1";
  const recording = params.get("record") === "1";
  // A replay plays what was recorded: the player's own settings stay as
  // they are, and nothing is written back.
  const keepsSettings = !replayUrl;

  const $ = (id) => document.getElementById(id);
  const canvas = $("picture");
  const ctx2d = canvas.getContext("2d", { alpha: false });
  const frame = document.createElement("canvas");
  frame.width = 800;
  frame.height = 600;
  const frameCtx = frame.getContext("2d", { alpha: false });
  const frameImage = frameCtx.createImageData(800, 600);

  let game = null; // the emscripten module once it is loaded
  let started = false;
  let ended = false;
  let scaleMode = 0; // 0 fit, 1 integer, 2 stretch: as the game sets it
  let scaleFilter = 0; // 0 sharp (auto), 1 nearest, 2 linear: the game's
  let events = [];
  let dialogOpen = false;
  let wantFullscreen = false;
  const storedTimes = {};

  function status(text) {
    $("status").textContent = text;
  }

  // --- Storage: localStorage is written at once, so it survives a closed tab.
  function toBase64(bytes) {
    let s = "";
    for (let i = 0; i < bytes.length; i += 0x8000)
      s += String.fromCharCode.apply(null, bytes.subarray(i, i + 0x8000));
    return btoa(s);
  }
  function fromBase64(text) {
    const s = atob(text);
    const bytes = new Uint8Array(s.length);
    for (let i = 0; i < s.length; ++i) bytes[i] = s.charCodeAt(i);
    return bytes;
  }
  function readStored(name) {
    try {
      const text = localStorage.getItem(STORE_KEY + name);
      return text === null ? null : fromBase64(text);
    } catch (e) {
      return null;
    }
  }
  function writeStored(name, bytes) {
    try {
      localStorage.setItem(STORE_KEY + name, toBase64(bytes));
    } catch (e) {
      console.warn("Sirelle: the browser would not store " + name + ": " + e);
    }
  }
  // Copies the game's settings files that changed since the last look into
  // the browser's storage.
  function syncSettings(saveNow) {
    if (!game || !keepsSettings || syncSettings.off) return;
    // Hidden or closing: the game writes its settings as they are first.
    if (saveNow && started && !ended) {
      try {
        game._sirelle_save_settings();
      } catch (e) {
        console.warn("Sirelle: the settings could not be saved: " + e);
      }
    }
    for (const name of STORED) {
      const path = FOLDER + "/" + name;
      let st;
      try {
        st = game.FS.stat(path);
      } catch (e) {
        continue;
      }
      const stamp = st.mtime.getTime() + ":" + st.size;
      if (storedTimes[name] === stamp) continue;
      storedTimes[name] = stamp;
      writeStored(name, game.FS.readFile(path));
    }
  }
  if (navigator.storage && navigator.storage.persist)
    navigator.storage.persist().catch(() => {});

  // --- One game per browser: a second tab says so instead of overwriting
  // the first one's scores.
  // A reload may come before the page it replaces has let go: a moment's
  // wait tells the two apart.
  function holdTheGame() {
    if (!navigator.locks || !window.AbortController) return Promise.resolve(true);
    return new Promise((resolve) => {
      const giveUp = new AbortController();
      const timer = setTimeout(() => giveUp.abort(), 2500);
      navigator.locks
        .request("sirelle-game", { signal: giveUp.signal }, () => {
          clearTimeout(timer);
          resolve(true);
          return new Promise(() => {}); // held while the page lives
        })
        .catch((e) => resolve(!(e && e.name === "AbortError")));
    });
  }

  // --- The picture, drawn as the desktop draws it: the game's own scaling
  // plan (compiled in with it) says where the frame goes in the window's
  // device pixels, and whether it is first blown up by a whole multiple with
  // nearest filtering (into `big`) and only then smoothed the rest of the
  // way, so pixels stay square and crisp at every size.
  const big = document.createElement("canvas");
  const bigCtx = big.getContext("2d", { alpha: false });
  let plan = null;
  function planFor(dw, dh) {
    if (!game || !game._sirelle_plan_scaling) return null;
    game._sirelle_plan_scaling(dw, dh, scaleMode, scaleFilter);
    const f = (i) => game._sirelle_plan_field(i);
    return { x: f(0), y: f(1), w: f(2), h: f(3), multiple: f(4), nearest: f(5) !== 0 };
  }
  function layout() {
    const dpr = window.devicePixelRatio || 1;
    const w = window.innerWidth, h = window.innerHeight;
    const dw = Math.max(1, Math.round(w * dpr)), dh = Math.max(1, Math.round(h * dpr));
    plan = planFor(dw, dh);
    if (plan && plan.w > 0 && plan.h > 0) {
      if (canvas.width !== plan.w) canvas.width = plan.w;
      if (canvas.height !== plan.h) canvas.height = plan.h;
      canvas.style.left = plan.x / dpr + "px";
      canvas.style.top = plan.y / dpr + "px";
      canvas.style.width = plan.w / dpr + "px";
      canvas.style.height = plan.h / dpr + "px";
      const m = plan.multiple;
      if (m > 1 && (big.width !== 800 * m || big.height !== 600 * m)) {
        big.width = 800 * m;
        big.height = 600 * m;
      }
    }
    return { w, h, dw, dh };
  }
  let view = layout();
  function draw() {
    if (!plan || plan.w <= 0 || plan.h <= 0) return;
    let source = frame;
    if (plan.multiple > 1) {
      bigCtx.imageSmoothingEnabled = false;
      bigCtx.drawImage(frame, 0, 0, 800, 600, 0, 0, big.width, big.height);
      source = big;
      ctx2d.imageSmoothingEnabled = true;
    } else {
      ctx2d.imageSmoothingEnabled = !plan.nearest;
    }
    ctx2d.imageSmoothingQuality = "low"; // linear, as the desktop smooths
    ctx2d.drawImage(source, 0, 0, source.width, source.height, 0, 0, canvas.width, canvas.height);
  }
  function relayout() {
    view = layout();
    draw();
    events.push([10, 0, 0, 0, 0, 0]);
  }
  window.addEventListener("resize", relayout);
  // A window moved to a screen of another density need not be resized.
  (function watchDensity() {
    if (!window.matchMedia) return;
    const density = matchMedia("(resolution: " + (window.devicePixelRatio || 1) + "dppx)");
    if (!density.addEventListener) return;
    density.addEventListener("change", () => { relayout(); watchDensity(); }, { once: true });
  })();

  // --- Input: everything becomes the page's events for the platform.
  function clientPoint(e) {
    return [Math.floor(e.clientX), Math.floor(e.clientY)];
  }
  function buttonsHeld(b) {
    return (b & 1 ? 1 : 0) | (b & 2 ? 2 : 0);
  }
  function inputAllowed() {
    return started && !ended && !dialogOpen;
  }
  window.addEventListener("mousemove", (e) => {
    if (!inputAllowed()) return;
    const [x, y] = clientPoint(e);
    events.push([1, x, y, buttonsHeld(e.buttons), 0, 0]);
  });
  canvas.addEventListener("mousedown", (e) => {
    if (!inputAllowed()) return;
    e.preventDefault();
    const [x, y] = clientPoint(e);
    events.push([2, x, y, e.button, e.detail || 1, 0]);
  });
  window.addEventListener("mouseup", (e) => {
    if (!inputAllowed()) return;
    const [x, y] = clientPoint(e);
    events.push([3, x, y, e.button, 0, 0]);
  });
  document.documentElement.addEventListener("mouseleave", () => {
    if (inputAllowed()) events.push([4, 0, 0, 0, 0, 0]);
  });
  canvas.addEventListener("contextmenu", (e) => e.preventDefault());

  // Touch: a finger places the pointer, a tap is a left click, a second
  // finger's tap the right button.
  const TAP_MS = 350, TAP_TRAVEL = 24;
  const fingers = new Map();
  function touchPoint(t) {
    return [Math.floor(t.clientX), Math.floor(t.clientY)];
  }
  canvas.addEventListener("touchstart", (e) => {
    e.preventDefault();
    if (!inputAllowed()) return;
    for (const t of e.changedTouches) {
      const second = fingers.size > 0;
      fingers.set(t.identifier, { x: t.clientX, y: t.clientY, at: performance.now(), second });
      if (!second) {
        const [x, y] = touchPoint(t);
        events.push([1, x, y, 0, 0, 0]);
      }
    }
  }, { passive: false });
  canvas.addEventListener("touchmove", (e) => {
    e.preventDefault();
    if (!inputAllowed()) return;
    for (const t of e.changedTouches) {
      const f = fingers.get(t.identifier);
      if (!f || f.second) continue;
      const [x, y] = touchPoint(t);
      events.push([1, x, y, 0, 0, 0]);
    }
  }, { passive: false });
  function touchEnded(e) {
    e.preventDefault();
    for (const t of e.changedTouches) {
      const f = fingers.get(t.identifier);
      fingers.delete(t.identifier);
      if (!f || !inputAllowed() || e.type === "touchcancel") continue;
      const travel = Math.hypot(t.clientX - f.x, t.clientY - f.y);
      if (performance.now() - f.at > TAP_MS || travel > TAP_TRAVEL) continue;
      const [x, y] = touchPoint(t);
      if (f.second) {
        // The right button where the pointer is.
        const first = [...fingers.values()].find((g) => !g.second);
        const px = first ? Math.floor(first.x) : x, py = first ? Math.floor(first.y) : y;
        events.push([2, px, py, 2, 1, 0]);
        events.push([3, px, py, 2, 0, 0]);
      } else {
        events.push([1, x, y, 0, 0, 0]);
        events.push([2, x, y, 0, 1, 0]);
        events.push([3, x, y, 0, 0, 0]);
      }
    }
  }
  canvas.addEventListener("touchend", touchEnded, { passive: false });
  canvas.addEventListener("touchcancel", touchEnded, { passive: false });

  // The keys of the pointer, in the platform's order.
  const POINTER_KEYS = {
    ArrowUp: 0, ArrowDown: 1, ArrowLeft: 2, ArrowRight: 3,
    KeyW: 4, KeyA: 5, KeyS: 6, KeyD: 7,
    Space: 8, Enter: 9, NumpadEnter: 9, ControlRight: 10, KeyX: 11,
  };
  function acceleratorOf(e) {
    const enter = e.code === "Enter" || e.code === "NumpadEnter";
    if (enter && e.altKey && !e.ctrlKey && !e.shiftKey) return 101;
    if (e.code === "F11" && !e.altKey && !e.ctrlKey && !e.shiftKey) return 101;
    if (e.code === "KeyV" && e.altKey && e.ctrlKey && !e.shiftKey) return 40004;
    return 0;
  }
  function onKey(e, down) {
    if (!inputAllowed()) return;
    const cmd = down ? acceleratorOf(e) : 0;
    let key = POINTER_KEYS[e.code];
    if (key === undefined) key = -1;
    // A press with Alt, the left Ctrl or the system key held is a shortcut.
    if (down && (e.altKey || e.metaKey || (e.ctrlKey && e.code !== "ControlRight"))) key = -1;
    const help = down && e.code === "F1" && !e.altKey && !e.ctrlKey && !e.shiftKey && !e.metaKey;
    const mute = down && e.code === "KeyM" && e.ctrlKey && !e.altKey && !e.shiftKey && !e.metaKey;
    if (cmd || key >= 0 || help || mute) e.preventDefault();
    if (down && e.repeat) return;
    if (cmd || key >= 0) events.push([5, down ? 1 : 0, key, cmd, 0, 0]);
    if (help) events.push([11, 0, 0, 0, 0, 0]);
    if (mute) events.push([13, 0, 0, 0, 0, 0]);
    // Any key turns the help's page (Escape closes it).
    if (down) events.push([12, e.code === "Escape" ? 1 : 0, 0, 0, 0, 0]);
  }
  window.addEventListener("keydown", (e) => onKey(e, true));
  window.addEventListener("keyup", (e) => onKey(e, false));

  // The gamepad, read at each look (standard mapping).
  const PAD_BUTTONS = [[0, 0], [1, 1], [2, 2], [3, 3], [9, 4], [8, 5], [12, 6], [13, 7],
                       [14, 8], [15, 9], [4, 10], [5, 11]];
  let padIndex = -1;
  const padButtons = new Array(12).fill(false);
  const padAxes = [0, 0, 0, 0];
  function readPad() {
    const pads = navigator.getGamepads ? navigator.getGamepads() : [];
    let pad = padIndex >= 0 ? pads[padIndex] : null;
    if (!pad) {
      if (padIndex >= 0) {
        padIndex = -1;
        padButtons.fill(false);
        padAxes.fill(0);
        events.push([8, 0, 0, 0, 0, 0]);
      }
      for (const p of pads) if (p && p.connected) { pad = p; break; }
      if (!pad) return;
      padIndex = pad.index;
      events.push([8, 1, 0, 0, 0, 0]);
    }
    for (const [from, to] of PAD_BUTTONS) {
      const b = pad.buttons[from];
      const down = !!(b && b.pressed);
      if (down !== padButtons[to]) {
        padButtons[to] = down;
        events.push([6, to, down ? 1 : 0, 0, 0, 0]);
      }
    }
    for (let a = 0; a < 4; ++a) {
      const v = Math.max(-32768, Math.min(32767, Math.round((pad.axes[a] || 0) * 32767)));
      if (v !== padAxes[a]) {
        padAxes[a] = v;
        events.push([7, a, v, 0, 0, 0]);
      }
    }
  }

  // --- Full screen: the browser's, for the whole page.
  function isFullscreen() {
    return !!document.fullscreenElement;
  }
  document.addEventListener("fullscreenchange", () => {
    view = layout();
    draw();
    // Leaving with Esc (or the browser's own way) is the game's switch.
    if (!isFullscreen() && wantFullscreen && started && !ended) {
      wantFullscreen = false;
      events.push([9, 101, 0, 0, 0, 0]);
    }
    events.push([10, 0, 0, 0, 0, 0]);
  });
  function setFullscreen(on) {
    wantFullscreen = on;
    if (on === isFullscreen()) return true;
    try {
      const p = on ? document.documentElement.requestFullscreen({ navigationUI: "hide" })
                   : document.exitFullscreen();
      if (p && p.catch) p.catch(() => { if (on) wantFullscreen = false; });
    } catch (e) {
      return false;
    }
    return true;
  }

  // --- Hidden tab: no frames, the sound held.
  let shownWaiters = [];
  // Paused while away (the game's pause_unfocused): waiting for the focus.
  let backWaiters = [];
  function backAgain() {
    if (document.hidden || !document.hasFocus()) return;
    const w = backWaiters;
    backWaiters = [];
    for (const resolve of w) resolve();
  }
  window.addEventListener("focus", backAgain);
  document.addEventListener("visibilitychange", () => {
    if (document.hidden) {
      syncSettings(true);
      if (audio) audio.suspend().catch(() => {});
    } else {
      if (audio) audio.resume().catch(() => {});
      const w = shownWaiters;
      shownWaiters = [];
      for (const resolve of w) resolve();
      backAgain();
    }
  });
  window.addEventListener("pagehide", () => syncSettings(true));

  // --- Waiting without the 4 ms clamp of nested timers: each wait starts
  // from a message, so its timer is never nested.
  const channel = new MessageChannel();
  const wakeups = [];
  channel.port1.onmessage = () => {
    const w = wakeups.shift();
    if (w) setTimeout(w.resolve, w.ms);
  };
  // The frame's own work: from where a frame begins to its first wait.
  let frameBegan = 0;
  const frameWork = { title: [], game: [] };
  function sleep(ms) {
    if (frameBegan) {
      const list = frameWork[SirellePage.piecePlaying === 1 ? "game" : "title"];
      if (list.length < 20000) list.push(performance.now() - frameBegan);
      frameBegan = 0;
    }
    return new Promise((resolve) => {
      wakeups.push({ resolve, ms: Math.max(0, ms | 0) });
      channel.port2.postMessage(0);
    });
  }

  // --- Dialogs with the game's own texts, titles and buttons.
  function messageBox(text, title, yesNo, icon) {
    return new Promise((resolve) => {
      dialogOpen = true;
      const box = $("dialog");
      $("dialog-title").textContent = title;
      $("dialog-text").textContent = text;
      box.dataset.icon = ["error", "warning", "information"][icon] || "information";
      const buttons = $("dialog-buttons");
      buttons.replaceChildren();
      const answer = (value) => {
        box.hidden = true;
        dialogOpen = false;
        window.removeEventListener("keydown", onKeyDown, true);
        resolve(value);
      };
      const add = (label, value) => {
        const b = document.createElement("button");
        b.textContent = label;
        b.addEventListener("click", (e) => { e.stopPropagation(); answer(value); });
        buttons.appendChild(b);
        return b;
      };
      const first = yesNo ? add("Yes", 1) : add("OK", 1);
      if (yesNo) add("No", 0);
      const onKeyDown = (e) => {
        if (e.key === "Enter" || (!yesNo && e.key === "Escape")) answer(1);
        else if (yesNo && (e.key === "Escape" || e.key === "n" || e.key === "N")) answer(0);
        else if (yesNo && (e.key === "y" || e.key === "Y")) answer(1);
        else return;
        e.preventDefault();
        e.stopPropagation();
      };
      window.addEventListener("keydown", onKeyDown, true);
      box.hidden = false;
      first.focus();
    });
  }

  // --- Sound: one voice per clip, restarted when played again.
  let audio = null;
  let gains = [1, 1]; // the effects' and the music's, as the game sets them
  const clips = [];
  const voices = [];
  function startAudio() {
    if (!audio) {
      const Context = window.AudioContext || window.webkitAudioContext;
      if (!Context) return;
      try {
        audio = new Context({ latencyHint: "interactive" });
      } catch (e) {
        audio = null;
        return;
      }
      // Effects and music each through a gain of their own, both into one.
      SirellePage.output = audio.createGain();
      SirellePage.output.connect(audio.destination);
      SirellePage.effects = audio.createGain();
      SirellePage.effects.connect(SirellePage.output);
      SirellePage.music = audio.createGain();
      SirellePage.music.connect(SirellePage.output);
      SirellePage.effects.gain.value = gains[0];
      SirellePage.music.gain.value = gains[1];
      audio.addEventListener("statechange", soundHint);
    }
    if (audio.state !== "running") audio.resume().catch(() => {});
  }
  function clipLoad(samples) {
    if (!audio) return -1;
    const buffer = audio.createBuffer(1, samples.length, 11025);
    const data = buffer.getChannelData(0);
    for (let i = 0; i < samples.length; ++i) data[i] = samples[i] / 32768;
    let id = clips.indexOf(null);
    if (id < 0) id = clips.length;
    clips[id] = buffer;
    return id;
  }
  function clipStop(id) {
    const v = voices[id];
    voices[id] = null;
    if (v) { try { v.stop(); } catch (e) {} v.disconnect(); }
  }
  function clipPlay(id) {
    if (!audio || !clips[id]) return;
    clipStop(id);
    const v = audio.createBufferSource();
    v.buffer = clips[id];
    v.connect(SirellePage.effects);
    v.onended = () => { if (voices[id] === v) voices[id] = null; };
    voices[id] = v;
    v.start();
    SirellePage.clipsPlayed++;
  }

  // --- Music: a General MIDI synthesizer in the page.
  let synth = null;
  let synthNode = null;
  let synthReady = null;
  const pieces = [];
  let musicQueue = Promise.resolve();
  let soundfont = null; // fetched while the veil is up
  function musicInit() {
    if (!audio || !window.JSSynth) return Promise.resolve(false);
    if (!synthReady) {
      synthReady = (async () => {
        try {
          JSSynth.disableLogging();
          await JSSynth.waitForReady();
          const font = await soundfont;
          if (!font) return false;
          synth = new JSSynth.Synthesizer();
          synth.init(audio.sampleRate);
          synthNode = synth.createAudioNode(audio, 2048);
          synthNode.connect(SirellePage.music);
          await synth.loadSFont(font);
          return true;
        } catch (e) {
          console.warn("Sirelle: no music: " + e);
          return false;
        }
      })();
    }
    return synthReady;
  }
  function pieceStop() {
    SirellePage.piecePlaying = -1;
    musicQueue = musicQueue.then(() => {
      if (!synth) return;
      synth.stopPlayer();
      synth.midiAllSoundsOff();
    }).catch(() => {});
  }
  function piecePlay(id, repeat) {
    const bytes = pieces[id];
    if (!bytes) return;
    pieceStop();
    SirellePage.piecePlaying = id;
    SirellePage.piecesPlayed.push(id);
    musicQueue = musicQueue.then(async () => {
      await synth.resetPlayer();
      await synth.addSMFDataToPlayer(bytes.slice().buffer);
      synth.setPlayerLoop(repeat ? -1 : 1);
      await synth.playPlayer();
    }).catch((e) => console.warn("Sirelle: the music would not play: " + e));
  }

  // --- What the page shows around the picture.
  function showPicture(show) {
    canvas.hidden = !show;
  }
  // The frame is kept as it comes and drawn when the browser next paints:
  // a replay as fast as it goes presents far more often than a screen
  // shows, and each drawing of a sharp picture is two passes.
  let paintPending = false;
  function paint() {
    paintPending = false;
    frameCtx.putImageData(frameImage, 0, 0);
    draw();
    if (!SirellePage.firstFrameAt) {
      SirellePage.firstFrameAt = performance.now();
      document.body.dataset.firstFrame = "1";
    }
  }
  function present(heap, at) {
    frameImage.data.set(heap.subarray(at, at + 800 * 600 * 4));
    if (!paintPending) {
      paintPending = true;
      requestAnimationFrame(paint);
    }
    SirellePage.frames++;
  }
  function poll(heap, at, maxEvents) {
    readPad();
    heap[at] = view.w;
    heap[at + 1] = view.h;
    heap[at + 2] = view.dw;
    heap[at + 3] = view.dh;
    heap[at + 4] = isFullscreen() ? 1 : 0;
    heap[at + 5] = scaleMode;
    const n = Math.min(events.length, maxEvents);
    for (let i = 0; i < n; ++i) heap.set(events[i], at + 6 + i * 6);
    events = events.slice(n);
    syncSettings();
    return n;
  }

  function download(name, bytes) {
    const url = URL.createObjectURL(new Blob([bytes], { type: "application/octet-stream" }));
    const a = document.createElement("a");
    a.href = url;
    a.download = name;
    document.body.appendChild(a);
    a.click();
    a.remove();
    setTimeout(() => URL.revokeObjectURL(url), 10000);
  }
  function recordingBytes() {
    try { return game.FS.readFile(FOLDER + "/session.rec"); } catch (e) { return null; }
  }

  function gameEnded(code) {
    ended = true;
    syncSettings();
    if (isFullscreen()) document.exitFullscreen().catch(() => {});
    if (synth) { try { synth.stopPlayer(); synth.midiAllSoundsOff(); } catch (e) {} }
    if (audio) audio.suspend().catch(() => {});
    canvas.hidden = true;
    $("sound-hint").hidden = true;
    if (recording) {
      const bytes = recordingBytes();
      if (bytes) download("sirelle.rec", bytes);
    }
    $("ended").hidden = false;
    $("ended-text").textContent = code === 0 ? "Thanks for playing." : "The game has stopped.";
    SirellePage.exitCode = code;
  }

  // --- The bar: full screen, the scale mode, the settings as a file.
  $("bar-fullscreen").addEventListener("click", () => {
    if (started && !ended) events.push([9, 101, 0, 0, 0, 0]);
  });
  $("bar-scale").addEventListener("click", () => {
    // The page's own choice for this visit; the game's setting is the
    // default the next time.
    scaleMode = (scaleMode + 1) % 3;
    $("bar-scale").textContent = ["Fit", "Integer", "Stretch"][scaleMode];
    view = layout();
    draw();
    events.push([10, 0, 0, 0, 0, 0]);
  });
  $("bar-export").addEventListener("click", () => {
    syncSettings(true); // the settings as they are now
    const bytes = readStored("Settings/S001");
    if (bytes) download("S001", bytes);
    else messageBox("There are no settings to export yet.", "Sirelle", false, 2);
  });
  $("bar-import").addEventListener("click", () => $("import-file").click());
  $("import-file").addEventListener("change", async () => {
    const file = $("import-file").files[0];
    $("import-file").value = "";
    if (!file) return;
    const bytes = new Uint8Array(await file.arrayBuffer());
    if (bytes.length !== SETTINGS_SIZE) {
      await messageBox("This is not a Sirelle settings file (S001 holds " + SETTINGS_SIZE +
                       " bytes).", "Sirelle", false, 0);
      return;
    }
    // The game reads its settings when it starts: store them and start again.
    syncSettings.off = true;
    writeStored("Settings/S001", bytes);
    location.reload();
  });
  $("bar-recording").addEventListener("click", () => {
    const bytes = recordingBytes();
    if (bytes) download("sirelle.rec", bytes);
  });
  $("bar-recording").hidden = !recording;
  $("again").addEventListener("click", () => location.reload());

  function fail(text) {
    status("");
    $("veil").hidden = true;
    messageBox(text, "Sirelle", false, 0);
  }

  // --- Loading, then the veil; its gesture starts the game.
  async function fetchBytes(url) {
    try {
      const r = await fetch(url);
      if (!r.ok) return null;
      return new Uint8Array(await r.arrayBuffer());
    } catch (e) {
      return null;
    }
  }
  async function load() {
    if (!(await holdTheGame())) {
      $("veil").hidden = true;
      $("ended").hidden = false;
      $("again").hidden = true;
      $("ended-text").textContent =
        "Sirelle is already open in another tab or window of this browser. " +
        "Play there, or close it and reload this page.";
      SirellePage.secondTab = true;
      return;
    }
    soundfont = fetch("music.sf2").then((r) => (r.ok ? r.arrayBuffer() : null)).catch(() => null);
    const files = Promise.all([fetchBytes("Data/D001"), fetchBytes("Data/V001"),
                               replayUrl ? fetchBytes(replayUrl) : Promise.resolve(null)]);
    let module;
    try {
      module = await SirelleGame({
        noInitialRun: true,
        print: (line) => {
          console.log(line);
          if (line.startsWith("replay ")) {
            $("replay-result").textContent = line;
            $("replay-result").hidden = false;
            SirellePage.replayLine = line;
          }
        },
        printErr: (line) => console.warn(line),
      });
    } catch (e) {
      fail("The game could not be loaded in this browser: " + e);
      return;
    }
    const [d001, v001, replay] = await files;
    const FS = module.FS;
    FS.mkdirTree(FOLDER + "/Data");
    FS.mkdirTree(FOLDER + "/Settings");
    // A missing archive stays missing: the game says so itself.
    if (d001) FS.writeFile(FOLDER + "/Data/D001", d001);
    if (v001) FS.writeFile(FOLDER + "/Data/V001", v001);
    if (keepsSettings) {
      for (const name of STORED) {
        const bytes = readStored(name);
        if (bytes) FS.writeFile(FOLDER + "/" + name, bytes);
      }
    }
    game = module;
    view = layout();
    for (const name of STORED) {
      try {
        const st = FS.stat(FOLDER + "/" + name);
        storedTimes[name] = st.mtime.getTime() + ":" + st.size;
      } catch (e) {}
    }
    const args = [];
    if (replayUrl) {
      if (!replay) {
        fail("The recording " + replayUrl + " could not be fetched.");
        return;
      }
      FS.writeFile(FOLDER + "/replay.rec", replay);
      args.push("--replay", FOLDER + "/replay.rec");
      if (fast) args.push("--fast");
    } else if (recording) {
      args.push("--record", FOLDER + "/session.rec");
    }
    SirellePage.args = args;
    status("");
    $("veil-text").textContent = "Click to play";
    $("veil").classList.add("ready");
    SirellePage.ready = true;
    if (replayUrl && params.get("autostart") === "1") begin();
  }
  function begin() {
    if (started || !SirellePage.ready) return;
    started = true;
    SirellePage.startedAt = performance.now();
    startAudio();
    $("veil").hidden = true;
    // A start the browser does not count as a gesture (a gamepad's button)
    // leaves the sound waiting for one: the page says so until it runs.
    setTimeout(soundHint, 400);
    game.callMain(SirellePage.args);
  }
  function soundHint() {
    const waiting = !!audio && audio.state !== "running" && started && !ended && !document.hidden;
    $("sound-hint").hidden = !waiting;
  }
  // The next click, tap or key the browser counts starts the sound.
  for (const kind of ["pointerdown", "keydown", "touchend"]) {
    window.addEventListener(kind, () => {
      if (audio && audio.state !== "running" && started && !ended && !document.hidden)
        audio.resume().then(soundHint, () => {});
    }, true);
  }
  $("sound-hint").addEventListener("click", (e) => e.stopPropagation());
  $("sound-hint").addEventListener("mousedown", (e) => e.stopPropagation());
  $("veil").addEventListener("click", begin);
  $("veil").addEventListener("touchend", (e) => { e.preventDefault(); begin(); });
  window.addEventListener("keydown", (e) => {
    if (!started && SirellePage.ready) { e.preventDefault(); begin(); }
  });
  // A gamepad button lifts the veil too (sound follows the next gesture the
  // browser counts).
  (function watchPads() {
    if (started) return;
    const pads = navigator.getGamepads ? navigator.getGamepads() : [];
    for (const p of pads)
      if (p && p.buttons.some((b) => b.pressed)) { begin(); return; }
    requestAnimationFrame(watchPads);
  })();

  window.SirellePage = {
    frames: 0,
    firstFrameAt: 0,
    piecePlaying: -1,
    helpPage: -1, // the help's page on show
    helpPages: 0,
    pointerAt: [400, 300],
    piecesPlayed: [],
    clipsPlayed: 0,
    showPicture, present, poll,
    setScaling(mode, filter) {
      scaleMode = mode;
      scaleFilter = filter;
      $("bar-scale").textContent = ["Fit", "Integer", "Stretch"][mode] || "Fit";
      view = layout();
    },
    setFullscreen,
    setGains(effects, music) {
      gains = [effects, music];
      if (SirellePage.effects) SirellePage.effects.gain.value = effects;
      if (SirellePage.music) SirellePage.music.gain.value = music;
    },
    showCursor(show) { canvas.style.cursor = show ? "default" : "none"; },
    hidden: () => document.hidden,
    away: () => document.hidden || !document.hasFocus(),
    untilBack: () => new Promise((resolve) => {
      if (!document.hidden && document.hasFocus()) resolve();
      else backWaiters.push(resolve);
    }),
    untilShown: () => new Promise((resolve) => {
      if (!document.hidden) resolve();
      else shownWaiters.push(resolve);
    }),
    messageBox, sleep,
    frameDone() { frameBegan = performance.now(); },
    frameWork,
    // Sound needs a gesture first (a replay started by its address has none).
    audioOpen() {
      if (replayUrl && navigator.userActivation && !navigator.userActivation.hasBeenActive)
        return false;
      startAudio();
      return !!audio;
    },
    audioClose() {},
    clipLoad, clipPlay, clipStop,
    clipRelease(id) { clipStop(id); clips[id] = null; },
    musicInit,
    musicShutdown() { pieceStop(); },
    pieceLoad(bytes) {
      let id = pieces.indexOf(null);
      if (id < 0) id = pieces.length;
      pieces[id] = bytes;
      return id;
    },
    piecePlay, pieceStop,
    pieceRelease(id) { pieces[id] = null; },
    gameEnded,
    audioContext: () => audio,
    // The frame as the game last gave it (800x600), before any scaling.
    framePixels: () => frameCtx.getImageData(0, 0, 800, 600).data,
    scalingPlan: () => plan,
    recording: recordingBytes,
    module: () => game,
  };
  status("Loading…");
  load();
})();
