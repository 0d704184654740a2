// The loader that emscripten writes for calc.wasm (as calc.mjs, beside the built page).
import type { CalcModule, CreateModule } from "./modules";

declare const createModule: CreateModule<CalcModule>;
export default createModule;
