// The one owner of the page's calculations: the WebAssembly module of the main window's
// handlers (calc.mjs with calc.wasm, built from handlers/ and calc/). It loads the module,
// hands the texts over, takes the answers back, and turns every failure into a thrown
// CalculationError that carries the text of the error box. The module's export names stand
// here and in web/binding.cpp, nowhere else.
//
//   const calculations = await loadCalculations();
//   calculations.listResolutions(2400, "")           -> ["1200", "800", ..., "24"]
//   calculations.listResolutions(null, "0x12C")      -> ["150", "100", ..., "3"]  (null: "freier Wert")
//   calculations.listResolutions(null, "abc")        throws CalculationError, shown
//                                                    "'abc' ist kein gültiger Integerwert."
//   calculations.measurePrint("300", "3000", false)  -> { width: "25,4", height: "16,93" }  (3:2)
//   calculations.setDecimalSeparator(",")
//
// A text goes over as a field of the desktop's window hands its text over: whole, at any
// length, NUL included, in UTF-8, where a surrogate without its partner becomes "?". It goes
// through the module's heap, which grows as a text needs it.
//
// A trap of the module (a fault of the machine, not an error of a handler) leaves its memory in
// no known state: the call throws a CalculationError marked `trapped`, and a new instance of
// the same compiled module takes over (`ready` settles once it has), with the same decimal
// separator.
//
// The module's functions are typed in modules.d.ts.

import { ShownError, answerOf, compile, instantiate, withParts } from "./wasm.js";

/** @typedef {import("./modules").CalcModule} CalcModule */
/** @template {import("./modules").Module} M @typedef {import("./modules").CreateModule<M>} CreateModule */
/** @typedef {import("./wasm.js").Source} Source */

export class CalculationError extends ShownError {
  /** @param {string} shown @param {{ trapped?: boolean }} [options] */
  constructor(shown, { trapped = false } = {}) {
    super(shown);
    this.name = "CalculationError";
    this.trapped = trapped;
  }
}

// What the error box says where the module itself failed.
const TRAPPED = "Interner Fehler der Berechnung";

// --- The calculations -----------------------------------------------------------------------

export class Calculations {
  /** @type {CreateModule<CalcModule>} */
  #createModule;
  /** @type {WebAssembly.Module} */
  #compiled;
  /** @type {CalcModule | null} */
  #module;
  #separator = ".";

  /** @param {CreateModule<CalcModule>} createModule @param {WebAssembly.Module} compiled @param {CalcModule} module */
  constructor(createModule, compiled, module) {
    this.#createModule = createModule;
    this.#compiled = compiled;
    this.#module = module;
    this.ready = Promise.resolve();
  }

  /** @param {string} symbol */
  setDecimalSeparator(symbol) {
    this.#separator = symbol;
    this.#call([symbol], (module, [text, length]) =>
      module._tarvimo_set_decimal_separator(text, length));
  }

  // "Werte berechnen": `dpi` of a fixed resolution, or null for the free value's text.
  /** @param {number | null} dpi @param {string} freeValue */
  listResolutions(dpi, freeValue) {
    return this.#answer([freeValue], (module, [text, length]) =>
      module._tarvimo_list_resolutions(dpi === null ? 1 : 0, dpi ?? 0, text, length));
  }

  // "Ausdruckgröße berechnen:": the DPI text, the pixel text, and 4:3 or else 3:2.
  /** @param {string} dpi @param {string} pixels @param {boolean} fourToThree */
  measurePrint(dpi, pixels, fourToThree) {
    const [width, height] = this.#answer([dpi, pixels], (module, [d, dLength, p, pLength]) =>
      module._tarvimo_measure_print(d, dLength, p, pLength, fourToThree ? 1 : 0));
    return { width, height };
  }

  // The lines a handler answers, or its error thrown.
  /** @param {string[]} texts @param {(module: CalcModule, places: number[]) => number} handler */
  #answer(texts, handler) {
    return this.#call(texts, (module, arguments_) => {
      const failed = handler(module, arguments_);
      const answer = answerOf(module);
      if (failed) {
        throw new CalculationError(answer);
      }
      return answer.split("\n").slice(0, -1);
    });
  }

  // Calls `call` with the module and each text's place and length in the heap, where they stay
  // for the call only.
  /** @template T @param {string[]} texts @param {(module: CalcModule, places: number[]) => T} call @returns {T} */
  #call(texts, call) {
    const module = this.#module;
    if (!module) {
      throw new CalculationError(TRAPPED, { trapped: true });
    }
    try {
      return withParts(module, texts, call, CalculationError);
    } catch (error) {
      if (error instanceof CalculationError) {
        throw error;
      }
      this.#replace(error);
      throw new CalculationError(`${TRAPPED}: ${error instanceof Error ? error.message : error}.`,
                                 { trapped: true });
    }
  }

  // A new instance for a trapped one.
  /** @param {unknown} cause */
  #replace(cause) {
    console.error("calc.wasm trapped; a new instance takes over:", cause);
    this.#module = null;
    this.ready = instantiate(this.#createModule, this.#compiled).then((module) => {
      this.#module = module;
      this.setDecimalSeparator(this.#separator);
    });
  }
}

// Loads and compiles the module. Rejects where it cannot be had: a file missing or of the
// wrong kind, a browser without WebAssembly. `createModule` and `source` stand in for
// calc.mjs and calc.wasm (the tests under Node).
/** @param {{ createModule?: CreateModule<CalcModule>, source?: Source }} [standIns] */
export async function loadCalculations({ createModule, source } = {}) {
  // The module compiles while its loader arrives.
  const [create, compiled] = await Promise.all([
    createModule ?? import("./calc.mjs").then((loader) => loader.default),
    compile(source ?? (() => fetch(new URL("calc.wasm", import.meta.url)))),
  ]);
  return new Calculations(create, compiled, await instantiate(create, compiled));
}
