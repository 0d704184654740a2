// The one owner of the page's photo size reader: the WebAssembly module photo.mjs with
// photo.wasm (photo/ and handlers/, bound by web/photo_binding.cpp), which the page loads once a
// photo is handed to it. It reads a Blob as the desktop reads a file, only the byte ranges
// that the reader asks for, each with Blob.slice(...).arrayBuffer(), and turns every refusal
// into a thrown PhotoError that carries the text of the error box. The module's export names
// stand here and in web/photo_binding.cpp, nowhere else.
//
//   const photos = await loadPhotos();
//   await photos.read(file)                    -> { pixels: "6000", format: "3:2", notice:
//                                                   "'IMG_0001.JPG': 6000 × 4000 Pixel, 3 : 2" }
//   await photos.read(blob, { pasted: true })  image data without a name: "Eingefügtes Bild"
//   photos.refusal(Refusal.Folder, "Urlaub")   -> PhotoError, shown
//                                                 "'Urlaub' ist ein Ordner, kein Foto."
//
// A file that has not answered within 5 seconds is refused as unreadable. A read that another
// one replaces ends with a PhotoError marked `replaced`, which is shown nowhere.

import { ShownError, answerOf, compile, instantiate, withParts } from "./wasm.js";

/** @typedef {import("./modules").PhotoModule} PhotoModule */
/** @typedef {{ pixels: string, format: string, notice: string }} Photo */

export class PhotoError extends ShownError {
  /** @param {string} shown @param {{ replaced?: boolean }} [options] */
  constructor(shown, { replaced = false } = {}) {
    super(shown);
    this.name = "PhotoError";
    this.replaced = replaced;
  }
}

// The refusals that the page finds itself, by their numbers in the module (photo::Refusal).
export const Refusal = Object.freeze({
  NotAPhoto: 0, InvalidSize: 1, Folder: 2, NotAFile: 3, NotFound: 4, NotLocal: 5, Unreadable: 6,
});

const ANSWER_TIME = 5000;  // milliseconds

// What reading a Blob's bytes failed with, as a refusal.
/** @param {unknown} error */
function refusalOfReading(error) {
  return error instanceof Error && error.name === "NotFoundError" ? Refusal.NotFound : Refusal.Unreadable;
}

export class Photos {
  /** @type {PhotoModule} */
  #module;
  #reading = 0;  // the number of the read in progress

  /** @param {PhotoModule} module */
  constructor(module) {
    this.#module = module;
  }

  // Ends the read in progress, if any: it ends as replaced, and what it reads is not taken.
  stop() {
    this.#reading += 1;
  }

  // The error box's text for a refusal that the page finds itself, of a file's name or an
  // address.
  /** @param {number} kind @param {string} name */
  refusal(kind, name) {
    withParts(this.#module, [name], (module, [text, length]) =>
      module._tarvimo_photo_refuse(kind, text, length), PhotoError);
    return new PhotoError(answerOf(this.#module));
  }

  // The photo of `blob`: its pixel field's text, its format ("3:2", "4:3", or "" where the
  // format stays) and the notice of what was taken.
  /** @param {Blob} blob @param {{ name?: string, pasted?: boolean }} [options] @returns {Promise<Photo>} */
  async read(blob, { name = /** @type {{ name?: string }} */ (blob).name ?? "", pasted = false } = {}) {
    const reading = ++this.#reading;
    this.#call(name, (module, [text, length]) =>
      module._tarvimo_photo_begin(blob.size, text, length, pasted ? 1 : 0));
    let timer;
    const late = new Promise((_, reject) => {
      timer = setTimeout(() => {
        if (reading !== this.#reading) {
          reject(new PhotoError("", { replaced: true }));
          return;
        }
        this.stop();  // what the file answers later is not taken
        reject(this.refusal(Refusal.Unreadable, name));
      }, ANSWER_TIME);
    });
    try {
      await Promise.race([this.#feed(blob, reading, name), late]);
    } finally {
      clearTimeout(timer);
    }
    this.#stillReading(reading);
    const [pixels, format, notice] = this.#call("", (module) => module._tarvimo_photo_result());
    return { pixels, format, notice };
  }

  // Gives the reader the bytes it asks for until it asks for none.
  /** @param {Blob} blob @param {number} reading @param {string} name */
  async #feed(blob, reading, name) {
    const module = this.#module;
    for (;;) {
      this.#stillReading(reading);
      const offset = module._tarvimo_photo_wanted_offset();
      if (offset < 0) {
        return;
      }
      const length = module._tarvimo_photo_wanted_length();
      let bytes;
      try {
        bytes = new Uint8Array(await blob.slice(offset, offset + length).arrayBuffer());
      } catch (error) {
        throw this.refusal(refusalOfReading(error), name);
      }
      if (bytes.length < length) {
        // Less than the file had when it was handed over: it has changed or gone since.
        throw this.refusal(Refusal.Unreadable, name);
      }
      this.#stillReading(reading);
      withParts(module, [bytes], (m, [place, count]) => m._tarvimo_photo_give(place, count),
                PhotoError);
    }
  }

  /** @param {number} reading */
  #stillReading(reading) {
    if (reading !== this.#reading) {
      throw new PhotoError("", { replaced: true });
    }
  }

  // The lines of a call's answer, or its error thrown.
  /** @param {string} text @param {(module: PhotoModule, places: number[]) => number} call */
  #call(text, call) {
    const failed = withParts(this.#module, [text], call, PhotoError);
    const answer = answerOf(this.#module);
    if (failed) {
      throw new PhotoError(answer);
    }
    return answer.split("\n").slice(0, -1);
  }
}

// Loads and compiles the module. Rejects where it cannot be had. `createModule` and `source`
// stand in for photo.mjs and photo.wasm (the tests under Node).
/** @param {{ createModule?: import("./modules").CreateModule<PhotoModule>, source?: import("./wasm.js").Source }} [standIns] */
export async function loadPhotos({ createModule, source } = {}) {
  const [create, compiled] = await Promise.all([
    createModule ?? import("./photo.mjs").then((loader) => loader.default),
    compile(source ?? (() => fetch(new URL("photo.wasm", import.meta.url)))),
  ]);
  return new Photos(await instantiate(create, compiled));
}
