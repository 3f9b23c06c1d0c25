#!/usr/bin/env python3
"""Every test that starts Wine programs through scripts/wine-exec.sh (as CMake's emulator or handed
to a Python test) asks ctest for a desktop (orvanta_uses_wine in cmake/Testing.cmake); a test that
does not would run its windows on a desktop that another test is using.

    check_desktop_requests.py --ctest CTEST --build BUILD_DIR
"""
import argparse
import json
import subprocess
import sys


def desktops_asked(test):
    for prop in test.get("properties", []):
        if prop.get("name") == "RESOURCE_GROUPS":
            for group in prop.get("value", []):
                if any(r.get(".type") == "desktops" for r in group.get("requirements", [])):
                    return True
    return False


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--ctest", required=True)
    ap.add_argument("--build", required=True)
    args = ap.parse_args()
    listing = subprocess.run([args.ctest, "--show-only=json-v1"], cwd=args.build, capture_output=True, text=True,
                             timeout=120, check=True)
    tests = json.loads(listing.stdout)["tests"]
    wine_tests = [t for t in tests if any("wine-exec.sh" in part for part in t.get("command", []))]
    missing = [t["name"] for t in wine_tests if not desktops_asked(t)]
    for name in missing:
        print(f"FAIL: {name} runs Wine programs without asking for a desktop (orvanta_uses_wine)")
    print(f"{len(wine_tests)} tests run Wine programs, {len(missing)} of them without a desktop")
    return 1 if missing or not wine_tests else 0


if __name__ == "__main__":
    sys.exit(main())
