// Where a new visitor's wait goes, the page against the same-controls floor (usable.mjs): each
// load in a new browser on two cores, as usable.mjs loads them.
//  - every engine: each request (Resource Timing: when it was asked for and when it had
//    arrived, from the start of the navigation), the first contentful paint and the ready mark;
//  - Chromium also: a trace of the main thread until the later of both, summed by what the
//    browser did (parsing, style, layout, paint, compiling and running scripts, compiling and
//    instantiating WebAssembly, collecting garbage).
// Prints the medians of each and the page's difference; judges nothing.

import fs from "node:fs";
import os from "node:os";
import path from "node:path";
import puppeteer from "puppeteer-core";
import { engines, median, onTwoCores } from "./usable.mjs";

// What the main thread does, by trace event, in the rows of the table. An event inside another
// one counts only once, as the innermost of these that it is.
const KINDS = [
  ["parsing the markup", ["ParseHTML"]],
  ["parsing style sheets", ["ParseAuthorStyleSheet"]],
  ["style", ["UpdateLayoutTree", "RecalculateStyles"]],
  ["layout", ["Layout"]],
  ["paint and composite", ["PrePaint", "Paint", "Layerize", "UpdateLayer", "CompositeLayers",
                           "Commit"]],
  ["compiling scripts", ["v8.compile", "v8.compileModule", "V8.CompileCode"]],
  ["WebAssembly: compiling", ["wasm.CompileLazy", "wasm.SyncCompile", "wasm.AsyncCompile",
                              "v8.wasm.compileConsume", "wasm.OnBytesReceived",
                              "v8.wasm.compileConsumeDone", "wasm.FinishStreaming",
                              "wasm.StartStreamingCompilation", "wasm.ProcessModuleHeader",
                              "wasm.CompileFunctionsJob", "wasm.BaselineCompilation"]],
  ["WebAssembly: instantiating", ["wasm.SyncInstantiate", "wasm.Instantiate",
                                  "wasm.InstantiateModule"]],
  ["running scripts", ["v8.run", "v8.evaluateModule", "FunctionCall", "EvaluateScript",
                       "RunMicrotasks", "TimerFire", "EventDispatch", "v8.callFunction",
                       "BlinkScheduler_PerformMicrotaskCheckpoint",
                       "HTMLParserScriptRunner ExecuteScript"]],
  ["collecting garbage", ["MinorGC", "MajorGC", "V8.GC_SCAVENGER", "V8.GCFinalizeMC",
                          "BlinkGC.AtomicPhase"]],
  ["fonts", ["FontCache::GetFontData", "FontFace::DidLoad", "FontLoader::FontFacesLoaded"]],
];
const CATEGORIES = ["devtools.timeline", "disabled-by-default-devtools.timeline", "v8", "v8.wasm",
                    "disabled-by-default-v8.compile", "blink.user_timing", "loading", "blink",
                    "disabled-by-default-v8.gc"];

// The main thread's time by kind, from the navigation's start until `until` (ms after it). The
// page's main thread is the one that marked ready, `ready` ms after the navigation's start.
function mainThreadTimes(trace, ready, until) {
  const events = trace.traceEvents;
  const mark = events.find((event) => event.name === "tarvimo-ready");
  const main = { pid: mark.pid, tid: mark.tid };
  const start = { ts: mark.ts - ready * 1000 };
  const end = start.ts + until * 1000;
  const kindOf = new Map(KINDS.flatMap(([kind, names]) => names.map((name) => [name, kind])));
  // The complete events of the main thread, outermost first; each inner one of a known kind
  // takes its time from the one around it.
  const spans = events.filter((event) => event.pid === main.pid && event.tid === main.tid &&
                               event.ph === "X" && event.ts >= start.ts && event.ts < end)
    .sort((a, b) => a.ts - b.ts || b.dur - a.dur);
  const times = new Map(KINDS.map(([kind]) => [kind, 0]));
  let busy = 0;
  const open = [];  // the enclosing spans of known kinds, with the time their inner ones take
  for (const span of spans) {
    while (open.length && open.at(-1).ts + open.at(-1).dur <= span.ts) open.pop();
    const kind = kindOf.get(span.name);
    if (!kind) {
      if (span.name === "RunTask" && !open.length) busy += Math.min(span.dur, end - span.ts);
      continue;
    }
    const duration = Math.min(span.dur, end - span.ts);
    const outer = open.at(-1);
    if (outer) times.set(outer.kind, times.get(outer.kind) - duration);
    times.set(kind, times.get(kind) + duration);
    open.push({ ...span, kind });
  }
  return { times: new Map([...times].map(([kind, us]) => [kind, us / 1000])), busy: busy / 1000 };
}

const IN_PAGE = `return (async () => {
  const paint = () => performance.getEntriesByName("first-contentful-paint")[0];
  for (let waited = 0; !paint() && waited < 3000; waited += 20) {
    await new Promise((resolve) => setTimeout(resolve, 20));
  }
  const ready = performance.getEntriesByName("tarvimo-ready")[0].startTime;
  const requests = performance.getEntriesByType("resource").map((entry) => ({
    name: new URL(entry.name).pathname.slice(1), start: entry.startTime, end: entry.responseEnd }));
  const document_ = performance.getEntriesByType("navigation")[0];
  requests.unshift({ name: "(the page)", start: document_.startTime, end: document_.responseEnd });
  return { paint: paint()?.startTime ?? null, ready, requests };
})();`;

async function chromiumLoad(url, chromiumArgs) {
  const browser = await puppeteer.launch({
    executablePath: onTwoCores("/usr/bin/chromium"), headless: true, args: chromiumArgs,
    env: { ...process.env, LANGUAGE: "de_DE", LANG: "de_DE.UTF-8" } });
  try {
    const page = (await browser.pages())[0] ?? await browser.newPage();
    const file = path.join(os.tmpdir(), `tarvimo-trace-${process.pid}.json`);
    await page.tracing.start({ path: file, categories: CATEGORIES });
    await page.goto(url);
    await page.waitForFunction("document.documentElement.dataset.ready === 'true'", { polling: 10 });
    const measured = await page.evaluate(new Function(IN_PAGE));
    await new Promise((resolve) => setTimeout(resolve, 200));
    await page.tracing.stop();
    const trace = JSON.parse(fs.readFileSync(file, "utf8"));
    fs.rmSync(file);
    return { ...measured,
             ...mainThreadTimes(trace, measured.ready, Math.max(measured.paint ?? 0, measured.ready)) };
  } finally {
    await browser.close();
  }
}


const ms = (value) => (Number.isNaN(value) ? "–" : value.toFixed(1)).padStart(8);

function printRows(measured, withTrace) {
  const row = (what, of) => {
    const [p, f] = [median(measured.page.map(of)), median(measured.floor.map(of))];
    console.log(`    ${what.padEnd(38)}${ms(p)}${ms(f)}${ms(p - f)}`);
  };
  const names = [...new Set([...measured.page, ...measured.floor]
    .flatMap((load) => load.requests.map((r) => r.name)))];
  for (const name of names) {
    const request = (load) => load.requests.find((r) => r.name === name);
    row(`${name}: asked for`, (load) => request(load)?.start);
    row(`${name}: arrived`, (load) => request(load)?.end);
  }
  row("first contentful paint", (load) => load.paint ?? NaN);
  row("ready", (load) => load.ready);
  row("usable", (load) => Math.max(load.paint ?? 0, load.ready));
  if (!withTrace) return;
  console.log("    the main thread until usable, by what it did:");
  for (const [kind] of KINDS) row(`  ${kind}`, (load) => load.times.get(kind));
  row("  busy in all", (load) => load.busy);
}

// Prints the breakdown of `loads` loads of the page and of the floor in each engine, with a
// trace of each in Chromium.
export async function breakdown({ page, floor }, { loads, chromiumArgs }) {
  console.log(`where the time goes, median of ${loads} fresh loads each, ms from the navigation's ` +
              "start (the page, the same controls, the difference):");
  for (const engine of await engines(chromiumArgs)) {
    const traced = engine.name === "chromium";
    const load = (url) => (traced ? chromiumLoad(url, chromiumArgs) : engine.load(url, IN_PAGE));
    const measured = { page: [], floor: [] };
    try {
      for (let i = 0; i < loads; i++) {
        measured.page.push(await load(page));
        measured.floor.push(await load(floor));
      }
    } catch (error) {
      console.log(`  ${engine.name}: could not be measured: ${error.message.split("\n")[0]}`);
      continue;
    } finally {
      engine.close?.();
    }
    console.log(`  ${engine.name}${traced ? ", traced (which slows it)" : ""}:`);
    printRows(measured, traced);
  }
}
