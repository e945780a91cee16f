#!/usr/bin/env python3
"""Fails when an #include or a library link points up or sideways in the layers.

Usage: tools/check_layers.py [BUILD_DIR]

The include lines are read from the sources; the links are those CMake
configures (into BUILD_DIR, default build-layers: a configure only, no build),
from its target graph (--graphviz) and its code model (which sources make
which target). A target that depends on a program only runs it, so only
edges to libraries count. A file belongs to the folder it lies in, a file
under tests/X to folder X (tests/e2e, the real binary's, to app), and a
target to the highest folder its sources lie in.

A folder may use its own code and the folders of the layers below it, never
a folder beside it or above it. Test code (under tests/, tools/ or a testing/
folder, the test helpers, or a file named *_test.cpp, *_fuzz.cpp or
*_bench.cpp) may use the test helpers as well; other code never uses test
code, so the headless backend stays out of the program.
"""

import glob
import json
import os
import re
import subprocess
import sys

# The layers, lowest first.
LAYERS = (
    ("platform",),  # header-only helpers
    ("platform/io", "platform/kit"),
    ("platform/term", "platform/headless"),
    ("tests/support",),
    ("charset", "ti85file"),
    ("commands",),
    ("environment",),
    ("menus", "link", "print", "help", "text_conversion"),
    ("link_ui", "print_ui"),
    ("app",),
    ("tools",),
)
LEVEL = {folder: level for level, folders in enumerate(LAYERS) for folder in folders}
# Test doubles any test may use: the headless screen and the tests' helpers.
TEST_HELPERS = {"platform/headless", "tests/support"}
TEST_FOLDER_OWNERS = {"e2e": "app", "support": "tests/support"}

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))


def folder_of(path):
    """The folder of the layer table a repository path belongs to, or None."""
    if path.startswith("tests/"):
        rest = path[len("tests/"):]
        first = rest.split("/", 1)[0]
        if first in TEST_FOLDER_OWNERS:
            return TEST_FOLDER_OWNERS[first]
        path = rest
    best = None
    for folder in LEVEL:
        if path == folder or path.startswith(folder + "/"):
            if best is None or len(folder) > len(best):
                best = folder
    return best


def is_test_code(path):
    parts = path.split("/")
    return (parts[0] in ("tests", "tools") or "testing" in parts[:-1] or
            any(path.startswith(helper + "/") for helper in TEST_HELPERS) or
            re.search(r"_(test|fuzz|bench)\.cpp$", path) is not None)


def edge_fault(edge, source_folder, target_folder, source_is_test, target_is_test):
    """What is wrong with the edge (described by edge), or None."""
    if target_is_test and not source_is_test:
        return f"{edge}: test code outside the tests"
    if target_folder == source_folder or LEVEL[target_folder] < LEVEL[source_folder]:
        return None
    if source_is_test and target_folder in TEST_HELPERS:
        return None
    kind = "up" if LEVEL[target_folder] > LEVEL[source_folder] else "beside"
    return f"{edge}: {kind} ({source_folder} -> {target_folder})"


def tracked_sources():
    try:
        out = subprocess.run(["git", "ls-files", "*.h", "*.cpp"], cwd=ROOT, check=True,
                             capture_output=True, text=True).stdout
        return [line for line in out.splitlines() if line]
    except (OSError, subprocess.CalledProcessError):
        found = []
        for base, dirs, files in os.walk(ROOT):
            dirs[:] = [d for d in dirs if not d.startswith((".", "build"))]
            for name in files:
                if name.endswith((".h", ".cpp")):
                    found.append(os.path.relpath(os.path.join(base, name), ROOT))
        return found


INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"')


def include_faults():
    faults = []
    for path in tracked_sources():
        source_folder = folder_of(path)
        if source_folder is None:
            faults.append(f"{path}: its folder is not in the layer table")
            continue
        with open(os.path.join(ROOT, path), encoding="utf-8", errors="replace") as f:
            lines = f.readlines()
        for number, line in enumerate(lines, 1):
            match = INCLUDE.match(line)
            if not match:
                continue
            name = match.group(1)
            beside_file = os.path.normpath(os.path.join(os.path.dirname(path), name))
            if os.path.exists(os.path.join(ROOT, beside_file)):
                included = beside_file
            elif os.path.exists(os.path.join(ROOT, name)):
                included = name
            else:
                faults.append(f"{path}:{number}: \"{name}\" is not a file of the tree")
                continue
            target_folder = folder_of(included)
            if target_folder is None:
                faults.append(f"{path}:{number}: \"{name}\" lies in no folder of the layer table")
                continue
            fault = edge_fault(f"{path}:{number}: includes \"{name}\"", source_folder,
                               target_folder, is_test_code(path), is_test_code(included))
            if fault:
                faults.append(fault)
    return faults


def configure(build):
    query = os.path.join(build, ".cmake", "api", "v1", "query")
    os.makedirs(query, exist_ok=True)
    open(os.path.join(query, "codemodel-v2"), "w").close()
    graph = os.path.join(build, "layers", "targets.dot")
    os.makedirs(os.path.dirname(graph), exist_ok=True)
    subprocess.run(["cmake", "-S", ROOT, "-B", build, "-DVORNAK_TESTS=ON", "-DVORNAK_BENCH=ON",
                    "-DVORNAK_FUZZ=ON", f"--graphviz={graph}"],
                   check=True, stdout=subprocess.DEVNULL)
    return graph


def target_folders(build):
    """Target name -> (folder, test code, library) for every target built from sources."""
    reply = os.path.join(build, ".cmake", "api", "v1", "reply")
    index = json.load(open(max(glob.glob(os.path.join(reply, "index-*.json")))))
    codemodel = next(o for o in index["objects"] if o["kind"] == "codemodel")
    model = json.load(open(os.path.join(reply, codemodel["jsonFile"])))
    folders = {}
    for entry in model["configurations"][0]["targets"]:
        target = json.load(open(os.path.join(reply, entry["jsonFile"])))
        if target["type"] == "UTILITY":
            continue
        paths = [s["path"] for s in target.get("sources", []) if not os.path.isabs(s["path"])]
        owners = [folder_of(p) for p in paths]
        if not paths or None in owners:
            continue
        folders[target["name"]] = (max(owners, key=lambda f: LEVEL[f]),
                                   all(is_test_code(p) for p in paths),
                                   target["type"] != "EXECUTABLE")
    return folders


EDGE = re.compile(r'^\s*"(node\d+)" -> "(node\d+)"')
NODE = re.compile(r'^\s*"(node\d+)" \[ label = "([^"]+)"')


def link_faults(build):
    graph = configure(build)
    folders = target_folders(build)
    labels, faults = {}, []
    for line in open(graph):
        if match := NODE.match(line):
            labels[match.group(1)] = match.group(2)
        elif match := EDGE.match(line):
            source, target = labels[match.group(1)], labels[match.group(2)]
            if source not in folders or target not in folders or not folders[target][2]:
                continue  # a library from outside, or a program run (not linked) by the source
            (source_folder, source_is_test, _), (target_folder, target_is_test, _) = (
                folders[source], folders[target])
            fault = edge_fault(f"target {source} links {target}", source_folder, target_folder,
                               source_is_test, target_is_test)
            if fault:
                faults.append(fault)
    return faults


def main():
    build = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else os.path.join(ROOT, "build-layers"))
    includes = include_faults()
    links = link_faults(build)
    for fault in includes + links:
        print(fault)
    print(f"layers: {len(includes)} include faults, {len(links)} link faults")
    return 1 if includes or links else 0


if __name__ == "__main__":
    sys.exit(main())
