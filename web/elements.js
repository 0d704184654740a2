// The page's elements by their ids, each of the type of its element. The ids and their types
// are declared from the page as it is written (web/describe.py elements, which make lint runs
// before the checker): an id that the page does not have does not check, as a control's name
// that the description lacks does not compile on the desktop. A page built without one all the
// same stops where the script that asks for it is set up, with the id named.
//
//   const Form1 = byId("Form1");                  // an HTMLDialogElement
//   const { Edit1, Label7 } = byIds();

/**
 * @template {keyof PageElements} Id
 * @param {Id} id
 * @returns {PageElements[Id]}
 */
export function byId(id) {
  const element = document.getElementById(id);
  if (!element) {
    throw new TypeError(`no #${id}`);
  }
  return /** @type {PageElements[Id]} */ (element);
}

/**
 * The page's elements, each found by its id (as byId finds it) when a destructuring names it.
 * @returns {PageElements}
 */
export function byIds() {
  return /** @type {PageElements} */ (new Proxy({}, { get: (_, id) => byId(/** @type {keyof PageElements} */ (String(id))) }));
}
