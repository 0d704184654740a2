// The browser engines for the page's tests (scripts/lib/engines.mjs drives them): which of
// them a run drives, and a browser or server for the tests of a block or a file.

import { after, before } from "node:test";
import { ENGINES, launch } from "../../scripts/lib/engines.mjs";

export { ENGINES, launch, waitFor } from "../../scripts/lib/engines.mjs";

// The engines a test run drives: those that TARVIMO_WEB_ENGINES names, all three unless it
// names fewer.
export const TESTED_ENGINES = (process.env.TARVIMO_WEB_ENGINES ?? ENGINES.join(" "))
  .split(/\s+/).filter(Boolean);

// For the tests of the block it is called in: `engine`'s browser, started before them (and
// handed to `use`), closed after them.
export function browserForTests(engine, use) {
  let driver = null;
  before(async () => {
    driver = await launch(engine);
    await use(driver);
  });
  after(async () => {
    await driver?.close();
  });
}

// For the tests of the file it is called in: the servers, started before them, stopped after.
export function serversForTests(...servers) {
  before(async () => {
    await Promise.all(servers.map((server) => server.start()));
  });
  after(async () => {
    await Promise.all(servers.map((server) => server.stop()));
  });
}
