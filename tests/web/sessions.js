// The web build played in Debian's chromium, headless, as a player plays it:
// each session starts the site's server (tools/web/serve.sh) and a browser
// with a fresh profile, and fails on any error in the page's console.
//
//   node sessions.js --site OUT_DIR --root SOURCE_DIR [--sim SIRELLE_SIM] SESSION
"use strict";

const assert = require("node:assert/strict");
const { spawn, execFileSync } = require("node:child_process");
const fs = require("node:fs");
const os = require("node:os");
const path = require("node:path");
const puppeteer = require("puppeteer-core");

const options = {};
const sessions = [];
for (let i = 2; i < process.argv.length; ++i) {
  const a = process.argv[i];
  if (a.startsWith("--")) options[a.slice(2)] = process.argv[++i];
  else sessions.push(a);
}

const sleep = (ms) => new Promise((r) => setTimeout(r, ms));
// Where the game's buttons are in the picture (800x600).
const NEW_GAME = [424, 282];
const DIFFICULTY = [326, 453];
const QUIT = [533, 561];
const TITLE_PIECE = 0; // the pieces in the order the game loads them
const GAME_PIECE = 1;
const DIFFICULTY_AT = 2 + 388; // of the 682-byte S001: its length, then the record

// Serves a site folder (OUT_DIR/sirelle-web) on a free port.
async function serve(outDir) {
  const server = spawn(path.join(options.root, "tools/web/serve.sh"), [outDir, "0"], {
    stdio: ["ignore", "pipe", "inherit"],
  });
  const address = await new Promise((resolve, reject) => {
    let text = "";
    server.stdout.on("data", (d) => {
      text += d;
      const m = text.match(/http:\/\/127\.0\.0\.1:\d+\//);
      if (m) resolve(m[0]);
    });
    server.on("exit", (code) => reject(new Error("serve.sh ended with " + code)));
  });
  return { address, stop: () => server.kill() };
}

async function launch(extraArgs) {
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), "sirelle-chromium-"));
  const args = ["--window-size=1280,800", ...(extraArgs || [])];
  if (process.getuid && process.getuid() === 0) args.push("--no-sandbox");
  const browser = await puppeteer.launch({
    executablePath: options.chromium || "/usr/bin/chromium",
    headless: true,
    userDataDir: profile,
    args,
  });
  return {
    browser,
    close: async () => {
      await browser.close();
      fs.rmSync(profile, { recursive: true, force: true });
    },
  };
}

// A page whose console is watched: errors fail the session. The player has
// played before (the first start's help does not cover the title) unless
// `newPlayer`; `before` runs in the page before its own scripts.
const consoleErrors = [];
async function openPage(browser, url, viewport,
                        { newPlayer = false, before = null, beforeArg = null, quiet = false } = {}) {
  const page = await browser.newPage();
  await page.setViewport(viewport || { width: 1000, height: 700 });
  if (!newPlayer) {
    await page.evaluateOnNewDocument(() => {
      const key = "sirelle:Settings/sirelle.cfg";
      if (localStorage.getItem(key) === null) localStorage.setItem(key, btoa("help_shown = 1\n"));
    });
  }
  if (before) await page.evaluateOnNewDocument(before, beforeArg);
  page.on("console", (m) => {
    if (m.type() === "error") consoleErrors.push(m.text());
  });
  page.on("pageerror", (e) => consoleErrors.push(String(e)));
  await page.goto(url);
  if (quiet) await quietUntil(page, "window.SirellePage && SirellePage.ready", 30000);
  else await page.waitForFunction(() => window.SirellePage && SirellePage.ready, { timeout: 30000 });
  return page;
}

// Reads the page without giving it a user gesture.
async function quietly(page, expression) {
  const cdp = await page.createCDPSession();
  const r = await cdp.send("Runtime.evaluate", {
    expression,
    returnByValue: true,
    userGesture: false,
  });
  await cdp.detach();
  return r.result.value;
}

// Waits for an expression to hold, looking without a user gesture.
async function quietUntil(page, expression, ms) {
  const until = Date.now() + ms;
  while (!(await quietly(page, "!!(" + expression + ")"))) {
    if (Date.now() > until) throw new Error("timed out waiting for " + expression);
    await sleep(50);
  }
}

async function start(page) {
  await page.click("#veil");
  await page.waitForFunction(() => SirellePage.frames > 3, { timeout: 30000 });
}

// A point of the picture in the page's coordinates, through its scaling.
async function pagePoint(page, [x, y]) {
  const r = await page.evaluate(() => {
    const b = document.getElementById("picture").getBoundingClientRect();
    return { left: b.left, top: b.top, width: b.width, height: b.height };
  });
  return [r.left + ((x + 0.5) * r.width) / 800, r.top + ((y + 0.5) * r.height) / 600];
}
async function clickPicture(page, point) {
  const [x, y] = await pagePoint(page, point);
  await page.mouse.move(x, y);
  await sleep(100);
  await page.mouse.click(x, y);
}

async function untilPiece(page, piece, ms) {
  await page.waitForFunction((p) => SirellePage.piecePlaying === p, { timeout: ms || 15000 }, piece);
}
// The title's music has begun and its menu has settled.
async function untilTitle(page) {
  await untilPiece(page, TITLE_PIECE);
  await sleep(1200);
}

// The picture's pixels in one area, as the canvas holds them.
async function canvasArea(page, x, y, w, h) {
  return page.evaluate((x, y, w, h) => {
    const c = document.getElementById("picture");
    const sx = c.width / 800, sy = c.height / 600;
    const d = c.getContext("2d").getImageData(x * sx, y * sy, Math.max(1, w * sx), Math.max(1, h * sy)).data;
    let r = 0, g = 0, b = 0;
    const colours = new Set();
    for (let i = 0; i < d.length; i += 4) {
      r += d[i]; g += d[i + 1]; b += d[i + 2];
      colours.add((d[i] << 16) | (d[i + 1] << 8) | d[i + 2]);
    }
    const n = d.length / 4;
    return { r: r / n, g: g / n, b: b / n, colours: colours.size };
  }, x, y, w, h);
}

// The loudest sample on one of the page's outputs over a while.
async function loudness(page, output, ms) {
  return page.evaluate(async (output, ms) => {
    const ctx = SirellePage.audioContext();
    const node = SirellePage[output];
    const analyser = ctx.createAnalyser();
    analyser.fftSize = 2048;
    node.connect(analyser);
    const data = new Float32Array(analyser.fftSize);
    let peak = 0;
    const until = performance.now() + ms;
    while (performance.now() < until) {
      analyser.getFloatTimeDomainData(data);
      for (const v of data) peak = Math.max(peak, Math.abs(v));
      await new Promise((r) => setTimeout(r, 20));
    }
    node.disconnect(analyser);
    return { peak, state: ctx.state };
  }, output, ms);
}

async function storedDifficulty(page) {
  return page.evaluate((at) => {
    const text = localStorage.getItem("sirelle:Settings/S001");
    if (text === null) return null;
    const s = atob(text);
    return s.length === 682 ? s.charCodeAt(at) : -s.length;
  }, DIFFICULTY_AT);
}

// A copy of the site with its own changes, for the sessions that damage it.
function siteCopy(change) {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), "sirelle-site-"));
  fs.cpSync(path.join(options.site, "sirelle-web"), path.join(dir, "sirelle-web"), { recursive: true });
  change(path.join(dir, "sirelle-web"));
  return dir;
}

// The picture as the canvas holds it against the frame the game gave, in
// one look (both are of the same frame): how far the canvas is from the
// frame blown up with nearest filtering by `multiple`, then smoothed
// linearly into the canvas (or drawn nearest, if `nearest`), and how far
// from one smoothing pass straight from the frame.
async function pictureAgainstFrame(page, multiple, nearest) {
  return page.evaluate((multiple, nearest) => {
    const c = document.getElementById("picture");
    const W = c.width, H = c.height;
    const got = c.getContext("2d").getImageData(0, 0, W, H).data;
    const frame = SirellePage.framePixels();
    // Source coordinates of each output column or row, in whole frame
    // pixels with their weights, for a linear pass from a picture of `n`
    // pixels made of `m`-pixel blocks.
    const taps = (out, n, m, near) => {
      const t = [];
      for (let X = 0; X < out; ++X) {
        if (near) {
          // On a tie between two source pixels either may be taken.
          const at = ((X + 0.5) * n) / out;
          t.push([Math.floor(Math.floor(at - 1e-6) / m), Math.floor(Math.floor(at + 1e-6) / m), -1]);
          continue;
        }
        const sx = Math.min(Math.max(((X + 0.5) * n) / out - 0.5, 0), n - 1);
        const i0 = Math.floor(sx), i1 = Math.min(i0 + 1, n - 1);
        t.push([Math.floor(i0 / m), Math.floor(i1 / m), sx - i0]);
      }
      return t;
    };
    const compare = (m, near) => {
      const tx = taps(W, 800 * m, m, near), ty = taps(H, 600 * m, m, near);
      let off = 0, worst = 0;
      for (let Y = 0; Y < H; ++Y) {
        const [y0, y1, fy] = ty[Y];
        for (let X = 0; X < W; ++X) {
          const [x0, x1, fx] = tx[X];
          const at = (Y * W + X) * 4;
          let d = 0;
          if (fx < 0) {
            // Nearest: one of the frame pixels it may come from, exactly.
            d = Infinity;
            for (const [x, y] of [[x0, y0], [x1, y0], [x0, y1], [x1, y1]]) {
              let e = 0;
              for (let ch = 0; ch < 3; ++ch)
                e = Math.max(e, Math.abs(frame[(y * 800 + x) * 4 + ch] - got[at + ch]));
              d = Math.min(d, e);
            }
          } else {
            for (let ch = 0; ch < 3; ++ch) {
              const p = (x, y) => frame[(y * 800 + x) * 4 + ch];
              const v = (p(x0, y0) * (1 - fx) + p(x1, y0) * fx) * (1 - fy) +
                        (p(x0, y1) * (1 - fx) + p(x1, y1) * fx) * fy;
              d = Math.max(d, Math.abs(v - got[at + ch]));
            }
          }
          worst = Math.max(worst, d);
          if (d > 6) off += 1;
        }
      }
      return { off: off / (W * H), worst };
    };
    return { W, H, plan: compare(multiple, nearest), onePass: compare(1, false) };
  }, multiple, nearest);
}

const SESSIONS = {
  // The page draws the frame as the desktop does: a whole multiple of it
  // in nearest pixels, anything between blown up to a whole multiple (twice
  // the frame between 1x and 2x) and only then smoothed the rest of the way,
  // on the device's own pixels. The bar's scale mode draws and maps the
  // pointer as the game's own does.
  async sharp_scaling({ browser, address }) {
    const cases = [
      // window (CSS px and density), canvas in device pixels, the plan
      { name: "1x", viewport: { width: 800, height: 600, deviceScaleFactor: 1 },
        canvas: [800, 600], multiple: 1, nearest: true },
      { name: "2x", viewport: { width: 800, height: 600, deviceScaleFactor: 2 },
        canvas: [1600, 1200], multiple: 1, nearest: true },
      { name: "1.5x", viewport: { width: 800, height: 600, deviceScaleFactor: 1.5 },
        canvas: [1200, 900], multiple: 2, nearest: false },
      { name: "2.5x, wide", viewport: { width: 1400, height: 750, deviceScaleFactor: 2 },
        canvas: [2000, 1500], multiple: 2, nearest: false },
      // The settings' filter and scale mode, as the desktop takes them.
      { name: "1.5x linear", cfg: "filter = linear", canvas: [1200, 900], multiple: 1, nearest: false,
        viewport: { width: 800, height: 600, deviceScaleFactor: 1.5 } },
      { name: "1.5x nearest", cfg: "filter = nearest", canvas: [1200, 900], multiple: 1, nearest: true,
        viewport: { width: 800, height: 600, deviceScaleFactor: 1.5 } },
      { name: "stretch", cfg: "scale_mode = stretch", canvas: [1000, 700], multiple: 2, nearest: false,
        viewport: { width: 1000, height: 700, deviceScaleFactor: 1 } },
    ];
    for (const c of cases) {
      const cfg = btoa("help_shown = 1\n" + (c.cfg || "") + "\n");
      const page = await openPage(browser, address + "index.html", c.viewport, {
        before: (cfg) => localStorage.setItem("sirelle:Settings/sirelle.cfg", cfg),
        beforeArg: cfg,
      });
      await start(page);
      await untilTitle(page);
      const plan = await page.evaluate(() => SirellePage.scalingPlan());
      assert.deepEqual([plan.w, plan.h, plan.multiple, plan.nearest],
                       [...c.canvas, c.multiple, c.nearest], c.name + ": " + JSON.stringify(plan));
      const seen = await pictureAgainstFrame(page, c.multiple, c.nearest);
      assert.deepEqual([seen.W, seen.H], c.canvas, c.name);
      console.log(c.name + ": " + JSON.stringify(seen));
      if (c.nearest) {
        // Every device pixel is a frame pixel, unblended: at a whole
        // multiple, every frame pixel a clean block of them.
        assert.equal(seen.plan.worst, 0, c.name + ": " + JSON.stringify(seen));
      } else {
        assert.ok(seen.plan.off < 0.02, c.name + ": " + JSON.stringify(seen));
      }
      if (c.multiple > 1) {
        // Sharp, then smoothed: plainly not one soft pass from the frame
        // (which is off the plan on about 8 % of the title's pixels).
        assert.ok(seen.onePass.off > 2 * seen.plan.off + 0.02, c.name + ": " + JSON.stringify(seen));
      }
      if (options.shots) {
        await page.screenshot({ path: path.join(options.shots, c.name.replace(/\W+/g, "_") + ".png") });
      }
      await page.close();
    }
    // Integer from the bar, in a window that holds 1.6 frames: the frame
    // once, in nearest pixels, centred; a click through it starts the game.
    const page = await openPage(browser, address + "index.html", { width: 1280, height: 960 }, {
      before: (cfg) => localStorage.setItem("sirelle:Settings/sirelle.cfg", cfg),
      beforeArg: btoa("help_shown = 1\n"),
    });
    await start(page);
    await untilTitle(page);
    await page.click("#bar-scale");
    assert.equal(await page.evaluate(() => document.getElementById("bar-scale").textContent), "Integer");
    const box = await page.evaluate(() => {
      const b = document.getElementById("picture").getBoundingClientRect();
      return [b.x, b.y, b.width, b.height];
    });
    assert.deepEqual(box, [240, 180, 800, 600]);
    await sleep(300);
    const seen = await pictureAgainstFrame(page, 1, true);
    assert.equal(seen.plan.worst, 0, JSON.stringify(seen));
    await clickPicture(page, NEW_GAME);
    await untilPiece(page, GAME_PIECE);
  },

  // A gamepad, stood in for the page: a button lifts the veil, the sound
  // says it waits for a gesture the browser counts (a pad's press is none)
  // and starts on the next click, the stick moves the pointer, A clicks New
  // game and Back shows the help, whose pages A turns.
  async gamepad_plays({ address }) {
    const { browser, close } = await launch(["--autoplay-policy=document-user-activation-required"]);
    try {
      // Nothing of the session's own may count as the player's gesture
      // until the click: every look at the page is a quiet one.
      const page = await openPage(browser, address + "index.html", null, {
        quiet: true,
        before: () => {
          const button = () => ({ pressed: false, touched: false, value: 0 });
          const pad = { id: "Scripted pad (STANDARD GAMEPAD)", index: 0, connected: true,
                        mapping: "standard", timestamp: 0, axes: [0, 0, 0, 0],
                        buttons: Array.from({ length: 17 }, button) };
          let plugged = false;
          window.scriptedPad = {
            plug() {
              plugged = true;
              const e = new Event("gamepadconnected");
              e.gamepad = pad;
              window.dispatchEvent(e);
            },
            press(i, down) {
              pad.buttons[i] = { pressed: down, touched: down, value: down ? 1 : 0 };
              pad.timestamp = performance.now();
            },
            stick(x, y) {
              pad.axes[0] = x;
              pad.axes[1] = y;
              pad.timestamp = performance.now();
            },
          };
          Object.defineProperty(Navigator.prototype, "getGamepads", {
            configurable: true,
            value: () => [plugged ? pad : null, null, null, null],
          });
        },
      });
      const pad = (call) => quietly(page, "scriptedPad." + call);
      const look = (expression) => quietly(page, expression);
      const tap = async (button) => {
        await pad(`press(${button}, true)`);
        await sleep(150);
        await pad(`press(${button}, false)`);
        await sleep(150);
      };
      const A = 0, BACK = 8;
      await pad("plug()");
      await tap(A);
      await quietUntil(page, "SirellePage.piecePlaying === " + TITLE_PIECE, 30000);
      await sleep(1200);
      const waiting = await quietly(page, `({ state: SirellePage.audioContext().state,
        hint: !document.getElementById("sound-hint").hidden })`);
      assert.deepEqual(waiting, { state: "suspended", hint: true }, "sound waits for a gesture");
      if (options.shots) await page.screenshot({ path: path.join(options.shots, "pad-hint.png") });

      // The stick steers the pointer onto New game.
      for (let i = 0; i < 200; ++i) {
        const [x, y] = await look("SirellePage.pointerAt");
        const dx = NEW_GAME[0] - x, dy = NEW_GAME[1] - y;
        if (Math.abs(dx) <= 4 && Math.abs(dy) <= 4) break;
        // Past the dead zone (a fifth of the travel), gently near the goal.
        const push = (d) => Math.abs(d) <= 4 ? 0 : Math.sign(d) * Math.min(1, Math.max(0.35, Math.abs(d) / 60));
        await pad(`stick(${push(dx)}, ${push(dy)})`);
        await sleep(40);
      }
      await pad("stick(0, 0)");
      await sleep(100);
      const [px, py] = await look("SirellePage.pointerAt");
      assert.ok(Math.abs(px - NEW_GAME[0]) <= 12 && Math.abs(py - NEW_GAME[1]) <= 8,
                "the stick brought the pointer to " + px + "," + py);
      await tap(A);
      await quietUntil(page, "SirellePage.piecePlaying === " + GAME_PIECE, 15000);

      // Back: the help over the game; A turns its pages, after the last the
      // game goes on.
      await tap(BACK);
      await quietUntil(page, "SirellePage.helpPage === 0", 5000);
      const pages = await look("SirellePage.helpPages");
      assert.ok(pages >= 2, pages + " pages");
      for (let p = 1; p < pages; ++p) {
        await tap(A);
        await quietUntil(page, "SirellePage.helpPage === " + p, 5000);
      }
      await tap(A);
      await quietUntil(page, "SirellePage.helpPage === -1", 5000);
      assert.deepEqual(await look(`[SirellePage.piecePlaying, SirellePage.audioContext().state,
        !document.getElementById("sound-hint").hidden]`), [GAME_PIECE, "suspended", true]);

      // A click the browser counts starts the sound, and the hint goes.
      await page.click("#sound-hint");
      await page.waitForFunction(() => SirellePage.audioContext().state === "running", { timeout: 5000 });
      assert.equal(await page.evaluate(() => document.getElementById("sound-hint").hidden), true);
      const music = await loudness(page, "music", 1500);
      assert.ok(music.peak > 0.01, "the music is heard: " + JSON.stringify(music));
    } finally {
      await close();
    }
  },

  // With pause_unfocused, the game waits while the page has lost the focus
  // (stood in for the page: headless windows keep theirs) and goes on from
  // the same frame when it has it again.
  async pause_when_away({ browser, address }) {
    const page = await openPage(browser, address + "index.html", null, {
      before: () => {
        localStorage.setItem("sirelle:Settings/sirelle.cfg",
                             btoa("help_shown = 1\npause_unfocused = 1\n"));
        let focused = true;
        Document.prototype.hasFocus = () => focused;
        window.scriptedFocus = (on) => {
          focused = on;
          window.dispatchEvent(new Event(on ? "focus" : "blur"));
        };
      },
    });
    await start(page);
    await untilTitle(page);
    await page.evaluate(() => scriptedFocus(false));
    await sleep(300);
    const away = await page.evaluate(() => SirellePage.frames);
    await sleep(1000);
    assert.equal(await page.evaluate(() => SirellePage.frames), away, "no frames while away");
    await page.evaluate(() => scriptedFocus(true));
    await page.waitForFunction((n) => SirellePage.frames > n + 10, { timeout: 5000 }, away);
  },

  // F1 and the first start's help: a new player sees the help over the
  // title once; a click turns its page, Escape closes it; F1 opens it again
  // and a key turns its pages back to the game.
  async help_in_page({ browser, address }) {
    const page = await openPage(browser, address + "index.html", null, { newPlayer: true });
    await page.click("#veil");
    await page.waitForFunction(() => SirellePage.helpPage === 0, { timeout: 30000 });
    const pages = await page.evaluate(() => SirellePage.helpPages);
    const [x, y] = await pagePoint(page, [400, 300]);
    await page.mouse.click(x, y);
    await page.waitForFunction(() => SirellePage.helpPage === 1, { timeout: 5000 });
    if (options.shots) await page.screenshot({ path: path.join(options.shots, "help.png") });
    await page.keyboard.press("Escape");
    await page.waitForFunction(() => SirellePage.helpPage === -1, { timeout: 5000 });
    // The help's clicks were its own: the title is still there, and New
    // game is clicked as usual.
    await untilTitle(page);
    await page.keyboard.press("F1");
    await page.waitForFunction(() => SirellePage.helpPage === 0, { timeout: 5000 });
    for (let p = 1; p <= pages; ++p) {
      await page.keyboard.press("KeyH");
      await page.waitForFunction((p, pages) => SirellePage.helpPage === (p < pages ? p : -1),
                                 { timeout: 5000 }, p, pages);
    }
    await clickPicture(page, NEW_GAME);
    await untilPiece(page, GAME_PIECE);
    // Shown once by itself: the next visit starts on the title.
    await page.reload();
    await page.waitForFunction(() => window.SirellePage && SirellePage.ready, { timeout: 30000 });
    await start(page);
    await untilTitle(page);
    assert.notEqual(await page.evaluate(() => SirellePage.helpPage), 0);
  },

  // The veil until the first gesture, then the title in the canvas: 4:3,
  // centred, as large as the window allows, black around it.
  async veil_then_title({ browser, address }) {
    const page = await openPage(browser, address + "index.html", { width: 1000, height: 700 });
    const before = await quietly(page, `({ frames: SirellePage.frames,
      veil: !document.getElementById("veil").hidden,
      text: document.getElementById("veil-text").textContent,
      picture: !document.getElementById("picture").hidden })`);
    assert.deepEqual(before, { frames: 0, veil: true, text: "Click to play", picture: false });
    await start(page);
    const box = await page.evaluate(() => {
      const b = document.getElementById("picture").getBoundingClientRect();
      return { x: b.x, y: b.y, w: b.width, h: b.height };
    });
    assert.ok(Math.abs(box.h - 700) < 1 && Math.abs(box.w - 933.33) < 1, JSON.stringify(box));
    assert.ok(Math.abs(box.x - (1000 - box.w) / 2) < 1 && Math.abs(box.y) < 1, JSON.stringify(box));
    assert.equal(await page.evaluate(() => getComputedStyle(document.body).backgroundColor),
                 "rgb(0, 0, 0)");
    await sleep(500);
    // The title's golden name on the top left, the deep blue sea around.
    const name = await canvasArea(page, 60, 80, 260, 120);
    assert.ok(name.r > name.b + 10, "the title's name: " + JSON.stringify(name));
    const whole = await canvasArea(page, 0, 0, 800, 600);
    assert.ok(whole.colours > 2000, "a drawn title: " + JSON.stringify(whole));
    await untilPiece(page, TITLE_PIECE);
  },

  // A click on New game through the page's scaling, in a window of another
  // shape, starts the game: the title's name gives way to the field and
  // the game's piece plays.
  async click_new_game({ browser, address }) {
    const page = await openPage(browser, address + "index.html", { width: 1280, height: 720 });
    await start(page);
    await untilPiece(page, TITLE_PIECE);
    const clips = await page.evaluate(() => SirellePage.clipsPlayed);
    await clickPicture(page, NEW_GAME);
    await untilPiece(page, GAME_PIECE);
    await sleep(1500);
    const name = await canvasArea(page, 60, 80, 260, 120);
    assert.ok(!(name.r > name.b + 10), "the field, not the title: " + JSON.stringify(name));
    assert.ok((await page.evaluate(() => SirellePage.clipsPlayed)) > clips, "an effect played");
  },

  // The arrow keys move the pointer, and Enter clicks where it is: from
  // left of New game, Right is held until the pointer is on the button.
  async keyboard_moves_pointer({ browser, address }) {
    const page = await openPage(browser, address + "index.html");
    await start(page);
    await untilTitle(page);
    const [x, y] = await pagePoint(page, [150, NEW_GAME[1]]);
    await page.mouse.move(x, y);
    await page.waitForFunction((x) => SirellePage.pointerAt[0] === x, { timeout: 5000 }, 150);
    await page.keyboard.press("Enter");
    await sleep(800);
    assert.equal(await page.evaluate(() => SirellePage.piecePlaying), TITLE_PIECE,
                 "Enter away from the buttons does nothing");
    await page.keyboard.down("ArrowRight");
    await page.waitForFunction((x) => SirellePage.pointerAt[0] >= x, { timeout: 10000 },
                               NEW_GAME[0] - 30);
    await page.keyboard.up("ArrowRight");
    const [px, py] = await page.evaluate(() => SirellePage.pointerAt);
    assert.ok(px < NEW_GAME[0] + 60 && Math.abs(py - NEW_GAME[1]) <= 1, "at " + px + "," + py);
    await page.keyboard.down("ArrowDown");
    await page.waitForFunction((y) => SirellePage.pointerAt[1] > y, { timeout: 10000 }, py);
    await page.keyboard.up("ArrowDown");
    await page.keyboard.press("Enter");
    await untilPiece(page, GAME_PIECE);
  },

  // A finger's tap on New game is a click.
  async touch_tap_clicks({ browser, address }) {
    const page = await openPage(browser, address + "index.html",
                                { width: 900, height: 800, hasTouch: true, isMobile: true });
    await page.tap("#veil");
    await page.waitForFunction(() => SirellePage.frames > 3, { timeout: 30000 });
    await untilPiece(page, TITLE_PIECE);
    const [x, y] = await pagePoint(page, NEW_GAME);
    await page.touchscreen.tap(x, y);
    await untilPiece(page, GAME_PIECE);
  },

  // The difficulty chosen survives a closed tab and a reload.
  async settings_survive({ browser, address }) {
    let page = await openPage(browser, address + "index.html");
    await start(page);
    await untilTitle(page);
    await clickPicture(page, DIFFICULTY);
    await sleep(600);
    await page.close(); // no Quit: closing the tab is all the game is told
    page = await openPage(browser, address + "index.html");
    const chosen = await storedDifficulty(page);
    assert.ok(chosen === 0 || chosen === 2, "Medium changed: " + chosen);
    // The game reads it back: one more click goes on from there.
    await start(page);
    await untilTitle(page);
    await clickPicture(page, DIFFICULTY);
    await sleep(600);
    await page.reload();
    await page.waitForFunction(() => window.SirellePage && SirellePage.ready, { timeout: 30000 });
    assert.equal(await storedDifficulty(page), (chosen + 1) % 3);
  },

  // Sound after the gesture: the title's music, then an effect.
  async audio_plays({ browser, address }) {
    const page = await openPage(browser, address + "index.html");
    await start(page);
    await untilPiece(page, TITLE_PIECE);
    const music = await loudness(page, "music", 1500);
    assert.equal(music.state, "running");
    assert.ok(music.peak > 0.01, "the title's music is heard: " + JSON.stringify(music));
    const effects = loudness(page, "effects", 1500);
    await clickPicture(page, NEW_GAME);
    const heard = await effects;
    assert.ok(heard.peak > 0.01, "an effect is heard: " + JSON.stringify(heard));
    // Ctrl+M silences the music and brings it back, as on the desktop.
    const ctrlM = async () => {
      await page.keyboard.down("Control");
      await page.keyboard.press("KeyM");
      await page.keyboard.up("Control");
      await sleep(200);
    };
    await untilPiece(page, GAME_PIECE);
    await ctrlM();
    const muted = await loudness(page, "music", 1000);
    assert.ok(muted.peak < 0.001, "muted: " + JSON.stringify(muted));
    await ctrlM();
    const back = await loudness(page, "music", 1500);
    assert.ok(back.peak > 0.01, "unmuted: " + JSON.stringify(back));
  },

  // Alt+Enter and F11 switch the browser's full screen; leaving it by the
  // browser's own way (Esc) is the game's switch too, so the next Alt+Enter
  // goes back in.
  async full_screen_switch({ browser, address }) {
    const page = await openPage(browser, address + "index.html");
    await start(page);
    await untilTitle(page);
    const full = () => page.evaluate(() => !!document.fullscreenElement);
    const altEnter = async () => {
      await page.keyboard.down("Alt");
      await page.keyboard.press("Enter");
      await page.keyboard.up("Alt");
    };
    const steps = [
      [altEnter, true, "Alt+Enter"],
      [() => page.evaluate(() => document.exitFullscreen()), false, "leaving by the browser"],
      [altEnter, true, "Alt+Enter again"],
      [() => page.keyboard.press("F11"), false, "F11"],
      [() => page.keyboard.press("F11"), true, "F11 again"],
    ];
    for (const [step, expected, name] of steps) {
      await step();
      await page.waitForFunction((on) => !!document.fullscreenElement === on, { timeout: 5000 },
                                 expected).catch(() => {});
      assert.equal(await full(), expected, name);
    }
    // The picture fills the screen's height, still 4:3.
    const box = await page.evaluate(() => {
      const b = document.getElementById("picture").getBoundingClientRect();
      return { w: b.width, h: b.height, vh: innerHeight };
    });
    assert.ok(Math.abs(box.h - box.vh) < 1 && Math.abs(box.w * 3 - box.h * 4) < 4, JSON.stringify(box));
  },

  // A hidden tab takes no frames and holds the sound; shown again, the game
  // goes on.
  async hidden_tab_waits({ browser, address }) {
    const page = await openPage(browser, address + "index.html");
    await start(page);
    await untilTitle(page);
    const other = await browser.newPage();
    await other.bringToFront();
    await page.waitForFunction(() => document.hidden, { timeout: 5000 });
    await sleep(300);
    const before = await page.evaluate(() => SirellePage.frames);
    await sleep(1500);
    const hidden = await page.evaluate(() => [SirellePage.frames, SirellePage.audioContext().state]);
    assert.deepEqual(hidden, [before, "suspended"], "no frames while hidden");
    await page.bringToFront();
    const shownAt = await page.evaluate(() => [performance.now(), SirellePage.frames]);
    await page.waitForFunction((n) => SirellePage.frames > n + 10, { timeout: 5000 }, before);
    assert.equal(await page.evaluate(() => SirellePage.audioContext().state), "running");
    // No burst of frames to catch up: the title's pace (32 ms a frame) from
    // the moment it is shown, never the 50 frames the hidden time held.
    await sleep(1000);
    const [now, frames] = await page.evaluate(() => [performance.now(), SirellePage.frames]);
    const due = (now - shownAt[0]) / 32;
    assert.ok(frames - shownAt[1] <= due + 8, `${frames - shownAt[1]} frames in ${now - shownAt[0]} ms`);
  },

  // The bar's export gives the stored S001 as a file; an import of a file
  // of the wrong size is refused with a message and changes nothing; an
  // S001 imported starts the game again with it.
  async settings_export_import({ browser, address }) {
    const page = await openPage(browser, address + "index.html");
    await start(page);
    await untilTitle(page);
    await clickPicture(page, DIFFICULTY); // Medium to Hard
    await sleep(600);
    const downloads = fs.mkdtempSync(path.join(os.tmpdir(), "sirelle-downloads-"));
    const cdp = await browser.target().createCDPSession();
    await cdp.send("Browser.setDownloadBehavior", { behavior: "allow", downloadPath: downloads });
    await page.click("#bar-export");
    const exported = path.join(downloads, "S001");
    for (let i = 0; i < 50 && !fs.existsSync(exported); ++i) await sleep(100);
    const bytes = fs.readFileSync(exported);
    assert.equal(bytes.length, 682);
    assert.equal(bytes[DIFFICULTY_AT], 2, "the export holds the difficulty as it is now");

    const importFile = async (file) => {
      const [chooser] = await Promise.all([page.waitForFileChooser(), page.click("#bar-import")]);
      await chooser.accept([file]);
    };
    const wrong = path.join(downloads, "notes.txt");
    fs.writeFileSync(wrong, "not the settings");
    await importFile(wrong);
    await page.waitForFunction(() => !document.getElementById("dialog").hidden, { timeout: 5000 });
    assert.match(await page.evaluate(() => document.getElementById("dialog-text").textContent),
                 /not a Sirelle settings file/);
    await page.click("#dialog-buttons button");
    assert.equal(await storedDifficulty(page), 2, "a refused import changes nothing");

    const easy = Buffer.from(bytes);
    easy[DIFFICULTY_AT] = 0;
    const easyFile = path.join(downloads, "S001-easy");
    fs.writeFileSync(easyFile, easy);
    await Promise.all([page.waitForNavigation(), importFile(easyFile)]);
    await page.waitForFunction(() => window.SirellePage && SirellePage.ready, { timeout: 30000 });
    assert.equal(await storedDifficulty(page), 0, "the imported file is the one kept");
    await start(page);
    await untilTitle(page);
    await clickPicture(page, DIFFICULTY); // Easy to Medium: the game read the import
    await sleep(600);
    await page.reload();
    await page.waitForFunction(() => window.SirellePage && SirellePage.ready, { timeout: 30000 });
    assert.equal(await storedDifficulty(page), 1);
    fs.rmSync(downloads, { recursive: true, force: true });
  },

  // A damaged or a missing archive: the game's fatal error in the page.
  async damaged_archive({ browser }) {
    const cases = [
      ["damaged", (site) => fs.truncateSync(path.join(site, "Data/D001"), 5000)],
      ["missing", (site) => fs.rmSync(path.join(site, "Data/D001"))],
    ];
    for (const [name, change] of cases) {
      const dir = siteCopy(change);
      const server = await serve(dir);
      try {
        const page = await openPage(browser, server.address + "index.html");
        await page.click("#veil");
        await page.waitForFunction(() => !document.getElementById("dialog").hidden, { timeout: 20000 });
        const text = await page.evaluate(() => document.getElementById("dialog-text").textContent);
        assert.match(text, /from the game data/, name + ": " + text);
        await page.click("#dialog-buttons button");
        await page.waitForFunction(() => !document.getElementById("ended").hidden, { timeout: 10000 });
        await page.close();
      } finally {
        server.stop();
        fs.rmSync(dir, { recursive: true, force: true });
      }
      // The missing archive's 404 is the browser's own console error.
      if (name === "missing") consoleErrors.splice(0, consoleErrors.length,
        ...consoleErrors.filter((e) => !/404|Failed to load resource/.test(e)));
    }
  },

  // A second tab of the game says so instead of playing over the first.
  async second_tab({ browser, address }) {
    const first = await openPage(browser, address + "index.html");
    await start(first);
    const second = await browser.newPage();
    await second.goto(address + "index.html");
    await second.waitForFunction(() => window.SirellePage && SirellePage.secondTab, { timeout: 10000 });
    const text = await second.evaluate(() => document.getElementById("ended-text").textContent);
    assert.match(text, /already open/);
  },

  // The kept recordings replay in the page, as fast as it goes.
  async kept_recordings_replay({ browser }) {
    const folder = path.join(options.root, "tests/recordings");
    const dir = siteCopy((site) => fs.cpSync(folder, path.join(site, "recordings"), { recursive: true }));
    const server = await serve(dir);
    try {
      for (const file of fs.readdirSync(folder).filter((f) => f.endsWith(".rec")).sort()) {
        const page = await openPage(browser,
          server.address + "index.html?replay=recordings/" + file + "&fast=1&autostart=1");
        const began = Date.now();
        await page.waitForFunction(() => SirellePage.replayLine, { timeout: 240000 })
          .catch((e) => { throw new Error(file + " after " + (Date.now() - began) + " ms: " + e.message); });
        console.log(file + ": " + (Date.now() - began) + " ms");
        const line = await page.evaluate(() => SirellePage.replayLine);
        assert.match(line, /^replay frames=\d+ result=ok$/, file + ": " + line);
        const shown = await page.evaluate(() => document.getElementById("replay-result").textContent);
        assert.equal(shown, line);
        await page.close();
      }
    } finally {
      server.stop();
      fs.rmSync(dir, { recursive: true, force: true });
    }
  },

  // A session recorded in the page (?record=1) replays headless; Quit leaves
  // a page that offers to play again.
  async recorded_in_page_replays({ browser, address }) {
    const page = await openPage(browser, address + "index.html?record=1");
    await start(page);
    await untilTitle(page);
    await clickPicture(page, DIFFICULTY);
    await sleep(300);
    await page.mouse.move(100, 100);
    await sleep(300);
    await clickPicture(page, QUIT);
    await page.waitForFunction(() => !document.getElementById("ended").hidden, { timeout: 10000 });
    assert.equal(await page.evaluate(() => document.getElementById("again").hidden), false);
    const bytes = await page.evaluate(() => Array.from(SirellePage.recording() || []));
    assert.ok(bytes.length > 100, "a recording of " + bytes.length + " bytes");
    const file = path.join(fs.mkdtempSync(path.join(os.tmpdir(), "sirelle-rec-")), "page.rec");
    fs.writeFileSync(file, Buffer.from(bytes));
    const home = fs.mkdtempSync(path.join(os.tmpdir(), "sirelle-home-"));
    const out = execFileSync(options.sim, ["--data", path.join(options.site, "sirelle-web"),
                                           "--home", home, "--replay", file], { encoding: "utf8" });
    assert.match(out, /replay frames=\d+ result=ok/, out);
  },
};

(async () => {
  let failed = false;
  for (const name of sessions) {
    const session = SESSIONS[name];
    if (!session) {
      console.error("no session " + name + "; there are: " + Object.keys(SESSIONS).join(" "));
      process.exit(2);
    }
    const server = await serve(options.site);
    const { browser, close } = await launch();
    const started = Date.now();
    try {
      await session({ browser, address: server.address });
      assert.deepEqual(consoleErrors, [], "errors in the console");
      console.log("ok " + name + " (" + (Date.now() - started) + " ms)");
    } catch (e) {
      failed = true;
      console.log("FAILED " + name + ": " + (e && e.stack ? e.stack : e));
    } finally {
      await close().catch(() => {});
      server.stop();
    }
  }
  process.exit(failed ? 1 : 0);
})();
