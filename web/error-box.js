// The error box: a message in a box that is modal for the whole page, as the desktop's
// application shows an error it caught; afterwards the focus goes back where it was.

import { byId } from "./elements.js";

/** @type {HTMLDialogElement} */
let errorBox;
/** @type {HTMLElement} */
let errorText;

/** @type {HTMLElement | null} */
let focusBeforeError = null;

/** @param {string} text */
export function showError(text) {
  if (!errorBox.open) {
    focusBeforeError = /** @type {HTMLElement | null} */ (document.activeElement);
  }
  errorText.textContent = text;
  errorText.scrollTop = 0;
  errorBox.showModal();
  byId("ErrorBox-OK").focus();
}

export function isErrorShown() {
  return errorBox.open;
}

// At once when "OK" closes the box, so that what is typed next lands where it was; after
// Escape, when the box reports that it closed.
function restoreFocusAfterError() {
  if (focusBeforeError && focusBeforeError.isConnected) {
    focusBeforeError.focus();
  }
  focusBeforeError = null;
}
export function setUpErrorBox() {
  errorBox = byId("ErrorBox");
  errorText = byId("ErrorBox-text");
  byId("ErrorBox-OK").addEventListener("click", () => {
    errorBox.close();
    restoreFocusAfterError();
  });
  errorBox.addEventListener("close", restoreFocusAfterError);
}
