// The main window's handlers and the fields they read and write. Each calculation handler
// hands the texts of its controls to the calculations (calculations.js) and writes back the
// texts it gets; an error it raises abandons it and is shown in the error box, as the desktop's
// application shows it, and what it changed before stays.

import { CalculationError } from "./calculations.js";
import { byIds } from "./elements.js";
import { showError } from "./error-box.js";
import { useDecimalSeparator } from "./separator.js";
import { Form1, Form2, showInfoWindow } from "./windows.js";

/** @typedef {import("./calculations.js").Calculations} Calculations */

// The elements that the handlers use, found when the window is set up.
/** @type {PageElements["Panel1"]} */
let Panel1;
/** @type {PageElements["Label1"]} */
let Label1;
/** @type {PageElements["Edit1"]} */
let Edit1;
/** @type {PageElements["RadioButton10"]} */
let RadioButton10;
/** @type {PageElements["Button1"]} */
let Button1;
/** @type {PageElements["Memo1"]} */
let Memo1;
/** @type {PageElements["Edit2"]} */
let Edit2;
/** @type {PageElements["Edit3"]} */
let Edit3;
/** @type {PageElements["RadioButton11"]} */
let RadioButton11;
/** @type {PageElements["RadioButton12"]} */
let RadioButton12;
/** @type {PageElements["Button2"]} */
let Button2;
/** @type {PageElements["Label7"]} */
let Label7;
/** @type {PageElements["Label8"]} */
let Label8;
/** @type {PageElements["Button3"]} */
let Button3;
/** @type {PageElements["Button4"]} */
let Button4;
/** @type {PageElements["Ended"]} */
let ended;
/** @type {PageElements["Announcement"]} */
let announcement;
/** @type {PageElements["Notice"]} */
let notice;
/** @type {HTMLInputElement[]} */
let resolutions = [];

// The calculation buttons work only while the calculations can answer.
/** @param {boolean} ready */
export function setCalculationsReady(ready) {
  for (const button of [Button1, Button2]) {
    button.disabled = !ready;
  }
}

// From now on the calculation buttons work, and their handlers ask `calculations`. Where
// these cannot take over again after a fault of their own, `failed` is told.
/** @param {Calculations} calculations @param {(error: unknown) => void} failed */
export function connectCalculations(calculations, failed) {
  // Runs a handler as the desktop's application runs one. Where the calculations themselves
  // failed, their buttons wait for the new instance that takes over.
  /** @param {(calculations: Calculations) => void} handler */
  const asHandler = (handler) => () => {
    try {
      handler(calculations);
    } catch (error) {
      if (!(error instanceof CalculationError)) {
        throw error;
      }
      if (error.trapped) {
        setCalculationsReady(false);
        calculations.ready.then(() => setCalculationsReady(true), failed);
      }
      showError(error.shown);
    }
  };
  Button1.addEventListener("click", asHandler(Button1Click));
  Button2.addEventListener("click", asHandler(Button2Click));
  setCalculationsReady(true);
}

function frei_an() {
  Label1.classList.remove("off");
  Label1.removeAttribute("aria-disabled");
  Edit1.hidden = false;
}

function frei_aus() {
  Label1.classList.add("off");
  Label1.setAttribute("aria-disabled", "true");
  Edit1.hidden = true;
}

// The selected button of the resolution group: the DPI of a fixed one, or null for the free
// value.
function chosenResolution() {
  const chosen = resolutions.find((button) => button.checked);
  return !chosen || chosen === RadioButton10 ? null : Number(chosen.value);
}

/** @param {Calculations} calculations */
function Button1Click(calculations) {
  Memo1.value = "";
  Memo1.value = calculations.listResolutions(chosenResolution(), Edit1.value).join("\n");
}

/** @param {Calculations} calculations */
function Button2Click(calculations) {
  useDecimalSeparator(calculations);
  const { width, height } = calculations.measurePrint(Edit2.value, Edit3.value, RadioButton11.checked);
  Label7.textContent = width;
  Label8.textContent = height;
}

function Button3Click() {
  Form1.close();
  Form2.hidden = true;
  ended.hidden = false;
  // An installed app's window closes; a tab that the page did not open stays with the note.
  window.close();
}

function Button4Click() {
  showInfoWindow();
}

// A photo handed over gives the pixel field its longer side and, where its sides are 3:2 or
// 4:3, the format. Nothing else changes, the focus included; the notice of what was taken
// shows below the field, and a screen reader is told it.
/** @param {import("./photos.js").Photo} photo */
export function TakePhoto({ pixels, format, notice: told }) {
  Edit3.value = pixels;
  if (format) {
    (format === "4:3" ? RadioButton11 : RadioButton12).checked = true;
  }
  showNotice(told);
  // In the next frame, so that the same text is told again.
  announcement.textContent = "";
  requestAnimationFrame(() => { announcement.textContent = told; });
}

// --- The notice -----------------------------------------------------------------------------

// A bubble below the pixel field, as the desktop's notice is a tooltip there: for 6 seconds,
// or until the next key or click. Within the page; above the field where there is no room
// below it. (Only to the eye: the live region tells a screen reader.)
const NOTICE_TIME = 6000;  // milliseconds
let noticeTimer = 0;

function hideNotice() {
  notice.hidden = true;
  clearTimeout(noticeTimer);
  document.removeEventListener("keydown", hideNotice, true);
  document.removeEventListener("pointerdown", hideNotice, true);
}

/** @param {string} text */
function showNotice(text) {
  hideNotice();
  notice.textContent = text;
  notice.hidden = false;
  const field = Edit3.getBoundingClientRect();
  const page = document.documentElement;
  const gap = 2;
  const below = field.bottom + gap + notice.offsetHeight <= page.clientHeight;
  const left = Math.max(0, Math.min(field.left, page.clientWidth - notice.offsetWidth));
  const top = below ? field.bottom + gap : Math.max(0, field.top - gap - notice.offsetHeight);
  notice.style.left = `${Math.round(left + scrollX)}px`;
  notice.style.top = `${Math.round(top + scrollY)}px`;
  noticeTimer = setTimeout(hideNotice, NOTICE_TIME);
  document.addEventListener("keydown", hideNotice, true);
  document.addEventListener("pointerdown", hideNotice, true);
}

// --- Setting up -----------------------------------------------------------------------------

export function setUpMainWindow() {
  ({
    Panel1, Label1, Edit1, RadioButton10, Button1, Memo1, Edit2, Edit3, RadioButton11,
    RadioButton12, Button2, Label7, Label8, Button3, Button4, Ended: ended,
    Announcement: announcement, Notice: notice,
  } = byIds());
  resolutions = /** @type {HTMLInputElement[]} */ (
    [...document.querySelectorAll("input[name=resolution]")]);
  for (const button of resolutions) {
    button.addEventListener("change", button === RadioButton10 ? frei_an : frei_aus);
  }
  // Only a click on the panel's own surface (or its caption, which is painted on it): the
  // frame, the radio buttons and the free-value field take the clicks on their own areas.
  Panel1.addEventListener("click", (event) => {
    const target = /** @type {Element} */ (event.target);
    if (target === Panel1 || target.classList.contains("panel-caption")) {
      frei_aus();
    }
  });
  Button3.addEventListener("click", Button3Click);
  Button4.addEventListener("click", Button4Click);
}
