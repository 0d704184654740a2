// Photos handed to the page, in each browser engine: every file of the material (TARVIMO_PHOTOS,
// with the tables of tests/photo), chosen as a user chooses files, so that each is a File of
// the file on disk, and dropped on the main window; drops elsewhere, pastes, the refusals, a
// Blob of several gibibytes, and in Chromium a drop as the system delivers one and the share
// target of the installed page.

import assert from "node:assert/strict";
import fs from "node:fs";
import os from "node:os";
import path from "node:path";
import { describe, test } from "node:test";

import { TESTED_ENGINES, browserForTests, serversForTests, waitFor } from "./engines.mjs";
import { Server } from "../../scripts/lib/server.mjs";
import { REPO, SITE } from "./shared.mjs";

const MATERIAL = process.env.TARVIMO_PHOTOS;
const WORK = path.join(REPO, "build/web-test/intake");
const TOOLTIP = "Foto hierher ziehen, einfügen (Strg+V) oder öffnen (Strg+O): übernimmt die Pixelzahl der längeren Seite und das Format";

function table(name) {
  return fs.readFileSync(path.join(REPO, "tests/photo", name), "utf8").split("\n")
    .filter((line) => line && !line.startsWith("#")).map((line) => line.split("\t"));
}

// The start of a PNG file up to its image header, which is all the page reads of it.
function pngHeader(width, height) {
  const header = Buffer.alloc(33);
  Buffer.from("\x89PNG\r\n\x1a\n", "latin1").copy(header);
  header.writeUInt32BE(13, 8);
  header.write("IHDR", 12, "latin1");
  header.writeUInt32BE(width, 16);
  header.writeUInt32BE(height, 20);
  header[24] = 8;
  header[25] = 2;
  return header;
}

function photoFile(name, width, height) {
  fs.mkdirSync(WORK, { recursive: true });
  const file = path.join(WORK, name);
  fs.writeFileSync(file, pngHeader(width, height));
  return file;
}

// --- In the page ----------------------------------------------------------------------------

// A file input of the test's own, through which the driver hands over files of this machine.
function addFileInput() {
  const input = document.createElement("input");
  input.type = "file";
  input.multiple = true;
  input.id = "TestFiles";
  input.style.cssText = "position: fixed; right: 0; bottom: 0; width: 2px; height: 2px; opacity: 0.01";
  document.body.append(input);
}

// Drops each chosen file on `target` in turn, the format set to `before[i]` first, and gives
// what each left: [pixel field, format] or the error box's text (closed after).
async function dropEachFile(target, before) {
  const $ = (id) => document.getElementById(id);
  const results = [];
  const files = [...$("TestFiles").files];
  for (const [i, file] of files.entries()) {
    $(before[i] === "4:3" ? "RadioButton11" : "RadioButton12").checked = true;
    $("Edit3").value = "";
    const data = new DataTransfer();
    data.items.add(file);
    $(target).dispatchEvent(new DragEvent("drop", { dataTransfer: data, bubbles: true, cancelable: true }));
    for (let wait = 0; wait < 1000 && $("Edit3").value === "" && !$("ErrorBox").open; wait++) {
      await new Promise((resolve) => setTimeout(resolve, 5));
    }
    if ($("ErrorBox").open) {
      results.push($("ErrorBox-text").textContent);
      $("ErrorBox-OK").click();
    } else {
      results.push([$("Edit3").value, $("RadioButton11").checked ? "4:3" : "3:2"]);
    }
  }
  return results;
}

// An event of handing over `what` ("files": the chosen files; "picture": an image without a
// name; "text", "address"; "cells": a picture with text beside it, as copied cells come) at
// the control `target` ("body" for the page outside the windows):
// whether the page kept the browser's own handling from it.
function handOver(kind, what, target, text) {
  const $ = (id) => document.getElementById(id);
  const data = new DataTransfer();
  if (what === "files") {
    for (const file of $("TestFiles").files) data.items.add(file);
  } else if (what === "picture") {
    data.items.add(new File([$("TestFiles").files[0]], "image.png", { type: "image/png" }));
  } else if (what === "text") {
    data.setData("text/plain", text);
  } else if (what === "cells") {
    data.items.add(new File([$("TestFiles").files[0]], "image.png", { type: "image/png" }));
    data.setData("text/plain", text);
  } else if (what === "address") {
    data.setData("text/uri-list", text);
  } else if (what === "link") {
    // A link dragged out of a page: its address, as a URI list and as text, and its markup.
    data.setData("text/uri-list", text);
    data.setData("text/plain", text);
    data.setData("text/html", `<a href="${text}">Seite</a>`);
  } else if (what === "page picture") {
    // A picture dragged out of a page: its bytes as a file, its address and its markup.
    data.items.add(new File([$("TestFiles").files[0]], "image.png", { type: "image/png" }));
    data.setData("text/uri-list", text);
    data.setData("text/plain", text);
    data.setData("text/html", `<img src="${text}">`);
  }
  const on = target === "body" ? document.body : $(target);
  const init = { bubbles: true, cancelable: true };
  const event = kind === "paste" ? new ClipboardEvent("paste", { ...init, clipboardData: data })
    : new DragEvent(kind, { ...init, dataTransfer: data });
  on.dispatchEvent(event);
  return event.defaultPrevented;
}

function shown() {
  const $ = (id) => document.getElementById(id);
  return { edit3: $("Edit3").value, edit2: $("Edit2").value, format: $("RadioButton11").checked ? "4:3" : "3:2",
           error: $("ErrorBox").open ? $("ErrorBox-text").textContent : null,
           announced: $("Announcement").textContent, focus: document.activeElement?.id ?? "" };
}

function closeErrorBox() {
  document.getElementById("ErrorBox-OK").click();
}

// The notice of what was taken: whether it shows, its text, and where it is against the pixel
// field (CSS pixels below the field's bottom, and right of its left edge).
function noticeShown() {
  const notice = document.getElementById("Notice");
  const field = document.getElementById("Edit3").getBoundingClientRect();
  const box = notice.getBoundingClientRect();
  return { shown: !notice.hidden, text: notice.textContent,
           below: Math.round(box.top - field.bottom), right: Math.round(box.left - field.left) };
}

// The picker's own opening replaced by a count of its openings, and whether each key's own
// action was prevented (as seen after the page's handlers).
function countPickerOpenings() {
  window.pickerOpened = 0;
  document.getElementById("Button5-files").click = () => { window.pickerOpened += 1; };
  window.addEventListener("keydown", (event) => { window.keyPrevented = event.defaultPrevented; });
}

// The picker's button: whether it shows, its box, and its place in its panel.
function pickerButton() {
  const button = document.getElementById("Button5");
  const box = button.getBoundingClientRect();
  const panel = document.getElementById("Panel3").getBoundingClientRect();
  return { display: getComputedStyle(button).display, width: box.width, height: box.height,
           left: Math.round(box.left - panel.left), top: Math.round(box.top - panel.top),
           coarse: matchMedia("(any-pointer: coarse)").matches };
}

// A Blob of `gibibytes` GiB whose start is the chosen file's, dropped on the window.
function dropLargeBlob(gibibytes) {
  const $ = (id) => document.getElementById(id);
  const mebibyte = new Blob([new Uint8Array(1024 * 1024)]);
  const blob = new File([$("TestFiles").files[0], ...Array(gibibytes * 1024).fill(mebibyte)], "gross.heic");
  const data = new DataTransfer();
  data.items.add(blob);
  $("Form2").dispatchEvent(new DragEvent("drop", { dataTransfer: data, bubbles: true, cancelable: true }));
  return blob.size;
}

// --- The tests ------------------------------------------------------------------------------

const server = new Server(SITE, path.join(WORK, "port"));
serversForTests(server);

async function withFiles(driver, paths) {
  await driver.js(addFileInput);
  await driver.upload("TestFiles", paths);
}

// What a browser does when something is shared with the installed page: a form posted to
// the share target, with the chosen files as its photo ("photo"), an empty file part
// ("empty") or none ("none"). Waits until the page it leads to is ready.
async function share(driver, part) {
  const navigated = driver.page.waitForNavigation({ waitUntil: "load" });
  await driver.js((which) => {
    const form = document.createElement("form");
    form.method = "post";
    form.enctype = "multipart/form-data";
    form.action = "teilen";
    const input = which === "photo" ? document.getElementById("TestFiles") : document.createElement("input");
    if (which !== "photo") {
      input.type = which === "none" ? "text" : "file";
    }
    input.name = which === "none" ? "titel" : "foto";
    form.append(input);
    document.body.append(form);
    form.submit();
  }, part);
  await navigated;
  await driver.page.waitForFunction(() => document.documentElement.dataset.ready === "true");
}

const ready = async (driver, check, what) => waitFor(() => driver.js(shown), check, { every: 20, tries: 500 })
  .catch(() => { throw new Error(what); });

for (const engine of TESTED_ENGINES) {
  describe(engine, () => {
    let driver;
    browserForTests(engine, (started) => { driver = started; });

    test("every photo of the material gives its longer side and its format", async () => {
      assert.ok(MATERIAL, "TARVIMO_PHOTOS names no folder of the material");
      const rows = table("golden.tsv");
      await driver.open(server.url);
      await withFiles(driver, rows.map(([file]) => path.join(MATERIAL, file)));
      // The format before: the other one, so that each change shows; for neither ratio, each
      // in turn, which must stay.
      const before = rows.map(([, , , format], i) => (format === "3:2" || (format === "-" && i % 2) ? "4:3" : "3:2"));
      const results = await driver.js(dropEachFile, "Edit3", before);
      const wrong = rows.filter(([, longer, , format], i) =>
        JSON.stringify(results[i]) !== JSON.stringify([longer, format === "-" ? before[i] : format]))
        .map(([file]) => `${file}: ${JSON.stringify(results[rows.findIndex((row) => row[0] === file)])}`);
      assert.deepEqual(wrong, []);
    });

    test("every broken or foreign file of the material is refused", async () => {
      const rows = table("refused.tsv");
      await driver.open(server.url);
      await withFiles(driver, rows.map(([file]) => path.join(MATERIAL, file)));
      const results = await driver.js(dropEachFile, "Form2", rows.map(() => "3:2"));
      const wrong = rows.filter(([file, refusal], i) => results[i] !== `'${path.basename(file)}' ${
        refusal === "kein lesbares Foto" ? "ist kein lesbares Foto" : "hat keine gültige Bildgröße"}.`)
        .map(([file]) => file);
      assert.deepEqual(wrong, []);
    });

    test("a drop anywhere on the main window, and nowhere else; text as always", async () => {
      await driver.open(server.url);
      assert.equal(await driver.js(() => document.getElementById("Edit3").title), TOOLTIP);
      await withFiles(driver, [photoFile("Hoch.png", 3000, 4000)]);
      for (const target of ["Edit3", "Edit2", "Memo1", "Button2", "Panel1", "Form2-caption"]) {
        await driver.js(() => { document.getElementById("Edit3").value = ""; });
        assert.equal(await driver.js(handOver, "dragover", "files", target), true, target);
        assert.equal(await driver.js(handOver, "drop", "files", target), true, target);
        await ready(driver, (s) => s.edit3 === "4000", `taken on ${target}`);
      }
      // Announced in the next frame, so that the same text is announced again.
      const after = await ready(driver, (s) => s.announced !== "", "the announcement");
      assert.deepEqual([after.format, after.edit2, after.announced],
                       ["4:3", "", "'Hoch.png': 4000 × 3000 Pixel, 4 : 3"]);
      // Outside the main window the browser opens nothing, and nothing is taken.
      await driver.js(() => { document.getElementById("Edit3").value = ""; });
      assert.equal(await driver.js(handOver, "drop", "files", "body"), true);
      await driver.click("Button4");
      assert.equal(await driver.js(handOver, "drop", "files", "Form1-Button1"), true);
      assert.equal(await driver.js(handOver, "drop", "address", "body", "https://example.org/"), true);
      await new Promise((resolve) => setTimeout(resolve, 300));
      assert.deepEqual([(await driver.js(shown)).edit3, (await driver.js(shown)).error], ["", null]);
      // Text dropped on a field is the field's to take, as it always was.
      assert.equal(await driver.js(handOver, "dragover", "text", "Edit2", "300"), false);
      assert.equal(await driver.js(handOver, "drop", "text", "Edit2", "300"), false);
    });

    test("pastes: files, then a picture, and text as always", async (context) => {
      await driver.open(server.url);
      const carried = await driver.js(() => {
        const data = new DataTransfer();
        data.setData("text/plain", "x");
        return new ClipboardEvent("paste", { clipboardData: data }).clipboardData?.getData("text/plain") === "x";
      });
      if (!carried) {
        context.skip(`${engine} gives a paste that a script makes none of its data`);
        return;
      }
      await withFiles(driver, [photoFile("Quer.png", 3000, 2000)]);
      await driver.click("Edit2");
      assert.equal(await driver.js(handOver, "paste", "files", "Edit2"), true);
      await ready(driver, (s) => s.edit3 === "3000", "the pasted file");
      const after = await driver.js(shown);
      assert.deepEqual([after.edit2, after.focus], ["", "Edit2"]);
      await driver.js(() => { document.getElementById("Edit3").value = ""; });
      assert.equal(await driver.js(handOver, "paste", "picture", "Button2"), true);
      await ready(driver, (s) => s.edit3 === "3000", "the pasted picture");
      // With the focus nowhere, a paste goes to the main window in front.
      await driver.js(() => { document.getElementById("Edit3").value = ""; document.activeElement?.blur(); });
      assert.equal(await driver.js(handOver, "paste", "files", "body"), true);
      await ready(driver, (s) => s.edit3 === "3000", "the file pasted with the focus nowhere");
      assert.equal(await driver.js(handOver, "paste", "text", "Edit2", "6000"), false);
      // Cells of a spreadsheet, text with a picture of it: on a field the text is meant; on a
      // button, the picture.
      await driver.js(() => { document.getElementById("Edit3").value = ""; });
      assert.equal(await driver.js(handOver, "paste", "cells", "Edit2", "6000"), false);
      await new Promise((resolve) => setTimeout(resolve, 300));
      assert.deepEqual([(await driver.js(shown)).edit3, (await driver.js(shown)).error], ["", null]);
      assert.equal(await driver.js(handOver, "paste", "cells", "Button2", "6000"), true);
      await ready(driver, (s) => s.edit3 === "3000", "the picture of the cells");
    });

    test("each refusal in the error box, the fields unchanged", async () => {
      await driver.open(server.url);
      const gone = photoFile("fehlt.png", 640, 480);
      const letter = path.join(WORK, "Brief.txt");
      fs.writeFileSync(letter, "Liebe Grüße aus dem Urlaub\n");
      const cases = [
        ["files", letter, "'Brief.txt' ist kein lesbares Foto."],
        ["files", photoFile("leer.png", 0, 480), "'leer.png' hat keine gültige Bildgröße."],
        // Gone after it was chosen: as the engine tells it, not found or not readable.
        ["files", gone, /^'fehlt\.png' (wurde nicht gefunden|konnte nicht gelesen werden)\.$/],
        ["address", "https://example.org/Foto.jpg", "'https://example.org/Foto.jpg' ist keine lokale Datei."],
      ];
      for (const [what, source, message] of cases) {
        await driver.open(server.url);
        await driver.js(() => { document.getElementById("Edit3").value = "3000"; });
        if (what === "files") {
          await withFiles(driver, [source]);
          if (source === gone) {
            // Gone after the browser took it in, as it takes in a dropped file: with its size.
            await driver.js(() => document.getElementById("TestFiles").files[0].size);
            fs.rmSync(gone);
          }
        }
        await driver.js(handOver, "drop", what, "Edit3", source);
        const after = await ready(driver, (s) => s.error !== null, String(message));
        if (message instanceof RegExp) {
          assert.match(after.error, message);
        } else {
          assert.equal(after.error, message);
        }
        assert.equal(after.edit3, "3000");
        console.log(`# ${engine}: ${after.error}`);
        // Nothing is taken while the box is open, nor once it has closed.
        if (what === "address") {
          await withFiles(driver, [photoFile("Danach.png", 5000, 4000)]);
          await driver.js(handOver, "drop", "address", "Edit3", "https://example.org/b.jpg");
          await driver.js(handOver, "drop", "files", "Edit3");
          await new Promise((resolve) => setTimeout(resolve, 200));
          assert.deepEqual([(await driver.js(shown)).error, (await driver.js(shown)).edit3], [message, "3000"]);
        }
        await driver.js(closeErrorBox);
        await new Promise((resolve) => setTimeout(resolve, 200));
        assert.deepEqual([(await driver.js(shown)).error, (await driver.js(shown)).edit3], [null, "3000"]);
      }
    });

    test("the picker: a photo chosen is taken and named; Strg+O opens it; closed, nothing changes", async () => {
      await driver.open(server.url);
      // With a mouse, or headless with no pointer at all, the wide layout has no button.
      assert.equal((await driver.js(pickerButton)).display, "none");
      await driver.click("Edit2");
      await driver.upload("Button5-files", [photoFile("Gewaehlt.png", 6000, 4000)]);
      const after = await ready(driver, (s) => s.edit3 === "6000" && s.announced !== "", "the chosen photo");
      const notice = "'Gewaehlt.png': 6000 × 4000 Pixel, 3 : 2";
      assert.deepEqual([after.format, after.announced, after.focus, after.error], ["3:2", notice, "Edit2", null]);
      // The notice below the pixel field, until the next key.
      assert.deepEqual(await driver.js(noticeShown), { shown: true, text: notice, below: 2, right: 0 });
      await driver.key("ArrowLeft");
      assert.equal((await driver.js(noticeShown)).shown, false);
      // Strg+O and ⌘O open the same picker, in place of the browser's own "open file".
      await driver.js(countPickerOpenings);
      await driver.key("Control+o");
      assert.deepEqual(await driver.js(() => [window.pickerOpened, window.keyPrevented]), [1, true]);
      await driver.key("Meta+o");
      assert.deepEqual(await driver.js(() => [window.pickerOpened, window.keyPrevented]), [2, true]);
      // Closed without a photo: nothing changes, and the focus is back where it was.
      await driver.js(() => {
        document.activeElement.blur();
        document.getElementById("Button5-files").dispatchEvent(new Event("cancel"));
      });
      const closed = await driver.js(shown);
      assert.deepEqual([closed.edit3, closed.format, closed.focus, closed.error], ["6000", "3:2", "Edit2", null]);
    });

    test("what a browser drags out of a page: a link is refused, a picture gives its size", async () => {
      await driver.open(server.url);
      await withFiles(driver, [photoFile("image.png", 4000, 3000)]);
      const link = "http://127.0.0.1:41817/seite.html";
      for (const target of ["Edit3", "Form2"]) {
        await driver.js(() => { document.getElementById("Edit3").value = "1234"; });
        assert.equal(await driver.js(handOver, "drop", "link", target, link), true, target);
        const refused = await ready(driver, (s) => s.error !== null, `the link on ${target}`);
        assert.deepEqual([refused.error, refused.edit3], [`'${link}' ist keine lokale Datei.`, "1234"]);
        await driver.js(closeErrorBox);
      }
      // A picture, named by the last segment of its address.
      assert.equal(await driver.js(handOver, "drop", "page picture", "Edit3",
                                   "http://127.0.0.1:41817/bilder/Gro%C3%9Fes%20Bild.png"), true);
      const taken = await ready(driver, (s) => s.edit3 === "4000" && s.announced !== "", "the page's picture");
      assert.deepEqual([taken.format, taken.announced, taken.error],
                       ["4:3", "'Großes Bild.png': 4000 × 3000 Pixel, 4 : 3", null]);
    });

    test("a Blob of several gibibytes is read by its start", async () => {
      await driver.open(server.url);
      await withFiles(driver, [path.join(MATERIAL, "exiv2/test/data/IMG_3578.heic")]);
      const started = Date.now();
      assert.ok(await driver.js(dropLargeBlob, 3) > 3 * 1024 ** 3);
      await ready(driver, (s) => s.edit3 === "4032", "the large Blob");
      console.log(`# ${engine}: a Blob of 3 GiB read in ${Date.now() - started} ms`);
    });

    if (engine === "chromium") {
      test("a drop as the system delivers one: a file, and a folder refused", async () => {
        await driver.open(server.url);
        const page = driver.page;
        const at = await driver.js(() => {
          const box = document.getElementById("Edit3").getBoundingClientRect();
          return { x: box.x + box.width / 2, y: box.y + box.height / 2 };
        });
        const folder = fs.mkdtempSync(path.join(os.tmpdir(), "Urlaub-"));
        for (const [file, check] of [[photoFile("System.png", 6000, 4000), (s) => s.edit3 === "6000"],
                                     [folder, (s) => s.error === `'${path.basename(folder)}' ist ein Ordner, kein Foto.`]]) {
          const data = { items: [], files: [file], dragOperationsMask: 1 };
          await page.mouse.dragEnter(at, data);
          await page.mouse.dragOver(at, data);
          await page.mouse.drop(at, data);
          await ready(driver, check, `the system's drop of ${file}`);
        }
      });

      test("the share target of the installed page", async () => {
        await driver.open(server.url, { profile: true });
        await driver.js(() => navigator.serviceWorker.ready);
        await driver.reload();
        assert.equal(await driver.js(() => Boolean(navigator.serviceWorker.controller)), true);
        const manifest = await driver.js(() => fetch("manifest.webmanifest").then((r) => r.json()));
        assert.equal(manifest.share_target.action, "./teilen");
        // What a browser does when a photo is shared with the installed page: a form posted
        // to the target. The page's policy lets no form of its own be sent, so only the
        // test's does, with the policy set aside for it.
        await driver.page.setBypassCSP(true);
        await driver.reload();
        await withFiles(driver, [photoFile("Geteilt.png", 4000, 3000)]);
        await share(driver, "photo");
        await ready(driver, (s) => s.edit3 === "4000" && s.format === "4:3", "the shared photo");
        assert.equal(await driver.js(() => location.search), "");
        // A share that holds no photo, with an empty file part or with none: the page opens as
        // it is, with no box.
        for (const part of ["empty", "none"]) {
          await driver.reload();
          await share(driver, part);
          await new Promise((resolve) => setTimeout(resolve, 500));
          const after = await driver.js(shown);
          assert.deepEqual([after.error, after.edit3, await driver.js(() => location.search)],
                           [null, "", ""], part);
        }
        await driver.page.setBypassCSP(false);
      });

      test("the installed page: file handlers of the one list, the first file launched", async () => {
        await driver.open(server.url);
        const manifest = await driver.js(() => fetch("manifest.webmanifest").then((r) => r.json()));
        const accept = await driver.js(() => document.getElementById("Button5-files").accept);
        assert.deepEqual(manifest.share_target.params.files[0].accept, accept.split(","));
        assert.deepEqual(manifest.launch_handler, { client_mode: "focus-existing" });
        const handled = manifest.file_handlers[0].accept;
        assert.equal(manifest.file_handlers[0].action, "./");
        for (const [type, extensions] of Object.entries(handled)) {
          assert.match(type, /^image\/[a-z0-9.+-]+$/, "a specific type of picture");
          for (const extension of extensions) assert.match(extension, /^\.[a-z0-9]+$/, "in lower case");
        }
        assert.ok(handled["image/x-canon-cr2"].includes(".cr2") && handled["image/jpeg"].includes(".jpg"));
        // What the browser does when the page is opened with files: a queue whose consumer
        // takes the first.
        await driver.page.evaluateOnNewDocument(() => {
          Object.defineProperty(window, "launchQueue", { configurable: true, value: {
            setConsumer: (consumer) => { window.launchConsumer = consumer; } } });
        });
        await driver.reload();
        await withFiles(driver, [photoFile("IMG_0001.PNG", 3000, 2000), photoFile("IMG_0002.PNG", 4000, 3000)]);
        await driver.js(() => window.launchConsumer({ files: [...document.getElementById("TestFiles").files]
          .map((file) => ({ getFile: async () => file })) }));
        const launched = await ready(driver, (s) => s.edit3 === "3000" && s.announced !== "", "the launched file");
        assert.deepEqual([launched.format, launched.announced], ["3:2", "'IMG_0001.PNG': 3000 × 2000 Pixel, 3 : 2"]);
      });

      test("a phone and a tablet, with touch: 'Foto wählen…' opens the picker", async () => {
        // At a phone's width in the one column, at a tablet's in the wide layout at its place.
        const devices = [["phone", 390, 844, null], ["tablet", 1024, 768, { left: 8, top: 78 }]];
        for (const [device, width, height, place] of devices) {
          await driver.open(server.url);
          await driver.page.emulate({
            viewport: { width, height, deviceScaleFactor: 2, isMobile: true, hasTouch: true },
            userAgent: await driver.browser.userAgent() });
          const button = await driver.js(pickerButton);
          assert.equal(button.coarse, true, `${device}: a touch screen`);
          assert.notEqual(button.display, "none", device);
          assert.ok(button.width >= 44 && button.height >= 44, `${device}: ${button.width}x${button.height}`);
          if (place !== null) {
            assert.deepEqual([button.left, button.top, Math.round(button.width), Math.round(button.height)],
                             [place.left, place.top, 96, 48], device);
          }
          // Next in the tab order after the pixel field.
          await driver.click("Edit3");
          await driver.key("Tab");
          assert.equal((await driver.js(shown)).focus, "Button5", device);
          await driver.screenshot(path.join(WORK, `chromium-${device}-picker.png`), { fullPage: false });
          // Touched, it opens the browser's picker; a photo chosen there is taken.
          const at = await driver.js(() => {
            const box = document.getElementById("Button5").getBoundingClientRect();
            return { x: box.x + box.width / 2, y: box.y + box.height / 2 };
          });
          const [chooser] = await Promise.all([driver.page.waitForFileChooser({ timeout: 5000 }),
                                               driver.page.touchscreen.tap(at.x, at.y)]);
          assert.equal(chooser.isMultiple(), false);
          await chooser.accept([photoFile(`${device}.jpg.png`, 4032, 3024)]);
          const after = await ready(driver, (s) => s.edit3 === "4032" && s.announced !== "",
                                    `${device}: the chosen photo`);
          assert.deepEqual([after.format, after.announced], ["4:3", `'${device}.jpg.png': 4032 × 3024 Pixel, 4 : 3`]);
          assert.equal((await driver.js(noticeShown)).shown, true, device);
        }
        await driver.page.emulate({ viewport: { width: 1024, height: 768 }, userAgent: await driver.browser.userAgent() });
      });
    }
  });
}
