// The contract between the page's scripts and its two WebAssembly modules: what calc.mjs and
// photo.mjs give, as binding.cpp, photo_binding.cpp and answer.cpp export it. Every text and
// byte goes over as a place in the module's heap (HEAPU8) and a length; a place the page
// reserves stays for one call. A call that answers `Failed` leaves the error box's text as
// the answer; one that answers `Answered`, its lines, each ended by "\n".
// The page's own checker (tsc --checkJs) holds every script to it; a test holds the built
// modules' exports to its names.

/** A place in the module's heap, in bytes from its start; 0 for none. */
export type Place = number;
/** 0: the answer is the call's lines. */
export type Answered = 0;
/** 1: the answer is the error box's text. */
export type Failed = 1;
export type Outcome = Answered | Failed;
/** 0 or 1, as C's int of a yes or no. */
export type Flag = 0 | 1;

/** What both modules have: their memory, the room for what the page hands over, the answer. */
export interface Module {
  readonly HEAPU8: Uint8Array;
  /** Room for `length` bytes; 0 where the heap cannot grow, with the error box's text as the answer. */
  _tarvimo_reserve(length: number): Place;
  _tarvimo_release(place: Place): void;
  /** The answer of the last call, in UTF-8. */
  _tarvimo_answer(): Place;
  _tarvimo_answer_length(): number;
}

/** calc.mjs: the main window's handlers. */
export interface CalcModule extends Module {
  /** Anything but exactly one character makes the separator ".". */
  _tarvimo_set_decimal_separator(symbol: Place, length: number): void;
  /** "Werte berechnen": the fixed `dpi` where `freeValueChosen` is 0, else the free value's text. */
  _tarvimo_list_resolutions(freeValueChosen: Flag, dpi: number, freeValue: Place,
                            length: number): Outcome;
  /** "Ausdruckgröße berechnen:": two lines, the width's and the height's caption. */
  _tarvimo_measure_print(dpi: Place, dpiLength: number, pixels: Place, pixelsLength: number,
                         fourToThree: Flag): Outcome;
}

/** photo.mjs: the photo size reader, one file at a time. */
export interface PhotoModule extends Module {
  /** A file of `size` bytes named `name`, or pasted image data (no name of its own). */
  _tarvimo_photo_begin(size: number, name: Place, length: number, pasted: Flag): Outcome;
  /** Where the bytes wanted next start; -1 where none are wanted. */
  _tarvimo_photo_wanted_offset(): number;
  _tarvimo_photo_wanted_length(): number;
  _tarvimo_photo_give(bytes: Place, length: number): void;
  /** Three lines: the pixel field's text, the format ("3:2", "4:3" or "") and what a screen reader is told. */
  _tarvimo_photo_result(): Outcome;
  /** The error box's text (always `Failed`) for refusal number `refusal` of `name`. */
  _tarvimo_photo_refuse(refusal: number, name: Place, length: number): Outcome;
}

/** The settings that the page gives emscripten's loader: its own instantiation of the compiled module. */
export interface LoaderSettings {
  instantiateWasm(imports: WebAssembly.Imports,
                  receive: (instance: WebAssembly.Instance, module: WebAssembly.Module) => void): object;
}

/** The default export of calc.mjs and photo.mjs. */
export type CreateModule<M extends Module> = (settings: LoaderSettings) => Promise<M>;
