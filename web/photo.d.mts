// The loader that emscripten writes for photo.wasm (as photo.mjs, beside the built page).
import type { CreateModule, PhotoModule } from "./modules";

declare const createModule: CreateModule<PhotoModule>;
export default createModule;
