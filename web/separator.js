// The decimal separator of the print sizes: the decimal symbol of the browser's first
// language, read again whenever the browser's languages change. Anything but exactly one
// character makes the separator ".".

/** @typedef {import("./calculations.js").Calculations} Calculations */

/** @param {Calculations} calculations */
export function followDecimalSeparator(calculations) {
  const read = () => calculations.setDecimalSeparator(decimalSymbol());
  read();
  window.addEventListener("languagechange", read);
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
