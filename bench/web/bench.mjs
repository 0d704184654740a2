// The page's figures, measured in Debian's Chromium on build/web served by web/serve.py:
//  - the bytes of a first visit, per file, raw, gzip and brotli (goal: at most 40 KB in all
//    compressed, the font included), and as the network carries them;
//  - the time until the page takes input (its "ready" mark), median of 20 loads, each fresh
//    (a new profile: nothing cached) and warm and offline (from the service worker's cache);
//    fresh loads alternate with those of a bare page (one line of text and one module that
//    says it is ready, bare/), the floor of this browser on this machine;
//  - how soon a new visitor can use the page, against the same controls without our scripts
//    and a bare page, in each engine (usable.mjs; goal: 1.15 × the same controls in
//    Chromium, 1.3 × in Firefox and WebKitGTK);
//  - Lighthouse's scores with its mobile and desktop presets, the median of 5 runs each
//    (goal: 100 in each category);
//  - the time of one "Werte berechnen" and one "Ausdruckgröße berechnen:" (the handler with
//    the page's update), median of 20 batches of 50.
// It prints figures and judges nothing. `node bench.mjs bytes` prints only the bytes, `node
// bench.mjs usable` only how soon the page can be used, `node bench.mjs breakdown` where a new
// visitor's wait goes (breakdown.mjs).
// `node bench.mjs photos <material> <tables>` prints only how long the page takes to read each
// photo of the material and how many of its bytes.

import { spawn } from "node:child_process";
import fs from "node:fs";
import net from "node:net";
import path from "node:path";
import { fileURLToPath } from "node:url";
import lighthouse from "lighthouse";
import desktopConfig from "lighthouse/core/config/desktop-config.js";
import puppeteer from "puppeteer-core";
import { breakdown } from "./breakdown.mjs";
import { buildFloor, median, usable } from "./usable.mjs";

const REPO = path.resolve(path.dirname(fileURLToPath(import.meta.url)), "../..");
const SITE = path.join(REPO, "build/web");
const LOADS = 20;
// TARVIMO_BENCH_LOADS asks for fewer, to try the bench out.
const USABLE_LOADS = Number(process.env.TARVIMO_BENCH_LOADS ?? 21);
const CLICKS = 1000;
const CHROMIUM_ARGS = ["--no-sandbox", "--disable-background-networking",
                       "--disable-component-update", "--disable-sync", "--no-first-run",
                       "--disable-gpu", "--lang=de-DE", "--accept-lang=de-DE"];


async function serve(folder) {
  const portFile = path.join(REPO, "build", `web-bench-${path.basename(folder)}.port`);
  fs.rmSync(portFile, { force: true });
  const server = spawn("python3", [path.join(REPO, "web/serve.py"), "--port-file", portFile, folder],
                       { stdio: ["ignore", "ignore", "inherit"] });
  for (let i = 0; i < 100 && !fs.existsSync(portFile); i++) {
    await new Promise((resolve) => setTimeout(resolve, 100));
  }
  return { server, url: `http://127.0.0.1:${fs.readFileSync(portFile, "utf8")}/` };
}

// What the page loads only for its first photo, and its service worker; the service worker
// fetches them in the background once the page has loaded.
const BACKGROUND = ["sw.js", "photos.js", "photo.mjs", "photo.wasm"];

function sizes() {
  const worker = fs.readFileSync(path.join(SITE, "sw.js"), "utf8");
  const kept = JSON.parse(worker.match(/const FILES = (\{[^]*?\});/)[1]);
  const files = Object.keys(kept).map((file) => (file === "./" ? "index.html" : file));
  files.push("sw.js");
  const size = (file) => (fs.existsSync(file) ? fs.statSync(file).size : null);
  console.log("bytes of a first visit (every file that the page and its service worker ask for, once):");
  console.log(`  ${"file".padEnd(24)}${"raw".padStart(9)}${"gzip".padStart(9)}${"brotli".padStart(9)}`);
  const sums = { ready: [0, 0, 0], background: [0, 0, 0] };
  const line = (what, [r, g, b]) =>
    console.log(`  ${what.padEnd(24)}${String(r).padStart(9)}${String(g).padStart(9)}${String(b).padStart(9)}`);
  for (const file of [...files.filter((f) => !BACKGROUND.includes(f)), ...BACKGROUND]) {
    const full = path.join(SITE, file);
    const r = size(full); const g = size(`${full}.gz`) ?? r; const b = size(`${full}.br`) ?? r;
    const sum = sums[BACKGROUND.includes(file) ? "background" : "ready"];
    [r, g, b].forEach((value, i) => { sum[i] += value; });
    line(file, [r, g, b]);
  }
  line("until ready", sums.ready);
  line("in the background", sums.background);
  const kilobytes = (bytes) => `${(bytes / 1000).toFixed(1)} kB`;
  console.log(`  compressed (brotli): ${kilobytes(sums.ready[2])} until the page is ready, ` +
              `${kilobytes(sums.background[2])} in the background, ${kilobytes(sums.ready[2] + sums.background[2])} in all`);
}

// A first visit as the network carries it: the bytes that the server sends to a new profile,
// headers included, by the address asked for, from the page's address until its service
// worker is active and a second has passed without a request. A proxy in front of the server
// counts them (it names the server's own address as the host, as the server answers no other).
async function firstVisitOnTheWire(browser, url) {
  const target = new URL(url);
  const bytes = new Map();
  const proxy = net.createServer((client) => {
    const upstream = net.connect(Number(target.port), target.hostname);
    let asked = "?";
    client.on("data", (chunk) => {
      const text = chunk.toString("latin1");
      const request = /^[A-Z]+ (\S+) HTTP/.exec(text);
      if (request) {
        asked = request[1];
        const seen = bytes.get(asked) ?? { requests: 0, bytes: 0 };
        bytes.set(asked, { ...seen, requests: seen.requests + 1 });
        upstream.write(Buffer.from(text.replace(/^Host: .*$/im, `Host: ${target.host}`), "latin1"));
      } else {
        upstream.write(chunk);
      }
    });
    upstream.on("data", (chunk) => {
      bytes.get(asked).bytes += chunk.length;
      client.write(chunk);
    });
    client.on("close", () => upstream.destroy());
    upstream.on("close", () => client.destroy());
    client.on("error", () => upstream.destroy());
    upstream.on("error", () => client.destroy());
  });
  await new Promise((resolve) => proxy.listen(0, "127.0.0.1", resolve));
  const context = await browser.createBrowserContext();
  try {
    const page = await context.newPage();
    const sum = (key) => [...bytes.values()].reduce((all, seen) => all + seen[key], 0);
    await page.goto(`http://127.0.0.1:${proxy.address().port}/`);
    await readyTime(page);
    const untilReady = { requests: sum("requests"), bytes: sum("bytes") };
    await page.evaluate("navigator.serviceWorker.ready.then(() => true)");
    let total;
    do {
      total = sum("bytes");
      await new Promise((resolve) => setTimeout(resolve, 1000));
    } while (total !== sum("bytes"));
    console.log("a first visit on the wire (brotli as the browser asks; headers included):");
    console.log(`  ${"address".padEnd(26)}${"requests".padStart(9)}${"bytes".padStart(9)}`);
    for (const [address, seen] of [...bytes.entries()].sort()) {
      console.log(`  ${address.padEnd(26)}${String(seen.requests).padStart(9)}${String(seen.bytes).padStart(9)}`);
    }
    console.log(`  ${"all".padEnd(26)}${String(sum("requests")).padStart(9)}${String(total).padStart(9)}` +
                `  (${(total / 1000).toFixed(1)} kB)`);
    console.log(`  ${"until ready".padEnd(26)}${String(untilReady.requests).padStart(9)}` +
                `${String(untilReady.bytes).padStart(9)}  (${(untilReady.bytes / 1000).toFixed(1)} kB;` +
                ` ${((total - untilReady.bytes) / 1000).toFixed(1)} kB after it, in the background)`);
  } finally {
    await context.close();
    proxy.close();
  }
}

async function readyTime(page) {
  await page.waitForFunction("document.documentElement.dataset.ready === 'true'");
  return page.evaluate(`performance.getEntriesByName("tarvimo-ready")[0].startTime`);
}

async function freshReadyTime(browser, url) {
  const context = await browser.createBrowserContext();
  try {
    const page = await context.newPage();
    await page.goto(url);
    return await readyTime(page);
  } finally {
    await context.close();
  }
}

async function loadTimes(browser, url, bareUrl) {
  const fresh = [];
  const bare = [];
  for (let i = 0; i < LOADS; i++) {
    fresh.push(await freshReadyTime(browser, url));
    bare.push(await freshReadyTime(browser, bareUrl));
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
  const line = (what, times) => console.log(`  ${what.padEnd(32)} ${median(times).toFixed(1)} ms ` +
    `(from ${Math.min(...times).toFixed(1)} to ${Math.max(...times).toFixed(1)})`);
  line("fresh", fresh);
  line("fresh, a bare page", bare);
  console.log(`  ${"fresh against the bare page".padEnd(32)} ${(median(fresh) / median(bare)).toFixed(2)} ×`);
  line("warm and offline", warm);
  console.log(`one click, median of ${CLICKS / 50} batches of 50:`);
  console.log(`  Werte berechnen (2400)                 ${(calculations[0] * 1000).toFixed(0)} µs`);
  console.log(`  Ausdruckgröße berechnen: (300, 3000)   ${(calculations[1] * 1000).toFixed(0)} µs  (gave ${calculations[2]})`);
}

const RUNS = 5;

async function scores(browser, url) {
  const port = Number(new URL(browser.wsEndpoint()).port);
  console.log(`Lighthouse 12.2.3, the median of ${RUNS} runs of each preset:`);
  for (const [preset, config] of [["mobile", undefined], ["desktop", desktopConfig]]) {
    const runs = [];
    for (let run = 0; run < RUNS; run++) {
      runs.push((await lighthouse(url, { port, output: "json", logLevel: "error" }, config)).lhr);
    }
    const categories = Object.keys(runs[0].categories).map((id) =>
      `${id} ${Math.round(median(runs.map((lhr) => lhr.categories[id].score)) * 100)}`).join(", ");
    console.log(`  ${preset.padEnd(8)} ${categories}`);
    const failed = new Set(runs.flatMap((lhr) => Object.values(lhr.audits)
      .filter((audit) => audit.score !== null && audit.score < 1 && audit.scoreDisplayMode !== "informative"
              && audit.scoreDisplayMode !== "notApplicable" && audit.scoreDisplayMode !== "manual")
      .map((audit) => audit.id)));
    if (failed.size) console.log(`           below full marks in a run: ${[...failed].join(", ")}`);
  }
}

// How long the page takes to read each photo of the material, and how many of its bytes: each
// a File of the file on disk, as a user's choice gives it, read by the page's own reader
// (photos.js) five times; the median time.
async function photoTimes(browser, url, material, tables) {
  const listed = (name) => fs.readFileSync(path.join(tables, name), "utf8").split("\n")
    .filter((line) => line && !line.startsWith("#")).map((line) => line.split("\t")[0]);
  const photos = listed("golden.tsv");
  const rows = [...photos, ...listed("refused.tsv")];
  const context = await browser.createBrowserContext();
  const page = await context.newPage();
  await page.goto(url);
  await readyTime(page);
  await page.evaluate(() => {
    const input = Object.assign(document.createElement("input"), { type: "file", multiple: true, id: "BenchFiles" });
    document.body.append(input);
  });
  const input = await page.$("#BenchFiles");
  await input.uploadFile(...rows.map((file) => path.join(material, file)));
  const results = await page.evaluate(async () => {
    const reader = await (await import("./photos.js")).loadPhotos();
    const measured = [];
    for (const file of document.getElementById("BenchFiles").files) {
      const times = [];
      let bytes = 0;
      for (let run = 0; run < 5; run++) {
        bytes = 0;
        const counted = { size: file.size, name: file.name,
                          slice: (start, end) => { bytes += end - start; return file.slice(start, end); } };
        const started = performance.now();
        await reader.read(counted).catch(() => null);
        times.push(performance.now() - started);
      }
      times.sort((a, b) => a - b);
      measured.push([times[2], bytes]);
    }
    return measured;
  });
  await context.close();
  const table = rows.map((file, i) => [file, ...results[i]]);
  fs.writeFileSync(path.join(REPO, "build/bench-photo-page.tsv"),
                   table.map(([file, ms, bytes]) => `${file}\t${ms.toFixed(2)}\t${bytes}\n`).join(""));
  printPhotoSummary("the page (Chromium, photos.js with photo.wasm)", table, new Set(photos));
}

// The figures of each kind of photo, by its file's ending, and of the refused files together:
// how many, the median and the longest time, the most bytes read; then the slowest files.
function printPhotoSummary(face, table, photos) {
  const kinds = new Map();
  for (const [file, ms, bytes] of table) {
    const kind = photos.has(file) ? path.extname(file).slice(1).toLowerCase() || "(none)" : "refused";
    kinds.set(kind, [...(kinds.get(kind) ?? []), [ms, bytes]]);
  }
  console.log(`reading the material's ${table.length} photos, ${face}:`);
  console.log(`  ${"kind".padEnd(10)}${"files".padStart(7)}${"median".padStart(11)}${"longest".padStart(11)}${"most bytes".padStart(12)}`);
  for (const [kind, values] of [...kinds.entries()].sort()) {
    console.log(`  ${kind.padEnd(10)}${String(values.length).padStart(7)}` +
                `${`${median(values.map((v) => v[0])).toFixed(2)} ms`.padStart(11)}` +
                `${`${Math.max(...values.map((v) => v[0])).toFixed(2)} ms`.padStart(11)}` +
                `${String(Math.max(...values.map((v) => v[1]))).padStart(12)}`);
  }
  const slowest = [...table].sort((a, b) => b[1] - a[1]).slice(0, 5);
  console.log(`  slowest: ${slowest.map(([file, ms]) => `${path.basename(file)} ${ms.toFixed(2)} ms`).join(", ")}`);
  console.log(`  in all: longest ${Math.max(...table.map((row) => row[1])).toFixed(2)} ms, ` +
              `most bytes ${Math.max(...table.map((row) => row[2]))}`);
}

// Every server started, so that each is ended however the bench ends.
const servers = [];
async function served(folder) {
  const { server, url } = await serve(folder);
  servers.push(server);
  return url;
}

// The same-controls floor, built from the page as it is built.
async function servedFloor() {
  const folder = path.join(REPO, "build/web-floor");
  buildFloor(SITE, folder, path.join(REPO, "bench/web/bare/ready.js"));
  return served(folder);
}

// Each part of the bench that a run asks for, with the one browser they share (usable.mjs
// starts its own for each load).
async function bench(part, url) {
  if (part === "usable") {
    await usable({ page: url, floor: await servedFloor(),
                   bare: await served(path.join(REPO, "bench/web/bare")) },
                 { loads: USABLE_LOADS, chromiumArgs: CHROMIUM_ARGS });
    return;
  }
  if (part === "breakdown") {
    await breakdown({ page: url, floor: await servedFloor() },
                    { loads: USABLE_LOADS, chromiumArgs: CHROMIUM_ARGS });
    return;
  }
  if (part !== "photos") sizes();
  const browser = await puppeteer.launch({ executablePath: "/usr/bin/chromium", headless: true,
                                           args: [...CHROMIUM_ARGS, "--remote-debugging-port=0"] });
  console.log(`browser: ${await browser.version()}`);
  try {
    if (part === "photos") {
      await photoTimes(browser, url, process.argv[3], process.argv[4]);
      return;
    }
    await firstVisitOnTheWire(browser, url);
    if (part !== "bytes") {
      const bare = await served(path.join(REPO, "bench/web/bare"));
      await loadTimes(browser, url, bare);
      await usable({ page: url, floor: await servedFloor(), bare },
                   { loads: USABLE_LOADS, chromiumArgs: CHROMIUM_ARGS });
      await scores(browser, url);
    }
  } finally {
    await browser.close();
  }
}

try {
  await bench(process.argv[2], await served(SITE));
} finally {
  for (const server of servers) server.kill();
}
