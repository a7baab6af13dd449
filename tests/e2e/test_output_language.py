"""Each output speaks one language: English by default, German under a German
locale, as the messages do; the three pages of --dump keep the window's
German labels. Each run is the built program as a process without a display
(the facts through EGL).
  python3 test_output_language.py OneLanguage.test_every_output
with TALMIRO set to the executable."""

import json
import os
import subprocess
import sys
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from desktop import SLOWDOWN, environment, program_path  # noqa: E402

FACTS = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "facts")
MACHINE = os.path.join(FACTS, "machine.json")
VERSION1 = os.path.join(FACTS, "version1.json")
BASELINE = os.path.join(FACTS, "baseline.json")

# Words only the other language has, as the outputs use them.
GERMAN = ["Gerät", "Treiber", "unbekannt", "verfügbar", "Erhoben", "Grenzwerte", "Kernprofil",
          "Kompatibilitätsprofil", "Hersteller", "Rechner", "Erweiterungen", "fehlgeschlagen",
          "Absturz", "Hardwarebeschleunigt", "Oberfläche", "Plattform", "nur in", "besser",
          "verlangt", "dieser"]
ENGLISH = ["Device", "Driver", "unknown", "not available", "Collected", "Limits",
           "Core profile", "Compatibility profile", "Vendor", "Host:", "Probe failed",
           "crashed", "Hardware-accelerated", "Surface", "Platform", "only in", "better",
           "needs", "this machine"]

OUTPUTS = {
    "dump": ["--dump"],
    "summary": ["--summary"],
    "summary_json": ["--summary", "--json"],
    "compare": ["--compare", MACHINE],
    "compare_json": ["--compare", MACHINE, "--json"],
    "compare_files": ["--compare", MACHINE, VERSION1],
    "require": ["--require", BASELINE],
    "require_json": ["--require", BASELINE, "--json"],
    "require_junit": ["--require", BASELINE, "--junit"],
    "require_annotations": ["--require", BASELINE, "--github-annotations"],
    "common": ["--common", MACHINE, VERSION1],
}
# The last row of the pages: what --dump adds comes after it.
LAST_PAGE_ROW = "\nAnzahl der Hilfspuffer (Auxilary Buffer)"


def run(arguments, locale):
    env = environment(os.environ, {"DISPLAY": None, "WAYLAND_DISPLAY": None,
                                   "XDG_SESSION_TYPE": None, "QT_QPA_PLATFORM": None,
                                   "LANGUAGE": None, "LC_MESSAGES": None, "LC_ALL": None,
                                   "LANG": locale})
    return subprocess.run([program_path()] + arguments, capture_output=True, env=env,
                          timeout=60 * SLOWDOWN)


def messages(value):
    """The texts of a JSON output meant for people: its "message" strings."""
    if isinstance(value, dict):
        for key, item in value.items():
            if key == "message" and isinstance(item, str):
                yield item
            else:
                yield from messages(item)
    elif isinstance(value, list):
        for item in value:
            yield from messages(item)


def words_for_people(name, text):
    if name.endswith("json") or name == "common":
        return "\n".join(messages(json.loads(text)))
    if name == "dump":
        at = text.index(LAST_PAGE_ROW)
        return text[text.index("\n", at + 1):]
    return text


class OneLanguage(unittest.TestCase):
    def test_every_output(self):
        for locale, foreign in (("C", GERMAN), ("de_DE.UTF-8", ENGLISH)):
            for name, arguments in OUTPUTS.items():
                with self.subTest(locale=locale, output=name):
                    result = run(arguments, locale)
                    self.assertIn(result.returncode, (0, 1), result.stderr)
                    text = words_for_people(name, result.stdout.decode())
                    if not (name.endswith("json") or name == "common"):
                        self.assertTrue(text.strip(), name)
                    for word in foreign:
                        self.assertNotIn(word, text)
                    for line in result.stderr.decode().splitlines():
                        for word in foreign:
                            self.assertNotIn(word, line)

    def test_the_pages_keep_the_windows_german(self):
        dump = run(["--dump"], "C").stdout.decode()
        for headline in ("\nVerfügbare Bits für die verschiedenen Buffer\n",
                         "\nVerschiedene Daten\n"):
            self.assertIn(headline, dump)
        self.assertIn("\nDevice and driver\n", dump)
        self.assertIn("\nGerät und Treiber\n", run(["--dump"], "de_DE.UTF-8").stdout.decode())


if __name__ == "__main__":
    unittest.main()
