// Finishes the page's folder: the service worker with this version's list of files, and
// a Brotli and a gzip copy of every file for the server to send when the browser takes it.
import { createHash } from "node:crypto";
import { readdirSync, readFileSync, writeFileSync } from "node:fs";
import { join } from "node:path";
import { brotliCompressSync, constants, gzipSync } from "node:zlib";

const [site, workerSource] = process.argv.slice(2);
const files = readdirSync(site).filter((name) => !name.endsWith(".br") && !name.endsWith(".gz")).sort();
const hash = createHash("sha256");
for (const name of files) hash.update(name).update(readFileSync(join(site, name)));
const version = hash.digest("hex").slice(0, 16);
const worker = readFileSync(workerSource, "utf8")
  .replace("@VERSION@", version)
  .replace("@FILES@", JSON.stringify(["./", ...files]));
writeFileSync(join(site, "service-worker.js"), worker);
for (const name of [...files, "service-worker.js"]) {
  const content = readFileSync(join(site, name));
  writeFileSync(join(site, name + ".br"), brotliCompressSync(content, {
    params: { [constants.BROTLI_PARAM_QUALITY]: 11, [constants.BROTLI_PARAM_SIZE_HINT]: content.length },
  }));
  writeFileSync(join(site, name + ".gz"), gzipSync(content, { level: 9 }));
}
console.log(`version ${version}`);
