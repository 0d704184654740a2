// The page's shell: the two windows' handlers, the error box and the decimal separator. It
// computes nothing: each calculation handler hands the texts of its controls to calc/ (the
// WebAssembly module) and writes back the texts it answers, or shows its error.

import createCalc from "./calc.mjs";

const $ = (id) => document.getElementById(id);

const calc = await createCalc();
const werteBerechnen = calc.cwrap("tarvimo_werte_berechnen", "string", ["string", "string"]);
const ausdruckgroesseBerechnen = calc.cwrap("tarvimo_ausdruckgroesse_berechnen", "string",
                                            ["string", "string", "string"]);
const setDecimalSeparator = calc.cwrap("tarvimo_set_decimal_separator", null, ["string"]);

// --- Decimal separator --------------------------------------------------------------------

// The decimal symbol of the browser's first language; calc/ makes anything but exactly one
// character ".".
function readDecimalSeparator() {
  const language = navigator.languages?.[0] ?? navigator.language;
  let symbol = "";
  try {
    const parts = new Intl.NumberFormat(language).formatToParts(1.5);
    symbol = parts.find((part) => part.type === "decimal")?.value ?? "";
  } catch {
    symbol = "";
  }
  setDecimalSeparator(symbol);
}
readDecimalSeparator();
window.addEventListener("languagechange", readDecimalSeparator);

// --- Windows ------------------------------------------------------------------------------

const Form2 = $("Form2");
const Form1 = $("Form1");
const errorBox = $("ErrorBox");

// The window in front: the one last clicked into or focused.
function bringToFront(form) {
  for (const other of [Form2, Form1]) {
    other.classList.toggle("front", other === form);
  }
}
for (const form of [Form2, Form1]) {
  form.addEventListener("pointerdown", () => bringToFront(form));
  form.addEventListener("focusin", () => bringToFront(form));
}

// The error display: the message (with its closing period, from calc/) in a box that is
// modal for the whole page; afterwards the focus goes back where it was.
let focusBeforeError = null;
function showError(text) {
  focusBeforeError = document.activeElement;
  $("ErrorBox-text").textContent = text;
  errorBox.showModal();
  $("ErrorBox-OK").focus();
}
// At once when "OK" closes the box, so that what is typed next lands where it was; after
// Escape, when the box reports that it closed.
function restoreFocusAfterError() {
  if (focusBeforeError && focusBeforeError.isConnected) {
    focusBeforeError.focus();
  }
  focusBeforeError = null;
}
$("ErrorBox-OK").addEventListener("click", () => {
  errorBox.close();
  restoreFocusAfterError();
});
errorBox.addEventListener("close", restoreFocusAfterError);

// An answer of calc/: "V" and its lines, or "E" and the error box's text. Gives the lines,
// or null after showing the error.
function lines(answer) {
  if (answer.startsWith("E")) {
    showError(answer.slice(1));
    return null;
  }
  return answer.slice(1).split("\n").slice(0, -1);
}

// --- Main window --------------------------------------------------------------------------

const fixedResolutions = ["RadioButton1", "RadioButton2", "RadioButton3", "RadioButton4",
                          "RadioButton5", "RadioButton6", "RadioButton7", "RadioButton8",
                          "RadioButton9"];

function frei_an() {
  $("Label1").classList.remove("off");
  $("Label1").removeAttribute("aria-disabled");
  $("Edit1").hidden = false;
}

function frei_aus() {
  $("Label1").classList.add("off");
  $("Label1").setAttribute("aria-disabled", "true");
  $("Edit1").hidden = true;
}

function Button1Click() {
  const memo = $("Memo1");
  memo.value = "";
  const selected = [...fixedResolutions, "RadioButton10"].find((id) => $(id).checked) ?? "";
  const quotients = lines(werteBerechnen(selected, $("Edit1").value));
  if (quotients !== null) {
    memo.value = quotients.join("\n");
  }
}

function Button2Click() {
  const format = $("RadioButton11").checked ? "4:3" : "3:2";
  const size = lines(ausdruckgroesseBerechnen($("Edit2").value, $("Edit3").value, format));
  if (size !== null) {
    // Both results exist: only now do the labels change, together.
    $("Label7").textContent = size[0];
    $("Label8").textContent = size[1];
  }
}

function Button3Click() {
  Form1.close();
  Form2.hidden = true;
  $("Ended").hidden = false;
  // An installed app's window closes; a tab that the page did not open stays with the note.
  window.close();
}

function Button4Click() {
  if (!Form1.open) {
    Form1.show();
  }
  bringToFront(Form1);
  $("Form1-Button1").focus();
}

for (const id of fixedResolutions) {
  $(id).addEventListener("change", frei_aus);
}
$("RadioButton10").addEventListener("change", frei_an);
// Only a click on the panel's own surface (or its caption, which is painted on it): the frame,
// the radio buttons and the free-value field take the clicks on their own areas.
$("Panel1").addEventListener("click", (event) => {
  if (event.target === $("Panel1") || event.target.classList.contains("panel-caption")) {
    frei_aus();
  }
});
$("Button1").addEventListener("click", Button1Click);
$("Button2").addEventListener("click", Button2Click);
$("Button3").addEventListener("click", Button3Click);
$("Button4").addEventListener("click", Button4Click);

// --- Info window --------------------------------------------------------------------------

// "OK" hides the window; the main window becomes the active one again, with the focus where
// it was in it.
let focusInMain = $("RadioButton3");
Form2.addEventListener("focusin", (event) => { focusInMain = event.target; });
$("Form1-Button1").addEventListener("click", () => {
  const wasActive = Form1.contains(document.activeElement);
  Form1.close();
  if (wasActive && focusInMain.isConnected) {
    focusInMain.focus();
  }
  bringToFront(Form2);
});

// --- Keyboard -------------------------------------------------------------------------------

// Tab and Shift+Tab go round each window's tab stops, as in a window of the desktop: from the
// last to the first and back, never out into the browser. The stops are the shown buttons,
// edits and list, and the selected button of each radio group, in the page's order.
function tabStops(form) {
  return [...form.querySelectorAll("button, input, textarea")].filter((control) =>
    !control.hidden && !control.disabled && control.getClientRects().length > 0 &&
    (control.type !== "radio" || control.checked));
}
for (const form of [Form2, Form1]) {
  form.addEventListener("keydown", (event) => {
    if (event.key !== "Tab" || event.altKey || event.ctrlKey || event.metaKey) {
      return;
    }
    const stops = tabStops(form);
    const from = event.shiftKey ? stops[0] : stops[stops.length - 1];
    if (stops.length > 0 && event.target === from) {
      event.preventDefault();
      (event.shiftKey ? stops[stops.length - 1] : stops[0]).focus();
    }
  });
}

// --- Start ----------------------------------------------------------------------------------

$("RadioButton3").focus();
document.documentElement.dataset.ready = "true";
performance.mark("tarvimo-ready");

if ("serviceWorker" in navigator && location.protocol !== "file:") {
  navigator.serviceWorker.register("sw.js").catch(() => {});
}
