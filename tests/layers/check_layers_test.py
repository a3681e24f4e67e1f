#!/usr/bin/env python3
"""check-layers on small trees of its own, then on the real one: check_layers_test.py CHECKER RULES SRC."""
import pathlib
import subprocess
import sys
import tempfile
import unittest

CHECKER, RULES, SOURCE = sys.argv[1:4]

# Three areas, lowest first; lobby links core only.
FIXTURE_RULES = "core:\nl10n: core\nlobby: core\n"


def run(rules, files):
    with tempfile.TemporaryDirectory() as root:
        tree = pathlib.Path(root, "src")
        for name, text in {"core/Base.h": "#pragma once\n", "l10n/Text.h": "#pragma once\n", **files}.items():
            path = tree / name
            path.parent.mkdir(parents=True, exist_ok=True)
            path.write_text(text)
        rules_file = pathlib.Path(root, "layers.txt")
        rules_file.write_text(rules)
        done = subprocess.run([sys.executable, CHECKER, str(rules_file), str(tree)], capture_output=True,
                              text=True)
        return done.returncode, done.stderr.replace(root, "")


class CheckLayersTest(unittest.TestCase):
    def test_refuses_what_the_declarations_do_not_allow(self):
        cases = [
            ("a lower area includes a higher one", FIXTURE_RULES,
             {"core/Probe.cpp": '#include "core/Base.h"\n#include "lobby/Menu.h"\n'},
             ['/src/core/Probe.cpp:2: core includes "lobby/Menu.h"', "lobby sits above core"]),
            ("an area below that is not linked", FIXTURE_RULES,
             {"lobby/Menu.h": '#pragma once\n#include "l10n/Text.h"\n'},
             ['/src/lobby/Menu.h:2: lobby includes "l10n/Text.h"', "zorvik_lobby does not link zorvik_l10n"]),
            ("a library linking an area above it", "core: lobby\nlobby: core\n", {},
             ["zorvik_core links zorvik_lobby, which is not below it"]),
            ("a library linking no area", "core: gui\n", {}, ["zorvik_core links zorvik_gui, which is no area"]),
        ]
        for name, rules, files, messages in cases:
            with self.subTest(name):
                status, errors = run(rules, files)
                self.assertEqual(status, 1, errors)
                for message in messages:
                    self.assertIn(message, errors)

    def test_passes_includes_the_declarations_allow(self):
        status, errors = run(FIXTURE_RULES, {
            "lobby/Menu.cpp": '#include "lobby/Menu.h"\n#include "core/Base.h"\n#include <vector>\n'
                              '#include "engine/Object.h"\n',
            "l10n/Text.cpp": '#include "core/Base.h"\n',
        })
        self.assertEqual((status, errors), (0, ""))

    def test_the_game_keeps_its_layers(self):
        done = subprocess.run([sys.executable, CHECKER, RULES, SOURCE], capture_output=True, text=True)
        self.assertEqual((done.returncode, done.stderr), (0, ""))


if __name__ == "__main__":
    unittest.main(argv=sys.argv[:1])
