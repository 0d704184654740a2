// The page's start, and the one place where its parts are put together: importing a module
// changes nothing (but loading.js, whose job is to start the calculations' download at once).
// The calculations' module is fetched and compiled while the windows are set up, each by its
// module, in order; once it and the window font have arrived, the calculation buttons work and
// the page marks itself ready. Where the module cannot be had, the page says so and nothing
// looks ready. Then the page is kept for offline use.

import { loading } from "./loading.js";
import { byId } from "./elements.js";
import { fitTexts, setUpFitting } from "./fit-texts.js";
import { setUpErrorBox } from "./error-box.js";
import { receiveSharedPhoto, setUpHandover } from "./handover.js";
import { connectCalculations, setCalculationsReady, setUpMainWindow } from "./main-window.js";
import { keepForOffline } from "./offline.js";
import { setUpWindows } from "./windows.js";

/** @param {unknown} error */
function showLoadFailure(error) {
  console.error("The calculations could not be loaded:", error);
  setCalculationsReady(false);
  byId("LoadError").hidden = false;
  document.documentElement.dataset.ready = "failed";
}

setUpErrorBox();
setUpWindows();
setUpFitting();
setUpMainWindow();
setUpHandover();

// The focus goes to 2400 once the window font has arrived: WebKitGTK, made to lay out the
// resolution group for a focus before, keeps its caption's room at the group's top in every
// layout after, and draws the group's contents that much lower.
const fontsReady = document.fonts?.ready ?? Promise.resolve();
fontsReady.then(() => {
  fitTexts();
  byId("RadioButton3").focus();
});
try {
  const [calculations] = await Promise.all([loading, fontsReady]);
  connectCalculations(calculations, showLoadFailure);
  document.documentElement.dataset.ready = "true";
  performance.mark("tarvimo-ready");
  receiveSharedPhoto();
} catch (error) {
  showLoadFailure(error);
}
keepForOffline();
