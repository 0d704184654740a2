// The two windows as a desktop has them: the one last clicked into or focused lies in front;
// on a wide screen, dragging a caption moves its window, which stays within the page; Tab goes
// round a window's own controls; the info window opens beside the main window, and its "OK"
// closes it and gives the focus back to the main window.

import { byId } from "./elements.js";

/** @type {HTMLElement} */
export let Form2;
/** @type {HTMLDialogElement} */
export let Form1;
/** @type {HTMLElement[]} */
let forms = [];

// Where the windows stand in their design places, rather than one below the other.
export const wide = window.matchMedia("(min-width: 42rem)");

/** @param {HTMLElement} form */
export function bringToFront(form) {
  for (const other of forms) {
    other.classList.toggle("front", other === form);
  }
}

// --- Movement -------------------------------------------------------------------------------

// A window's place on a wide screen, in CSS pixels of the page, kept within the page so that
// its caption can always be reached again.
/** @param {HTMLElement} form @param {number} left @param {number} top */
function placeWindow(form, left, top) {
  const page = document.documentElement;
  const maxLeft = Math.max(0, page.clientWidth - form.offsetWidth);
  const maxTop = Math.max(0, Math.max(page.clientHeight, window.innerHeight) - form.offsetHeight);
  form.style.setProperty("--left", `${Math.round(Math.min(Math.max(left, 0), maxLeft))}px`);
  form.style.setProperty("--top", `${Math.round(Math.min(Math.max(top, 0), maxTop))}px`);
}

/** @param {HTMLElement} form */
function captionOf(form) {
  return /** @type {HTMLElement} */ (form.querySelector(".caption"));
}

// Dragging a caption moves its window, with a mouse, a finger or a pen.
/** @param {HTMLElement} form */
function makeMovable(form) {
  const caption = captionOf(form);
  caption.addEventListener("pointerdown", (event) => {
    if (!wide.matches || !event.isPrimary || event.button !== 0) {
      return;
    }
    event.preventDefault();
    const start = { x: event.clientX, y: event.clientY, left: form.offsetLeft, top: form.offsetTop };
    caption.setPointerCapture(event.pointerId);
    /** @param {PointerEvent} moved */
    const move = (moved) => placeWindow(form, start.left + moved.clientX - start.x,
                                        start.top + moved.clientY - start.y);
    const stop = () => {
      caption.removeEventListener("pointermove", move);
      caption.removeEventListener("lostpointercapture", stop);
    };
    caption.addEventListener("pointermove", move);
    caption.addEventListener("lostpointercapture", stop);
  });
}
// A page made narrower keeps the windows that were moved within it.
function keepWithinPage() {
  for (const form of forms) {
    if (wide.matches && form.style.getPropertyValue("--left")) {
      placeWindow(form, form.offsetLeft, form.offsetTop);
    }
  }
}

// --- The keyboard ---------------------------------------------------------------------------

// Tab and Shift+Tab go round each window's tab stops, as in a window of the desktop: from the
// last to the first and back, never out into the browser. The stops are the shown buttons,
// edits and list, and the selected button of each radio group, in the page's order.
/** @param {HTMLElement} form */
function tabStops(form) {
  /** @type {NodeListOf<HTMLButtonElement | HTMLInputElement | HTMLTextAreaElement>} */
  const controls = form.querySelectorAll("button, input, textarea");
  return [...controls].filter((control) =>
    !control.hidden && !control.disabled && control.getClientRects().length > 0 &&
    (control.type !== "radio" || /** @type {HTMLInputElement} */ (control).checked));
}
/** @param {HTMLElement} form */
function keepTabWithin(form) {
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

// --- The info window ------------------------------------------------------------------------

// Its first place, as a desktop places a new window: beside the main window where the page
// has room for it, else cascaded from the main window's top-left corner by the height of a
// caption. From then on it keeps its place.
let infoPlaced = false;
function placeInfoWindow() {
  if (infoPlaced || !wide.matches) {
    return;
  }
  infoPlaced = true;
  const gap = Form2.offsetLeft;
  const beside = Form2.offsetLeft + Form2.offsetWidth + gap;
  if (beside + Form1.offsetWidth + gap <= document.documentElement.clientWidth) {
    placeWindow(Form1, beside, Form2.offsetTop);
  } else {
    const cascade = captionOf(Form2).offsetHeight;
    placeWindow(Form1, Form2.offsetLeft + cascade, Form2.offsetTop + cascade);
  }
}

// Shown, in front, with the focus on its "OK".
export function showInfoWindow() {
  if (!Form1.open) {
    Form1.show();
    placeInfoWindow();
  }
  bringToFront(Form1);
  byId("Form1-Button1").focus();
}

// "OK" hides the window; the main window becomes the active one again, with the focus where
// it was in it.
/** @type {HTMLElement} */
let focusInMain;
function closeInfoWindow() {
  const wasActive = Form1.contains(document.activeElement);
  Form1.close();
  if (wasActive && focusInMain.isConnected) {
    focusInMain.focus();
  }
  bringToFront(Form2);
}

// --- Setting up -----------------------------------------------------------------------------

export function setUpWindows() {
  Form2 = byId("Form2");
  Form1 = byId("Form1");
  forms = [Form2, Form1];
  for (const form of forms) {
    form.addEventListener("pointerdown", () => bringToFront(form));
    form.addEventListener("focusin", () => bringToFront(form));
  }
  forms.forEach(makeMovable);
  window.addEventListener("resize", keepWithinPage);
  forms.forEach(keepTabWithin);
  focusInMain = byId("RadioButton3");
  Form2.addEventListener("focusin", (event) => {
    focusInMain = /** @type {HTMLElement} */ (event.target);
  });
  byId("Form1-Button1").addEventListener("click", closeInfoWindow);
}
