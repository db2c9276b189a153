#!/usr/bin/env python3
"""What the first frame needs (the page, the engine and the first data
package) as a server sends it, against the download it may cost.

  sizes.py SITE
"""
import os
import sys

FIRST_FRAME = ["index.html", "biryani.js", "biryani.wasm", "menus.data"]
LIMITS = ((".br", "brotli", 850000), (".gz", "gzip", 1000000))


def main():
    site = sys.argv[1]
    passed = failed = 0
    for suffix, name, limit in LIMITS:
        size = sum(os.path.getsize(os.path.join(site, f + suffix)) for f in FIRST_FRAME)
        ok = size <= limit
        print("%s the first frame's files as %s: %d bytes (at most %d)" % ("ok  " if ok else "FAIL", name, size, limit))
        passed, failed = passed + ok, failed + (not ok)
    print("sizes: %d passed, %d failed" % (passed, failed))
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
