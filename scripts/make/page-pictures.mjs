// The page's pictures for the README, in headless Chromium, from the page in build/web/:
// docs/page-wide.png, both windows side by side as on a wide screen after a calculation, and
// docs/page-phone.png, the one column at a phone's width. The same page gives the same pixels.
//
//   node scripts/make/page-pictures.mjs      (in the web root, after make web)

import path from "node:path";
import { fileURLToPath } from "node:url";
import { launch } from "../lib/engines.mjs";
import { Server } from "../lib/server.mjs";

const REPO = path.resolve(path.dirname(fileURLToPath(import.meta.url)), "../..");
const server = await new Server(path.join(REPO, "build/web"), path.join(REPO, "build/pictures/port")).start();
const driver = await launch("chromium");
try {
  // Wide: the list of a fixed resolution, and the info window opened beside the main window.
  await driver.open(server.url, { width: 1140, height: 466 });
  await driver.click("Button1");
  await driver.click("Button4");
  await driver.js(() => document.activeElement?.blur());
  await driver.screenshot(path.join(REPO, "docs/page-wide.png"), { fullPage: false });
  // A phone: the first screen of the one column.
  await driver.open(server.url, { width: 360, height: 640 });
  await driver.js(() => document.activeElement?.blur());
  await driver.screenshot(path.join(REPO, "docs/page-phone.png"), { fullPage: false });
} finally {
  await driver.close();
  await server.stop();
}
console.log("docs/page-wide.png and docs/page-phone.png written");
