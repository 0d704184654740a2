// Texts that fit: where an engine draws the window font wider than the design has room for,
// the wide layout grows by as much as the widest text needs, as the desktop's window grows for
// a wider face that stands in for its own: every place and size by the same factor, the texts
// as they are. Where every text fits, nothing moves. (WebKitGTK fits each glyph's advance to
// whole pixels at the window font's size, which makes its texts about a tenth wider than their
// design.)
//
// Measured from the design places and the font, not from the boxes laid out, so that the info
// window's texts count while it is closed.

import { wide } from "./windows.js";

const measure = /** @type {CanvasRenderingContext2D} */ (
  document.createElement("canvas").getContext("2d"));

/** @param {Element} element @param {keyof CSSStyleDeclaration} property a length */
const px = (element, property) =>
  parseFloat(/** @type {string} */ (getComputedStyle(element)[property])) || 0;

/** @param {Element} element */
function textWidth(element) {
  const style = getComputedStyle(element);
  measure.font = `${style.fontStyle} ${style.fontWeight} ${style.fontSize} ${style.fontFamily}`;
  return measure.measureText(/** @type {string} */ (element.textContent)).width;
}

/** @param {Element} element */
function contentWidth(element) {
  return px(element, "width") - px(element, "paddingLeft") - px(element, "paddingRight") -
    px(element, "borderLeftWidth") - px(element, "borderRightWidth");
}

// The room of a label's text: up to the nearest control to its right on its line, or to its
// parent's inner edge. Hidden controls count, as they can be shown.
/** @param {Element} label */
function labelRoom(label) {
  const parent = /** @type {Element} */ (label.closest(".panel, .client"));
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
  /** @type {[Element, number][]} */
  const rooms = [];
  for (const label of document.querySelectorAll(".window .label")) {
    rooms.push([label, labelRoom(label)]);
  }
  for (const button of document.querySelectorAll(".window button")) {
    rooms.push([button, contentWidth(button)]);
  }
  for (const radio of document.querySelectorAll(".window .radio")) {
    const [text, box] = /** @type {[Element, Element]} */ (
      [radio.querySelector("span"), radio.querySelector("input")]);
    rooms.push([text, px(radio, "width") - px(box, "width") - px(radio, "columnGap")]);
  }
  for (const legend of document.querySelectorAll(".window legend")) {
    rooms.push([legend, contentWidth(/** @type {Element} */ (legend.parentElement)) -
                        2 * px(legend, "left") - px(legend, "paddingLeft") -
                        px(legend, "paddingRight")]);
  }
  return rooms;
}

export function fitTexts() {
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
