// A small static server for the page's folder, on 127.0.0.1 only: it sends a file's
// precompressed copy when the browser takes that encoding, and nothing outside the folder.
import { createServer } from "node:http";
import { existsSync, readFileSync, statSync } from "node:fs";
import { extname, join, normalize, resolve, sep } from "node:path";

const [folder, port = "8047"] = process.argv.slice(2);
const root = resolve(folder);
const types = {
  ".html": "text/html; charset=utf-8", ".js": "text/javascript", ".wasm": "application/wasm",
  ".data": "application/octet-stream", ".png": "image/png", ".webmanifest": "application/manifest+json",
};

const server = createServer((request, response) => {
  const path = decodeURIComponent(new URL(request.url, "http://localhost").pathname);
  const file = resolve(join(root, normalize(path.endsWith("/") ? path + "index.html" : path)));
  if ((file !== root && !file.startsWith(root + sep)) || !existsSync(file) || !statSync(file).isFile()) {
    response.writeHead(404, { "Content-Type": "text/plain" });
    return response.end("Not found\n");
  }
  const accepted = String(request.headers["accept-encoding"] || "");
  const headers = { "Content-Type": types[extname(file)] || "application/octet-stream", "Vary": "Accept-Encoding",
                    "Cache-Control": "no-cache" };
  let body = file;
  for (const [encoding, suffix] of [["br", ".br"], ["gzip", ".gz"]]) {
    if (accepted.includes(encoding) && existsSync(file + suffix)) {
      body = file + suffix;
      headers["Content-Encoding"] = encoding;
      break;
    }
  }
  response.writeHead(200, headers);
  response.end(request.method === "HEAD" ? undefined : readFileSync(body));
});
server.listen(Number(port), "127.0.0.1", () => {
  console.log(`Bakehouse is served on http://127.0.0.1:${server.address().port}/ (Ctrl+C stops it)`);
});
