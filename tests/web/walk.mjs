// A random walk through the page in each browser engine, as a restless user takes it: clicks
// on every control, typing and pasting (long and strange texts too), Tab and Shift+Tab,
// Escape, windows dragged by their captions, the page narrowed and widened. After each
// calculation the texts the page shows must be those of the page's own calculations under
// Node (build/web/calculations.js); no error may escape the page, and every error box must
// close again.
//
// TARVIMO_WALK_STEPS steps per engine (default 120) from TARVIMO_WALK_SEED (default 1): the
// same seed walks the same way. A failure names the engine, the seed and the step.

import assert from "node:assert/strict";
import path from "node:path";
import { describe, test } from "node:test";

import { TESTED_ENGINES, browserForTests, serversForTests } from "./engines.mjs";
import * as inPage from "./page.mjs";
import { Server } from "../../scripts/lib/server.mjs";
import { CASES, REPO, SITE, loadBuiltCalculations } from "./shared.mjs";

const STEPS = Number(process.env.TARVIMO_WALK_STEPS ?? 120);
const SEED = Number(process.env.TARVIMO_WALK_SEED ?? 1);
const server = new Server(SITE, path.join(REPO, "build/web-test/walk-port"));
const calculations = await loadBuiltCalculations();
const { CalculationError } = await import(path.join(SITE, "calculations.js"));

// A small generator of the same numbers for the same seed (mulberry32).
function generator(seed) {
  let s = seed >>> 0;
  const next = () => {
    s = (s + 0x6D2B79F5) >>> 0;
    let t = s;
    t = Math.imul(t ^ (t >>> 15), t | 1);
    t ^= t + Math.imul(t ^ (t >>> 7), t | 61);
    return ((t ^ (t >>> 14)) >>> 0) / 4294967296;
  };
  return { next, below: (n) => Math.floor(next() * n), pick: (items) => items[Math.floor(next() * items.length)] };
}

// Texts a user types, and texts that only a paste brings.
const TYPED = ["300", "3000", "0", "-254", "  150", "$12C", "0x960", "4288", "abc", "", "1,5",
               "2147483647", "-2147483648", "2147483648", "12 ", "+7", "97"];
const PASTED = [...CASES.hostile_texts.filter((row) => row.times < 1000).map((row) => row.typed),
                "9".repeat(70000), "12345 abc ".repeat(3000), "\t300", "3\u00000", "\ud800"];

const RADIOS = ["RadioButton1", "RadioButton2", "RadioButton3", "RadioButton4", "RadioButton5",
                "RadioButton6", "RadioButton7", "RadioButton8", "RadioButton9", "RadioButton10",
                "RadioButton11", "RadioButton12"];

// Run in the page: every error that escapes it, from now on.
function recordEscapedErrors() {
  window.escapedErrors = [];
  window.addEventListener("error", (event) => window.escapedErrors.push(String(event.message)));
  window.addEventListener("unhandledrejection", (event) => window.escapedErrors.push(String(event.reason)));
}

// Run in the page: what a calculation reads, and whether a control can be clicked where it is.
function inputs() {
  const $ = (id) => document.getElementById(id);
  const chosen = [...document.querySelectorAll("input[name=resolution]")].find((b) => b.checked);
  return { dpi: chosen.id === "RadioButton10" ? null : Number(chosen.value), free: $("Edit1").value,
           edit2: $("Edit2").value, edit3: $("Edit3").value, fourToThree: $("RadioButton11").checked };
}

function clickable(id) {
  const element = document.getElementById(id);
  const r = element.getBoundingClientRect();
  if (!element.getClientRects().length || r.width === 0) return false;
  const x = r.left + r.width / 2;
  const y = r.top + r.height / 2;
  if (x < 0 || y < 0 || x >= innerWidth || y >= innerHeight) return false;
  const hit = document.elementFromPoint(x, y);
  return Boolean(hit && (hit === element || element.contains(hit) || hit.control === element ||
                         hit.closest("label")?.control === element));
}

// What the page must show after a calculation, by the calculations under Node.
function expected(button, read, before) {
  try {
    if (button === "Button1") {
      return { ...before, memo: calculations.listResolutions(read.dpi, read.free).join("\n"), error: null };
    }
    const { width, height } = calculations.measurePrint(read.edit2, read.edit3, read.fourToThree);
    return { ...before, width, height, error: null };
  } catch (error) {
    assert.ok(error instanceof CalculationError, String(error));
    return { ...before, memo: button === "Button1" ? "" : before.memo, error: error.shown };
  }
}

const shown = async (driver) => {
  const { memo, width, height, error } = await driver.js(inPage.readState);
  return { memo, width, height, error };
};

async function walk(driver, engine, steps, seed) {
  const random = generator(seed);
  const counts = { calculations: 0, errors: 0, actions: 0 };
  let wide = true;
  await driver.open(server.url, { width: 1280, height: 800 });
  await driver.js(recordEscapedErrors);
  const separator = await driver.js(() =>
    new Intl.NumberFormat(navigator.languages[0]).formatToParts(1.5).find((p) => p.type === "decimal").value);
  calculations.setDecimalSeparator(separator);

  const actions = {
    async radio() {
      const id = random.pick(RADIOS);
      if (await driver.js(clickable, id)) await driver.click(id);
    },
    async calculate() {
      const button = random.pick(["Button1", "Button2"]);
      if (!(await driver.js(clickable, button))) return;
      const before = await shown(driver);
      const read = await driver.js(inputs);
      await driver.click(button);
      const want = expected(button, read, before);
      const seen = await shown(driver);
      counts.calculations++;
      counts.errors += want.error === null ? 0 : 1;
      assert.equal(seen.error, want.error, `${button}: the error box`);
      assert.deepEqual(seen, want, `${button} after ${JSON.stringify(read).slice(0, 200)}`);
    },
    async type() {
      const id = random.pick(["Edit1", "Edit2", "Edit3"]);
      if (!(await driver.js(clickable, id))) return;
      await driver.js(inPage.selectAllIn, id);
      const text = random.pick(TYPED);
      if (text === "") await driver.key("Backspace");
      else await driver.type(text);
    },
    async paste() {
      const id = random.pick(["Edit1", "Edit2", "Edit3"]);
      await driver.js(inPage.fill, id, random.pick(PASTED));
    },
    async key() {
      await driver.key(random.pick(["Tab", "Shift+Tab", "Escape"]));
    },
    async info() {
      const id = random.pick(["Button4", "Form1-Button1", "Form2-caption"]);
      if (await driver.js(clickable, id)) await driver.click(id);
    },
    async panel() {
      if (!(await driver.js(clickable, "Panel1"))) return;
      const corner = await driver.js(inPage.viewportRect, "Panel1");
      const spot = await driver.js((x, y) => document.elementFromPoint(x, y)?.id, corner.left + 3, corner.bottom - 3);
      if (spot === "Panel1") await driver.clickAt(corner.left + 3, corner.bottom - 3);
    },
    async drag() {
      if (!wide) return;
      const form = random.pick(["Form2", "Form1"]);
      if (!(await driver.js(clickable, `${form}-caption`))) return;
      const grip = await driver.js(inPage.pointIn, `${form}-caption`, 40, 8);
      const to = { x: Math.min(Math.max(grip.x + random.below(400) - 200, 1), 1279),
                   y: Math.min(Math.max(grip.y + random.below(300) - 150, 1), 799) };
      await driver.drag([grip, to]);
    },
    async resize() {
      wide = !wide;
      await driver.size(wide ? 1280 : 360, wide ? 800 : 740);
    },
  };
  const weights = [["radio", 4], ["calculate", 6], ["type", 4], ["paste", 2], ["key", 2],
                   ["info", 2], ["panel", 1], ["drag", 2], ["resize", 1]];
  const bag = weights.flatMap(([name, weight]) => Array(weight).fill(name));

  for (let step = 1; step <= steps; step++) {
    const action = random.pick(bag);
    try {
      // An open error box is answered first, by "OK" or from the keyboard, and must close.
      if ((await shown(driver)).error !== null) {
        const how = random.pick(["OK", "Enter", "Escape"]);
        if (how === "OK") await driver.click("ErrorBox-OK");
        else await driver.key(how);
        assert.equal((await shown(driver)).error, null, `the error box closes by ${how}`);
      }
      await actions[action]();
      counts.actions++;
      assert.deepEqual(await driver.js(() => window.escapedErrors), [], "no error escapes the page");
    } catch (error) {
      error.message = `${engine}, seed ${seed}, step ${step} (${action}): ${error.message}`;
      throw error;
    }
  }
  return counts;
}

serversForTests(server);

for (const engine of TESTED_ENGINES) {
  describe(engine, () => {
    let driver;
    browserForTests(engine, (started) => {
      driver = started;
    });
    test(`a random walk of ${STEPS} steps from seed ${SEED}`, async (t) => {
      const counts = await walk(driver, engine, STEPS, SEED);
      t.diagnostic(`${engine}: ${counts.actions} steps, ${counts.calculations} calculations checked, ` +
                   `${counts.errors} of them errors`);
    });
  });
}
