// One way to drive the page in each browser engine, all from Debian's packages: Chromium
// through its DevTools protocol and Firefox through WebDriver BiDi (both with puppeteer-core),
// WebKitGTK through its WebDriver server (WebKitWebDriver, with selenium-webdriver). Each
// driver offers the same few operations, so that every scenario runs unchanged in each: for
// the page's tests, its pictures and its benchmarks. The drivers are the pinned ones of
// scripts/lib/package-lock.json (npm ci in scripts/lib).

import { spawn } from "node:child_process";
import fs from "node:fs";
import os from "node:os";
import path from "node:path";
import { fileURLToPath } from "node:url";
import puppeteer from "puppeteer-core";
import { Builder, By, Key } from "selenium-webdriver";
import input from "selenium-webdriver/lib/input.js";
import { findMiniBrowser, freePort, waitForPort } from "./browsers.mjs";

// Chromium as root on a machine without a network.
const CHROMIUM_ARGS = ["--no-sandbox", "--disable-background-networking",
                       "--disable-component-update", "--disable-sync", "--no-first-run",
                       "--disable-gpu", "--lang=de-DE", "--accept-lang=de-DE"];

// Where the engines' own output is kept.
const LOGS = path.resolve(path.dirname(fileURLToPath(import.meta.url)), "../../build/web-test");

// --- puppeteer-core: Chromium (CDP) and Firefox (WebDriver BiDi) ---------------------------

class PuppeteerDriver {
  setsLanguage = true;  // German, from the start

  constructor(engine, browser) {
    this.engine = engine;
    this.browser = browser;
    this.page = null;
  }

  async version() {
    return this.browser.version();
  }

  // A fresh context each time: no service worker, cache or state of an earlier page. With
  // `profile`, the browser's own profile instead, as a user's (where Chromium can install).
  // Waits until the page is ready, or with `until: "failed"` until it says it cannot be.
  async open(url, { width = 1024, height = 768, profile = false, until = "true" } = {}) {
    await this.textSession?.detach().catch(() => {});
    this.textSession = null;
    if (this.context) {
      await this.context.close();
    } else if (this.page) {
      await this.page.close();
    }
    this.context = profile ? null : await this.browser.createBrowserContext();
    this.page = await (profile ? this.browser : this.context).newPage();
    await this.page.setViewport({ width, height });
    await this.page.goto(url, { waitUntil: "load" });
    await this.page.waitForFunction((state) => document.documentElement.dataset.ready === state,
                                    {}, until);
  }

  async size(width, height) {
    await this.page.setViewport({ width, height });
  }

  // Runs `fn` in the page with `values` (plain data), and gives what it returns (awaited).
  async js(fn, ...values) {
    return this.page.evaluate(fn, ...values);
  }

  // Runs a library's source in the page, as the driver's own script: the page's policy
  // forbids code from text to the page itself.
  async inject(source) {
    await this.page.evaluate(source);
  }

  async click(id) {
    await this.page.click(`#${id}`);
  }

  // A click at a point of the page (CSS pixels from the top-left corner of the viewport).
  async clickAt(x, y) {
    await this.page.mouse.click(x, y);
  }

  async type(text) {
    await this.page.keyboard.type(text);
  }

  // Gives the file input `id` these files of this machine, as a user's choice does.
  async upload(id, paths) {
    const chooser = await this.page.$(`#${id}`);
    await chooser.uploadFile(...paths);
    await chooser.dispose();
  }

  // "Tab", "Shift+Tab", "Enter", "Escape", "Space", "ArrowDown"...
  async key(name) {
    const keys = name.split("+").map((k) => (k === "Space" ? " " : k));
    for (const k of keys.slice(0, -1)) await this.page.keyboard.down(k);
    await this.page.keyboard.press(keys[keys.length - 1]);
    for (const k of keys.slice(0, -1).reverse()) await this.page.keyboard.up(k);
  }

  // The whole page, or with `fullPage` false the viewport alone (a whole-page picture lays
  // the page out anew, at the browser's own text size).
  async screenshot(file, { fullPage = true } = {}) {
    await this.page.screenshot({ path: file, fullPage });
  }

  // How many nodes of the engine's accessibility tree have this name and role (any role
  // where it is null).
  async countAccessible(role, name) {
    const handles = await this.page.$$(role === null ? `aria/${name}` : `aria/${name}[role="${role}"]`);
    const count = handles.length;
    await Promise.all(handles.map((handle) => handle.dispose()));
    return count;
  }

  async reload() {
    await this.page.reload({ waitUntil: "load" });
    await this.page.waitForFunction(() => document.documentElement.dataset.ready === "true");
  }

  // Presses at the first point, moves through the others and lifts at the last, with a mouse
  // or, in Chromium, a finger ("touch").
  async drag(points, { pointer = "mouse" } = {}) {
    const [first, ...rest] = points;
    if (pointer === "touch") {
      await this.page.touchscreen.touchStart(first.x, first.y);
      for (const point of rest) await this.page.touchscreen.touchMove(point.x, point.y);
      await this.page.touchscreen.touchEnd();
      return;
    }
    if (pointer === "pen") {
      // Chromium only: a pen's events through the protocol's mouse input with its pointer type.
      const session = await this.page.createCDPSession();
      const send = (type, { x, y }) => session.send("Input.dispatchMouseEvent", {
        type, x, y, button: "left", buttons: type === "mouseReleased" ? 0 : 1, clickCount: 1,
        pointerType: "pen" });
      await send("mousePressed", first);
      for (const point of rest) await send("mouseMoved", point);
      await send("mouseReleased", rest[rest.length - 1]);
      await session.detach();
      return;
    }
    await this.page.mouse.move(first.x, first.y);
    await this.page.mouse.down();
    for (const point of rest) await this.page.mouse.move(point.x, point.y, { steps: 4 });
    await this.page.mouse.up();
  }

  // Chromium only (launch offers it as setTextSize): the user's default text size, in CSS
  // pixels (16 unless changed). The setting holds while its session does: until the next page.
  async chromiumTextSize(pixels) {
    this.textSession = await this.page.createCDPSession();
    await this.textSession.send("Page.setFontSizes", { fontSizes: { standard: pixels } });
  }

  // Chromium only (launch offers it as reportsInstallability): the reasons it could not install
  // the page as an app.
  async installabilityErrors() {
    const session = await this.page.createCDPSession();
    const { installabilityErrors } = await session.send("Page.getInstallabilityErrors");
    await session.detach();
    return installabilityErrors.map((error) => error.errorId);
  }

  async close() {
    await this.browser.close();
  }
}

// Chromium's whole accessibility tree, the (role, name) of each node that it does not ignore,
// through its DevTools protocol. Chromium leaves a label element out of the tree and keeps
// its text: that text, under a label, counts as the label ("LabelText").
async function chromiumTree(page) {
  const session = await page.createCDPSession();
  const { nodes } = await session.send("Accessibility.getFullAXTree");
  await session.detach();
  const byId = new Map(nodes.map((node) => [node.nodeId, node]));
  return nodes.filter((node) => !node.ignored).map((node) => {
    const role = node.role?.value ?? "";
    const parent = byId.get(node.parentId)?.role?.value;
    return { role: role === "StaticText" && parent === "LabelText" ? "LabelText" : role,
             name: node.name?.value ?? "" };
  });
}

// --- selenium-webdriver: WebKitGTK through WebKitWebDriver ---------------------------------

const SELENIUM_KEYS = { Tab: Key.TAB, Enter: Key.ENTER, Escape: Key.ESCAPE, Space: Key.SPACE,
                        Shift: Key.SHIFT, ArrowDown: Key.ARROW_DOWN, ArrowUp: Key.ARROW_UP,
                        ArrowLeft: Key.ARROW_LEFT, Backspace: Key.BACK_SPACE,
                        Control: Key.CONTROL, Meta: Key.META };

class SeleniumDriver {
  setsLanguage = false;

  constructor(engine, driver, server) {
    this.engine = engine;
    this.driver = driver;
    this.server = server;
  }

  async version() {
    const capabilities = await this.driver.getCapabilities();
    return `${capabilities.getBrowserName()} ${capabilities.getBrowserVersion()}`;
  }

  // WebKitGTK takes its language from the system's locale, and the web root has no German
  // one (only C): unless `ownLanguage`, the page is told that the browser's language has
  // changed to German, as the browser tells it when the user changes it.
  async open(url, { width = 1024, height = 768, ownLanguage = false, until = "true" } = {}) {
    await this.size(width, height);
    await this.driver.get("about:blank");
    await this.driver.get(url);
    await this.waitUntilReady(until);
    if (!ownLanguage) {
      await this.js(() => {
        Object.defineProperty(navigator, "languages", { configurable: true, get: () => ["de-DE"] });
        window.dispatchEvent(new Event("languagechange"));
      });
    }
  }

  async reload() {
    await this.driver.navigate().refresh();
    await this.waitUntilReady();
  }

  async waitUntilReady(state = "true") {
    await this.driver.wait(async () => (await this.js((wanted) =>
      document.documentElement.dataset.ready === wanted, state)), 10000);
  }

  // The viewport's size, by the window's size less its frame. The viewport follows a new
  // window size some time after the window has taken it, later the busier the machine: the
  // frame is measured only from a viewport that has followed.
  async size(width, height) {
    const window = this.driver.manage().window();
    const viewport = () => this.js(() => [innerWidth, innerHeight]);
    let inner = await viewport();
    for (let attempt = 0; attempt < 5 && (inner[0] !== width || inner[1] !== height); attempt++) {
      const outer = await window.getRect();
      await window.setRect({ width: width + outer.width - inner[0], height: height + outer.height - inner[1] });
      inner = await settled(viewport, inner);
    }
    if (inner[0] !== width || inner[1] !== height) {
      throw new Error(`the viewport stays ${inner.join("×")}, not ${width}×${height}`);
    }
  }

  async js(fn, ...values) {
    return this.driver.executeScript(fn, ...values);
  }

  async inject(source) {
    await this.driver.executeScript(`${source}; return true;`);
  }

  async click(id) {
    await this.driver.findElement(By.id(id)).click();
  }

  async clickAt(x, y) {
    await this.driver.actions({ async: true }).move({ x: Math.round(x), y: Math.round(y) })
      .click().perform();
  }

  async type(text) {
    await this.driver.actions({ async: true }).sendKeys(text).perform();
  }

  async upload(id, paths) {
    await this.driver.findElement(By.id(id)).sendKeys(paths.join("\n"));
  }

  // As PuppeteerDriver.drag, with a mouse, a finger ("touch") or a pen ("pen"): WebDriver's
  // pointer actions of that kind.
  async drag(points, { pointer = "mouse" } = {}) {
    const kind = { mouse: input.Pointer.Type.MOUSE, touch: input.Pointer.Type.TOUCH,
                   pen: input.Pointer.Type.PEN }[pointer];
    const device = new input.Pointer(`${pointer}-1`, kind);
    const at = (point) => device.move({ x: Math.round(point.x), y: Math.round(point.y),
                                        duration: 50 });
    const [first, ...rest] = points;
    const actions = [at(first), device.press(), ...rest.map(at), device.release()];
    await this.driver.actions({ async: true }).insert(device, ...actions).perform();
    await this.driver.actions().clear();
  }

  async key(name) {
    const keys = name.split("+").map((k) => SELENIUM_KEYS[k] ?? k);
    let actions = this.driver.actions({ async: true });
    for (const k of keys.slice(0, -1)) actions = actions.keyDown(k);
    actions = actions.sendKeys(keys[keys.length - 1]);
    for (const k of keys.slice(0, -1).reverse()) actions = actions.keyUp(k);
    await actions.perform();
  }

  async screenshot(file) {
    fs.writeFileSync(file, Buffer.from(await this.driver.takeScreenshot(), "base64"));
  }

  // WebDriver's computed role and label of every element in the page's windows.
  async computedRolesAndNames() {
    const elements = await this.driver.findElements(
      By.css("#Form2, #Form2 *, #Form1, #Form1 *"));
    const found = [];
    for (const element of elements) {
      if (!(await element.isDisplayed().catch(() => false))) continue;
      const role = await element.getAriaRole().catch(() => "");
      let name = await element.getAccessibleName().catch(() => "");
      // WebDriver gives a label element no name (WebKit no role either): its text is what it
      // says, unless it holds its control (a radio button's caption, part of the radio button).
      if (name === "" && (await element.getTagName()) === "label" &&
          (await element.findElements(By.css("input"))).length === 0) {
        name = await element.getText();
      }
      const id = await element.getAttribute("id");
      found.push({ id, role, name });
    }
    return found;
  }

  async countAccessible(role, name) {
    return (await this.computedRolesAndNames())
      .filter((node) => node.role === role && node.name === name).length;
  }

  async close() {
    await this.driver.quit().catch(() => {});
    this.server.kill();
  }
}

// Waits until `read` gives what `done` accepts (within `tries` readings `every` ms apart);
// gives the last reading.
export async function waitFor(read, done, { every = 100, tries = 100 } = {}) {
  let value;
  for (let i = 0; i < tries; i++) {
    value = await read();
    if (done(value)) break;
    await new Promise((resolve) => setTimeout(resolve, every));
  }
  return value;
}

// What `read` gives once it differs from `earlier` and two readings in a row agree (within
// five seconds).
async function settled(read, earlier) {
  const same = (a, b) => JSON.stringify(a) === JSON.stringify(b);
  let last = earlier;
  return waitFor(read, (now) => {
    const done = !same(now, earlier) && same(now, last);
    last = now;
    return done;
  }, { every: 50 });
}

// A configuration folder in which MiniBrowser draws its tool bar's buttons and address field
// as small as they go, so that its window can be as narrow as a phone's screen (its usual tool
// bar keeps it 447 px wide at least). The page itself is drawn by WebKit, not by these rules.
function narrowChromeConfig() {
  const folder = fs.mkdtempSync(path.join(os.tmpdir(), "tarvimo-minibrowser-"));
  const rules = "button, entry, button *, entry * { min-width: 0; min-height: 0; padding: 0; " +
                "margin: 0; border-width: 0; font-size: 1px; }\n";
  for (const gtk of ["gtk-3.0", "gtk-4.0"]) {
    fs.mkdirSync(path.join(folder, gtk));
    fs.writeFileSync(path.join(folder, gtk, "gtk.css"), rules);
  }
  return folder;
}

// --- Starting an engine ---------------------------------------------------------------------

export const ENGINES = ["chromium", "firefox", "webkit"];

export async function launch(engine) {
  if (engine === "chromium") {
    const browser = await puppeteer.launch({
      executablePath: "/usr/bin/chromium", headless: true, args: CHROMIUM_ARGS,
      env: { ...process.env, LANGUAGE: "de_DE", LANG: "de_DE.UTF-8" },
    });
    const driver = new PuppeteerDriver(engine, browser);
    driver.fullTree = () => chromiumTree(driver.page);
    driver.reportsInstallability = true;
    driver.pointers = ["touch", "pen"];
    driver.setTextSize = (pixels) => driver.chromiumTextSize(pixels);
    return driver;
  }
  if (engine === "firefox") {
    const browser = await puppeteer.launch({
      browser: "firefox", executablePath: "/usr/bin/firefox-esr", headless: true,
      extraPrefsFirefox: { "intl.accept_languages": "de-DE", "intl.locale.requested": "de-DE",
                           "browser.shell.checkDefaultBrowser": false },
    });
    const driver = new PuppeteerDriver(engine, browser);
    driver.pointers = ["touch"];
    return driver;
  }
  if (engine === "webkit") {
    const port = await freePort();
    // The browser's language is the one its environment names, whatever this machine's is:
    // German, as for Chromium ("C.UTF-8" would reach the page as the language tag "C").
    // What it and MiniBrowser print goes to a log beside the screenshots: a browser that ends
    // under a test leaves its reason there.
    fs.mkdirSync(LOGS, { recursive: true });
    const log = fs.openSync(path.join(LOGS, `webkit-${port}.log`), "w");
    const server = spawn("WebKitWebDriver", [`--port=${port}`, "--host=127.0.0.1"],
                         { stdio: ["ignore", log, log],
                           env: { ...process.env, LANGUAGE: "de_DE", LANG: "de_DE.UTF-8",
                                  XDG_CONFIG_HOME: narrowChromeConfig() } });
    await waitForPort(port, 20);
    const binary = findMiniBrowser();
    const capabilities = { browserName: "MiniBrowser",
                           "webkitgtk:browserOptions": { binary, args: ["--automation"] } };
    const driver = await new Builder().usingServer(`http://127.0.0.1:${port}`)
      .withCapabilities(capabilities).build();
    const webkit = new SeleniumDriver(engine, driver, server);
    // Its WebDriver server delivers a pen's press but none of its moves or its release.
    webkit.pointers = ["touch"];
    return webkit;
  }
  if (engine === "chromedriver") {
    // Chromium again, through its WebDriver server: for WebDriver's computed roles and labels.
    const port = await freePort();
    const server = spawn("chromedriver", [`--port=${port}`], { stdio: "ignore" });
    await waitForPort(port, 20);
    const capabilities = { browserName: "chrome",
                           "goog:chromeOptions": { binary: "/usr/bin/chromium",
                                                   args: ["--headless", ...CHROMIUM_ARGS] } };
    const driver = await new Builder().usingServer(`http://127.0.0.1:${port}`)
      .withCapabilities(capabilities).build();
    const selenium = new SeleniumDriver(engine, driver, server);
    selenium.setsLanguage = true;
    return selenium;
  }
  throw new Error(`no engine ${engine}`);
}
