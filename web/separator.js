// The decimal separator of the print sizes: the decimal symbol of the browser's first
// language, read again after the browser's languages change. Anything but exactly one
// character makes the separator ".".
//
// It is read when a print size is first asked for, not as the page starts: the browser's first
// use of its number formats costs 14 to 27 ms on two cores in Chromium, which a new visitor
// would otherwise wait for before the page takes input.

/** @typedef {import("./calculations.js").Calculations} Calculations */

// Whether the calculations have the symbol of the browser's languages as they are now.
let given = false;

// Gives `calculations` the current decimal symbol where they do not have it yet.
/** @param {Calculations} calculations */
export function useDecimalSeparator(calculations) {
  if (!given) {
    calculations.setDecimalSeparator(decimalSymbol());
    given = true;
    window.addEventListener("languagechange", () => { given = false; }, { once: true });
  }
}

function decimalSymbol() {
  const language = navigator.languages?.[0] ?? navigator.language;
  try {
    const parts = new Intl.NumberFormat(language).formatToParts(1.5);
    return parts.find((part) => part.type === "decimal")?.value ?? "";
  } catch {
    return "";
  }
}
