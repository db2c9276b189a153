#!/usr/bin/env python3
"""Serves build-web/site/ as a phone gets it from a real server: each file's
brotli or gzip copy (FILE.br, FILE.gz) when the browser accepts it, with the
type of the file itself, and "no-cache" so that a new build is seen at once
(the service worker keeps the copies for offline play).

  serve.py [SITE] [--port 8000] [--bind 127.0.0.1]

Prints "serving http://ADDRESS:PORT/" once it listens (port 0: any free port).
"""
import argparse
import http.server
import os
import sys

TYPES = {
    ".html": "text/html; charset=utf-8",
    ".js": "text/javascript; charset=utf-8",
    ".wasm": "application/wasm",
    ".data": "application/octet-stream",
    ".json": "application/json",
    ".webmanifest": "application/manifest+json",
    ".png": "image/png",
}


class Handler(http.server.BaseHTTPRequestHandler):
    site = "."

    def log_message(self, format, *args):
        pass

    def do_HEAD(self):
        self.send(body=False)

    def do_GET(self):
        self.send(body=True)

    def send(self, body):
        path = self.path.split("?", 1)[0].split("#", 1)[0]
        if path.endswith("/"):
            path += "index.html"
        name = os.path.normpath(path.lstrip("/"))
        full = os.path.join(self.site, name)
        if name.startswith("..") or os.path.isabs(name) or not os.path.isfile(full):
            self.send_error(404)
            return
        accepted = self.headers.get("Accept-Encoding", "")
        encoding, chosen = None, full
        for suffix, token in ((".br", "br"), (".gz", "gzip")):
            if token in accepted and os.path.isfile(full + suffix):
                encoding, chosen = token, full + suffix
                break
        with open(chosen, "rb") as f:
            data = f.read()
        self.send_response(200)
        self.send_header("Content-Type", TYPES.get(os.path.splitext(name)[1], "application/octet-stream"))
        self.send_header("Content-Length", str(len(data)))
        self.send_header("Cache-Control", "no-cache")
        self.send_header("Vary", "Accept-Encoding")
        if encoding:
            self.send_header("Content-Encoding", encoding)
        self.end_headers()
        if body:
            self.wfile.write(data)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("site", nargs="?", default=os.path.join(os.path.dirname(__file__), "../../build-web/site"))
    parser.add_argument("--port", type=int, default=8000)
    parser.add_argument("--bind", default="127.0.0.1")
    args = parser.parse_args()
    Handler.site = os.path.abspath(args.site)
    server = http.server.ThreadingHTTPServer((args.bind, args.port), Handler)
    print("serving http://%s:%d/" % server.server_address[:2], flush=True)
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass


if __name__ == "__main__":
    sys.exit(main())
