// Photos handed to the page: dropped on the main window, pasted into it, chosen in the
// browser's picker ("Foto wählen…", Strg+O), shared with the installed page or opened with it.
// The first photo loads the reader (photos.js); what it reads goes to the main window's
// TakePhoto, and every refusal to the error box, as a handler's error does. Nothing dropped
// anywhere on the page opens in the page's place: only text dropped on a field goes there, as
// always.

import { byId } from "./elements.js";
import { isErrorShown, showError } from "./error-box.js";
import { TakePhoto } from "./main-window.js";
import { Form2 } from "./windows.js";

/**
 * What a drop or a paste hands over. A file's `name`, where given, is the one it is shown by.
 * @typedef {{ kind: "file", file: Blob, name?: string } | { kind: "image", file: File }
 *         | { kind: "Folder", name: string } | { kind: "Unreadable", name: string }
 *         | { kind: "NotLocal", name: string } | { kind: "text" } | { kind: "nothing" }} Handover
 */

/** @type {Promise<{ module: typeof import("./photos.js"), reader: import("./photos.js").Photos }> | null} */
let photos = null;
function photoReader() {
  photos ??= import("./photos.js").then(async (module) => ({ module, reader: await module.loadPhotos() }));
  photos.catch(() => { photos = null; });  // tried again with the next photo
  return photos;
}

// The addresses of a URI list, without its comments.
/** @param {DataTransfer} data */
function addresses(data) {
  return (data.getData("text/uri-list") || "").split(/\r?\n/)
    .filter((line) => line && !line.startsWith("#"));
}

// The name that a picture from `address` is shown by: the last segment of its path; none for
// data that the address holds itself (data:).
/** @param {string} address */
function nameFromAddress(address) {
  if (address.startsWith("data:")) {
    return "";
  }
  try {
    const last = new URL(address).pathname.split("/").pop() ?? "";
    return decodeURIComponent(last) || address;
  } catch {
    return address;
  }
}

// What a drop or a paste hands over, in the order in which it counts: a file (the first is
// read; a folder is refused); else a picture's bytes, named by its address where it comes
// with one (a picture dragged out of a page), else pasted image data, which has no name of
// its own; else an address that is no file of the page's to read, which is refused on any
// control and never typed into a field; else text, which the fields take as always. Where
// nothing names an address, text counts before a picture on a field: a spreadsheet's cells
// come with a picture of themselves beside their text.
/** @param {DataTransfer | null} data @param {boolean} pasted @param {boolean} ontoField @returns {Handover} */
function handedOver(data, pasted, ontoField) {
  const item = [...(data?.items ?? [])].find((candidate) => candidate.kind === "file");
  const listed = data ? addresses(data) : [];
  const text = data?.types.includes("text/plain");
  const file = item?.getAsFile();
  const listsFiles = listed.some((address) => address.startsWith("file:"));
  const picture = file?.type.startsWith("image/") && !listsFiles;
  if (item && picture && pasted && ontoField && text && listed.length === 0) {
    return { kind: "text" };
  }
  if (item) {
    const entry = item.webkitGetAsEntry?.();
    if (entry?.isDirectory) {
      return { kind: "Folder", name: entry.name };
    }
    if (!file) {
      return { kind: "nothing" };
    }
    if (picture && listed.length > 0) {
      const name = nameFromAddress(listed[0]);
      return name ? { kind: "file", file, name } : { kind: "image", file };
    }
    return { kind: picture && pasted ? "image" : "file", file };
  }
  if (listed.length > 0) {
    // A file's address without the file: the browser keeps it from the page.
    return { kind: listed[0].startsWith("file:") ? "Unreadable" : "NotLocal", name: listed[0] };
  }
  return text ? { kind: "text" } : { kind: "nothing" };
}

// Whether a drag carries what a drop would take: a photo, or an address to refuse (its data is
// only read at the drop).
/** @param {DataTransfer | null} data */
function carriesPhoto(data) {
  const types = [...(data?.types ?? [])];
  return types.includes("Files") || types.includes("text/uri-list");
}

// On the main window; a paste with the focus nowhere (on the page's body) goes to the window
// in front, a drop beside the windows nowhere.
/** @param {EventTarget | null} target */
function takesPhotos(target, pasted = false) {
  const onMain = Form2.contains(/** @type {Node | null} */ (target)) ||
    (pasted && target === document.body && Form2.classList.contains("front"));
  return onMain && !isErrorShown() && !Form2.hidden;
}

/** @param {EventTarget | null} target */
function isField(target) {
  return target instanceof HTMLInputElement || target instanceof HTMLTextAreaElement;
}

/** @param {Handover} handover */
async function takeHandover(handover) {
  try {
    const { module, reader } = await photoReader();
    if (handover.kind === "file" || handover.kind === "image") {
      const name = handover.kind === "file" ? handover.name : undefined;
      TakePhoto(await reader.read(handover.file, { pasted: handover.kind === "image", name }));
    } else if ("name" in handover) {
      reader.stop();  // what is still being read is replaced by this
      throw reader.refusal(module.Refusal[handover.kind], handover.name);
    }
  } catch (error) {
    const refused = /** @type {import("./photos.js").PhotoError | undefined} */ (error);
    if (refused?.name === "PhotoError") {
      if (!refused.replaced) {
        showError(refused.shown);
      }
      return;
    }
    console.error("The photo could not be read:", error);
    showError("Der Fotoleser konnte nicht geladen werden.");
  }
}

// Whether a shared file part holds a photo: a share of none comes with none, or with an
// empty part (no name, no bytes); the page then opens as it is.
/** @param {unknown} part */
function holdsPhoto(part) {
  return part instanceof Blob && (part.size > 0 || Boolean(/** @type {File} */ (part).name));
}

// A photo shared with the installed page: the service worker took it in and hands it over
// once asked (see sw.js); the address it came back to is tidied up.
export function receiveSharedPhoto() {
  if (!new URLSearchParams(location.search).has("geteilt") || !("serviceWorker" in navigator)) {
    return;
  }
  history.replaceState(null, "", location.pathname);
  navigator.serviceWorker.addEventListener("message", (event) => {
    if (holdsPhoto(event.data?.geteilt)) {
      takeHandover({ kind: "file", file: event.data.geteilt });
    }
  });
  navigator.serviceWorker.ready.then((registration) => registration.active?.postMessage("geteilt?"));
}

// --- The picker -----------------------------------------------------------------------------

// "Foto wählen…" and Strg+O (⌘O) open the browser's own picker of one photo, which on a phone
// offers the gallery, the camera and files; the browser's own "open file" does not open. A
// picker that is closed without a photo changes nothing; either way the focus is back where
// it was.
/** @type {PageElements["Button5-files"]} */
let picker;
/** @type {HTMLElement | null} */
let focusBeforePicker = null;

function openPicker() {
  if (isErrorShown() || Form2.hidden) {
    return;
  }
  focusBeforePicker = /** @type {HTMLElement | null} */ (document.activeElement);
  picker.value = "";  // the same file chosen again is a choice too
  picker.click();
}

function closedPicker() {
  if (focusBeforePicker?.isConnected && document.activeElement !== focusBeforePicker) {
    focusBeforePicker.focus();
  }
  focusBeforePicker = null;
}

// --- Setting up -----------------------------------------------------------------------------

export function setUpHandover() {
  document.addEventListener("dragover", (event) => {
    const photo = carriesPhoto(event.dataTransfer);
    if (!photo && isField(event.target)) {
      return;
    }
    event.preventDefault();
    /** @type {DataTransfer} */ (event.dataTransfer).dropEffect =
      photo && takesPhotos(event.target) ? "copy" : "none";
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
  picker = byId("Button5-files");
  byId("Button5").addEventListener("click", openPicker);
  picker.addEventListener("change", () => {
    const file = picker.files?.[0];
    closedPicker();
    if (file) {
      takeHandover({ kind: "file", file });
    }
  });
  picker.addEventListener("cancel", closedPicker);
  document.addEventListener("keydown", (event) => {
    if ((event.ctrlKey || event.metaKey) && !event.altKey && !event.shiftKey &&
        event.key.toLowerCase() === "o") {
      event.preventDefault();
      openPicker();
    }
  });
  // A photo that the installed page is opened with (its file handlers): the first of them.
  window.launchQueue?.setConsumer(async (launch) => {
    const [handle] = launch.files;
    if (handle) {
      takeHandover({ kind: "file", file: await handle.getFile() });
    }
  });
}
