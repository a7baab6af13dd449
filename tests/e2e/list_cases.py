"""Prints the test cases of an e2e module as CMake list items: Class.test_name;..."""
import pathlib
import sys
import unittest


def cases(suite):
    for test in suite:
        if isinstance(test, unittest.TestSuite):
            yield from cases(test)
        else:
            yield test.id().split(".", 1)[1]


if __name__ == "__main__":
    module = pathlib.Path(sys.argv[1])
    sys.path.insert(0, str(module.parent))
    suite = unittest.defaultTestLoader.loadTestsFromName(module.stem)
    print(";".join(cases(suite)), end="")
