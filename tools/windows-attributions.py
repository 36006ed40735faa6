#!/usr/bin/env python3
"""Prints the attributions of the third-party code inside the Windows Qt DLLs: for each
library Qt carries (its qt_attribution.json files, kept by tools/windows-build.sh beside
the Qt build), its name, version, licence and copyright, then the licence text it ships.

Usage: tools/windows-attributions.py FOLDER > Qt-third-party.txt
"""
import json
import pathlib
import sys

# Parts of Qt's source that a Windows build of Core, Gui, Widgets and Network leaves out.
NOT_IN_WINDOWS_BUILD = {"xcb", "android", "gradle", "wasm", "forkfd", "VulkanMemoryAllocator"}


def entries(path):
    # Some of Qt's files hold raw tabs inside strings, which strict JSON refuses.
    data = json.loads(path.read_text(encoding="utf-8"), strict=False)
    return data if isinstance(data, list) else [data]


def main():
    root = pathlib.Path(sys.argv[1])
    out = sys.stdout
    out.write("Third-party code inside the Qt DLLs of this package, with the licence each is\n"
              "used under. Taken from the qt_attribution.json files of Qt's source.\n")
    for path in sorted(root.rglob("qt_attribution.json")):
        if path.parent.name in NOT_IN_WINDOWS_BUILD:
            continue
        for entry in entries(path):
            out.write("\n" + "=" * 78 + "\n")
            out.write(f"{entry.get('Name', entry.get('Id', path.parent.name))}")
            if entry.get("Version"):
                out.write(f" {entry['Version']}")
            out.write("\n")
            for key in ("License", "Copyright", "Homepage"):
                if entry.get(key):
                    value = entry[key]
                    if isinstance(value, list):
                        value = "\n  ".join(value)
                    out.write(f"{key}: {value}\n")
            names = entry.get("LicenseFile") or entry.get("LicenseFiles") or []
            if isinstance(names, str):
                names = [names]
            for name in names:
                licence = path.parent / pathlib.Path(name).name
                if licence.is_file():
                    out.write("\n" + licence.read_text(encoding="utf-8", errors="replace"))
    return 0


if __name__ == "__main__":
    sys.exit(main())
