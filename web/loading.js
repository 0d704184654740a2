// The calculations' module, asked for before anything else of the page's start runs: the
// browser fetches and compiles it while the windows are set up. app.js imports this first.

import { loadCalculations } from "./calculations.js";

export const loading = loadCalculations();
loading.catch(() => {}); // answered where the page starts
