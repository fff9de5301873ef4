#!/usr/bin/env python3
"""The tree checks of scripts/ on small trees built for each case: each must name the file,
the line and the rule it breaks, and keep quiet where the rules allow."""
import os
import re
import subprocess
import sys
import tempfile
import unittest

REPO = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))
SCRIPTS = os.path.join(REPO, "scripts")


def write(root, files):
    for path, text in files.items():
        full = os.path.join(root, path)
        os.makedirs(os.path.dirname(full), exist_ok=True)
        with open(full, "w", encoding="utf-8") as out:
            out.write(text)


def run(script, root):
    done = subprocess.run([sys.executable, os.path.join(SCRIPTS, script), root],
                          capture_output=True, text=True)
    return done.returncode, done.stdout + done.stderr


def assert_faults(test, code, out, expected):
    """The output names each expected fault and no other; the exit status says whether any."""
    for fragment in expected:
        test.assertIn(fragment, out)
    faults = [l for l in out.splitlines()
              if re.match(r"^\S+:\d+: ", l) or l.startswith("docs/layering.md:")]
    test.assertEqual(len(faults), len(expected), out)
    test.assertEqual(code, 1 if expected else 0, out)


def layering_with_crossings(rows):
    """The repository's own rule table, with the crossings replaced by `rows`."""
    with open(os.path.join(REPO, "docs", "layering.md"), encoding="utf-8") as rules:
        text = rules.read()
    head, _, _ = text.partition("\n## Deliberate crossings\n")
    table = "| File | Includes | Why |\n|---|---|---|\n" + "".join(
        f"| `{f}` | `{h}` | {why} |\n" for f, h, why in rows)
    return head + "\n## Deliberate crossings\n\n" + table


PLATFORM_CMAKE = {
    "src/platform/ecs/CMakeLists.txt": "lotmerge_library(lotmerge_platform_ecs SOURCES E.cpp)\n",
    "src/platform/ecs/E.h": "#pragma once\n",
    "src/platform/scene/CMakeLists.txt":
        "lotmerge_library(lotmerge_platform_scene SOURCES S.cpp DEPS glm::glm)\n",
    "src/platform/scene/S.h": "#pragma once\n#include <glm/vec3.hpp>\n",
    "src/CMakeLists.txt": "lotmerge_library(lotmerge_game SOURCES ${game_sources}\n"
                          "  DEPS lotmerge_platform glm::glm)\n",
    "src/frame/Hub.h": "#pragma once\n#include \"platform/ecs/E.h\"\n",
    "src/flow/Profile.h": "#pragma once\n#include \"frame/Hub.h\"\n",
    "src/traffic/Car.h": "#pragma once\n#include \"flow/Profile.h\"\n",
}


class LayeringTest(unittest.TestCase):
    # (what the case shows, extra files, crossings, expected fault fragments; none = clean)
    CASES = [
        ("includes downwards and between peers are allowed", {}, [], []),
        ("the platform may not include the game",
         {"src/platform/ecs/Bad.h": '#pragma once\n#include "frame/Hub.h"\n'}, [],
         ['src/platform/ecs/Bad.h:2: include "frame/Hub.h": layer platform (rank 1) may not include layer frame']),
        ("frame may not include a subsystem",
         {"src/frame/Up.cpp": '#include "traffic/Car.h"\n'}, [],
         ['src/frame/Up.cpp:1: include "traffic/Car.h": layer frame (rank 2) may not include layer game']),
        ("only the front ends include SDL, GL or ImGui",
         {"src/flow/Window.cpp": "#include <SDL.h>\n#include <GL/gl.h>\n#include \"imgui.h\"\n",
          "src/app/Window.cpp": "#include <SDL.h>\n#include <GL/gl.h>\n#include \"traffic/Car.h\"\n"}, [],
         ['src/flow/Window.cpp:1: include "SDL.h": only the frontend layer',
          'src/flow/Window.cpp:2: include "GL/gl.h": only the frontend layer',
          'src/flow/Window.cpp:3: include "imgui.h": only the frontend layer']),
        ("a platform module includes only modules it links",
         {"src/platform/scene/S.cpp": '#include "platform/ecs/E.h"\n'}, [],
         ['src/platform/scene/S.cpp:1: include "platform/ecs/E.h": lotmerge_platform_scene uses '
          'lotmerge_platform_ecs without linking it: add lotmerge_platform_ecs to the links of '
          'lotmerge_platform_scene in src/platform/scene/CMakeLists.txt']),
        ("an outside library must be linked by the library that includes it",
         {"src/platform/ecs/V.h": "#pragma once\n#include <glm/vec2.hpp>\n",
          "src/platform/ecs/W.h": "#pragma once\n#include <glm/vec4.hpp>\n",
          "src/traffic/Log.cpp": "#include <fmt/core.h>\n"}, [],
         ['src/platform/ecs/V.h:2: include "glm/vec2.hpp": lotmerge_platform_ecs uses glm::glm without '
          'linking it (and 1 more include(s) of it in lotmerge_platform_ecs)',
          'src/traffic/Log.cpp:1: include "fmt/core.h": lotmerge_game uses fmt::fmt without linking it']),
        ("a new platform module takes its place by its own CMakeLists.txt",
         {"src/platform/canvas/CMakeLists.txt":
              "lotmerge_library(lotmerge_platform_canvas SOURCES C.cpp\n  DEPS lotmerge_platform_scene)\n",
          "src/platform/canvas/C.cpp": '#include "platform/scene/S.h"\n',
          "src/ui/Screen.cpp": '#include "platform/canvas/C.h"\n#include "traffic/Car.h"\n',
          "src/platform/canvas/C.h": "#pragma once\n"}, [], []),
        ("the composition root may include every subsystem, nothing below it may include the root",
         {"src/root/GameApplication.cpp": '#include "traffic/Car.h"\n#include "platform/ecs/E.h"\n',
          "src/root/GameApplication.h": "#pragma once\n",
          "src/flow/Start.cpp": '#include "root/GameApplication.h"\n'}, [],
         ['src/flow/Start.cpp:1: include "root/GameApplication.h": layer game (rank 6) may not include layer root']),
        ("a folder without a layer is an error",
         {"src/newthing/Thing.h": "#pragma once\n"}, [],
         ["src/newthing/Thing.h:1: is in no layer"]),
        ("a named crossing is allowed; a stale one or one the layers allow is an error",
         {"src/frame/Boot.cpp": '#include "flow/Profile.h"\n#include "platform/ecs/E.h"\n'},
         [("src/frame/Boot.cpp", "flow/Profile.h", "loads the profile first"),
          ("src/frame/Boot.cpp", "platform/ecs/E.h", "needless"),
          ("src/frame/Gone.cpp", "flow/Profile.h", "no longer there")],
         ['src/frame/Boot.cpp:2: include "platform/ecs/E.h": the layers allow this include already',
          'the crossing src/frame/Gone.cpp -> "flow/Profile.h" no longer happens']),
    ]

    def test_cases(self):
        for what, files, crossings, expected in self.CASES:
            with self.subTest(what), tempfile.TemporaryDirectory() as root:
                write(root, dict(PLATFORM_CMAKE, **files))
                write(root, {"docs/layering.md": layering_with_crossings(crossings)})
                assert_faults(self, *run("check-layers", root), expected)

    def test_unreadable_rules_are_reported_as_such(self):
        with tempfile.TemporaryDirectory() as root:
            write(root, PLATFORM_CMAKE)
            code, out = run("check-layers", root)
            self.assertEqual(code, 2)
            self.assertIn("docs/layering.md: cannot read it", out)


class FormatTest(unittest.TestCase):
    # (what the case shows, files, expected fault fragments; none = clean)
    CASES = [
        ("formatted code and clean text pass, corpora and binaries are not text",
         {"src/a/Good.cpp": "int Answer() {\n    return 42;\n}\n", "docs/guide.md": "# Guide\n\nText.\n",
          "fuzz/corpus/x/seed": "no newline  ", "content/nav/map.nav": "NAV\0\0 \n"}, []),
        ("code clang-format would change names its first line and the mend",
         {"src/a/Bad.cpp": "int Answer() {\n    return 42;\n}\nint  Other( ){return 1;}\n"},
         ["src/a/Bad.cpp:4: not as clang-format writes it: run clang-format -i src/a/Bad.cpp"]),
        ("text files need a final newline and no trailing blanks or carriage returns",
         {"CMakeLists.txt": "project(x)", "README.md": "# Title\nline  \n",
          "content/a.json": "{\r\n}\r\n"},
         ["CMakeLists.txt:1: no newline at the end", "README.md:2: trailing blanks",
          "content/a.json:1: carriage return"]),
    ]

    def test_cases(self):
        for what, files, expected in self.CASES:
            with self.subTest(what), tempfile.TemporaryDirectory() as root:
                write(root, files)
                with open(os.path.join(REPO, ".clang-format"), encoding="utf-8") as style:
                    write(root, {".clang-format": style.read()})
                assert_faults(self, *run("check-format", root), expected)

    def test_without_the_style_file_nothing_is_judged(self):
        with tempfile.TemporaryDirectory() as root:
            write(root, {"src/a/Good.cpp": "int Answer() {\n    return 42;\n}\n"})
            code, out = run("check-format", root)
            self.assertEqual(code, 2)
            self.assertIn(".clang-format is missing", out)


class GuidesTest(unittest.TestCase):
    TREE = {"src/frame/Hub.h": "#pragma once\n", "docs/other.md": "# Other\n",
            "tools/bake/README.md": "Bakes `src/frame/Hub.h`.\n"}
    # (what the case shows, guide text, expected fault fragments; none = clean)
    CASES = [
        ("existing files, folders, globs, links and placeholders pass",
         "Reads `src/frame/Hub.h` and `src/frame/`, all of `src/frame/*.h`,\n"
         "one `src/platform/<module>/CMakeLists.txt` each; see [other](other.md#top),\n"
         "[the site](https://example.org/x) and `lotmerge --frames` (no path).\n", []),
        ("a moved file, a dead glob and a dead link are named with their line",
         "# Guide\nSee `src/frame/Gone.h`.\nAlso `tests/nothing/*.cpp` and [x](missing.md).\n",
         ["docs/guide.md:2: src/frame/Gone.h: no such file or folder",
          "docs/guide.md:3: tests/nothing/*.cpp: matches no path",
          "docs/guide.md:3: missing.md: no such file or folder"]),
        ("code blocks are examples, not references",
         "```\nsrc/made/up.h `src/made/up.h`\n```\n", []),
    ]

    def test_cases(self):
        for what, guide, expected in self.CASES:
            with self.subTest(what), tempfile.TemporaryDirectory() as root:
                write(root, dict(self.TREE, **{"docs/guide.md": guide}))
                assert_faults(self, *run("check-guides", root), expected)

    def test_the_layout_names_every_folder_of_src_and_every_platform_module(self):
        layout = ("# x\n\n## Layout\n\n```\nsrc/platform/   ecs, scene\nsrc/frame/  bootstrap\n"
                  "```\n")
        with tempfile.TemporaryDirectory() as root:
            write(root, {"README.md": layout, "src/frame/Hub.h": "", "src/platform/ecs/W.h": "",
                         "src/platform/scene/S.h": ""})
            assert_faults(self, *run("check-guides", root), [])
            write(root, {"src/ui/Screen.h": "", "src/platform/canvas/C.h": ""})
            assert_faults(self, *run("check-guides", root), [
                "README.md:6: src/ui/: the layout does not name it",
                "README.md:6: src/platform/canvas/: the layout's list of platform modules"])

    def test_the_readmes_of_the_tools_are_guides_too(self):
        with tempfile.TemporaryDirectory() as root:
            write(root, {"tools/bake/README.md": "Reads `tools/bake/gone.json`.\n"})
            code, out = run("check-guides", root)
            self.assertEqual(code, 1)
            self.assertIn("tools/bake/README.md:1: tools/bake/gone.json", out)


if __name__ == "__main__":
    unittest.main()
