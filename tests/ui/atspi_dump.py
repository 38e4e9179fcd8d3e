#!/usr/bin/python3
"""Prints the accessibility tree of a running program as the desktop's accessibility bus shows
it to screen readers: one line per object, "role | name | description", indented by depth.
Usage: atspi_dump.py <program name> [seconds to wait for it]"""
import sys
import time

import pyatspi


def find_app(name, wait):
    deadline = time.time() + wait
    while time.time() < deadline:
        desktop = pyatspi.Registry.getDesktop(0)
        for app in desktop:
            if app is not None and app.name == name and app.childCount > 0:
                return app
        time.sleep(0.5)
    return None


def dump(node, depth, out):
    try:
        role = node.getRoleName()
        name = node.name or ""
        description = node.description or ""
    except Exception:  # an object that went away while walking
        return
    out.append("%s%s | %s | %s" % ("  " * depth, role, name, description.replace("\n", " ")))
    for child in node:
        if child is not None:
            dump(child, depth + 1, out)


def main():
    name = sys.argv[1]
    wait = float(sys.argv[2]) if len(sys.argv) > 2 else 20
    app = find_app(name, wait)
    if app is None:
        print("no application named %s on the accessibility bus" % name)
        return 1
    lines = []
    dump(app, 0, lines)
    print("\n".join(lines))
    return 0


if __name__ == "__main__":
    sys.exit(main())
