// Photos handed to the page: dropped on the main window, pasted into it, or shared with the
// installed page. The first photo loads the reader (photos.js); what it reads goes to the main
// window's TakePhoto, and every refusal to the error box, as a handler's error does. Nothing
// dropped anywhere on the page opens in the page's place: only text dropped on a field goes
// there, as always.

import { isErrorShown, showError } from "./error-box.js";
import { TakePhoto } from "./main-window.js";
import { Form2 } from "./windows.js";

/**
 * What a drop or a paste hands over.
 * @typedef {{ kind: "file", file: File } | { kind: "image", file: File }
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

// What a drop or a paste hands over, in the order in which it counts: files (the first is
// read; a folder is refused), else image data (a pasted picture, which has no name of its
// own), else text, which the fields take as always, else an address that is no file of the
// page's to read, which is refused. On a field, text counts before a picture: a spreadsheet's
// cells come with a picture of themselves beside their text.
/** @param {DataTransfer | null} data @param {boolean} pasted @param {boolean} ontoField @returns {Handover} */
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
/** @param {DataTransfer | null} data */
function carriesPhoto(data) {
  const types = [...(data?.types ?? [])];
  return types.includes("Files") || (types.includes("text/uri-list") && !types.includes("text/plain"));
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
      TakePhoto(await reader.read(handover.file, { pasted: handover.kind === "image" }));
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

// A photo shared with the installed page: the service worker took it in and hands it over
// once asked (see sw.js); the address it came back to is tidied up.
export function receiveSharedPhoto() {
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
