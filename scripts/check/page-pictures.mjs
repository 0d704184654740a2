// The page's windows as each engine draws them, from the page in build/web/, into a folder:
// page-<engine>-<what>-<dpi>.png, where <what> is "main" (the main window as it starts),
// "info" (after "Info": both windows) and, at 96 DPI, "narrow" (the one column of a phone).
// 144 DPI is a device pixel ratio of 1.5 where the driver sets one (Chromium, Firefox);
// WebKitGTK's browser scales only by whole numbers (GDK_SCALE), so it draws 192 DPI instead.
//
//   node scripts/check/page-pictures.mjs <folder>     (in the web root, after make web)

import fs from "node:fs";
import path from "node:path";
import { fileURLToPath } from "node:url";
import { ENGINES, launch } from "../lib/engines.mjs";
import { Server } from "../lib/server.mjs";

const REPO = path.resolve(path.dirname(fileURLToPath(import.meta.url)), "../..");
const folder = path.resolve(process.argv[2]);
fs.mkdirSync(folder, { recursive: true });

const WIDE = { width: 1280, height: 800 };

// What the page shows once it has painted its last layout: an engine's picture may otherwise
// be of a frame painted before it (WebKitGTK's has been seen to be).
async function shoot(driver, file) {
  await driver.js(() => document.fonts.ready.then(() => new Promise((painted) =>
    requestAnimationFrame(() => requestAnimationFrame(painted)))));
  await driver.screenshot(path.join(folder, file), { fullPage: false });
}

// Draws what `open` shows, then the same with the info window open.
async function draw(driver, name, dpi, open) {
  await open();
  await shoot(driver, `${name}-main-${dpi}.png`);
  await driver.click("Button4");
  await driver.js(() => document.activeElement?.blur());
  await shoot(driver, `${name}-info-${dpi}.png`);
}

const server = await new Server(path.join(REPO, "build/web"), path.join(folder, "port")).start();
try {
  for (const engine of ENGINES) {
    const name = `page-${engine}`;
    let driver = await launch(engine);
    try {
      await draw(driver, name, 96, () => driver.open(server.url, WIDE));
      await driver.open(server.url, { width: 360, height: 640 });
      await shoot(driver, `${name}-narrow-96.png`);
      if (driver.page) {
        await draw(driver, name, 144, async () => {
          await driver.open(server.url, WIDE);
          await driver.page.setViewport({ ...WIDE, deviceScaleFactor: 1.5 });
          await driver.reload();
        });
      }
    } finally {
      await driver.close();
    }
    if (engine === "webkit") {
      process.env.GDK_SCALE = "2";
      driver = await launch(engine);
      try {
        await draw(driver, name, 192, () => driver.open(server.url, WIDE));
      } finally {
        await driver.close();
        delete process.env.GDK_SCALE;
      }
    }
    console.log(`${engine}: drawn`);
  }
} finally {
  await server.stop();
}
