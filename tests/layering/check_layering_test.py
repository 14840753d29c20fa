#!/usr/bin/env python3
"""The layering check on a copy of the tree: clean it passes, with a planted wrong edge it fails."""
import os
import shutil
import subprocess
import sys
import tempfile
import unittest

SOURCE = os.path.abspath(sys.argv.pop(1) if len(sys.argv) > 1 else
                         os.path.join(os.path.dirname(__file__), "..", ".."))
SCRIPT = os.path.join(SOURCE, "scripts", "check_layering.py")


def ignore(folder, names):
    return [n for n in names if n == ".git" or n.startswith("build")
            or os.path.exists(os.path.join(folder, n, "CMakeCache.txt"))]


class CheckLayering(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.tmp = tempfile.mkdtemp(prefix="layering-")
        # Runs even when the copy below fails, unlike tearDownClass.
        cls.addClassCleanup(shutil.rmtree, cls.tmp, ignore_errors=True)
        cls.tree = os.path.join(cls.tmp, "tree")
        shutil.copytree(SOURCE, cls.tree, ignore=ignore, symlinks=True)

    def run_check(self, tree):
        return subprocess.run([sys.executable, SCRIPT, tree], capture_output=True, text=True)

    def planted(self, name, edits):
        """A fresh copy of the tree with `edits` (path -> function of the old text) applied."""
        tree = os.path.join(self.tmp, name)
        shutil.copytree(self.tree, tree, symlinks=True)
        for rel, edit in edits.items():
            path = os.path.join(tree, rel)
            old = open(path, encoding="utf-8").read() if os.path.exists(path) else ""
            os.makedirs(os.path.dirname(path), exist_ok=True)
            with open(path, "w", encoding="utf-8") as f:
                f.write(edit(old))
        return tree

    def test_the_tree_follows_its_layering(self):
        r = self.run_check(self.tree)
        self.assertEqual(r.returncode, 0, r.stdout + r.stderr)

    def test_wrong_edges_are_reported(self):
        cases = [
            # (what, edits, expected line)
            ("include upwards",
             {"core/files.cpp": lambda t: t + '#include "profiles/qprofile.h"\n'},
             "core must not use profiles"),
            ("include of a folder not named, even one below",
             {"geom3d/geom3d_core.cpp": lambda t: t + '#include "libs/xmldoc/mxmldocx.h"\n'},
             "geom3d must not use libs/xmldoc"),
            ("include written relative to the including file",
             {"libs/mdxfcore/dxf_reader.cpp": lambda t: t + '#include "../../model/qbar.h"\n'},
             "libs/mdxfcore must not use model"),
            ("header including the viewer side",
             {"profiles/bar_shape.h": lambda t: t + '#include "ui/profile_presentation.h"\n'},
             "profiles must not use ui"),
            ("module of a folder listed on its own",
             {"ldt/ldt_format.cpp": lambda t: t + '#include "model/qbar.h"\n'},
             "ldt/ldt_format must not use model"),
            ("link upwards",
             {"geom3d/CMakeLists.txt": lambda t: t + "target_link_libraries(tornix_geom3d PUBLIC tornix_sections)\n"},
             "geom3d must not use sections"),
            ("source in a folder LAYERING does not know",
             {"newfolder/thing.cpp": lambda t: '#include "core/files.h"\n'},
             "newfolder/thing.cpp: folder not listed in LAYERING"),
        ]
        for i, (what, edits, expected) in enumerate(cases):
            with self.subTest(what):
                r = self.run_check(self.planted(f"case{i}", edits))
                self.assertEqual(r.returncode, 1, r.stdout + r.stderr)
                self.assertIn(expected, r.stdout)

    def test_system_headers_and_external_libraries_are_not_edges(self):
        tree = self.planted("external", {
            "core/files.cpp": lambda t: t + '#include "gp_Pnt.hxx"\n#include <QString>\n',
            "core/CMakeLists.txt": lambda t: t + "target_link_libraries(tornix_core PUBLIC TKernel)\n",
        })
        r = self.run_check(tree)
        self.assertEqual(r.returncode, 0, r.stdout + r.stderr)

    def test_a_broken_layering_file_is_an_error(self):
        cases = [
            ("cycle", "platform: core\ncore: platform\n"),
            ("unknown folder", "platform:\ncore: plattform\n"),
            ("no colon", "platform\n"),
        ]
        for i, (what, text) in enumerate(cases):
            with self.subTest(what):
                tree = self.planted(f"bad{i}", {"LAYERING": lambda t, text=text: text})
                r = self.run_check(tree)
                self.assertEqual(r.returncode, 2, r.stdout + r.stderr)


if __name__ == "__main__":
    unittest.main()
