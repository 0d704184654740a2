// The page's shell: the two windows and their handlers, the error box and the decimal
// separator. It computes nothing: each calculation handler hands the texts of its controls to
// the main window's handlers (calculations.js) and writes back the texts it gets, or shows the
// error it gets.

import { CalculationError, loadCalculations } from "./calculations.js";

// The module is fetched and compiled while the rest of the page is set up.
const loading = loadCalculations();
loading.catch(() => {}); // answered where the page starts

const $ = (id) => document.getElementById(id);

// Every element the shell uses, looked up once.
const view = {
  Form2: $("Form2"), Form1: $("Form1"), errorBox: $("ErrorBox"), errorText: $("ErrorBox-text"),
  errorOK: $("ErrorBox-OK"), loadError: $("LoadError"), ended: $("Ended"),
  Label1: $("Label1"), Edit1: $("Edit1"), RadioButton10: $("RadioButton10"),
  resolutions: [...document.querySelectorAll("input[name=resolution]")],
  Memo1: $("Memo1"), Edit2: $("Edit2"), Edit3: $("Edit3"), RadioButton11: $("RadioButton11"),
  Label7: $("Label7"), Label8: $("Label8"), Panel1: $("Panel1"),
  Button1: $("Button1"), Button2: $("Button2"), Button3: $("Button3"), Button4: $("Button4"),
  Form1OK: $("Form1-Button1"), RadioButton12: $("RadioButton12"), announcement: $("Announcement"),
};
const calculationButtons = [view.Button1, view.Button2];
const wide = window.matchMedia("(min-width: 42rem)");

let calculations = null;

// --- The error display --------------------------------------------------------------------

// The message in a box that is modal for the whole page; afterwards the focus goes back where
// it was.
let focusBeforeError = null;
function showError(text) {
  if (!view.errorBox.open) {
    focusBeforeError = document.activeElement;
  }
  view.errorText.textContent = text;
  view.errorText.scrollTop = 0;
  view.errorBox.showModal();
  view.errorOK.focus();
}
// At once when "OK" closes the box, so that what is typed next lands where it was; after
// Escape, when the box reports that it closed.
function restoreFocusAfterError() {
  if (focusBeforeError && focusBeforeError.isConnected) {
    focusBeforeError.focus();
  }
  focusBeforeError = null;
}
view.errorOK.addEventListener("click", () => {
  view.errorBox.close();
  restoreFocusAfterError();
});
view.errorBox.addEventListener("close", restoreFocusAfterError);

// Runs a handler as the desktop's application runs one: an error it raises abandons it and is
// shown; what it changed before stays. Where the calculations themselves failed, their buttons
// wait for the new instance that takes over.
function asHandler(handler) {
  return (event) => {
    try {
      handler(event);
    } catch (error) {
      if (!(error instanceof CalculationError)) {
        throw error;
      }
      if (error.trapped) {
        setCalculationsReady(false);
        calculations.ready.then(() => setCalculationsReady(true), showLoadFailure);
      }
      showError(error.shown);
    }
  };
}

// --- Decimal separator --------------------------------------------------------------------

// The decimal symbol of the browser's first language; anything but exactly one character makes
// the separator ".".
function readDecimalSeparator() {
  const language = navigator.languages?.[0] ?? navigator.language;
  let symbol = "";
  try {
    const parts = new Intl.NumberFormat(language).formatToParts(1.5);
    symbol = parts.find((part) => part.type === "decimal")?.value ?? "";
  } catch {
    symbol = "";
  }
  calculations?.setDecimalSeparator(symbol);
}
window.addEventListener("languagechange", readDecimalSeparator);

// --- Windows ------------------------------------------------------------------------------

// The window in front: the one last clicked into or focused.
function bringToFront(form) {
  for (const other of [view.Form2, view.Form1]) {
    other.classList.toggle("front", other === form);
  }
}
for (const form of [view.Form2, view.Form1]) {
  form.addEventListener("pointerdown", () => bringToFront(form));
  form.addEventListener("focusin", () => bringToFront(form));
}

// A window's place on a wide screen, in CSS pixels of the page, kept within the page so that
// its caption can always be reached again.
function placeWindow(form, left, top) {
  const page = document.documentElement;
  const maxLeft = Math.max(0, page.clientWidth - form.offsetWidth);
  const maxTop = Math.max(0, Math.max(page.clientHeight, window.innerHeight) - form.offsetHeight);
  form.style.setProperty("--left", `${Math.round(Math.min(Math.max(left, 0), maxLeft))}px`);
  form.style.setProperty("--top", `${Math.round(Math.min(Math.max(top, 0), maxTop))}px`);
}

// Dragging a caption moves its window, with a mouse, a finger or a pen.
function makeMovable(form) {
  const caption = form.querySelector(".caption");
  caption.addEventListener("pointerdown", (event) => {
    if (!wide.matches || !event.isPrimary || event.button !== 0) {
      return;
    }
    event.preventDefault();
    const start = { x: event.clientX, y: event.clientY, left: form.offsetLeft, top: form.offsetTop };
    caption.setPointerCapture(event.pointerId);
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
makeMovable(view.Form2);
makeMovable(view.Form1);
// A page made narrower keeps the windows that were moved within it.
window.addEventListener("resize", () => {
  for (const form of [view.Form2, view.Form1]) {
    if (wide.matches && form.style.getPropertyValue("--left")) {
      placeWindow(form, form.offsetLeft, form.offsetTop);
    }
  }
});

// The info window's first place, as a desktop places a new window: beside the main window
// where the page has room for it, else cascaded from the main window's top-left corner by the
// height of a caption. From then on it keeps its place.
let infoPlaced = false;
function placeInfoWindow() {
  if (infoPlaced || !wide.matches) {
    return;
  }
  infoPlaced = true;
  const main = view.Form2;
  const gap = main.offsetLeft;
  const beside = main.offsetLeft + main.offsetWidth + gap;
  if (beside + view.Form1.offsetWidth + gap <= document.documentElement.clientWidth) {
    placeWindow(view.Form1, beside, main.offsetTop);
  } else {
    const cascade = view.Form2.querySelector(".caption").offsetHeight;
    placeWindow(view.Form1, main.offsetLeft + cascade, main.offsetTop + cascade);
  }
}

// --- Texts that fit ---------------------------------------------------------------------------

// Where an engine draws the window font wider than the design has room for, the wide layout
// grows by as much as the widest text needs, as the desktop's window grows for a wider face
// that stands in for its own: every place and size by the same factor, the texts as they are.
// Where every text fits, nothing moves. (WebKitGTK fits each glyph's advance to whole pixels
// at the window font's size, which makes its texts about a tenth wider than their design.)

// Measured from the design places and the font, not from the boxes laid out, so that the info
// window's texts count while it is closed.
const measure = document.createElement("canvas").getContext("2d");
const px = (element, property) => parseFloat(getComputedStyle(element)[property]) || 0;

function textWidth(element) {
  const style = getComputedStyle(element);
  measure.font = `${style.fontStyle} ${style.fontWeight} ${style.fontSize} ${style.fontFamily}`;
  return measure.measureText(element.textContent).width;
}

function contentWidth(element) {
  return px(element, "width") - px(element, "paddingLeft") - px(element, "paddingRight") -
    px(element, "borderLeftWidth") - px(element, "borderRightWidth");
}

// The room of a label's text: up to the nearest control to its right on its line, or to its
// parent's inner edge. Hidden controls count, as they can be shown.
function labelRoom(label) {
  const parent = label.closest(".panel, .client");
  const [left, top, height] = [px(label, "left"), px(label, "top"), px(label, "height")];
  let limit = px(parent, "width");
  for (const other of parent.querySelectorAll(".label, input, textarea, button")) {
    if (other === label || other.closest(".frame")) continue;
    const [otherLeft, otherTop] = [px(other, "left"), px(other, "top")];
    if (otherLeft > left && otherTop < top + height && otherTop + px(other, "height") > top) {
      limit = Math.min(limit, otherLeft);
    }
  }
  return limit - left;
}

// Each text of the windows with the width it has room for.
function textsAndRooms() {
  const rooms = [];
  for (const label of document.querySelectorAll(".window .label")) {
    rooms.push([label, labelRoom(label)]);
  }
  for (const button of document.querySelectorAll(".window button")) {
    rooms.push([button, contentWidth(button)]);
  }
  for (const radio of document.querySelectorAll(".window .radio")) {
    rooms.push([radio.querySelector("span"),
                px(radio, "width") - px(radio.querySelector("input"), "width") - px(radio, "columnGap")]);
  }
  for (const legend of document.querySelectorAll(".window legend")) {
    rooms.push([legend, contentWidth(legend.parentElement) - 2 * px(legend, "left") -
                        px(legend, "paddingLeft") - px(legend, "paddingRight")]);
  }
  return rooms;
}

function fitTexts() {
  const page = document.documentElement;
  page.style.removeProperty("--fit");
  if (!wide.matches) {
    return;
  }
  // A few rounds at most: borders do not grow with the layout, so a last pixel may be left.
  let fit = 1;
  for (let round = 0; round < 3; round++) {
    let growth = 1;
    for (const [text, room] of textsAndRooms()) {
      if (room > 0) {
        growth = Math.max(growth, (textWidth(text) + 0.5) / room);
      }
    }
    if (growth <= 1) {
      break;
    }
    fit *= growth;
    page.style.setProperty("--fit", fit.toFixed(4));
  }
}
wide.addEventListener("change", fitTexts);

// --- Main window --------------------------------------------------------------------------

function frei_an() {
  view.Label1.classList.remove("off");
  view.Label1.removeAttribute("aria-disabled");
  view.Edit1.hidden = false;
}

function frei_aus() {
  view.Label1.classList.add("off");
  view.Label1.setAttribute("aria-disabled", "true");
  view.Edit1.hidden = true;
}

// The selected button of the resolution group: the DPI of a fixed one, or null for the free
// value.
function chosenResolution() {
  const chosen = view.resolutions.find((button) => button.checked);
  return chosen === view.RadioButton10 ? null : Number(chosen.value);
}

function Button1Click() {
  view.Memo1.value = "";
  view.Memo1.value = calculations.listResolutions(chosenResolution(), view.Edit1.value).join("\n");
}

function Button2Click() {
  const { width, height } = calculations.measurePrint(view.Edit2.value, view.Edit3.value,
                                                      view.RadioButton11.checked);
  view.Label7.textContent = width;
  view.Label8.textContent = height;
}

function Button3Click() {
  view.Form1.close();
  view.Form2.hidden = true;
  view.ended.hidden = false;
  // An installed app's window closes; a tab that the page did not open stays with the note.
  window.close();
}

function Button4Click() {
  if (!view.Form1.open) {
    view.Form1.show();
    placeInfoWindow();
  }
  bringToFront(view.Form1);
  view.Form1OK.focus();
}

for (const button of view.resolutions) {
  button.addEventListener("change", button === view.RadioButton10 ? frei_an : frei_aus);
}
// Only a click on the panel's own surface (or its caption, which is painted on it): the frame,
// the radio buttons and the free-value field take the clicks on their own areas.
view.Panel1.addEventListener("click", (event) => {
  if (event.target === view.Panel1 || event.target.classList.contains("panel-caption")) {
    frei_aus();
  }
});
view.Button1.addEventListener("click", asHandler(Button1Click));
view.Button2.addEventListener("click", asHandler(Button2Click));
view.Button3.addEventListener("click", Button3Click);
view.Button4.addEventListener("click", Button4Click);

// --- Info window --------------------------------------------------------------------------

// "OK" hides the window; the main window becomes the active one again, with the focus where
// it was in it.
let focusInMain = $("RadioButton3");
view.Form2.addEventListener("focusin", (event) => { focusInMain = event.target; });
view.Form1OK.addEventListener("click", () => {
  const wasActive = view.Form1.contains(document.activeElement);
  view.Form1.close();
  if (wasActive && focusInMain.isConnected) {
    focusInMain.focus();
  }
  bringToFront(view.Form2);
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
for (const form of [view.Form2, view.Form1]) {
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

// --- Photos ---------------------------------------------------------------------------------

// A photo dropped on the main window or pasted into it gives the pixel field its longer side
// and, where its sides are 3:2 or 4:3, the format (photos.js reads it, loaded for the first
// photo). Nothing else changes, the focus included; a screen reader is told.
function TakePhoto({ pixels, format, announcement }) {
  view.Edit3.value = pixels;
  if (format) {
    (format === "4:3" ? view.RadioButton11 : view.RadioButton12).checked = true;
  }
  view.announcement.textContent = "";
  requestAnimationFrame(() => { view.announcement.textContent = announcement; });
}

let photos = null;
function photoReader() {
  photos ??= import("./photos.js").then(async (module) => ({ module, reader: await module.loadPhotos() }));
  photos.catch(() => { photos = null; });  // tried again with the next photo
  return photos;
}

// The addresses of a URI list, without its comments.
function addresses(data) {
  return (data.getData("text/uri-list") || "").split(/\r?\n/)
    .filter((line) => line && !line.startsWith("#"));
}

// What a drop or a paste hands over, in the order in which it counts: files (the first is
// read; a folder is refused), else image data (a pasted picture, which has no name of its
// own), else text, which the fields take as always, else an address that is no file of the
// page's to read, which is refused. On a field, text counts before a picture: a spreadsheet's
// cells come with a picture of themselves beside their text.
function handedOver(data, pasted, ontoField) {
  const item = [...(data?.items ?? [])].find((candidate) => candidate.kind === "file");
  const listed = data ? addresses(data) : [];
  const text = data?.types.includes("text/plain");
  const file = item?.getAsFile();
  const listsFiles = listed.some((address) => address.startsWith("file:"));
  if (item && pasted && ontoField && text && !listsFiles && file?.type.startsWith("image/")) {
    return { kind: "text" };
  }
  if (item) {
    const entry = item.webkitGetAsEntry?.();
    if (entry?.isDirectory) {
      return { kind: "Folder", name: entry.name };
    }
    const picture = pasted && file?.type.startsWith("image/") && !listsFiles;
    return file ? { kind: picture ? "image" : "file", file } : { kind: "nothing" };
  }
  if (text) {
    return { kind: "text" };
  }
  if (listed.length > 0) {
    // A file's address without the file: the browser keeps it from the page.
    return { kind: listed[0].startsWith("file:") ? "Unreadable" : "NotLocal", name: listed[0] };
  }
  return { kind: "nothing" };
}

// Whether a drag carries what a drop would take as a photo (its data is only read at the drop).
function carriesPhoto(data) {
  const types = [...(data?.types ?? [])];
  return types.includes("Files") || (types.includes("text/uri-list") && !types.includes("text/plain"));
}

// On the main window; a paste with the focus nowhere (on the page's body) goes to the window
// in front, a drop beside the windows nowhere.
function takesPhotos(target, pasted = false) {
  const onMain = view.Form2.contains(target) ||
    (pasted && target === document.body && view.Form2.classList.contains("front"));
  return onMain && !view.errorBox.open && !view.Form2.hidden;
}

function isField(target) {
  return target instanceof HTMLInputElement || target instanceof HTMLTextAreaElement;
}

// Reads what was handed over; every refusal goes to the error box, as a handler's error does.
async function takeHandover(handover) {
  try {
    const { module, reader } = await photoReader();
    if (handover.kind === "file" || handover.kind === "image") {
      TakePhoto(await reader.read(handover.file, { pasted: handover.kind === "image" }));
    } else {
      reader.stop();  // what is still being read is replaced by this
      throw reader.refusal(module.Refusal[handover.kind], handover.name);
    }
  } catch (error) {
    if (error?.name === "PhotoError") {
      if (!error.replaced) {
        showError(error.shown);
      }
      return;
    }
    console.error("The photo could not be read:", error);
    showError("Der Fotoleser konnte nicht geladen werden.");
  }
}

// No drop anywhere on the page opens what was dropped in the page's place: only text dropped on
// a field goes there, as always, and a photo on the main window is taken.
document.addEventListener("dragover", (event) => {
  const photo = carriesPhoto(event.dataTransfer);
  if (!photo && isField(event.target)) {
    return;
  }
  event.preventDefault();
  event.dataTransfer.dropEffect = photo && takesPhotos(event.target) ? "copy" : "none";
});
document.addEventListener("drop", (event) => {
  const handover = handedOver(event.dataTransfer, false, isField(event.target));
  if (handover.kind === "text" && isField(event.target)) {
    return;
  }
  event.preventDefault();
  if (handover.kind !== "text" && handover.kind !== "nothing" && takesPhotos(event.target)) {
    takeHandover(handover);
  }
});
document.addEventListener("paste", (event) => {
  const handover = handedOver(event.clipboardData, true, isField(event.target));
  if (handover.kind === "text" || handover.kind === "nothing" || !takesPhotos(event.target, true)) {
    return;
  }
  event.preventDefault();
  takeHandover(handover);
});

// A photo shared with the installed page: the service worker took it in and hands it over
// once asked (see sw.js); the address it came back to is tidied up.
function receiveSharedPhoto() {
  if (!new URLSearchParams(location.search).has("geteilt") || !("serviceWorker" in navigator)) {
    return;
  }
  history.replaceState(null, "", location.pathname);
  navigator.serviceWorker.addEventListener("message", (event) => {
    if (event.data?.geteilt instanceof Blob) {
      takeHandover({ kind: "file", file: event.data.geteilt });
    }
  });
  navigator.serviceWorker.ready.then((registration) => registration.active?.postMessage("geteilt?"));
}

// --- Start ----------------------------------------------------------------------------------

// The calculation buttons work only while the calculations can answer.
function setCalculationsReady(ready) {
  for (const button of calculationButtons) {
    button.disabled = !ready;
  }
}

// Where the calculations cannot be had, the page says so and nothing looks ready.
function showLoadFailure(error) {
  console.error("The calculations could not be loaded:", error);
  setCalculationsReady(false);
  view.loadError.hidden = false;
  document.documentElement.dataset.ready = "failed";
}

// The focus goes to 2400 once the window font has arrived: WebKitGTK, made to lay out the
// resolution group for a focus before, keeps its caption's room at the group's top in every
// layout after, and draws the group's contents that much lower.
const fontsReady = document.fonts?.ready ?? Promise.resolve();
fontsReady.then(() => {
  fitTexts();
  $("RadioButton3").focus();
});
try {
  [calculations] = await Promise.all([loading, fontsReady]);
  readDecimalSeparator();
  setCalculationsReady(true);
  document.documentElement.dataset.ready = "true";
  performance.mark("tarvimo-ready");
  receiveSharedPhoto();
} catch (error) {
  showLoadFailure(error);
}

// The page's one script address outside its modules: under the policy's trusted types, the one
// policy that may make it, and only it.
const scriptAddresses = window.trustedTypes?.createPolicy("tarvimo", {
  createScriptURL: (address) => {
    if (address !== "sw.js") {
      throw new TypeError(`no script from ${address}`);
    }
    return address;
  },
});
function keepForOffline() {
  navigator.serviceWorker.register(scriptAddresses?.createScriptURL("sw.js") ?? "sw.js")
    .catch((error) => console.error("The page cannot be kept for offline use:", error));
}
// Only once the page's own files have arrived: the service worker then finds them in the
// browser's cache, and asks the server only whether they are still current.
if ("serviceWorker" in navigator && location.protocol !== "file:") {
  if (document.readyState === "complete") {
    keepForOffline();
  } else {
    window.addEventListener("load", keepForOffline, { once: true });
  }
}
