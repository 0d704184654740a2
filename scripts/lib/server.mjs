// The page served as a host serves it, for its tests, its pictures and its benchmarks.

import { spawn } from "node:child_process";
import fs from "node:fs";
import path from "node:path";
import { fileURLToPath } from "node:url";

const REPO = path.resolve(path.dirname(fileURLToPath(import.meta.url)), "../..");

// web/serve.py on a folder: on a free port the first time, and on the same one again after
// stop(), so that pages opened before still reach it.
export class Server {
  constructor(folder, portFile) {
    this.folder = folder;
    this.portFile = portFile;
    this.port = 0;
    this.process = null;
  }

  get url() {
    return `http://127.0.0.1:${this.port}/`;
  }

  async start() {
    fs.mkdirSync(path.dirname(this.portFile), { recursive: true });
    fs.rmSync(this.portFile, { force: true });
    this.process = spawn("python3", [path.join(REPO, "web/serve.py"), "--port", String(this.port),
                                     "--port-file", this.portFile, this.folder],
                         { stdio: ["ignore", "ignore", "inherit"] });
    for (let i = 0; i < 100 && !fs.existsSync(this.portFile); i++) {
      await new Promise((resolve) => setTimeout(resolve, 100));
    }
    this.port = Number(fs.readFileSync(this.portFile, "utf8"));
    return this;
  }

  // No host to reach, as on a phone without a network.
  async stop() {
    if (!this.process) return;
    const exited = new Promise((resolve) => this.process.once("exit", resolve));
    this.process.kill();
    await exited;
    this.process = null;
  }
}
