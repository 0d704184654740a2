// What the page's tests share: the shared cases of tests/cases with the table of controls and
// the program's facts (the JSON that tests/cases/cases_json.py writes), the built page's
// folder, and the page's calculations under Node, through the module that owns them in the
// page.

import { execFileSync } from "node:child_process";
import fs from "node:fs";
import path from "node:path";
import { fileURLToPath } from "node:url";

export const REPO = path.resolve(path.dirname(fileURLToPath(import.meta.url)), "../..");
export const SITE = path.join(REPO, "build/web");

export const CASES = JSON.parse(execFileSync(
  "python3", [path.join(REPO, "tests/cases/cases_json.py")], { encoding: "utf8", maxBuffer: 1 << 24 }));

// The text of the error box for a text that is no integer.
export const conversionError = (text) => `'${text}' ist kein gültiger Integerwert.`;

// Each hostile text whole: as a field holds it, and the error box's text for it.
export const HOSTILE_TEXTS = CASES.hostile_texts.map((row) => ({
  name: row.name,
  typed: row.typed.repeat(row.times),
  shown: conversionError(row.received.repeat(row.times)),
}));

// The page's calculations as the built page has them (build/web/calculations.js with calc.mjs
// and calc.wasm), with `createModule` standing in for calc.mjs where a test gives it.
export async function loadBuiltCalculations(options = {}) {
  const { loadCalculations } = await import(path.join(SITE, "calculations.js"));
  return loadCalculations({
    source: () => fs.promises.readFile(path.join(SITE, "calc.wasm")), ...options });
}
