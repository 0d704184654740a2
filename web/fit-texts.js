// Texts that fit: where an engine draws the window font wider than the design has room for,
// the wide layout grows by as much as the widest text needs, as the desktop's window grows for
// a wider face that stands in for its own: every place and size by the same factor, the texts
// as they are. Where every text fits, nothing moves. (WebKitGTK fits each glyph's advance to
// whole pixels at the window font's size, which makes its texts about a tenth wider than their
// design.)
//
// Measured from the design places and the font, not from the boxes laid out, so that the info
// window's texts count while it is closed. Each element's place is read once: a label's room is
// found among all the controls of its window.

import { wide } from "./windows.js";

const measure = /** @type {CanvasRenderingContext2D} */ (
  document.createElement("canvas").getContext("2d"));

// Each element's style is asked for once a fitting, and the canvas's font set only where it
// changes: both cost more than the reading of a length or the measuring of a text.
/** @type {Map<Element, CSSStyleDeclaration>} */
const styles = new Map();
let font = "";

/** @param {Element} element */
function styleOf(element) {
  const style = styles.get(element) ?? getComputedStyle(element);
  styles.set(element, style);
  return style;
}

/** @param {Element} element @param {keyof CSSStyleDeclaration} property a length */
const px = (element, property) =>
  parseFloat(/** @type {string} */ (styleOf(element)[property])) || 0;

/** @param {Element} element */
function textWidth(element) {
  const style = styleOf(element);
  const itsFont = `${style.fontStyle} ${style.fontWeight} ${style.fontSize} ${style.fontFamily}`;
  if (itsFont !== font) {
    measure.font = font = itsFont;
  }
  return measure.measureText(/** @type {string} */ (element.textContent)).width;
}

/** @param {Element} element */
function contentWidth(element) {
  return px(element, "width") - px(element, "paddingLeft") - px(element, "paddingRight") -
    px(element, "borderLeftWidth") - px(element, "borderRightWidth");
}

// The room of a label's text: up to the nearest control to its right on its line, or to its
// parent's inner edge. Hidden controls count, as they can be shown.
/** @param {Element} label @param {(element: Element) => number[]} placeOf */
function labelRoom(label, placeOf) {
  const parent = /** @type {Element} */ (label.closest(".panel, .client"));
  const [left, top, height] = placeOf(label);
  let limit = px(parent, "width");
  for (const other of parent.querySelectorAll(".label, input, textarea, button")) {
    if (other === label || other.closest(".frame")) continue;
    const [otherLeft, otherTop, otherHeight] = placeOf(other);
    if (otherLeft > left && otherTop < top + height && otherTop + otherHeight > top) {
      limit = Math.min(limit, otherLeft);
    }
  }
  return limit - left;
}

// Each text of the windows with the width it has room for.
function textsAndRooms() {
  /** @type {[Element, number][]} */
  const rooms = [];
  /** @type {Map<Element, number[]>} */
  const places = new Map();
  // An element's design left, top and height, each read once.
  const placeOf = (/** @type {Element} */ element) => places.get(element) ?? places.set(element,
    [px(element, "left"), px(element, "top"), px(element, "height")]).get(element) ?? [];
  for (const label of document.querySelectorAll(".window .label")) {
    rooms.push([label, labelRoom(label, placeOf)]);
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

// One growth serves: a text's room is design lengths, which grow with the places, less
// borders and paddings, which do not. Growing the places by the largest share that a text
// needs of its room leaves every text at least its width, so nothing is read again after it.
export function fitTexts() {
  const page = document.documentElement;
  page.style.removeProperty("--fit");
  if (!wide.matches) {
    return;
  }
  let growth = 1;
  for (const [text, room] of textsAndRooms()) {
    if (room > 0) {
      growth = Math.max(growth, (textWidth(text) + 0.5) / room);
    }
  }
  styles.clear();
  if (growth > 1) {
    page.style.setProperty("--fit", growth.toFixed(4));
  }
}
// From now on the texts are fitted again whenever the page turns wide or narrow.
export function setUpFitting() {
  wide.addEventListener("change", fitTexts);
}
