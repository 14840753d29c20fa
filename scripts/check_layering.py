#!/usr/bin/env python3
"""Checks every #include and every target_link_libraries of the tree against LAYERING.

Usage: check_layering.py [SOURCE_ROOT]   (default: the folder above this script)
Prints one line per edge that LAYERING does not allow and exits 1 when there is any.
"""
import os
import re
import sys

SOURCE_EXT = (".c", ".cc", ".cpp", ".cxx", ".h", ".hh", ".hpp", ".hxx", ".inc")
SKIP_DIRS = {".git", "samples"}
INCLUDE_RE = re.compile(r'^\s*#\s*include\s*"([^"]+)"')
TARGET_RE = re.compile(r"\b(add_library|add_executable)\s*\(\s*([A-Za-z0-9_.+-]+)([^)]*)\)", re.S)
TARGET_KEYWORDS = {"STATIC", "SHARED", "MODULE", "OBJECT", "INTERFACE", "IMPORTED", "ALIAS",
                   "EXCLUDE_FROM_ALL", "WIN32", "MACOSX_BUNDLE", "GLOBAL"}
LINK_RE = re.compile(r"\btarget_link_libraries\s*\(([^)]*)\)", re.S)
HELPER_RE = re.compile(r"\b(tornix_add_test|tornix_add_benchmark|tornix_add_fuzzer)\s*\(([^)]*)\)", re.S)
LINK_KEYWORDS = {"PUBLIC", "PRIVATE", "INTERFACE", "LINK_PUBLIC", "LINK_PRIVATE"}


def read_layering(path):
    """folder -> set of folders it names; '*' for any. Raises ValueError on a bad line."""
    rules = {}
    with open(path, encoding="utf-8") as f:
        for number, raw in enumerate(f, 1):
            line = raw.split("#", 1)[0].strip()
            if not line:
                continue
            if ":" not in line:
                raise ValueError(f"{path}:{number}: expected 'folder: used folders'")
            folder, used = line.split(":", 1)
            folder = folder.strip().rstrip("/")
            if folder in rules:
                raise ValueError(f"{path}:{number}: {folder} listed twice")
            rules[folder] = {u.rstrip("/") for u in used.split()}
    for folder, used in rules.items():
        for u in used:
            if u != "*" and u not in rules:
                raise ValueError(f"{path}: {folder} uses {u}, which is not listed")
    return rules


def closure(rules):
    """folder -> every folder it may use, directly or through others; None for any."""
    allowed = {}

    def visit(folder, stack):
        if folder in allowed:
            return allowed[folder]
        if folder in stack:
            raise ValueError("LAYERING has a cycle: " + " -> ".join(stack + [folder]))
        used = rules[folder]
        if "*" in used:
            allowed[folder] = None
            return None
        result = set()
        for u in used:
            result.add(u)
            below = visit(u, stack + [folder])
            if below is None:
                raise ValueError(f"{folder} uses {u}, which may use anything")
            result |= below
        allowed[folder] = result
        return result

    for folder in rules:
        visit(folder, [])
    return allowed


def owner(rel, folders):
    """The listed unit that holds the path (the longest match), or None. A unit is a folder, or
    one module of a folder named by its path without extension (ldt/ldt_format holds
    ldt/ldt_format.h and ldt/ldt_format.cpp)."""
    stem = os.path.splitext(rel)[0]
    best = None
    for f in folders:
        if rel == f or rel.startswith(f + "/") or stem == f:
            if best is None or len(f) > len(best):
                best = f
    return best


def walk(root):
    for dirpath, dirnames, filenames in os.walk(root):
        rel_dir = os.path.relpath(dirpath, root)
        dirnames[:] = sorted(
            d for d in dirnames
            if d not in SKIP_DIRS and not d.startswith("build")
            and not os.path.exists(os.path.join(dirpath, d, "CMakeCache.txt")))
        for name in sorted(filenames):
            yield (name if rel_dir == "." else rel_dir + "/" + name).replace(os.sep, "/")


def include_target(root, rel, included):
    """The tree path an #include "..." names: beside the including file first, then from the root."""
    beside = os.path.normpath(os.path.join(os.path.dirname(rel), included)).replace(os.sep, "/")
    if os.path.isfile(os.path.join(root, beside)):
        return beside
    if os.path.isfile(os.path.join(root, included)):
        return os.path.normpath(included).replace(os.sep, "/")
    return None  # a system or generated header


def cmake_words(text):
    text = re.sub(r"#[^\n]*", "", text)
    return re.findall(r'"[^"]*"|[^\s"]+', text)


def check(root):
    rules = read_layering(os.path.join(root, "LAYERING"))
    allowed = closure(rules)
    folders = list(rules)
    problems = []

    def judge(from_folder, to_folder, where, what):
        if from_folder is None or to_folder is None or from_folder == to_folder:
            return
        ok = allowed[from_folder]
        if ok is not None and to_folder not in ok:
            problems.append(f"{where}: {from_folder} must not use {to_folder} ({what})")

    files = list(walk(root))
    for rel in files:
        if rel.endswith(SOURCE_EXT):
            src = owner(rel, folders)
            if src is None and "/" in rel:
                problems.append(f"{rel}: folder not listed in LAYERING")
                continue
            with open(os.path.join(root, rel), encoding="utf-8", errors="replace") as f:
                for number, line in enumerate(f, 1):
                    m = INCLUDE_RE.match(line)
                    if not m:
                        continue
                    target = include_target(root, rel, m.group(1))
                    if target is not None:
                        judge(src, owner(target, folders), f"{rel}:{number}", f'#include "{m.group(1)}"')

    # Targets by the folder whose CMakeLists.txt defines them.
    cmake_files = [rel for rel in files if os.path.basename(rel) == "CMakeLists.txt"]
    texts = {}
    target_folder = {}
    for rel in cmake_files:
        with open(os.path.join(root, rel), encoding="utf-8") as f:
            texts[rel] = f.read()
        folder = owner(rel, folders)
        base = os.path.dirname(rel)
        for m in TARGET_RE.finditer(re.sub(r"#[^\n]*", "", texts[rel])):
            # A target whose sources all lie in one unit (a module such as ldt/ldt_format, or
            # a subfolder listed on its own) belongs to it, else to the folder that defines it.
            units = set()
            for word in cmake_words(m.group(3)):
                if word in TARGET_KEYWORDS or "$" in word:
                    continue
                src = os.path.normpath(os.path.join(base, word)).replace(os.sep, "/")
                if os.path.isfile(os.path.join(root, src)):
                    units.add(owner(src, folders) or folder)
            target_folder[m.group(2)] = units.pop() if len(units) == 1 else folder
        for m in HELPER_RE.finditer(texts[rel]):
            words = cmake_words(m.group(2))
            if len(words) >= 2 and words[0] == "NAME":
                target_folder[words[1]] = folder
    for rel, text in texts.items():
        folder = owner(rel, folders)
        clean = re.sub(r"#[^\n]*", "", text)
        links = []
        for m in LINK_RE.finditer(clean):
            words = cmake_words(m.group(1))
            links += [(words[0], w) for w in words[1:] if w not in LINK_KEYWORDS]
        for m in HELPER_RE.finditer(clean):
            words = cmake_words(m.group(2))
            name = words[1] if len(words) >= 2 and words[0] == "NAME" else "?"
            in_libs = False
            for w in words:
                if w.isupper() and w.isalpha() or w in ("LIBS",):
                    in_libs = w == "LIBS"
                    continue
                if in_libs:
                    links.append((name, w))
        for source, lib in links:
            from_folder = target_folder.get(source, folder)
            judge(from_folder, target_folder.get(lib), rel, f"{source} links {lib}")
    return problems


def main():
    root = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else
                           os.path.join(os.path.dirname(__file__), ".."))
    try:
        problems = check(root)
    except (OSError, ValueError) as e:
        print(f"check_layering: {e}", file=sys.stderr)
        return 2
    for p in problems:
        print(p)
    if problems:
        print(f"{len(problems)} edge(s) not allowed by LAYERING", file=sys.stderr)
        return 1
    print("layering: every include and link follows LAYERING")
    return 0


if __name__ == "__main__":
    sys.exit(main())
