// The page's calculations under Node, through the one module that owns them in the page
// (web/calculations.js, as make web builds it into build/web with calc.mjs and calc.wasm):
// the shared cases, the hostile texts at any length, the decimal separator, a trap of the
// module, and a module that cannot be loaded.

import assert from "node:assert/strict";
import fs from "node:fs";
import path from "node:path";
import { describe, test } from "node:test";

import { CASES, HOSTILE_TEXTS, REPO, SITE, conversionError, loadBuiltCalculations } from "./shared.mjs";

const { CalculationError } = await import(path.join(SITE, "calculations.js"));
const calculations = await loadBuiltCalculations();
calculations.setDecimalSeparator(",");

// The error box's text of what `call` throws.
function shownBy(call) {
  try {
    call();
  } catch (error) {
    assert.ok(error instanceof CalculationError, String(error));
    return error.shown;
  }
  assert.fail("no error");
}

describe("the shared cases", () => {
  test("divisor lists and the fixed resolutions", () => {
    for (const [resolution, lines] of Object.entries(CASES.divisor_lists)) {
      assert.deepEqual(calculations.listResolutions(null, resolution), lines, resolution);
    }
    for (const { resolution, count, first, last } of CASES.fixed_choices) {
      const lines = calculations.listResolutions(resolution, "not looked at");
      assert.deepEqual([lines.length, lines[0], lines.at(-1)], [count, first, last]);
    }
  });

  test("print sizes and their failures, in the order of the steps", () => {
    for (const row of CASES.print_sizes) {
      assert.deepEqual(calculations.measurePrint(row.dpi, row.pixels, row.format === "4:3"),
                       { width: row.width, height: row.height }, JSON.stringify(row));
    }
    for (const row of CASES.print_size_failures) {
      assert.equal(shownBy(() => calculations.measurePrint(row.dpi, row.pixels, false)), row.shown,
                   row.name);
    }
  });
});

describe("any text a user can give", () => {
  test("the hostile texts in every field, quoted whole", () => {
    for (const { name, typed, shown } of HOSTILE_TEXTS) {
      assert.equal(shownBy(() => calculations.listResolutions(null, typed)), shown, name);
      assert.equal(shownBy(() => calculations.measurePrint(typed, "3000", false)), shown, name);
      assert.equal(shownBy(() => calculations.measurePrint("300", typed, true)), shown, name);
    }
  });

  test("16 MB of digits, and then an ordinary calculation", () => {
    const digits = "9".repeat(16 << 20);
    assert.equal(shownBy(() => calculations.measurePrint(digits, "3000", false)),
                 conversionError(digits));
    assert.equal(shownBy(() => calculations.listResolutions(null, `${digits}ü`)),
                 conversionError(`${digits}ü`));
    assert.deepEqual(calculations.measurePrint("300", "3000", false),
                     { width: "25,4", height: "16,93" });
  });
});

test("the decimal separator: one character, or else a point", () => {
  for (const [symbol, width] of [[",", "25,4"], [".", "25.4"], ["٫", "25٫4"], ["", "25.4"],
                                 [",,", "25.4"], ["\0", "25\u00004"], [",", "25,4"]]) {
    calculations.setDecimalSeparator(symbol);
    assert.equal(calculations.measurePrint("300", "3000", false).width, width, symbol);
  }
});

test("a trap of the module: shown, and a new instance answers the next call", async () => {
  const { default: createModule } = await import(path.join(SITE, "calc.mjs"));
  let traps = 1;
  const trapOnce = async (options) => {
    const module = await createModule(options);
    const measure = module._tarvimo_measure_print;
    module._tarvimo_measure_print = (...values) => {
      if (traps-- > 0) {
        throw new WebAssembly.RuntimeError("unreachable");
      }
      return measure(...values);
    };
    return module;
  };
  const trapping = await loadBuiltCalculations({ createModule: trapOnce });
  trapping.setDecimalSeparator(",");
  let trapped = null;
  try {
    trapping.measurePrint("300", "3000", false);
  } catch (error) {
    trapped = error;
  }
  assert.ok(trapped instanceof CalculationError);
  assert.equal(trapped.trapped, true);
  assert.equal(trapped.shown, "Interner Fehler der Berechnung: unreachable.");
  assert.throws(() => trapping.listResolutions(2400, ""), CalculationError, "not before it is back");
  await trapping.ready;
  assert.deepEqual(trapping.measurePrint("300", "3000", false), { width: "25,4", height: "16,93" });
  assert.equal(trapping.listResolutions(2400, "").length, 23);
});

test("a module that cannot be had: loading fails", async () => {
  const bytes = await fs.promises.readFile(path.join(SITE, "calc.wasm"));
  for (const [name, options] of [
    ["no calc.wasm", { source: () => Promise.reject(new Error("404")) }],
    ["no WebAssembly in it", { source: async () => new TextEncoder().encode("<html>") }],
    ["cut short", { source: async () => bytes.subarray(0, bytes.length >> 1) }],
    ["no loader", { createModule: () => Promise.reject(new Error("calc.mjs")) }],
  ]) {
    await assert.rejects(loadBuiltCalculations(options), undefined, name);
  }
});

// Older Chromiums refuse to compile or set up a module of more than 4 KB on the main thread.
test("a browser that refuses a module this size on the main thread: it loads in the background", async () => {
  const { Module, Instance } = WebAssembly;
  const refused = [];
  const refuser = (name) => function refuse() {
    refused.push(name);
    throw new RangeError(`WebAssembly.${name}(): over the main thread's limit`);
  };
  Object.assign(WebAssembly, { Module: refuser("Module"), Instance: refuser("Instance") });
  try {
    const background = await loadBuiltCalculations();
    background.setDecimalSeparator(",");
    assert.deepEqual(background.measurePrint("300", "3000", false), { width: "25,4", height: "16,93" });
    assert.deepEqual(refused, ["Module", "Instance"]);
  } finally {
    Object.assign(WebAssembly, { Module, Instance });
  }
});

// The functions that modules.d.ts promises the page's scripts, each module's own and those
// both share, against what each built module exports: a function renamed, added or dropped in
// a binding fails here, and the checker (make lint) then holds the scripts to the new contract.
test("each built module exports exactly the functions of its contract", async () => {
  const contract = fs.readFileSync(path.join(REPO, "web/modules.d.ts"), "utf8");
  const declared = (name) => {
    const body = contract.match(new RegExp(`interface ${name} (?:extends Module )?\\{([^]*?)\\n\\}`));
    assert.ok(body, `modules.d.ts declares ${name}`);
    return [...body[1].matchAll(/^\s*(_tarvimo_\w+)\(/gm)].map((found) => found[1]);
  };
  const { compile, instantiate } = await import(path.join(SITE, "wasm.js"));
  for (const [file, name] of [["calc", "CalcModule"], ["photo", "PhotoModule"]]) {
    const compiled = await compile(() => fs.promises.readFile(path.join(SITE, `${file}.wasm`)));
    const module = await instantiate((await import(path.join(SITE, `${file}.mjs`))).default, compiled);
    const exported = Object.keys(module).filter((key) => key.startsWith("_tarvimo_"));
    assert.deepEqual(exported.sort(), [...declared("Module"), ...declared(name)].sort(), file);
  }
});
