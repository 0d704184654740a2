// The page end to end, in each browser engine (TARVIMO_WEB_ENGINES, default all three): the
// main window's calculations, errors, free-value field, info window, "Ende", the keyboard,
// the decimal separator, the layout at its design size and on a narrow screen, the controls
// that a screen reader finds (compared with the table the desktop is checked against,
// tests/cases/controls.py), and axe-core's WCAG 2.2 A and AA rules. Serves build/web
// with web/serve.py; screenshots go to build/web-test/. What a hostile user or host does to
// the page is in hostile.mjs, the random walk in walk.mjs.

/* global axe -- injected into the page under test */
import assert from "node:assert/strict";
import fs from "node:fs";
import path from "node:path";
import { describe, test } from "node:test";

import { TESTED_ENGINES, browserForTests, serversForTests } from "./engines.mjs";
import * as inPage from "./page.mjs";
import { Server } from "../../scripts/lib/server.mjs";
import { CASES, REPO, SITE } from "./shared.mjs";

const SHOTS = path.join(REPO, "build/web-test");
const LAYOUT = JSON.parse(fs.readFileSync(path.join(REPO, "tests/cases/layout.json"), "utf8"));
const AXE = fs.readFileSync(path.join(REPO, "scripts/lib/node_modules/axe-core/axe.min.js"), "utf8");

const server = new Server(SITE, path.join(SHOTS, "port"));
const TITLE = CASES.facts.title;
const CAPTION = CASES.facts.caption;

// Each fixed resolution's radio button with the first and last line and the length of its list.
const FIXED = CASES.fixed_choices.map((choice) => ({
  id: CASES.control_rows.find((row) => row.kind === "radio button" &&
                                      row.name === String(choice.resolution)).control,
  lines: [choice.count, choice.first, choice.last],
}));

// --- What the page shows --------------------------------------------------------------------

const state = (driver) => driver.js(inPage.readState);

async function setValue(driver, id, text) {
  // Typed as a user types it: focus, select all, type over.
  await driver.js(inPage.selectAllIn, id);
  if (text === "") {
    await driver.key("Backspace");
  } else {
    await driver.type(text);
  }
  assert.equal(await driver.js(inPage.valueOf, id), text);
}

async function closeError(driver) {
  await driver.click("ErrorBox-OK");
  assert.equal((await state(driver)).error, null);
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

const DIVISORS_2400 = CASES.divisor_lists["2400"];

const FREE_VALUES = [
  // [free value, lines of the list]: the shared lists, reached through texts of each form
  ["0x960", DIVISORS_2400],
  ["300", CASES.divisor_lists["300"]],
  ["-300", CASES.divisor_lists["-300"]],
  ["0", Array(99).fill("0")],
  ["101", CASES.divisor_lists["101"]],
  ["97", CASES.divisor_lists["97"]],
  ["100", CASES.divisor_lists["100"]],
  ["-2147483648", CASES.divisor_lists["-2147483648"]],
  ["  $12C", CASES.divisor_lists["300"]],
];

// [DPI, pixels, 4:3?, width, height] with the separator ",": the shared print sizes.
const PRINT_SIZES = CASES.print_sizes.map((row) => [row.dpi, row.pixels, row.format === "4:3",
                                                    row.width, row.height]);

const PRINT_ERRORS = [
  // [DPI, pixels, error box text]: the shared failures, and texts that the page must quote
  // unchanged, a trailing blank and letters beyond ASCII.
  ...CASES.print_size_failures.map((row) => [row.dpi, row.pixels, row.shown]),
  ["300 ", "3000", "'300 ' ist kein gültiger Integerwert."],
  ["Größe€", "1", "'Größe€' ist kein gültiger Integerwert."],
];

// The controls of the table, as the engine's accessibility tree has them: in the start state,
// with the info window open.
async function checkRolesAndNames(driver, engine) {
  await driver.open(server.url);
  await driver.click("Button4");
  const roles = webRoles(engine);
  const rows = CASES.controls.map(([window, kind, name]) => ({
    role: kind === "window" ? (window === CASES.info ? "dialog" : "main") : roles[kind], name }));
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

// Each control of the layout table that is off its design rectangle (times `scale`) by more
// than `tolerance` pixels.
async function offDesign(driver, { scale = 1, tolerance = 1, skip = () => false } = {}) {
  const off = [];
  for (const [id, [parent, [left, top, width, height]]] of Object.entries(LAYOUT.controls)) {
    if (skip(parent, id)) continue;
    const client = parent === "Form2" || parent === "Form1" ? `${parent}-client` : parent;
    const [l, t, w, h] = await driver.js(inPage.rectIn, id, client);
    const wanted = [scale * left, scale * top, width === null ? w : scale * width, scale * height];
    if ([l, t, w, h].some((value, i) => Math.abs(value - wanted[i]) > tolerance)) {
      off.push(`${id}: [${[l, t, w, h].map((v) => v.toFixed(1))}] instead of [${wanted}]`);
    }
  }
  return off;
}

serversForTests(server);

for (const engine of TESTED_ENGINES) {
  describe(engine, () => {
    let driver;
    browserForTests(engine, async (started) => {
      driver = started;
      console.log(`# ${engine}: ${await driver.version()}`);
    });

    test("start state: as designed, the focus on 2400", async () => {
      await driver.open(server.url);
      assert.equal(await driver.js(() => document.title), CAPTION);
      assert.equal(await driver.js(inPage.textOf, "Form2-caption"), TITLE);
      assert.deepEqual(await state(driver), {
        memo: "", width: "noch nicht berechnet", height: "noch nicht berechnet", label1Off: true,
        edit1Shown: false, edit1: "", error: null, info: false, focus: "RadioButton3" });
      assert.deepEqual(await driver.js(inPage.checkedButtons), ["RadioButton3", "RadioButton12"]);
      assert.equal(await driver.js(inPage.valueOf, "Edit2") + await driver.js(inPage.valueOf, "Edit3"), "");
      // As designed on a new browser's first load too (WebKitGTK, made to focus 2400 before the
      // window font had arrived, drew the resolution group's contents 17 px low in some loads).
      const hidden = (parent, id) => parent === "Form1" || id === "Edit1";
      assert.deepEqual(await offDesign(driver, { scale: await driver.js(inPage.layoutFit), skip: hidden }), []);
    });

    test("Werte berechnen: the divisors of 2400", async () => {
      await driver.open(server.url);
      await driver.click("Button1");
      assert.deepEqual((await state(driver)).memo.split("\n"), DIVISORS_2400);
    });

    test("Werte berechnen: each fixed resolution, as the shared cases list it", async () => {
      await driver.open(server.url);
      assert.equal(FIXED.length, 9);
      for (const { id, lines } of FIXED) {
        await driver.click(id);
        await driver.click("Button1");
        const memo = (await state(driver)).memo.split("\n");
        assert.deepEqual([memo.length, memo[0], memo.at(-1)], lines, id);
      }
    });

    test("Werte berechnen: free values", async () => {
      await driver.open(server.url);
      await driver.click("RadioButton10");
      for (const [text, lines] of FREE_VALUES) {
        await setValue(driver, "Edit1", text);
        await driver.click("Button1");
        const memo = (await state(driver)).memo;
        assert.deepEqual(memo === "" ? [] : memo.split("\n"), lines, `free value "${text}"`);
      }
    });

    test("Werte berechnen: a free value that is no integer empties the list and shows the error", async () => {
      await driver.open(server.url);
      await driver.click("Button1");
      await driver.click("RadioButton10");
      for (const [text, message] of [["abc", "'abc' ist kein gültiger Integerwert."],
                                     ["", "'' ist kein gültiger Integerwert."],
                                     ["1ä€😀", "'1ä€😀' ist kein gültiger Integerwert."]]) {
        await setValue(driver, "Edit1", text);
        await driver.click("Button1");
        const shown = await state(driver);
        assert.equal(shown.error, message);
        assert.equal(shown.memo, "", "the list stays empty");
        assert.equal(shown.focus, "ErrorBox-OK");
        assert.equal(await driver.js(inPage.attributeOf, "ErrorBox", "role"), "alertdialog");
        assert.equal(await driver.js(inPage.textOf, "ErrorBox-caption"), CAPTION);
        // Modal: the windows take no clicks while it is open.
        assert.equal(await driver.js(() => document.getElementById("ErrorBox").matches(":modal")), true);
        const info = await driver.js(inPage.pointIn, "Button4");
        await driver.clickAt(info.x, info.y);
        assert.equal((await state(driver)).info, false, "Info is out of reach");
        await closeError(driver);
        assert.equal((await state(driver)).focus, "Button1", "the focus is back where it was");
        assert.equal((await state(driver)).edit1, text, "no input is cleared");
      }
    });

    test("Ausdruckgröße berechnen: sizes and errors, the labels change together", async () => {
      await driver.open(server.url);
      for (const [dpi, pixels, fourThree, width, height] of PRINT_SIZES) {
        await setValue(driver, "Edit2", dpi);
        await setValue(driver, "Edit3", pixels);
        await driver.click(fourThree ? "RadioButton11" : "RadioButton12");
        await driver.click("Button2");
        const shown = await state(driver);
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
        const shown = await state(driver);
        assert.deepEqual([shown.error, shown.width, shown.height], [message, "25,4", "16,93"],
                         `"${dpi}", "${pixels}"`);
        await closeError(driver);
      }
    });

    test("free value on and off, the panel's surface, 3600", async () => {
      await driver.open(server.url);
      const field = async () => { const s = await state(driver); return [s.label1Off, s.edit1Shown]; };
      await driver.click("RadioButton10");
      assert.deepEqual(await field(), [false, true]);
      await setValue(driver, "Edit1", "1200");
      await driver.click("RadioButton4");
      assert.deepEqual(await field(), [true, false]);
      await driver.click("RadioButton10");
      assert.deepEqual([(await state(driver)).edit1Shown, (await state(driver)).edit1], [true, "1200"],
                       "the text stays");
      // A click on the panel's own surface switches the field off; "freier Wert" stays selected.
      const corner = await driver.js(inPage.viewportRect, "Panel1");
      await driver.clickAt(corner.left + 4, corner.bottom - 4);
      assert.deepEqual([(await state(driver)).edit1Shown, await driver.js(inPage.isChecked, "RadioButton10")],
                       [false, true]);
      await driver.click("RadioButton10");
      assert.equal((await state(driver)).edit1Shown, false, "a click on the selected button changes nothing");
      await driver.click("Button1");
      assert.equal((await state(driver)).memo.split("\n")[0], "600", "the hidden field still counts");
      // 3600 switches the field off as the other fixed values do, and counts as 3600.
      await driver.click("RadioButton4");
      await driver.click("RadioButton10");
      await driver.click("RadioButton2");
      assert.equal((await state(driver)).edit1Shown, false);
      await driver.click("Button1");
      assert.equal((await state(driver)).memo.split("\n")[0], "1800");
    });

    test("Info twice: one window in front, OK on the keyboard hides it", async () => {
      await driver.open(server.url);
      await driver.click("Button4");
      assert.equal((await state(driver)).focus, "Form1-Button1");
      await driver.click("Button4");
      assert.equal(await driver.js(() => document.querySelectorAll("dialog#Form1[open]").length), 1);
      assert.equal(await driver.js(inPage.hasClass, "Form1", "front"), true);
      assert.equal((await state(driver)).focus, "Form1-Button1");
      await driver.key("Escape");
      assert.equal((await state(driver)).info, true, "Escape does not hide it");
      // The main window stays usable: a click on its title brings it to the front.
      await driver.click("Form2-caption");
      assert.equal(await driver.js(inPage.hasClass, "Form2", "front"), true);
      await driver.click("Button1");
      assert.equal((await state(driver)).memo.split("\n").length, 23);
      await driver.click("Button4");
      await driver.key("Enter");
      const shown = await state(driver);
      assert.equal(shown.info, false);
      assert.equal(shown.focus, "Button4", "the main window is active again");
      assert.deepEqual(await driver.js(() => [...document.querySelectorAll("#Form1 .label")].map((e) => e.textContent)),
                       CASES.controls.filter(([w, kind]) => w === CASES.info && kind === "label").map((row) => row[2]));
    });

    test("Ende: the windows go, the page says so", async () => {
      await driver.open(server.url);
      await driver.js(inPage.recordCloseRequests);
      await driver.click("Button4");
      await driver.click("Button3");
      assert.equal(await driver.js(() => window.closeAsked), true);
      assert.deepEqual(await driver.js(() => [document.getElementById("Form2").hidden,
                                              document.getElementById("Form1").open,
                                              document.getElementById("Ended").hidden]),
                       [true, false, false]);
      await driver.open(server.url);
      assert.equal(await driver.js(() => document.getElementById("Form2").hidden), false, "a reload starts again");
    });

    test("keyboard only: the tab sequence, Enter on a button, none in an edit", async () => {
      await driver.open(server.url);
      const sequence = ["RadioButton3", "Button1", "Memo1", "Edit2", "Edit3", "RadioButton12",
                        "Button2", "Button3", "Button4", "RadioButton3"];
      const seen = [(await state(driver)).focus];
      for (let i = 1; i < sequence.length; i++) {
        await driver.key("Tab");
        seen.push((await state(driver)).focus);
      }
      assert.deepEqual(seen, sequence);
      await driver.key("Shift+Tab");
      assert.equal((await state(driver)).focus, "Button4");
      // Choosing "freier Wert" from the keyboard puts the field after it.
      await driver.key("Tab");
      for (let i = 0; i < 5; i++) await driver.key("ArrowDown");
      // The arrow keys go through the group in the page's order: 2400, then the right column.
      assert.deepEqual([await driver.js(() => document.querySelector("input[name=resolution]:checked").id),
                        (await state(driver)).edit1Shown], ["RadioButton10", true]);
      await driver.key("Tab");
      assert.equal((await state(driver)).focus, "Edit1");
      await driver.type("$12C");
      await driver.key("Enter");
      assert.equal((await state(driver)).memo, "", "Enter in an edit calculates nothing");
      await driver.key("Tab");
      assert.equal((await state(driver)).focus, "Button1");
      await driver.key("Enter");
      assert.equal((await state(driver)).memo.split("\n")[0], "150");
      await driver.js(() => { document.getElementById("Memo1").value = ""; });
      await driver.key("Space");
      assert.equal((await state(driver)).memo.split("\n").length, 15, "Space presses the focused button too");
      // Through to the print size and its button.
      await driver.open(server.url);
      await driver.key("Tab");
      await driver.key("Tab");
      await driver.key("Tab");
      await driver.type("300");
      await driver.key("Tab");
      await driver.type("3000");
      await driver.key("Tab");
      await driver.key("Tab");
      assert.equal((await state(driver)).focus, "Button2");
      await driver.key("Enter");
      const shown = await state(driver);
      assert.deepEqual([shown.width, shown.height], ["25,4", "16,93"]);
    });

    test("decimal separator: the browser's language, and a live change", async () => {
      await driver.open(server.url, { ownLanguage: true });
      const language = await driver.js(() => navigator.languages[0] || navigator.language);
      const expected = await driver.js((tag) =>
        new Intl.NumberFormat(tag).formatToParts(1.5).find((p) => p.type === "decimal").value, language);
      if (driver.setsLanguage) assert.equal(expected, ",", "the browser runs in German");
      await setValue(driver, "Edit2", "300");
      await setValue(driver, "Edit3", "3000");
      await driver.click("Button2");
      let shown = `25${expected}4`;
      assert.equal((await state(driver)).width, shown);
      for (const [languages, separator] of [[["en-US"], "."], [["de-DE", "en-US"], ","],
                                             [["de-CH"], "."], [["fr-FR"], ","]]) {
        await driver.js(inPage.announceLanguages, languages);
        assert.equal((await state(driver)).width, shown, "shown texts keep theirs");
        await driver.click("Button2");
        shown = `25${separator}4`;
        assert.equal((await state(driver)).width, shown, languages.join());
      }
    });

    test("layout at the design size: each control within 1 px of its rectangle", async () => {
      await driver.open(server.url, { width: 1024, height: 768 });
      await driver.click("RadioButton10");
      await driver.click("Button4");
      // Where the engine draws the window font as designed, at the design places; where it
      // draws it wider (WebKitGTK), every place grown alike, by as much as its texts need.
      const fit = await driver.js(inPage.layoutFit);
      if (engine === "webkit") {
        assert.ok(fit >= 1 && fit < 1.2, `grown by ${fit}`);
      } else {
        assert.equal(fit, 1, "where every text fits, nothing moves");
      }
      assert.deepEqual(await offDesign(driver, { scale: fit }), []);
      const size = await driver.js(inPage.viewportRect, "Form2");
      assert.deepEqual([size.width, size.height].map((v) => Math.round(v / fit)), LAYOUT.windows.Form2.outer);
      await driver.screenshot(path.join(SHOTS, `${engine}-1024.png`));
    });

    test("every text whole: no caption wraps, no label runs under its field", async () => {
      await driver.open(server.url, { width: 1280, height: 800 });
      await driver.click("RadioButton10");
      await driver.click("Button4");
      assert.deepEqual(await driver.js(inPage.textsThatDoNotFit), []);
      await driver.screenshot(path.join(SHOTS, `${engine}-wide.png`));
    });

    test("layout with larger text: every place and size scaled with it", async (t) => {
      if (!driver.setTextSize) {
        t.diagnostic(`${engine}: the driver cannot set the browser's text size`);
        return;
      }
      // Twice the default text size, as a user with weak eyes may set it: twice the design.
      await driver.open(server.url, { width: 1400, height: 1000 });
      await driver.setTextSize(32);
      await driver.js(inPage.nextFrame);
      await driver.click("RadioButton10");
      assert.deepEqual(await offDesign(driver, { scale: 2, tolerance: 2, skip: (parent) => parent === "Form1" }), []);
      await driver.screenshot(path.join(SHOTS, `${engine}-wide-2x.png`), { fullPage: false });
    });

    test("windows move by their captions and stay within the page", async () => {
      await driver.open(server.url, { width: 1280, height: 800 });
      // The info window opens beside the main window where there is room.
      await driver.click("Button4");
      const main = await driver.js(inPage.viewportRect, "Form2");
      const info = await driver.js(inPage.viewportRect, "Form1");
      assert.ok(info.left >= main.right && Math.abs(info.top - main.top) < 1, JSON.stringify([main, info]));
      // Dragged by its caption, each window follows the pointer.
      for (const [form, dx, dy] of [["Form2", 40, 30], ["Form1", -300, 100]]) {
        const before = await driver.js(inPage.viewportRect, form);
        const grip = await driver.js(inPage.pointIn, `${form}-caption`, 60, 10);
        await driver.drag([grip, { x: grip.x + dx / 2, y: grip.y + dy / 2 }, { x: grip.x + dx, y: grip.y + dy }]);
        const moved = await driver.js(inPage.viewportRect, form);
        assert.deepEqual([Math.round(moved.left - before.left), Math.round(moved.top - before.top)], [dx, dy], form);
        assert.equal(await driver.js(inPage.hasClass, form, "front"), true, `${form} in front`);
      }
      // Dragged to the page's corners, it stays within the page: its caption can still be reached.
      const grip = await driver.js(inPage.pointIn, "Form2-caption", 60, 10);
      await driver.drag([grip, { x: grip.x / 2, y: grip.y / 2 }, { x: 1, y: 1 }]);
      let moved = await driver.js(inPage.viewportRect, "Form2");
      assert.deepEqual([moved.left, moved.top], [0, 0]);
      const far = await driver.js(inPage.pointIn, "Form2-caption", 60, 10);
      await driver.drag([far, { x: moved.viewWidth - 1, y: moved.viewHeight - 1 }]);
      moved = await driver.js(inPage.viewportRect, "Form2");
      assert.ok(moved.right <= moved.viewWidth + 0.5 && moved.bottom <= moved.viewHeight + 0.5,
                JSON.stringify(moved));
      // Moved, the main window still calculates, and hidden and shown again the info window
      // keeps its place.
      await driver.click("Button1");
      assert.equal((await state(driver)).memo.split("\n").length, 23);
      const kept = await driver.js(inPage.viewportRect, "Form1");
      // (The main window, moved last, may lie over the info window's "OK": by keyboard.)
      await driver.js(() => document.getElementById("Form1-Button1").focus());
      await driver.key("Enter");
      await driver.click("Button4");
      assert.deepEqual(await driver.js(inPage.viewportRect, "Form1"), kept);
      // With a finger and with a pen, where the driver has them.
      for (const pointer of driver.pointers ?? []) {
        const from = await driver.js(inPage.viewportRect, "Form1");
        const start = await driver.js(inPage.pointIn, "Form1-caption", 60, 10);
        await driver.drag([start, { x: start.x + 10, y: start.y + 10 }, { x: start.x + 20, y: start.y + 20 }],
                          { pointer });
        const to = await driver.js(inPage.viewportRect, "Form1");
        assert.deepEqual([Math.round(to.left - from.left), Math.round(to.top - from.top)], [20, 20], pointer);
      }
      await driver.screenshot(path.join(SHOTS, `${engine}-moved.png`), { fullPage: false });
    });

    test("the info window cascades from the main window where there is no room beside it", async () => {
      await driver.open(server.url, { width: 1024, height: 768 });
      await driver.click("Button4");
      const main = await driver.js(inPage.viewportRect, "Form2");
      const info = await driver.js(inPage.viewportRect, "Form1");
      const caption = (await driver.js(inPage.viewportRect, "Form2-caption")).height;
      assert.deepEqual([Math.round(info.left - main.left), Math.round(info.top - main.top)],
                       [Math.round(caption), Math.round(caption)]);
    });

    test("narrow screen: one column, large text and targets, nothing cut off", async () => {
      await driver.open(server.url, { width: 360, height: 740 });
      assert.equal(await driver.js(() => window.innerWidth), 360);
      await driver.click("RadioButton10");
      await driver.click("Button4");
      await driver.screenshot(path.join(SHOTS, `${engine}-narrow-info.png`));
      // The info window is in view also where the page is scrolled to its end.
      await driver.click("Form1-Button1");
      await driver.js(() => window.scrollTo(0, document.documentElement.scrollHeight));
      await driver.click("Button4");
      const info = await driver.js(inPage.viewportRect, "Form1");
      assert.ok(info.top >= 0 && info.bottom <= info.viewHeight && info.left >= 0 && info.right <= info.viewWidth,
                "the info window is in view");
      // No caption moves on a narrow screen: a drag there scrolls the page.
      await driver.click("Form1-Button1");
      await driver.js(() => window.scrollTo(0, 0));
      assert.deepEqual(await driver.js(narrowLayoutProblems), []);
      assert.deepEqual(await driver.js(() => [...document.querySelectorAll("input:not([type=radio]):not([type=file])")].map((e) => `${e.id}:${e.inputMode}`)),
                       ["Edit1:text", "Edit2:numeric", "Edit3:numeric"]);
      await driver.screenshot(path.join(SHOTS, `${engine}-narrow.png`));
    });

    test("roles and names: the controls of the table in the accessibility tree", async () => {
      await checkRolesAndNames(driver, engine);
    });

    test("offline and installable: the service worker's one cache, the manifest", async () => {
      await driver.open(server.url, { profile: true });
      const worker = await driver.js(async () => {
        await navigator.serviceWorker.ready;
        const names = (await caches.keys()).filter((name) => name.startsWith("tarvimo "));
        const cached = names.length === 1
          ? (await (await caches.open(names[0])).keys()).map((r) => new URL(r.url).pathname).sort() : [];
        const source = await (await fetch("sw.js")).text();
        return { names, cached, scope: (await navigator.serviceWorker.ready).scope,
                 version: source.match(/const VERSION = "([0-9a-f]+)"/)?.[1] ?? "" };
      });
      assert.match(worker.version, /^[0-9a-f]{16}$/);
      assert.equal(worker.scope, server.url);
      assert.deepEqual(worker.names, [`tarvimo ${server.url} ${worker.version}`], "one release's cache alone");
      // What the page asks for itself; the large icons are the installing browser's to fetch.
      const files = ["/", "/app.js", "/loading.js", "/calculations.js", "/wasm.js", "/style.css",
                     "/calc.mjs", "/calc.wasm", "/tahoma.woff2", "/manifest.webmanifest",
                     "/icon-192.png", "/photos.js", "/photo.mjs", "/photo.wasm"].sort();
      assert.deepEqual(worker.cached, files);
      const manifest = await driver.js(() => fetch("manifest.webmanifest").then((r) => r.json()));
      assert.equal(manifest.name, CAPTION);
      assert.deepEqual(manifest.icons.map((icon) => `${icon.sizes} ${icon.purpose}`),
                       ["192x192 any", "512x512 any", "512x512 maskable"]);
      const sizes = await driver.js((sources) => Promise.all(sources.map((src) => new Promise((resolve) => {
        const image = new Image();
        image.onload = () => resolve(`${image.naturalWidth}x${image.naturalHeight}`);
        image.onerror = () => resolve("none");
        image.src = src;
      }))), manifest.icons.map((icon) => icon.src));
      assert.deepEqual(sizes, manifest.icons.map((icon) => icon.sizes));
      if (driver.reportsInstallability) {
        assert.deepEqual(await driver.installabilityErrors(), []);
      }
      await server.stop();
      try {
        await driver.reload();
        await driver.click("Button1");
        assert.equal((await state(driver)).memo.split("\n").length, 23, "calculates offline");
        assert.equal(await driver.js(() => fetch("index.html").then((r) => r.text())),
                     await driver.js(() => fetch("./").then((r) => r.text())), "index.html offline");
      } finally {
        await server.start();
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
          await driver.open(server.url, { width, height });
          await make();
          await driver.inject(AXE);
          const violations = await driver.js(async () => {
            const result = await axe.run(document, { runOnly: { type: "tag", values: ["wcag2a", "wcag2aa", "wcag21a", "wcag21aa", "wcag22a", "wcag22aa"] } });
            return result.violations.map((v) => `${v.id}: ${v.nodes.map((n) => n.target.join(" ")).join(", ")}`);
          });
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

// Run in the page: what breaks the narrow layout's promises.
function narrowLayoutProblems() {
  const problems = [];
  const doc = document.documentElement;
  if (doc.scrollWidth > doc.clientWidth) problems.push(`horizontal scroll: ${doc.scrollWidth}`);
  const targets = [...document.querySelectorAll("#Form2 button, #Form2 input:not([type=radio]):not([hidden]), #Form2 textarea, #Form2 label.radio")];
  for (const e of targets) {
    const r = e.getBoundingClientRect();
    if (r.width < 44 || r.height < 44) problems.push(`small target ${e.id || e.textContent} ${r.width}x${r.height}`);
    if (r.left < 0 || r.right > doc.clientWidth) problems.push(`cut off ${e.id || e.textContent}`);
  }
  for (const e of document.querySelectorAll("#Form2 *")) {
    if (e.children.length === 0 && e.textContent.trim() && e.getClientRects().length) {
      const size = parseFloat(getComputedStyle(e).fontSize);
      if (size < 16) problems.push(`small text ${e.textContent} ${size}`);
    }
  }
  // Controls in the order of the tab sequence, top to bottom, none overlapping another.
  const order = ["Panel1", "Button1", "Panel2", "Panel3", "Button3", "Button4"].map((id) => document.getElementById(id).getBoundingClientRect());
  for (let i = 1; i < order.length; i++) if (order[i].top < order[i - 1].bottom - 0.5) problems.push(`overlap at ${i}`);
  return problems;
}

// Chromium's tree once more, through WebDriver's computed roles and labels (chromedriver).
if (TESTED_ENGINES.includes("chromium")) {
  describe("chromium through chromedriver", () => {
    let driver;
    browserForTests("chromedriver", (started) => {
      driver = started;
    });
    test("roles and names: WebDriver's computed roles and labels", async () => {
      await checkRolesAndNames(driver, "chromedriver");
    });
  });
}
