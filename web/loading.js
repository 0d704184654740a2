// The calculations' module, asked for before anything else of the page's start runs. The
// markup starts this module on its own (async), so it runs as soon as it and calculations.js
// have arrived, where app.js waits until the document is parsed; app.js imports the same
// instance first.

import { loadCalculations } from "./calculations.js";

export const loading = loadCalculations();
loading.catch(() => {}); // answered where the page starts
