// The page's figures, measured in Debian's Chromium on build/web served by web/serve.py:
//  - the bytes of a first visit, per file, raw, gzip and brotli (goal: at most 100 KB in all
//    compressed, the font included);
//  - the time until the page takes input (its "ready" mark), median of 20 loads, each fresh
//    (a new profile: nothing cached) and warm and offline (from the service worker's cache);
//  - Lighthouse's scores with its mobile and desktop presets (goal: 100 in each category);
//  - the time of one "Werte berechnen" and one "Ausdruckgröße berechnen:" (the handler with
//    the page's update), median of 20 batches of 50.
// It prints figures and judges nothing.

import { spawn } from "node:child_process";
import fs from "node:fs";
import path from "node:path";
import { fileURLToPath } from "node:url";
import lighthouse from "lighthouse";
import desktopConfig from "lighthouse/core/config/desktop-config.js";
import puppeteer from "puppeteer-core";

const REPO = path.resolve(path.dirname(fileURLToPath(import.meta.url)), "../..");
const SITE = path.join(REPO, "build/web");
const LOADS = 20;
const CLICKS = 1000;
const CHROMIUM_ARGS = ["--no-sandbox", "--disable-background-networking",
                       "--disable-component-update", "--disable-sync", "--no-first-run",
                       "--disable-gpu", "--lang=de-DE", "--accept-lang=de-DE"];

const median = (values) => {
  const sorted = [...values].sort((a, b) => a - b);
  const middle = Math.floor(sorted.length / 2);
  return sorted.length % 2 ? sorted[middle] : (sorted[middle - 1] + sorted[middle]) / 2;
};

async function serve() {
  const portFile = path.join(SITE, "..", "web-bench.port");
  fs.rmSync(portFile, { force: true });
  const server = spawn("python3", [path.join(REPO, "web/serve.py"), "--port-file", portFile, SITE],
                       { stdio: ["ignore", "ignore", "inherit"] });
  for (let i = 0; i < 100 && !fs.existsSync(portFile); i++) {
    await new Promise((resolve) => setTimeout(resolve, 100));
  }
  return { server, url: `http://127.0.0.1:${fs.readFileSync(portFile, "utf8")}/` };
}

function sizes() {
  const worker = fs.readFileSync(path.join(SITE, "sw.js"), "utf8");
  const kept = JSON.parse(worker.match(/const FILES = (\{[^]*?\});/)[1]);
  const files = Object.keys(kept).filter((f) => f !== "./");
  files.push("sw.js");
  const size = (file) => (fs.existsSync(file) ? fs.statSync(file).size : null);
  console.log("bytes of a first visit (the service worker fetches every file once):");
  console.log(`  ${"file".padEnd(24)}${"raw".padStart(9)}${"gzip".padStart(9)}${"brotli".padStart(9)}`);
  let raw = 0; let gzip = 0; let brotli = 0;
  for (const file of files) {
    const full = path.join(SITE, file);
    const r = size(full); const g = size(`${full}.gz`) ?? r; const b = size(`${full}.br`) ?? r;
    raw += r; gzip += g; brotli += b;
    console.log(`  ${file.padEnd(24)}${String(r).padStart(9)}${String(g).padStart(9)}${String(b).padStart(9)}`);
  }
  console.log(`  ${"all".padEnd(24)}${String(raw).padStart(9)}${String(gzip).padStart(9)}${String(brotli).padStart(9)}`);
  console.log(`  compressed (brotli) ${(brotli / 1024).toFixed(1)} KiB of the goal 100 KB (${(brotli / 1000).toFixed(1)} kB)`);
}

async function readyTime(page) {
  await page.waitForFunction("document.documentElement.dataset.ready === 'true'");
  return page.evaluate(`performance.getEntriesByName("tarvimo-ready")[0].startTime`);
}

async function loadTimes(browser, url) {
  const fresh = [];
  for (let i = 0; i < LOADS; i++) {
    const context = await browser.createBrowserContext();
    const page = await context.newPage();
    await page.goto(url);
    fresh.push(await readyTime(page));
    await context.close();
  }
  const context = await browser.createBrowserContext();
  const page = await context.newPage();
  await page.goto(url);
  await readyTime(page);
  await page.evaluate("navigator.serviceWorker.ready.then(() => true)");
  await page.reload();
  await readyTime(page);
  await page.setOfflineMode(true);
  const warm = [];
  for (let i = 0; i < LOADS; i++) {
    await page.reload();
    warm.push(await readyTime(page));
  }
  // The browser's clock ticks in 0.1 ms steps here, so clicks are timed in batches of 50.
  const calculations = await page.evaluate(`(() => {
    const time = (id) => { const times = [];
      for (let i = 0; i < ${CLICKS} / 50; i++) { const t = performance.now();
        for (let j = 0; j < 50; j++) document.getElementById(id).click();
        times.push((performance.now() - t) / 50); }
      times.sort((a, b) => a - b); return times[times.length >> 1]; };
    document.getElementById("Edit2").value = "300"; document.getElementById("Edit3").value = "3000";
    return [time("Button1"), time("Button2"), document.getElementById("Label7").textContent];
  })()`);
  await context.close();
  console.log(`time until the page takes input, median of ${LOADS} loads:`);
  console.log(`  fresh            ${median(fresh).toFixed(1)} ms (from ${Math.min(...fresh).toFixed(1)} to ${Math.max(...fresh).toFixed(1)})`);
  console.log(`  warm and offline ${median(warm).toFixed(1)} ms (from ${Math.min(...warm).toFixed(1)} to ${Math.max(...warm).toFixed(1)})`);
  console.log(`one click, median of ${CLICKS / 50} batches of 50:`);
  console.log(`  Werte berechnen (2400)                 ${(calculations[0] * 1000).toFixed(0)} µs`);
  console.log(`  Ausdruckgröße berechnen: (300, 3000)   ${(calculations[1] * 1000).toFixed(0)} µs  (gave ${calculations[2]})`);
}

async function scores(browser, url) {
  const port = Number(new URL(browser.wsEndpoint()).port);
  console.log("Lighthouse 12.2.3:");
  for (const [preset, config] of [["mobile", undefined], ["desktop", desktopConfig]]) {
    const result = await lighthouse(url, { port, output: "json", logLevel: "error" }, config);
    const categories = Object.values(result.lhr.categories)
      .map((category) => `${category.id} ${Math.round(category.score * 100)}`).join(", ");
    console.log(`  ${preset.padEnd(8)} ${categories}`);
    const failed = Object.values(result.lhr.audits)
      .filter((audit) => audit.score !== null && audit.score < 1 && audit.scoreDisplayMode !== "informative"
              && audit.scoreDisplayMode !== "notApplicable" && audit.scoreDisplayMode !== "manual")
      .map((audit) => `${audit.id} (${audit.displayValue ?? audit.score})`);
    if (failed.length) console.log(`           below full marks: ${failed.join(", ")}`);
  }
}

const { server, url } = await serve();
try {
  sizes();
  const browser = await puppeteer.launch({ executablePath: "/usr/bin/chromium", headless: true,
                                           args: [...CHROMIUM_ARGS, "--remote-debugging-port=0"] });
  console.log(`browser: ${await browser.version()}`);
  try {
    await loadTimes(browser, url);
    await scores(browser, url);
  } finally {
    await browser.close();
  }
} finally {
  server.kill();
}
