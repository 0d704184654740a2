// The page end to end, in each browser engine (TARVIMO_WEB_ENGINES, default all three): the
// main window's calculations, errors, free-value field, info window, "Ende", the keyboard,
// the decimal separator, the layout at its design size and on a narrow screen, the controls
// that a screen reader finds (compared with the table the desktop is checked against,
// scripts/lib/tarvimo/controls.py), and axe-core's WCAG 2.2 A and AA rules. Serves
// build/web with web/serve.py; screenshots go to build/web-test/.

import assert from "node:assert/strict";
import { execFileSync, spawn } from "node:child_process";
import fs from "node:fs";
import path from "node:path";
import { after, before, describe, test } from "node:test";
import { fileURLToPath } from "node:url";

import { ENGINES, launch } from "./engines.mjs";

const REPO = path.resolve(path.dirname(fileURLToPath(import.meta.url)), "../..");
const SITE = path.join(REPO, "build/web");
const SHOTS = path.join(REPO, "build/web-test");
const LAYOUT = JSON.parse(fs.readFileSync(path.join(REPO, "web/layout.json"), "utf8"));
const AXE = fs.readFileSync(path.join(REPO, "tests/web/node_modules/axe-core/axe.min.js"), "utf8");
const engines = (process.env.TARVIMO_WEB_ENGINES ?? ENGINES.join(" ")).split(/\s+/).filter(Boolean);

// The table of controls, the program's facts and the shared cases, as the desktop's tests
// read them.
const TABLE = JSON.parse(execFileSync("python3", ["-c", `
import json, sys
sys.path.insert(0, ${JSON.stringify(path.join(REPO, "scripts/lib"))})
from tarvimo import cases, controls, facts
print(json.dumps({"controls": controls.CONTROLS, "title": facts.TITLE, "info": controls.INFO,
                  "caption": facts.fact("caption"), "divisors": cases.divisor_lists(),
                  "sizes": [row._asdict() for row in cases.print_sizes()],
                  "failures": [row._asdict() for row in cases.print_size_failures()],
                  "fixed": [{"id": c.control, "lines": [f.count, f.first, f.last]}
                            for c in cases.controls() for f in cases.fixed_choices()
                            if c.kind == "radio button" and c.name == str(f.resolution)]}))
`], { encoding: "utf8" }));

// --- The server ---------------------------------------------------------------------------

let server;
let url;
let port = 0;

// On a free port the first time, and on the same one again after stopServer, so that pages
// opened before still reach it.
async function startServer() {
  fs.mkdirSync(SHOTS, { recursive: true });
  const portFile = path.join(SHOTS, "port");
  fs.rmSync(portFile, { force: true });
  server = spawn("python3", [path.join(REPO, "web/serve.py"), "--port", String(port),
                             "--port-file", portFile, SITE],
                 { stdio: ["ignore", "ignore", "inherit"] });
  for (let i = 0; i < 100 && !fs.existsSync(portFile); i++) {
    await new Promise((resolve) => setTimeout(resolve, 100));
  }
  port = Number(fs.readFileSync(portFile, "utf8"));
  url = `http://127.0.0.1:${port}/`;
}

// No host to reach, as on a phone without a network: the server gone, in every engine alike.
async function stopServer() {
  const exited = new Promise((resolve) => server.once("exit", resolve));
  server.kill();
  await exited;
  server = null;
}

// --- What the page shows --------------------------------------------------------------------

const state = `({
  memo: document.getElementById("Memo1").value,
  width: document.getElementById("Label7").textContent,
  height: document.getElementById("Label8").textContent,
  label1Off: document.getElementById("Label1").classList.contains("off"),
  edit1Shown: !document.getElementById("Edit1").hidden,
  edit1: document.getElementById("Edit1").value,
  error: document.getElementById("ErrorBox").open ? document.getElementById("ErrorBox-text").textContent : null,
  info: document.getElementById("Form1").open,
  focus: document.activeElement ? document.activeElement.id : null,
})`;

async function setValue(driver, id, text) {
  // Typed as a user types it: focus, select all, type over.
  await driver.js(`(() => { const e = document.getElementById(${JSON.stringify(id)});
                           e.focus(); e.select(); return true; })()`);
  if (text === "") {
    await driver.key("Backspace");
  } else {
    await driver.type(text);
  }
  assert.equal(await driver.js(`document.getElementById(${JSON.stringify(id)}).value`), text);
}

async function closeError(driver) {
  await driver.click("ErrorBox-OK");
  assert.equal(await driver.js(`document.getElementById("ErrorBox").open`), false);
}

// The role that the engine's accessibility tree gives each kind of the table. Firefox's
// locator finds its labels by name alone (null): a label there is a node of that name that is
// none of the other kinds. WebKit's WebDriver computes no role for a label ("") and no name;
// its text stands for the name there.
function webRoles(engine) {
  const label = { chromium: "LabelText", chromedriver: "LabelText", firefox: null, webkit: "" }[engine];
  return { "window": null, "group": "group", "radio button": "radio", "push button": "button",
           "label": label, "text field": "textbox" };
}

const DIVISORS_2400 = TABLE.divisors["2400"];

const FREE_VALUES = [
  // [free value, lines of the list]: the shared lists, reached through texts of each form
  ["0x960", DIVISORS_2400],
  ["300", TABLE.divisors["300"]],
  ["-300", TABLE.divisors["-300"]],
  ["0", Array(99).fill("0")],
  ["101", TABLE.divisors["101"]],
  ["97", TABLE.divisors["97"]],
  ["100", TABLE.divisors["100"]],
  ["-2147483648", TABLE.divisors["-2147483648"]],
  ["  $12C", TABLE.divisors["300"]],
];

// [DPI, pixels, 4:3?, width, height] with the separator ",": the shared print sizes.
const PRINT_SIZES = TABLE.sizes.map((row) => [row.dpi, row.pixels, row.format === "4:3",
                                              row.width, row.height]);

const PRINT_ERRORS = [
  // [DPI, pixels, error box text]: the shared failures, and texts that the page must quote
  // unchanged, a trailing blank and letters beyond ASCII.
  ...TABLE.failures.map((row) => [row.dpi, row.pixels, row.shown]),
  ["300 ", "3000", "'300 ' ist kein gültiger Integerwert."],
  ["Größe€", "1", "'Größe€' ist kein gültiger Integerwert."],
];

// The page's rectangle of a control relative to its parent's client area, and the parent's.
const rectOf = (id, parent) => `(() => {
  const r = document.getElementById(${JSON.stringify(id)}).getBoundingClientRect();
  const p = document.getElementById(${JSON.stringify(parent)}).getBoundingClientRect();
  return [r.left - p.left, r.top - p.top, r.width, r.height];
})()`;

// The controls of the table, as the engine's accessibility tree has them: in the start state,
// with the info window open.
async function checkRolesAndNames(driver, engine) {
  // As the table lists them: the start state, with the info window open.
  await driver.open(url);
  await driver.click("Button4");
  const roles = webRoles(engine);
  const rows = TABLE.controls.map(([window, kind, name]) => ({
    role: kind === "window" ? (window === TABLE.info ? "dialog" : "main") : roles[kind], name }));
  if (driver.fullTree || driver.computedRolesAndNames) {
    // The whole tree: every row, and nothing more of those roles.
    const known = new Set(rows.map((row) => row.role));
    const found = (await (driver.fullTree ? driver.fullTree() : driver.computedRolesAndNames()))
      .filter((node) => known.has(node.role) && node.name)
      .map((node) => `${node.role} ${node.name}`).sort();
    assert.deepEqual(found, rows.map((row) => `${row.role} ${row.name}`).sort());
  } else {
    const missing = [];
    const otherRoles = [...new Set(rows.map((row) => row.role).filter((role) => role !== null))];
    for (const row of rows) {
      const wanted = rows.filter((other) => other.role === row.role && other.name === row.name).length;
      let count = await driver.countAccessible(row.role, row.name);
      if (row.role === null) {
        for (const role of otherRoles) count -= await driver.countAccessible(role, row.name);
      }
      if (count !== wanted) missing.push(`${row.role} "${row.name}": ${count} instead of ${wanted}`);
    }
    assert.deepEqual(missing, []);
  }
}

for (const engine of engines) {
  describe(engine, () => {
    let driver;

    before(async () => {
      if (!server) await startServer();
      driver = await launch(engine);
      console.log(`# ${engine}: ${await driver.version()}`);
    });

    after(async () => {
      await driver?.close();
    });

    test("start state: as designed, the focus on 2400", async () => {
      await driver.open(url);
      assert.equal(await driver.js("document.title"), TABLE.caption);
      assert.equal(await driver.js(`document.getElementById("Form2-caption").textContent`), TABLE.title);
      assert.deepEqual(await driver.js(state), {
        memo: "", width: "noch nicht berechnet", height: "noch nicht berechnet", label1Off: true,
        edit1Shown: false, edit1: "", error: null, info: false, focus: "RadioButton3" });
      assert.deepEqual(await driver.js(`[...document.querySelectorAll("input[type=radio]:checked")].map((e) => e.id)`),
                       ["RadioButton3", "RadioButton12"]);
      assert.equal(await driver.js(`document.getElementById("Edit2").value + document.getElementById("Edit3").value`), "");
    });

    test("Werte berechnen: the divisors of 2400", async () => {
      await driver.open(url);
      await driver.click("Button1");
      assert.deepEqual((await driver.js(state)).memo.split("\n"), DIVISORS_2400);
    });

    test("Werte berechnen: each fixed resolution, as the shared cases list it", async () => {
      await driver.open(url);
      assert.equal(TABLE.fixed.length, 9);
      for (const { id, lines } of TABLE.fixed) {
        await driver.click(id);
        await driver.click("Button1");
        const memo = (await driver.js(state)).memo.split("\n");
        assert.deepEqual([memo.length, memo[0], memo.at(-1)], lines, id);
      }
    });

    test("Werte berechnen: free values", async () => {
      await driver.open(url);
      await driver.click("RadioButton10");
      for (const [text, lines] of FREE_VALUES) {
        await setValue(driver, "Edit1", text);
        await driver.click("Button1");
        const memo = (await driver.js(state)).memo;
        assert.deepEqual(memo === "" ? [] : memo.split("\n"), lines, `free value "${text}"`);
      }
    });

    test("Werte berechnen: a free value that is no integer empties the list and shows the error", async () => {
      await driver.open(url);
      await driver.click("Button1");
      await driver.click("RadioButton10");
      for (const [text, message] of [["abc", "'abc' ist kein gültiger Integerwert."],
                                     ["", "'' ist kein gültiger Integerwert."],
                                     ["1ä€😀", "'1ä€😀' ist kein gültiger Integerwert."]]) {
        await setValue(driver, "Edit1", text);
        await driver.click("Button1");
        const shown = await driver.js(state);
        assert.equal(shown.error, message);
        assert.equal(shown.memo, "", "the list stays empty");
        assert.equal(shown.focus, "ErrorBox-OK");
        assert.equal(await driver.js(`document.getElementById("ErrorBox").getAttribute("role")`), "alertdialog");
        assert.equal(await driver.js(`document.getElementById("ErrorBox-caption").textContent`), TABLE.caption);
        // Modal: the windows take no clicks while it is open.
        assert.equal(await driver.js(`document.getElementById("ErrorBox").matches(":modal")`), true);
        const info = await driver.js(`(() => { const r = document.getElementById("Button4").getBoundingClientRect();
                                              return [r.left + r.width / 2, r.top + r.height / 2]; })()`);
        await driver.clickAt(info[0], info[1]);
        assert.equal((await driver.js(state)).info, false, "Info is out of reach");
        await closeError(driver);
        assert.equal((await driver.js(state)).focus, "Button1", "the focus is back where it was");
        assert.equal((await driver.js(state)).edit1, text, "no input is cleared");
      }
    });

    test("Ausdruckgröße berechnen: sizes and errors, the labels change together", async () => {
      await driver.open(url);
      for (const [dpi, pixels, fourThree, width, height] of PRINT_SIZES) {
        await setValue(driver, "Edit2", dpi);
        await setValue(driver, "Edit3", pixels);
        await driver.click(fourThree ? "RadioButton11" : "RadioButton12");
        await driver.click("Button2");
        const shown = await driver.js(state);
        assert.deepEqual([shown.width, shown.height, shown.error], [width, height, null],
                         `${dpi} DPI, ${pixels} pixels, ${fourThree ? "4:3" : "3:2"}`);
      }
      await driver.click("RadioButton12");
      for (const [dpi, pixels, message] of PRINT_ERRORS) {
        await setValue(driver, "Edit2", "300");
        await setValue(driver, "Edit3", "3000");
        await driver.click("Button2");
        await setValue(driver, "Edit2", dpi);
        await setValue(driver, "Edit3", pixels);
        await driver.click("Button2");
        const shown = await driver.js(state);
        assert.deepEqual([shown.error, shown.width, shown.height], [message, "25,4", "16,93"],
                         `"${dpi}", "${pixels}"`);
        await closeError(driver);
      }
    });

    test("free value on and off, the panel's surface, 3600", async () => {
      await driver.open(url);
      await driver.click("RadioButton10");
      assert.deepEqual(await driver.js(`[${state}.label1Off, ${state}.edit1Shown]`), [false, true]);
      await setValue(driver, "Edit1", "1200");
      await driver.click("RadioButton4");
      assert.deepEqual(await driver.js(`[${state}.label1Off, ${state}.edit1Shown]`), [true, false]);
      await driver.click("RadioButton10");
      assert.deepEqual(await driver.js(`[${state}.edit1Shown, ${state}.edit1]`), [true, "1200"], "the text stays");
      // A click on the panel's own surface switches the field off; "freier Wert" stays selected.
      const spot = await driver.js(`(() => { const p = document.getElementById("Panel1").getBoundingClientRect();
                                            return [p.left + 4, p.bottom - 4]; })()`);
      await driver.clickAt(spot[0], spot[1]);
      assert.deepEqual(await driver.js(`[${state}.edit1Shown, document.getElementById("RadioButton10").checked]`), [false, true]);
      await driver.click("RadioButton10");
      assert.equal((await driver.js(state)).edit1Shown, false, "a click on the selected button changes nothing");
      await driver.click("Button1");
      assert.equal((await driver.js(state)).memo.split("\n")[0], "600", "the hidden field still counts");
      // 3600 switches the field off as the other fixed values do, and counts as 3600.
      await driver.click("RadioButton4");
      await driver.click("RadioButton10");
      await driver.click("RadioButton2");
      assert.equal((await driver.js(state)).edit1Shown, false);
      await driver.click("Button1");
      assert.equal((await driver.js(state)).memo.split("\n")[0], "1800");
    });

    test("Info twice: one window in front, OK on the keyboard hides it", async () => {
      await driver.open(url);
      await driver.click("Button4");
      assert.equal((await driver.js(state)).focus, "Form1-Button1");
      await driver.click("Button4");
      assert.equal(await driver.js(`document.querySelectorAll("dialog#Form1[open]").length`), 1);
      assert.equal(await driver.js(`document.getElementById("Form1").classList.contains("front")`), true);
      assert.equal((await driver.js(state)).focus, "Form1-Button1");
      await driver.key("Escape");
      assert.equal((await driver.js(state)).info, true, "Escape does not hide it");
      // The main window stays usable: a click on its title brings it to the front.
      await driver.click("Form2-caption");
      assert.equal(await driver.js(`document.getElementById("Form2").classList.contains("front")`), true);
      await driver.click("Button1");
      assert.equal((await driver.js(state)).memo.split("\n").length, 23);
      await driver.click("Button4");
      await driver.key("Enter");
      const shown = await driver.js(state);
      assert.equal(shown.info, false);
      assert.equal(shown.focus, "Button4", "the main window is active again");
      assert.deepEqual(await driver.js(`[...document.querySelectorAll("#Form1 .label")].map((e) => e.textContent)`),
                       TABLE.controls.filter(([w, kind]) => w === TABLE.info && kind === "label").map((row) => row[2]));
    });

    test("Ende: the windows go, the page says so", async () => {
      await driver.open(url);
      // Where the browser lets the page close its window, the test would lose the page: it
      // only records that the page asked.
      await driver.js(`(() => { window.closeAsked = false; window.close = () => { window.closeAsked = true; }; return true; })()`);
      await driver.click("Button4");
      await driver.click("Button3");
      assert.equal(await driver.js("window.closeAsked"), true);
      assert.deepEqual(await driver.js(`[document.getElementById("Form2").hidden, document.getElementById("Form1").open,
                                         document.getElementById("Ended").hidden]`), [true, false, false]);
      await driver.open(url);
      assert.equal(await driver.js(`document.getElementById("Form2").hidden`), false, "a reload starts again");
    });

    test("keyboard only: the tab sequence, Enter on a button, none in an edit", async () => {
      await driver.open(url);
      const sequence = ["RadioButton3", "Button1", "Memo1", "Edit2", "Edit3", "RadioButton12",
                        "Button2", "Button3", "Button4", "RadioButton3"];
      const seen = [(await driver.js(state)).focus];
      for (let i = 1; i < sequence.length; i++) {
        await driver.key("Tab");
        seen.push((await driver.js(state)).focus);
      }
      assert.deepEqual(seen, sequence);
      await driver.key("Shift+Tab");
      assert.equal((await driver.js(state)).focus, "Button4");
      // Choosing "freier Wert" from the keyboard puts the field after it.
      await driver.key("Tab");
      for (let i = 0; i < 5; i++) await driver.key("ArrowDown");
      // The arrow keys go through the group in the page's order: 2400, then the right column.
      assert.deepEqual(await driver.js(`[document.querySelector("input[name=resolution]:checked").id, ${state}.edit1Shown]`),
                       ["RadioButton10", true]);
      await driver.key("Tab");
      assert.equal((await driver.js(state)).focus, "Edit1");
      await driver.type("$12C");
      await driver.key("Enter");
      assert.equal((await driver.js(state)).memo, "", "Enter in an edit calculates nothing");
      await driver.key("Tab");
      assert.equal((await driver.js(state)).focus, "Button1");
      await driver.key("Enter");
      assert.equal((await driver.js(state)).memo.split("\n")[0], "150");
      await driver.js(`(document.getElementById("Memo1").value = "", true)`);
      await driver.key("Space");
      assert.equal((await driver.js(state)).memo.split("\n").length, 15, "Space presses the focused button too");
      // Through to the print size and its button.
      await driver.open(url);
      await driver.key("Tab");
      await driver.key("Tab");
      await driver.key("Tab");
      await driver.type("300");
      await driver.key("Tab");
      await driver.type("3000");
      await driver.key("Tab");
      await driver.key("Tab");
      assert.equal((await driver.js(state)).focus, "Button2");
      await driver.key("Enter");
      assert.deepEqual(await driver.js(`[${state}.width, ${state}.height]`), ["25,4", "16,93"]);
    });

    test("decimal separator: the browser's language, and a live change", async () => {
      await driver.open(url, { ownLanguage: true });
      const language = await driver.js("navigator.languages[0] || navigator.language");
      const expected = await driver.js(
        `new Intl.NumberFormat(${JSON.stringify(language)}).formatToParts(1.5).find((p) => p.type === "decimal").value`);
      if (driver.setsLanguage) assert.equal(expected, ",", "the browser runs in German");
      await setValue(driver, "Edit2", "300");
      await setValue(driver, "Edit3", "3000");
      await driver.click("Button2");
      let shown = `25${expected}4`;
      assert.equal((await driver.js(state)).width, shown);
      for (const [languages, separator] of [[["en-US"], "."], [["de-DE", "en-US"], ","],
                                             [["de-CH"], "."], [["fr-FR"], ","]]) {
        await driver.js(`(() => { Object.defineProperty(navigator, "languages", { configurable: true, get: () => ${JSON.stringify(languages)} });
                                  window.dispatchEvent(new Event("languagechange")); return true; })()`);
        assert.equal((await driver.js(state)).width, shown, "shown texts keep theirs");
        await driver.click("Button2");
        shown = `25${separator}4`;
        assert.equal((await driver.js(state)).width, shown, languages.join());
      }
    });

    test("layout at the design size: each control within 1 px of its rectangle", async () => {
      await driver.open(url, { width: 1024, height: 768 });
      await driver.click("RadioButton10");
      await driver.click("Button4");
      const off = [];
      for (const [id, [parent, [left, top, width, height]]] of Object.entries(LAYOUT.controls)) {
        const client = parent === "Form2" || parent === "Form1" ? `${parent}-client` : parent;
        const [l, t, w, h] = await driver.js(rectOf(id, client));
        const wanted = [left, top, width ?? w, height];
        if ([l, t, w, h].some((value, i) => Math.abs(value - wanted[i]) > 1)) {
          off.push(`${id}: [${[l, t, w, h].map((v) => v.toFixed(1))}] instead of [${wanted}]`);
        }
      }
      assert.deepEqual(off, []);
      const [w, h] = await driver.js(`(() => { const r = document.getElementById("Form2").getBoundingClientRect(); return [r.width, r.height]; })()`);
      assert.deepEqual([Math.round(w), Math.round(h)], LAYOUT.windows.Form2.outer);
      await driver.screenshot(path.join(SHOTS, `${engine}-wide.png`));
    });

    test("layout with larger text: every place and size scaled with it", async (t) => {
      if (!driver.setTextSize) {
        t.diagnostic(`${engine}: the driver cannot set the browser's text size`);
        return;
      }
      // Twice the default text size, as a user with weak eyes may set it: twice the design.
      await driver.open(url, { width: 1400, height: 1000 });
      await driver.setTextSize(32);
      await driver.js("new Promise((resolve) => requestAnimationFrame(() => resolve(true)))");
      await driver.click("RadioButton10");
      const off = [];
      for (const [id, [parent, [left, top, width, height]]] of Object.entries(LAYOUT.controls)) {
        if (parent === "Form1") continue;
        const client = parent === "Form2" ? `${parent}-client` : parent;
        const [l, t2, w, h] = await driver.js(rectOf(id, client));
        const wanted = [2 * left, 2 * top, width === null ? w : 2 * width, 2 * height];
        if ([l, t2, w, h].some((value, i) => Math.abs(value - wanted[i]) > 2)) {
          off.push(`${id}: [${[l, t2, w, h].map((v) => v.toFixed(1))}] instead of [${wanted}]`);
        }
      }
      assert.deepEqual(off, []);
      await driver.screenshot(path.join(SHOTS, `${engine}-wide-2x.png`), { fullPage: false });
    });

    test("narrow screen: one column, large text and targets, nothing cut off", async () => {
      await driver.open(url, { width: 360, height: 740 });
      assert.equal(await driver.js("window.innerWidth"), 360);
      await driver.click("RadioButton10");
      await driver.click("Button4");
      await driver.screenshot(path.join(SHOTS, `${engine}-narrow-info.png`));
      // The info window is in view also where the page is scrolled to its end.
      await driver.click("Form1-Button1");
      await driver.js("(window.scrollTo(0, document.documentElement.scrollHeight), true)");
      await driver.click("Button4");
      const shown = await driver.js(`(() => { const r = document.getElementById("Form1").getBoundingClientRect();
                                             return r.top >= 0 && r.bottom <= innerHeight && r.left >= 0 && r.right <= innerWidth; })()`);
      assert.equal(shown, true, "the info window is in view");
      await driver.click("Form1-Button1");
      await driver.js("(window.scrollTo(0, 0), true)");
      const report = await driver.js(`(() => {
        const problems = [];
        const doc = document.documentElement;
        if (doc.scrollWidth > doc.clientWidth) problems.push("horizontal scroll: " + doc.scrollWidth);
        const targets = [...document.querySelectorAll("#Form2 button, #Form2 input:not([type=radio]), #Form2 textarea, #Form2 label.radio")];
        for (const e of targets) {
          const r = e.getBoundingClientRect();
          if (r.width < 44 || r.height < 44) problems.push("small target " + (e.id || e.textContent) + " " + r.width + "x" + r.height);
          if (r.left < 0 || r.right > doc.clientWidth) problems.push("cut off " + (e.id || e.textContent));
        }
        for (const e of document.querySelectorAll("#Form2 *")) {
          if (e.children.length === 0 && e.textContent.trim() && e.getClientRects().length) {
            const size = parseFloat(getComputedStyle(e).fontSize);
            if (size < 16) problems.push("small text " + e.textContent + " " + size);
          }
        }
        // Controls in the order of the tab sequence, top to bottom, none overlapping another.
        const order = ["Panel1", "Button1", "Panel2", "Panel3", "Button3", "Button4"].map((id) => document.getElementById(id).getBoundingClientRect());
        for (let i = 1; i < order.length; i++) if (order[i].top < order[i - 1].bottom - 0.5) problems.push("overlap at " + i);
        return problems;
      })()`);
      assert.deepEqual(report, []);
      assert.deepEqual(await driver.js(`[...document.querySelectorAll("input:not([type=radio])")].map((e) => e.id + ":" + e.inputMode)`),
                       ["Edit1:text", "Edit2:numeric", "Edit3:numeric"]);
      await driver.screenshot(path.join(SHOTS, `${engine}-narrow.png`));
    });

    test("roles and names: the controls of the table in the accessibility tree", async () => {
      await checkRolesAndNames(driver, engine);
    });

    test("offline and installable: the service worker's one cache, the manifest", async () => {
      await driver.open(url, { profile: true });
      const worker = await driver.js(`(async () => {
        const registration = await navigator.serviceWorker.ready;
        const names = (await caches.keys()).filter((name) => name.startsWith("tarvimo-"));
        const cached = names.length === 1 ? (await (await caches.open(names[0])).keys()).map((r) => new URL(r.url).pathname).sort() : [];
        const source = await (await fetch("sw.js")).text();
        return { active: Boolean(registration.active), names, cached,
                 version: source.match(/const VERSION = "([0-9a-f]+)"/)?.[1] ?? "" };
      })()`);
      assert.equal(worker.active, true);
      assert.match(worker.version, /^[0-9a-f]{16}$/);
      assert.deepEqual(worker.names, [`tarvimo-${worker.version}`], "one release's cache alone");
      const files = ["/", "/index.html", "/app.js", "/style.css", "/calc.mjs", "/calc.wasm", "/tahoma.woff2",
                     "/tahoma-LICENSE.txt", "/manifest.webmanifest", "/icon-192.png", "/icon-512.png",
                     "/icon-maskable-512.png"].sort();
      assert.deepEqual(worker.cached, files);
      const manifest = await driver.js(`fetch("manifest.webmanifest").then((r) => r.json())`);
      assert.equal(manifest.name, TABLE.caption);
      assert.deepEqual(manifest.icons.map((icon) => `${icon.sizes} ${icon.purpose}`),
                       ["192x192 any", "512x512 any", "512x512 maskable"]);
      const sizes = await driver.js(`Promise.all(${JSON.stringify(manifest.icons.map((i) => i.src))}.map((src) =>
        new Promise((resolve) => { const image = new Image(); image.onload = () => resolve(image.naturalWidth + "x" + image.naturalHeight); image.onerror = () => resolve("none"); image.src = src; })))`);
      assert.deepEqual(sizes, manifest.icons.map((icon) => icon.sizes));
      if (driver.reportsInstallability) {
        assert.deepEqual(await driver.installabilityErrors(), []);
      }
      await stopServer();
      try {
        await driver.reload();
        await driver.click("Button1");
        assert.equal((await driver.js(state)).memo.split("\n").length, 23, "calculates offline");
      } finally {
        await startServer();
      }
    });

    test("axe-core: no WCAG 2.2 A or AA violation", async () => {
      const situations = [
        ["start", async () => {}],
        ["free value on", async () => driver.click("RadioButton10")],
        ["error box", async () => { await driver.click("RadioButton10"); await driver.click("Button1"); }],
        ["info window", async () => driver.click("Button4")],
      ];
      const found = [];
      for (const [width, height] of [[1024, 768], [360, 740]]) {
        for (const [name, make] of situations) {
          await driver.open(url, { width, height });
          await make();
          // Run as the driver's own script, which the page's policy does not restrict.
          await driver.js(`(() => { ${AXE}; return true; })()`);
          const violations = await driver.js(`(async () => {
            const result = await axe.run(document, { runOnly: { type: "tag", values: ["wcag2a", "wcag2aa", "wcag21a", "wcag21aa", "wcag22a", "wcag22aa"] } });
            return result.violations.map((v) => v.id + ": " + v.nodes.map((n) => n.target.join(" ")).join(", "));
          })()`);
          for (const violation of violations) found.push(`${width}px, ${name}: ${violation}`);
          if (name === "error box") {
            await driver.screenshot(path.join(SHOTS, `${engine}-${width}-error.png`), { fullPage: false });
          }
        }
      }
      assert.deepEqual(found, []);
    });
  });
}

// Chromium's tree once more, through WebDriver's computed roles and labels (chromedriver).
if (engines.includes("chromium")) {
  describe("chromium through chromedriver", () => {
    let driver;
    before(async () => {
      if (!server) await startServer();
      driver = await launch("chromedriver");
    });
    after(async () => {
      await driver?.close();
    });
    test("roles and names: WebDriver's computed roles and labels", async () => {
      await checkRolesAndNames(driver, "chromedriver");
    });
  });
}

after(() => server?.kill());
