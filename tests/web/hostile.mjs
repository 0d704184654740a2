// The page against what a hostile user or host does, in each browser engine: any text in any
// field (the shared hostile texts, a megabyte among them) and the error box that quotes it,
// calculations that cannot be loaded, and a host that puts a new release in place file by
// file, or keeps two copies of the page on one origin. Screenshots go to build/web-test/.

import assert from "node:assert/strict";
import { execFileSync } from "node:child_process";
import fs from "node:fs";
import path from "node:path";
import { before, describe, test } from "node:test";

import { TESTED_ENGINES, browserForTests, serversForTests, waitFor } from "./engines.mjs";
import * as inPage from "./page.mjs";
import { Server } from "../../scripts/lib/server.mjs";
import { CASES, REPO, SITE, conversionError } from "./shared.mjs";

const SHOTS = path.join(REPO, "build/web-test");
const WORK = path.join(SHOTS, "hostile");
// The most characters a text field of WebKit holds.
const WEBKIT_FIELD = 524288;

// --- Sites for the test -------------------------------------------------------------------

function copySite(to, from = SITE) {
  fs.rmSync(to, { recursive: true, force: true });
  fs.cpSync(from, to, { recursive: true });
  return to;
}

// The page with its calculations broken as a host can break them, each in a folder of `root`.
function brokenSites(root) {
  const site = (name, change) => change(copySite(path.join(root, name)));
  const without = (folder, file) => {
    for (const suffix of ["", ".br", ".gz"]) fs.rmSync(path.join(folder, file + suffix), { force: true });
  };
  site("no-module", (folder) => without(folder, "calc.wasm"));
  site("no-loader", (folder) => without(folder, "calc.mjs"));
  site("not-webassembly", (folder) => {
    without(folder, "calc.wasm");
    fs.writeFileSync(path.join(folder, "calc.wasm"), "<!doctype html><p>Not found</p>");
  });
  return ["no-module", "no-loader", "not-webassembly"];
}

// A second release of the page: the built one with another app.js, its service worker written
// anew by the build's own step.
function secondRelease(to) {
  copySite(to);
  for (const file of ["app.js", "sw.js"]) {
    for (const suffix of [".br", ".gz"]) fs.rmSync(path.join(to, file + suffix), { force: true });
  }
  fs.appendFileSync(path.join(to, "app.js"), "\n// The second release.\n");
  execFileSync("python3", [path.join(REPO, "web/offline_files.py"), to, path.join(REPO, "web/sw.js")]);
  return to;
}

const state = (driver) => driver.js(inPage.readState);

const server = new Server(SITE, path.join(WORK, "port"));
const broken = new Server(path.join(WORK, "broken"), path.join(WORK, "broken-port"));
const hosts = new Server(path.join(WORK, "hosted"), path.join(WORK, "hosted-port"));
let brokenNames;

before(async () => {
  fs.mkdirSync(WORK, { recursive: true });
  brokenNames = brokenSites(path.join(WORK, "broken"));
  fs.mkdirSync(path.join(WORK, "hosted"), { recursive: true });
});
serversForTests(server, broken, hosts);

for (const engine of TESTED_ENGINES) {
  describe(engine, () => {
    let driver;
    browserForTests(engine, (started) => {
      driver = started;
    });

    test("any text in any field: the error box quotes it whole, and the next click works", async () => {
      await driver.open(server.url);
      await driver.click("RadioButton10");
      for (const row of CASES.hostile_texts) {
        for (const [field, button] of [["Edit1", "Button1"], ["Edit2", "Button2"], ["Edit3", "Button2"]]) {
          await driver.js(inPage.fill, "Edit1", "300");
          await driver.js(inPage.fill, "Edit2", "300");
          await driver.js(inPage.fill, "Edit3", "3000");
          // WebKit's fields hold 524,288 characters at most, and cut a longer text there.
          const held = await driver.js(inPage.fill, field, row.typed, row.times);
          assert.equal(held, engine === "webkit" ? Math.min(row.typed.length * row.times, WEBKIT_FIELD)
                                                 : row.typed.length * row.times, `${row.name} held`);
          const shown = conversionError(row.received.repeat(row.times).slice(0, held));
          await driver.click(button);
          const seen = await state(driver);
          assert.equal(seen.error?.length, shown.length, `${row.name} in ${field}`);
          assert.ok(seen.error === shown, `${row.name} in ${field}: the text as received`);
          assert.equal(seen.focus, "ErrorBox-OK");
          await driver.click("ErrorBox-OK");
        }
      }
      await driver.js(inPage.fill, "Edit2", "300");
      await driver.js(inPage.fill, "Edit3", "3000");
      await driver.click("Button2");
      assert.deepEqual([(await state(driver)).width, (await state(driver)).height], ["25,4", "16,93"]);
    });

    test("a megabyte of digits: the error box stays on the screen, its text scrolls", async () => {
      for (const [width, height] of [[1280, 800], [360, 740]]) {
        await driver.open(server.url, { width, height });
        const held = await driver.js(inPage.fill, "Edit2", "9", 1 << 20);
        await driver.js(inPage.fill, "Edit3", "3000");
        await driver.click("Button2");
        const box = await driver.js(inPage.errorBoxLayout);
        assert.deepEqual(box, { boxWithin: true, okWithin: true, okFocused: true, scrolls: true,
                                textLength: conversionError("").length + held },
                         `${width} px`);
        await driver.screenshot(path.join(SHOTS, `${engine}-${width}-long-error.png`), { fullPage: false });
        await driver.key("Enter");
        assert.equal((await state(driver)).error, null, "OK, from the keyboard");
        await driver.js(inPage.fill, "Edit2", "300");
        await driver.click("Button2");
        assert.equal((await state(driver)).width, "25,4");
      }
    });

    test("calculations that cannot be loaded: the page says so, and its buttons are off", async () => {
      for (const name of brokenNames) {
        await driver.open(`${broken.url}${name}/`, { until: "failed" });
        const shown = await driver.js(() => {
          const alert = document.getElementById("LoadError");
          return { alert: !alert.hidden && alert.getClientRects().length > 0, role: alert.getAttribute("role"),
                   text: alert.textContent, off: [document.getElementById("Button1").disabled,
                                                  document.getElementById("Button2").disabled] };
        });
        assert.deepEqual([shown.alert, shown.role, shown.off], [true, "alert", [true, true]], name);
        assert.match(shown.text, /konnten nicht geladen werden/);
        // The rest of the windows still answer.
        await driver.click("Button4");
        assert.equal((await state(driver)).info, true);
        if (name === "no-module") {
          await driver.screenshot(path.join(SHOTS, `${engine}-not-loaded.png`), { fullPage: false });
        }
      }
    });

    test("a release put in place file by file: never a mixed cache, the old one serves until the new is whole", async () => {
      const folder = path.join(WORK, "hosted", `${engine}-update`);
      const first = copySite(folder);
      const second = secondRelease(path.join(WORK, `${engine}-second`));
      const url = `${hosts.url}${engine}-update/`;
      const marker = "// The second release.";
      await driver.open(url, { profile: true });
      await waitFor(() => driver.js(inPage.workerState), (s) => s.active && !s.installing);
      await driver.reload();
      const [firstCache] = await driver.js(inPage.keptCaches);
      assert.match(firstCache, new RegExp(`^tarvimo ${url} [0-9a-f]{16}$`));

      // The new service worker arrives first: its install must fail on the old files.
      fs.copyFileSync(path.join(second, "sw.js"), path.join(first, "sw.js"));
      for (const suffix of [".br", ".gz"]) fs.rmSync(path.join(first, `sw.js${suffix}`), { force: true });
      await driver.js(inPage.updateWorker);
      assert.deepEqual(await driver.js(inPage.keptCaches), [firstCache], "no cache of a mixed release");
      await driver.reload();
      assert.equal((await driver.js(inPage.fetchText, "app.js")).includes(marker), false);
      await driver.click("Button1");
      assert.equal((await state(driver)).memo.split("\n").length, 23, "the old release still calculates");

      // The rest arrives: the next visit takes the new release whole.
      copySite(first, second);
      await driver.js(inPage.updateWorker);
      const caches = await waitFor(() => driver.js(inPage.keptCaches),
                                   (names) => names.length === 1 && names[0] !== firstCache);
      assert.equal(caches.length, 1);
      assert.notEqual(caches[0], firstCache);
      await driver.reload();
      assert.equal((await driver.js(inPage.fetchText, "app.js")).includes(marker), true);
      await driver.click("Button1");
      assert.equal((await state(driver)).memo.split("\n").length, 23);
    });

    test("two copies of the page on one origin keep their own caches", async () => {
      const names = ["a", "b"].map((copy) => `${engine}-${copy}`);
      for (const name of names) copySite(path.join(WORK, "hosted", name));
      for (const name of names) {
        await driver.open(`${hosts.url}${name}/`, { profile: true });
        await waitFor(() => driver.js(inPage.workerState), (s) => s.active && !s.installing);
      }
      const kept = await driver.js(inPage.keptCaches);
      for (const name of names) {
        assert.equal(kept.filter((cache) => cache.startsWith(`tarvimo ${hosts.url}${name}/ `)).length, 1,
                     `${name} keeps its cache: ${kept.join(", ")}`);
      }
    });
  });
}
