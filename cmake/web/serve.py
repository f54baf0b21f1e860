#!/usr/bin/env python3
"""Serves the browser build: serve.py FOLDER HOST PORT.

Gives the wasm its own type (browsers compile it while it downloads only then), compresses what
the browser accepts compressed, and asks the browser to check back for every file so a rebuilt
game is picked up at once (the page's offline cache keeps it for when there is no network).
"""
import functools
import gzip
import http.server
import os
import sys

TYPES = {
    ".wasm": "application/wasm",
    ".js": "text/javascript",
    ".data": "application/octet-stream",
    ".json": "application/json",
    ".webmanifest": "application/manifest+json",
    ".html": "text/html; charset=utf-8",
}


class Handler(http.server.SimpleHTTPRequestHandler):
    extensions_map = {**http.server.SimpleHTTPRequestHandler.extensions_map, **TYPES}

    def end_headers(self):
        self.send_header("Cache-Control", "no-cache")
        self.send_header("X-Content-Type-Options", "nosniff")
        super().end_headers()

    def send_head(self):
        path = self.translate_path(self.path)
        if (os.path.isfile(path) and "gzip" in self.headers.get("Accept-Encoding", "")
                and os.path.splitext(path)[1] in (".wasm", ".js", ".data", ".html")):
            cached = path + ".gz"
            if (not os.path.exists(cached)
                    or os.path.getmtime(cached) < os.path.getmtime(path)):
                with open(path, "rb") as src, gzip.open(cached + ".tmp", "wb", 6) as dst:
                    dst.write(src.read())
                os.replace(cached + ".tmp", cached)
            f = open(cached, "rb")
            self.send_response(200)
            self.send_header("Content-Type", self.guess_type(path))
            self.send_header("Content-Encoding", "gzip")
            self.send_header("Content-Length", str(os.path.getsize(cached)))
            self.send_header("Vary", "Accept-Encoding")
            self.end_headers()
            return f
        return super().send_head()

    def log_message(self, fmt, *args):
        sys.stderr.write("web: %s\n" % (fmt % args))


def main():
    folder, host, port = sys.argv[1], sys.argv[2], int(sys.argv[3])
    handler = functools.partial(Handler, directory=folder)
    server = http.server.ThreadingHTTPServer((host, port), handler)
    shown = "localhost" if host == "127.0.0.1" else host
    print("web: serving %s on http://%s:%d/ (Ctrl+C stops)" % (folder, shown, port), flush=True)
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass


if __name__ == "__main__":
    main()
