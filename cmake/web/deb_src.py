#!/usr/bin/env python3
"""Prints deb-src lines for the Debian suites this machine's apt is configured with.

Reads /etc/apt/sources.list and /etc/apt/sources.list.d/*.list and *.sources (the files apt
itself reads) and keeps only the entries of Debian's own archive.
"""
import glob
import os
import re

DEBIAN_ARCHIVE = re.compile(r"^https?://[^/]*debian\.org/debian(-security)?/?$")


def one_line_entries(path):
    with open(path, encoding="utf-8") as f:
        for line in f:
            line = line.split("#", 1)[0].strip()
            if not line.startswith("deb "):
                continue
            options = ""
            m = re.match(r"deb\s+\[([^\]]*)\]\s+(.*)", line)
            rest = line[4:].strip()
            if m:
                options, rest = m.group(1), m.group(2)
            parts = rest.split()
            if len(parts) < 3:
                continue
            signed = re.search(r"signed-by=(\S+)", options)
            yield parts[0], [parts[1]], parts[2:], signed.group(1) if signed else None


def deb822_entries(path):
    with open(path, encoding="utf-8") as f:
        text = f.read()
    for stanza in re.split(r"\n\s*\n", text):
        fields = {}
        key = None
        for line in stanza.splitlines():
            if line.startswith("#") or not line.strip():
                continue
            if line[0].isspace() and key:
                fields[key] += " " + line.strip()
                continue
            key, _, value = line.partition(":")
            key = key.strip().lower()
            fields[key] = value.strip()
        if "deb" not in fields.get("types", "").split():
            continue
        if fields.get("enabled", "yes").lower() == "no":
            continue
        signed = fields.get("signed-by")
        for uri in fields.get("uris", "").split():
            yield uri, fields.get("suites", "").split(), fields.get("components", "").split(), signed


def main():
    files = []
    if os.path.exists("/etc/apt/sources.list"):
        files.append(("list", "/etc/apt/sources.list"))
    files += [("list", p) for p in sorted(glob.glob("/etc/apt/sources.list.d/*.list"))]
    files += [("822", p) for p in sorted(glob.glob("/etc/apt/sources.list.d/*.sources"))]
    seen = set()
    for kind, path in files:
        entries = one_line_entries(path) if kind == "list" else deb822_entries(path)
        for uri, suites, components, signed in entries:
            if not DEBIAN_ARCHIVE.match(uri):
                continue
            for suite in suites:
                line = "deb-src {}{} {} {}".format(
                    "[signed-by={}] ".format(signed) if signed and signed.startswith("/") else "",
                    uri, suite, " ".join(components))
                if line not in seen:
                    seen.add(line)
                    print(line)


if __name__ == "__main__":
    main()
