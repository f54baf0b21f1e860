// A static server for the browser build, with the types and headers the page needs. Also the
// server behind the tests, which close it to see the page start without a network.
import { createServer } from "node:http";
import { createReadStream, statSync } from "node:fs";
import { extname, join, normalize, resolve, sep } from "node:path";

const TYPES = {
  ".html": "text/html; charset=utf-8",
  ".js": "text/javascript; charset=utf-8",
  ".mjs": "text/javascript; charset=utf-8",
  ".css": "text/css; charset=utf-8",
  ".wasm": "application/wasm",
  ".data": "application/octet-stream",
  ".json": "application/json",
  ".webmanifest": "application/manifest+json",
  ".png": "image/png",
  ".svg": "image/svg+xml",
};

export function serve(root, { port = 0, host = "127.0.0.1", log = false } = {}) {
  const base = resolve(root);
  const server = createServer((req, res) => {
    let path;
    try {
      path = decodeURIComponent(new URL(req.url, "http://x").pathname);
    } catch {
      res.writeHead(400).end();
      return;
    }
    // Only files under the served folder, whatever the dots say.
    const file = normalize(join(base, path.endsWith("/") ? path + "index.html" : path));
    if (file !== base && !file.startsWith(base + sep)) {
      res.writeHead(403).end();
      return;
    }
    let st;
    try {
      st = statSync(file);
    } catch {
      st = null;
    }
    if (!st || !st.isFile() || (req.method !== "GET" && req.method !== "HEAD")) {
      res.writeHead(404, { "Content-Type": "text/plain" }).end("not found");
      return;
    }
    res.writeHead(200, {
      "Content-Type": TYPES[extname(file)] || "application/octet-stream",
      "Content-Length": st.size,
      // Threads in the page need cross-origin isolation; it costs a single-threaded page nothing.
      "Cross-Origin-Opener-Policy": "same-origin",
      "Cross-Origin-Embedder-Policy": "require-corp",
      "Cache-Control": "no-cache",
      "X-Content-Type-Options": "nosniff",
    });
    if (log) console.log(req.method, path);
    if (req.method === "HEAD") res.end();
    else createReadStream(file).pipe(res);
  });
  const sockets = new Set();
  server.on("connection", (s) => {
    sockets.add(s);
    s.on("close", () => sockets.delete(s));
  });
  return new Promise((ok, fail) => {
    server.once("error", fail);
    server.listen(port, host, () => {
      const addr = server.address();
      ok({
        url: `http://${host === "0.0.0.0" ? "127.0.0.1" : host}:${addr.port}/`,
        port: addr.port,
        close: () =>
          new Promise((done) => {
            for (const s of sockets) s.destroy();
            server.close(() => done());
          }),
      });
    });
  });
}

// node tests/web/serve.mjs FOLDER [PORT] [HOST]
if (import.meta.url === `file://${process.argv[1]}`) {
  const [root = "build-web", port = "8080", host = "127.0.0.1"] = process.argv.slice(2);
  const s = await serve(root, { port: Number(port), host, log: true });
  console.log(`serving ${root} on http://${host}:${s.port}/`);
}
