// Loads the web build's site in headless chromium as a first visit and
// prints what bench/web.sh reports: the bytes downloaded, the time from
// navigation to the first title frame and from the start gesture to it, and
// the page's own frame work on the title.
//   node web_load.js ADDRESS
"use strict";
const fs = require("node:fs");
const os = require("node:os");
const path = require("node:path");
const puppeteer = require("puppeteer-core");

(async () => {
  const address = process.argv[2];
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), "sirelle-bench-"));
  const args = [];
  if (process.getuid && process.getuid() === 0) args.push("--no-sandbox");
  const browser = await puppeteer.launch({ executablePath: "/usr/bin/chromium", headless: true,
                                           userDataDir: profile, args });
  try {
    const page = await browser.newPage();
    await page.setViewport({ width: 1000, height: 700 });
    // A returning player's settings, so the first start's help doesn't cover
    // the title whose frames are measured (the site's files are still all
    // downloaded as on a first visit).
    await page.evaluateOnNewDocument(() => {
      localStorage.setItem("sirelle:Settings/sirelle.cfg", btoa("help_shown = 1\n"));
    });
    const cdp = await page.createCDPSession();
    await cdp.send("Network.enable");
    let bytes = 0;
    cdp.on("Network.loadingFinished", (e) => { bytes += e.encodedDataLength; });
    await page.goto(address + "index.html");
    await page.waitForFunction(() => window.SirellePage && SirellePage.ready, { timeout: 60000 });
    await page.click("#veil");
    await page.waitForFunction(() => SirellePage.firstFrameAt > 0, { timeout: 60000 });
    await new Promise((r) => setTimeout(r, 4000)); // the title's frames, and the rest of the loading
    const r = await page.evaluate(() => {
      const work = SirellePage.frameWork.title.slice().sort((a, b) => a - b);
      const p99 = work.length ? work[Math.min(work.length - 1, Math.ceil(work.length * 0.99) - 1)] : -1;
      return { navToTitle: SirellePage.firstFrameAt, gestureToTitle: SirellePage.firstFrameAt - SirellePage.startedAt,
               frames: work.length, p99 };
    });
    console.log(`web first_visit_bytes=${bytes}`);
    console.log(`web title nav_to_first_frame_ms=${r.navToTitle.toFixed(0)} gesture_to_first_frame_ms=${r.gestureToTitle.toFixed(0)}`);
    console.log(`web page screen=title frames=${r.frames} work_p99_us=${(r.p99 * 1000).toFixed(0)}`);
  } finally {
    await browser.close();
    fs.rmSync(profile, { recursive: true, force: true });
  }
})().catch((e) => { console.error(String(e)); process.exit(1); });
