// How soon a new visitor can use the page, against two floors served the same way, the way a
// visitor meets it: each load in a browser of its own with a new profile, on two cores
// (taskset -c 0,1), loads of the page, of the floors and of the page again in turn.
//  - the same controls: the built page's markup, style and font, with its scripts and module
//    preloads replaced by one module that only says it is ready (bare/ready.js);
//  - a bare page: one line of text and that module (bare/).
// "Usable" is the later of the first contentful paint and the page's ready mark. At the page's
// ready, a script types 300 and 3000 and clicks "Ausdruckgröße berechnen:", and the page must
// have answered before the script goes on: a ready that is not one is counted and said.
//
// Chromium and Firefox through puppeteer-core (a new browser for each load), WebKitGTK through
// its WebDriver server (a new session, which is a new browser with an ephemeral profile).

import { spawn } from "node:child_process";
import fs from "node:fs";
import os from "node:os";
import path from "node:path";
import zlib from "node:zlib";
import puppeteer from "puppeteer-core";
import { Builder } from "selenium-webdriver";
import { findMiniBrowser, freePort, waitForPort } from "../../scripts/lib/browsers.mjs";

const CORES = "0,1";

// The built page in `site` as the same-controls floor, in `folder`: its markup without its
// scripts, with the same style, font, icon and manifest, each packed as the page's are.
export function buildFloor(site, folder, readyScript) {
  fs.rmSync(folder, { recursive: true, force: true });
  fs.mkdirSync(folder, { recursive: true });
  const markup = fs.readFileSync(path.join(site, "index.html"), "utf8");
  const floor = markup
    .replace(/<link rel="modulepreload"[^>]*>\n/g, "")
    .replace(/<link rel="preload" href="calc\.wasm"[^>]*>\n/, "")
    .replace(/<script type="module" async src="loading\.js"><\/script>\n/, "")
    .replace(/<script type="module" src="app\.js"><\/script>/, '<script type="module" src="ready.js"></script>');
  if (floor === markup || /app\.js|loading\.js|calc\./.test(floor)) {
    throw new Error("the built page's scripts are not where the floor expects them");
  }
  fs.writeFileSync(path.join(folder, "index.html"), floor);
  fs.writeFileSync(path.join(folder, "index.html.br"), zlib.brotliCompressSync(floor, {
    params: { [zlib.constants.BROTLI_PARAM_QUALITY]: 11 } }));
  fs.writeFileSync(path.join(folder, "index.html.gz"), zlib.gzipSync(floor, { level: 9 }));
  fs.copyFileSync(readyScript, path.join(folder, "ready.js"));
  for (const name of fs.readdirSync(site)) {
    if (/^(style\.css|tahoma\.woff2|icon-192\.png|manifest\.webmanifest)(\.br|\.gz)?$/.test(name)) {
      fs.copyFileSync(path.join(site, name), path.join(folder, name));
    }
  }
}

// A program that starts `binary` on the two cores, for the drivers that start browsers.
export function onTwoCores(binary) {
  const folder = fs.mkdtempSync(path.join(os.tmpdir(), "tarvimo-cores-"));
  const wrapper = path.join(folder, path.basename(binary));
  fs.writeFileSync(wrapper, `#!/bin/sh\nexec taskset -c ${CORES} ${binary} "$@"\n`, { mode: 0o755 });
  return wrapper;
}

// In the page, once it is ready: its first contentful paint (waited for, as it may come after
// the ready mark), its ready mark, and whether a click on "Ausdruckgröße berechnen:" answered.
const MEASURE = `return (async () => {
  const paint = () => performance.getEntriesByName("first-contentful-paint")[0];
  for (let waited = 0; !paint() && waited < 3000; waited += 20) {
    await new Promise((resolve) => setTimeout(resolve, 20));
  }
  let answered = null;
  if (document.querySelector("script[src='app.js']")) {
    document.getElementById("Edit2").value = "300";
    document.getElementById("Edit3").value = "3000";
    document.getElementById("Button2").click();
    answered = document.getElementById("Label7").textContent;
  }
  return { paint: paint()?.startTime ?? null,
           ready: performance.getEntriesByName("tarvimo-ready")[0].startTime, answered };
})();`;

// The print width of 300 DPI and 3000 pixels, with the decimal separator of any language.
const ANSWERS = ["25,4", "25.4"];

const IS_READY = "return document.documentElement.dataset.ready === 'true'";

async function puppeteerLoad(launchOptions, url, script) {
  const browser = await puppeteer.launch(launchOptions);
  try {
    const page = (await browser.pages())[0] ?? await browser.newPage();
    await page.goto(url);
    await page.waitForFunction(new Function(IS_READY), { polling: 10 });
    return await page.evaluate(new Function(script));
  } finally {
    await browser.close();
  }
}

// Each engine: one fresh load of an address, in a new browser, which runs `script` (a
// function's body) once the page is ready and gives what it returns.
export async function engines(chromiumArgs) {
  const env = { ...process.env, LANGUAGE: "de_DE", LANG: "de_DE.UTF-8" };
  // TARVIMO_BENCH_ENGINES names fewer, to measure one alone.
  const named = (process.env.TARVIMO_BENCH_ENGINES ?? "").split(/\s+/).filter(Boolean);
  const wanted = (name) => !named.length || named.includes(name);
  const list = [{
    name: "chromium",
    load: (url, script) => puppeteerLoad({ executablePath: onTwoCores("/usr/bin/chromium"),
                                           headless: true, args: chromiumArgs, env }, url, script),
  }, {
    name: "firefox",
    load: (url, script) => puppeteerLoad({
      browser: "firefox", executablePath: onTwoCores("/usr/bin/firefox-esr"), headless: true,
      extraPrefsFirefox: { "intl.accept_languages": "de-DE", "intl.locale.requested": "de-DE" },
    }, url, script),
  }].filter((engine) => wanted(engine.name));
  const miniBrowser = findMiniBrowser();
  if (miniBrowser && process.env.DISPLAY && wanted("webkit")) {
    const port = await freePort();
    const server = spawn("taskset", ["-c", CORES, "WebKitWebDriver", `--port=${port}`, "--host=127.0.0.1"],
                         { stdio: "ignore", env });
    await waitForPort(port, 20);
    list.push({
      name: "webkit",
      close: () => server.kill(),
      load: async (url, script) => {
        const driver = await new Builder().usingServer(`http://127.0.0.1:${port}`)
          .withCapabilities({ browserName: "MiniBrowser",
                              "webkitgtk:browserOptions": { binary: miniBrowser, args: ["--automation"] } })
          .build();
        try {
          await driver.get(url);
          await driver.wait(() => driver.executeScript(IS_READY), 20000);
          return await driver.executeScript(script);
        } finally {
          await driver.quit();
        }
      },
    });
  }
  return list;
}

// The median of the values that were measured; NaN where none was.
export function median(values) {
  const sorted = values.filter((value) => value !== undefined && !Number.isNaN(value))
    .sort((a, b) => a - b);
  if (!sorted.length) return NaN;
  const middle = Math.floor(sorted.length / 2);
  return sorted.length % 2 ? sorted[middle] : (sorted[middle - 1] + sorted[middle]) / 2;
}

// Prints, for each engine, the medians of `loads` loads of each address and the page's ratios
// to both floors.
export async function usable({ page, floor, bare }, { loads, chromiumArgs }) {
  console.log(`usable (the later of first contentful paint and ready), median of ${loads} fresh ` +
              `loads each, the browser on cores ${CORES}:`);
  for (const engine of await engines(chromiumArgs)) {
    const measured = { page: [], floor: [], bare: [] };
    const unanswered = [];
    try {
      for (let i = 0; i < loads; i++) {
        for (const [what, url] of [["page", page], ["floor", floor], ["bare", bare]]) {
          const { paint, ready, answered } = await engine.load(url, MEASURE);
          if (answered !== null && !ANSWERS.includes(answered)) unanswered.push(answered);
          measured[what].push({ paint, ready, usable: Math.max(paint ?? 0, ready) });
        }
      }
    } catch (error) {
      console.log(`  ${engine.name}: could not be measured: ${error.message.split("\n")[0]}`);
      continue;
    } finally {
      engine.close?.();
    }
    const paints = measured.page.every((load) => load.paint !== null);
    const line = (what, label) => {
      const of = (key) => median(measured[what].map((load) => load[key] ?? NaN));
      console.log(`  ${engine.name.padEnd(9)}${label.padEnd(44)}${of("usable").toFixed(1).padStart(7)} ms` +
                  `   (paint ${of("paint").toFixed(1)}, ready ${of("ready").toFixed(1)})`);
    };
    line("page", "the page");
    line("floor", "the same controls without our scripts");
    line("bare", "a bare page");
    const usableOf = (what) => median(measured[what].map((load) => load.usable));
    console.log(`  ${engine.name.padEnd(9)}the page against the same controls ` +
                `${(usableOf("page") / usableOf("floor")).toFixed(2)} ×, against a bare page ` +
                `${(usableOf("page") / usableOf("bare")).toFixed(2)} ×` +
                `${paints ? "" : "  (no paint timing: ready alone)"}` +
                `${unanswered.length ? `  (the click did not answer in ${unanswered.length} loads:` +
                   ` ${JSON.stringify(unanswered[0])})` : ""}`);
  }
}
