// The page's photo reader under Node, through the one module that owns it in the page
// (web/photos.js, as make web builds it into build/web with photo.mjs and photo.wasm): every
// file of the material (TARVIMO_PHOTOS, with the tables of tests/photo) read as a Blob of the
// file on disk, only the ranges it asks for; the bytes it reads of a file of 4 GiB; and the
// refusals of files that fail, answer late or are replaced.

import assert from "node:assert/strict";
import fs from "node:fs";
import path from "node:path";
import { describe, test } from "node:test";

import { REPO, SITE } from "./shared.mjs";

const { loadPhotos, Refusal } = await import(path.join(SITE, "photos.js"));
const photos = await loadPhotos({
  source: () => fs.promises.readFile(path.join(SITE, "photo.wasm")),
});

const MATERIAL = process.env.TARVIMO_PHOTOS;
const FORMATS = { "3:2": "3:2", "4:3": "4:3", "-": "" };

function table(name) {
  return fs.readFileSync(path.join(REPO, "tests/photo", name), "utf8").split("\n")
    .filter((line) => line && !line.startsWith("#")).map((line) => line.split("\t"));
}

// The file on disk as the page meets a file, its size, its name and slices of it, read only
// when asked for (Node's own Blob of a file gives files of 4 GiB a size of 0); it counts the
// bytes asked of it.
async function counted(file) {
  const handle = await fs.promises.open(file);
  const { size } = await handle.stat();
  const counter = { read: 0 };
  return {
    counter,
    close: () => handle.close(),
    blob: {
      size,
      name: path.basename(file),
      slice(start, end) {
        counter.read += end - start;
        return {
          async arrayBuffer() {
            const bytes = new Uint8Array(Math.max(0, Math.min(end, size) - start));
            await handle.read(bytes, 0, bytes.length, start);
            return bytes.buffer;
          },
        };
      },
    },
  };
}

// The error box's text of a read that fails.
async function shownBy(reading) {
  try {
    await reading;
  } catch (error) {
    assert.equal(error.name, "PhotoError", String(error));
    return error.shown;
  }
  assert.fail("no refusal");
}

describe("the material", () => {
  test("is there", () => assert.ok(MATERIAL, "TARVIMO_PHOTOS names no folder of the material"));

  test("every photo gives its longer side and its format", async () => {
    const rows = table("golden.tsv");
    assert.ok(rows.length > 400);
    let most = 0;
    const ratios = { "3:2": "3 : 2", "4:3": "4 : 3", "-": "weder 3 : 2 noch 4 : 3" };
    for (const [file, longer, shorter, format] of rows) {
      const { blob, counter, close } = await counted(path.join(MATERIAL, file));
      const taken = await photos.read(blob);
      await close();
      assert.deepEqual([taken.pixels, taken.format], [longer, FORMATS[format]], file);
      assert.equal(taken.notice, `'${blob.name}': ${longer} × ${shorter} Pixel, ${ratios[format]}`);
      most = Math.max(most, counter.read);
    }
    assert.ok(most <= 64 * 1024, `${most} bytes of one file`);
  });

  test("every broken or foreign file is refused", async () => {
    for (const [file, refusal] of table("refused.tsv")) {
      const { blob, close } = await counted(path.join(MATERIAL, file));
      const message = refusal === "kein lesbares Foto" ? "ist kein lesbares Foto"
        : "hat keine gültige Bildgröße";
      assert.equal(await shownBy(photos.read(blob)), `'${blob.name}' ${message}.`, file);
      await close();
    }
  });

  test("a file of 4 GiB is read by its header alone", async () => {
    const { blob, counter, close } = await counted(path.join(MATERIAL, "made/sparse-4gib.jpg"));
    assert.equal(blob.size, 4 * 1024 ** 3);
    assert.equal((await photos.read(blob)).pixels, "3000");
    await close();
    assert.ok(counter.read <= 8192, `${counter.read} bytes`);
  });

  test("a Blob of several GiB in memory, of parts, costs its header", async () => {
    const header = fs.readFileSync(path.join(MATERIAL, "exiv2/test/data/IMG_3578.heic")).subarray(0, 8192);
    const mebibyte = new Blob([new Uint8Array(1024 * 1024)]);
    const blob = new Blob([header, ...Array(3 * 1024).fill(mebibyte)], { type: "image/heic" });
    assert.ok(blob.size > 3 * 1024 ** 3);
    let read = 0;
    const taken = await photos.read({
      size: blob.size, name: "gross.heic",
      slice: (start, end) => { read += end - start; return blob.slice(start, end); },
    });
    assert.deepEqual([taken.pixels, taken.format], ["4032", "4:3"]);
    assert.ok(read <= 8192, `${read} bytes`);
  });
});

describe("what the page refuses", () => {
  test("each refusal that the page finds itself, quoting the name as it is shown", () => {
    const rows = [
      [Refusal.Folder, "Urlaub", "'Urlaub' ist ein Ordner, kein Foto."],
      [Refusal.NotFound, "fehlt.jpg", "'fehlt.jpg' wurde nicht gefunden."],
      [Refusal.NotLocal, "https://example.org/a.jpg", "'https://example.org/a.jpg' ist keine lokale Datei."],
      [Refusal.Unreadable, "a\u0007b\ud800.jpg", "'a\ufffdb?.jpg' konnte nicht gelesen werden."],
    ];
    for (const [kind, name, shown] of rows) {
      assert.equal(photos.refusal(kind, name).shown, shown);
    }
  });

  test("pasted image data has a name of its own", async () => {
    const png = fs.readFileSync(path.join(MATERIAL, "made/upright.png"));
    assert.equal((await photos.read(new Blob([png]), { pasted: true })).pixels, "3000");
    assert.equal(await shownBy(photos.read(new Blob(["Hallo"]), { pasted: true })),
                 "'Eingefügtes Bild' ist kein lesbares Foto.");
  });

  test("a file that has gone, or cannot be read", async () => {
    const failing = (name) => ({
      size: 1000, name: `${name}.jpg`,
      slice: () => ({ arrayBuffer: () => Promise.reject(new DOMException("gone", name)) }),
    });
    assert.equal(await shownBy(photos.read(failing("NotFoundError"))),
                 "'NotFoundError.jpg' wurde nicht gefunden.");
    assert.equal(await shownBy(photos.read(failing("NotReadableError"))),
                 "'NotReadableError.jpg' konnte nicht gelesen werden.");
  });

  const never = (name) => ({ size: 1000, name, slice: () => ({ arrayBuffer: () => new Promise(() => {}) }) });
  const settle = () => new Promise((resolve) => setImmediate(resolve));

  test("a file without an answer is refused once 5 seconds have passed, a replaced read is not", async (context) => {
    context.mock.timers.enable({ apis: ["setTimeout"] });
    let settled = false;
    const reading = shownBy(photos.read(never("Freigabe.jpg"))).finally(() => { settled = true; });
    context.mock.timers.tick(4999);
    await settle();
    assert.equal(settled, false);
    context.mock.timers.tick(1);
    assert.equal(await reading, "'Freigabe.jpg' konnte nicht gelesen werden.");

    // Two reads without an answer, the first replaced by the second: at their deadline only
    // the second is refused; the first ends as replaced, shown nowhere.
    const first = photos.read(never("erstes.jpg")).catch((error) => error);
    const second = photos.read(never("zweites.jpg")).catch((error) => error);
    context.mock.timers.tick(5000);
    assert.deepEqual([(await first).replaced, (await first).shown], [true, ""]);
    assert.equal((await second).shown, "'zweites.jpg' konnte nicht gelesen werden.");

    // A read that the page stops (a refusal of its own replaces it) ends as replaced too.
    const stopped = photos.read(never("gestoppt.jpg")).catch((error) => error);
    photos.stop();
    context.mock.timers.tick(5000);
    assert.equal((await stopped).replaced, true);
  });

  test("a later read replaces one without an answer", async () => {
    let answer;
    const slow = { size: 1000, name: "langsam.jpg",
                   slice: () => ({ arrayBuffer: () => new Promise((resolve) => { answer = resolve; }) }) };
    const first = photos.read(slow).catch((error) => error);
    const png = fs.readFileSync(path.join(MATERIAL, "made/upright.png"));
    assert.equal((await photos.read(new Blob([png]))).pixels, "3000");
    answer(new ArrayBuffer(16));
    const replaced = await first;
    assert.equal(replaced.name, "PhotoError");
    assert.equal(replaced.replaced, true);
  });
});
