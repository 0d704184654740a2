// What the page's end-to-end tests do in the page: the functions that the drivers run in it
// (each stands alone: it is handed to the browser and sees only the values it is given).

// --- Run in the page --------------------------------------------------------------------------

// What the main window and the boxes show.
export function readState() {
  const $ = (id) => document.getElementById(id);
  return {
    memo: $("Memo1").value,
    width: $("Label7").textContent,
    height: $("Label8").textContent,
    label1Off: $("Label1").classList.contains("off"),
    edit1Shown: !$("Edit1").hidden,
    edit1: $("Edit1").value,
    error: $("ErrorBox").open ? $("ErrorBox-text").textContent : null,
    info: $("Form1").open,
    focus: document.activeElement ? document.activeElement.id : null,
  };
}

export function valueOf(id) {
  return document.getElementById(id).value;
}

export function isChecked(id) {
  return document.getElementById(id).checked;
}

export function hasClass(id, name) {
  return document.getElementById(id).classList.contains(name);
}

export function attributeOf(id, name) {
  return document.getElementById(id).getAttribute(name);
}

export function textOf(id) {
  return document.getElementById(id).textContent;
}

// Focuses a field and selects its text, as a user does before typing over it.
export function selectAllIn(id) {
  const field = document.getElementById(id);
  field.focus();
  field.select();
}

// What a paste or a drop leaves in a field: `text` `times` over, whole.
export function fill(id, text, times = 1) {
  const field = document.getElementById(id);
  field.focus();
  field.value = text.repeat(times);
  field.dispatchEvent(new Event("input", { bubbles: true }));
  return field.value.length;
}

// The middle of an element, or a point `dx`, `dy` from its top-left corner, in viewport pixels.
export function pointIn(id, dx = null, dy = null) {
  const r = document.getElementById(id).getBoundingClientRect();
  return { x: r.left + (dx ?? r.width / 2), y: r.top + (dy ?? r.height / 2) };
}

// An element's rectangle relative to another's: [left, top, width, height].
export function rectIn(id, parent) {
  const r = document.getElementById(id).getBoundingClientRect();
  const p = document.getElementById(parent).getBoundingClientRect();
  return [r.left - p.left, r.top - p.top, r.width, r.height];
}

export function viewportRect(id) {
  const r = document.getElementById(id).getBoundingClientRect();
  return { left: r.left, top: r.top, right: r.right, bottom: r.bottom, width: r.width,
           height: r.height, viewWidth: innerWidth, viewHeight: innerHeight };
}

// The ids of the checked radio buttons.
export function checkedButtons() {
  return [...document.querySelectorAll("input[type=radio]:checked")].map((e) => e.id);
}

// How much the wide layout grew for texts wider than their design (1: not at all).
export function layoutFit() {
  return parseFloat(document.documentElement.style.getPropertyValue("--fit")) || 1;
}

export function nextFrame() {
  return new Promise((resolve) => requestAnimationFrame(() => requestAnimationFrame(resolve)));
}

// Sets the languages the browser reports, as when the user changes them.
export function announceLanguages(languages) {
  Object.defineProperty(navigator, "languages", { configurable: true, get: () => languages });
  window.dispatchEvent(new Event("languagechange"));
}

// Where a page can close its window the test would lose the page: this only records that the
// page asked.
export function recordCloseRequests() {
  window.closeAsked = false;
  window.close = () => { window.closeAsked = true; };
}

// The error box as it stands: within the viewport, "OK" in view and focused, its text scrolled
// where it is longer than the box.
export function errorBoxLayout() {
  const box = document.getElementById("ErrorBox").getBoundingClientRect();
  const ok = document.getElementById("ErrorBox-OK").getBoundingClientRect();
  const text = document.getElementById("ErrorBox-text");
  const within = (r) => r.left >= 0 && r.top >= 0 && r.right <= innerWidth + 0.5 &&
    r.bottom <= innerHeight + 0.5;
  return { boxWithin: within(box), okWithin: within(ok) && ok.height > 0,
           okFocused: document.activeElement?.id === "ErrorBox-OK",
           scrolls: text.scrollHeight > text.clientHeight + 1,
           textLength: text.textContent.length };
}

// Each text of the windows that does not show whole: a caption that wraps or leaves its
// control, a label's text that runs under the control to its right on its line or past its
// panel. Checked for labels, push buttons, radio buttons, frames' captions and the windows'.
export function textsThatDoNotFit() {
  const problems = [];
  const textRects = (element) => {
    const range = document.createRange();
    range.selectNodeContents(element);
    return [...range.getClientRects()].filter((r) => r.width > 0);
  };
  const union = (rects) => rects.reduce((u, r) => ({
    left: Math.min(u.left, r.left), right: Math.max(u.right, r.right),
    top: Math.min(u.top, r.top), bottom: Math.max(u.bottom, r.bottom) }),
  { left: Infinity, right: -Infinity, top: Infinity, bottom: -Infinity });
  const lines = (rects) => new Set(rects.map((r) => Math.round(r.top))).size;
  const name = (e) => e.id || e.textContent.trim();
  const within = (inner, outer) => inner.left >= outer.left - 0.5 &&
    inner.right <= outer.right + 0.5 && inner.top >= outer.top - 0.5 &&
    inner.bottom <= outer.bottom + 0.5;
  const controls = document.querySelectorAll(
    "#Form2 .label, #Form1 .label, #Form2 button, #Form1 button, .radio span, .frame legend, .caption");
  for (const element of controls) {
    if (element.closest("[hidden]") || !element.getClientRects().length) continue;
    const rects = textRects(element);
    if (!rects.length) continue;
    const text = union(rects);
    if (lines(rects) > 1) problems.push(`${name(element)}: on ${lines(rects)} lines`);
    const box = (element.matches(".radio span") ? element.parentElement : element)
      .getBoundingClientRect();
    if (!within(text, box)) problems.push(`${name(element)}: leaves its box`);
    if (element.matches(".label")) {
      // Nothing to its right on its line may start before its text ends, nor its panel end.
      const parent = element.parentElement.closest(".panel, .client");
      const right = parent.getBoundingClientRect().right;
      if (text.right > right + 0.5) problems.push(`${name(element)}: past its panel`);
      for (const other of parent.querySelectorAll("input, textarea, button, .label")) {
        if (other === element || other.hidden || !other.getClientRects().length) continue;
        const r = other.getBoundingClientRect();
        if (r.left > text.left && r.left < text.right - 0.5 && r.top < text.bottom &&
            r.bottom > text.top) {
          problems.push(`${name(element)}: runs under ${name(other)}`);
        }
      }
    }
  }
  return problems;
}

// The page's caches of the kept files, by name; with `files`, each one's kept file names.
export async function keptCaches() {
  const names = (await caches.keys()).filter((name) => name.startsWith("tarvimo "));
  return names.sort();
}

// The service worker of the page: whether one controls it, and the state of its registration.
export async function workerState() {
  const registration = await navigator.serviceWorker.getRegistration();
  return {
    controlled: Boolean(navigator.serviceWorker.controller),
    active: Boolean(registration?.active),
    installing: Boolean(registration?.installing),
    waiting: Boolean(registration?.waiting),
  };
}

// Asks the browser to look for a new release of the service worker, and waits until it has
// taken it or given it up.
export async function updateWorker() {
  const registration = await navigator.serviceWorker.ready;
  try {
    await registration.update();
  } catch {
    // A release that fails to install is given up; the one in use stays.
  }
  for (let i = 0; i < 200 && (registration.installing || registration.waiting); i++) {
    await new Promise((resolve) => setTimeout(resolve, 50));
  }
}

// A file as the page gets it now (through its service worker where one controls it).
export async function fetchText(file) {
  return (await fetch(file)).text();
}
