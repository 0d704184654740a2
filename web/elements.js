// The page's elements by their ids. A page built without one stops where the script that
// needs it loads, with the id named, not at the first click. Each element's kind is the type
// that its script declares for it, which the checker (make lint) holds the script to:
//
//   /** @type {HTMLDialogElement} */
//   const Form1 = byId("Form1");
//   /** @type {{ Edit1: HTMLInputElement, Label7: HTMLElement }} */
//   const { Edit1, Label7 } = byIds();

/**
 * @template {HTMLElement} [Kind=HTMLElement]
 * @param {string} id
 * @returns {Kind}
 */
export function byId(id) {
  const element = document.getElementById(id);
  if (!element) {
    throw new TypeError(`no #${id}`);
  }
  return /** @type {Kind} */ (element);
}

/**
 * The elements whose ids a destructuring names, each as byId finds it.
 * @template {Record<string, HTMLElement>} Elements
 * @returns {Elements}
 */
export function byIds() {
  return /** @type {Elements} */ (new Proxy({}, { get: (_, id) => byId(String(id)) }));
}
