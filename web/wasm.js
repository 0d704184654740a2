// What the page's WebAssembly modules share (calculations.js and photos.js): compiling and
// instantiating a module built by emscripten, handing texts and bytes to its heap, reading its
// answer, and the error whose text the error box shows.

/** @typedef {import("./modules").Module} Module */
/** @template {Module} M @typedef {import("./modules").CreateModule<M>} CreateModule */
/** @typedef {() => Promise<Response | BufferSource>} Source the .wasm file, as fetched or as bytes */

// An error of a module's answer, whose message is what the error box shows.
export class ShownError extends Error {
  /** @param {string} shown */
  constructor(shown) {
    super(shown);
    this.shown = shown;
  }
}

const encoder = new TextEncoder();
const decoder = new TextDecoder();

// A surrogate pair stays, a surrogate alone becomes "?".
const SURROGATES = /[\uD800-\uDBFF][\uDC00-\uDFFF]|[\uD800-\uDFFF]/g;

/** @param {string} text */
function asFieldText(text) {
  if (text.isWellFormed?.()) {
    return text;
  }
  return text.replace(SURROGATES, (found) => (found.length === 2 ? found : "?"));
}

// The compiled module, and a new instance of it: emscripten's loader with this module's
// instantiation. `source` gives the .wasm file as a Response or its bytes.
//
// Both are done at once, on the main thread, where the browser allows it for a module of this
// size: in the background, each answer waited for the main thread, busy with the first paint,
// and the calculations came later for it. A browser that refuses (a RangeError, as older
// Chromiums did above 4 KB) has them done in the background.
/** @param {Source} source */
export async function compile(source) {
  const response = await source();
  if (response instanceof Response && !response.ok) {
    throw new Error(`${response.url}: ${response.status} ${response.statusText}`);
  }
  const bytes = response instanceof Response ? await response.arrayBuffer() : response;
  try {
    return new WebAssembly.Module(bytes);
  } catch (error) {
    if (!(error instanceof RangeError)) {
      throw error;
    }
    return WebAssembly.compile(bytes);
  }
}

/**
 * @template {Module} M
 * @param {CreateModule<M>} createModule
 * @param {WebAssembly.Module} compiled
 * @returns {Promise<M>}
 */
export function instantiate(createModule, compiled) {
  return new Promise((resolve, reject) => {
    createModule({
      // The loader takes what this returns as the instance's exports, even where `receive`
      // has been given them.
      instantiateWasm(imports, receive) {
        let instance;
        try {
          instance = new WebAssembly.Instance(compiled, imports);
        } catch (error) {
          if (!(error instanceof RangeError)) {
            throw error;
          }
          WebAssembly.instantiate(compiled, imports)
            .then((later) => receive(later, compiled), reject);
          return {};
        }
        receive(instance, compiled);
        return instance.exports;
      },
    }).then(resolve, reject);
  });
}

// The answer of the module's last call (web/answer.h).
/** @param {Module} module */
export function answerOf(module) {
  const start = module._tarvimo_answer();
  return decoder.decode(module.HEAPU8.subarray(start, start + module._tarvimo_answer_length()));
}

// Calls `call` with the module and the place and length of each of `parts` in its heap, texts
// (in UTF-8, as a field hands them over) or bytes, where they stay for the call only. Throws
// a `Failure` with the module's answer where the heap cannot hold them. After a trap of the
// module, whose memory is then in no known state, nothing more is asked of it.
/**
 * @template {Module} M
 * @template T
 * @param {M} module
 * @param {(string | Uint8Array)[]} parts
 * @param {(module: M, places: number[]) => T} call
 * @param {new (shown: string) => Error} Failure
 * @returns {T}
 */
export function withParts(module, parts, call, Failure) {
  /** @type {number[]} */
  const places = [];
  const release = () => places.forEach((place) => module._tarvimo_release(place));
  try {
    const arguments_ = [];
    for (const part of parts) {
      const text = typeof part === "string" ? asFieldText(part) : null;
      // Room for the longest UTF-8 a text can give, written in place.
      const room = text === null ? part.length : text.length * 3;
      const place = module._tarvimo_reserve(room);
      if (!place) {
        throw new Failure(answerOf(module));
      }
      places.push(place);
      const heap = module.HEAPU8.subarray(place, place + room);
      if (text === null) {
        heap.set(/** @type {Uint8Array} */ (part));
        arguments_.push(place, part.length);
      } else {
        arguments_.push(place, encoder.encodeInto(text, heap).written);
      }
    }
    const result = call(module, arguments_);
    release();
    return result;
  } catch (error) {
    if (error instanceof Failure) {
      release();
    }
    throw error;
  }
}
