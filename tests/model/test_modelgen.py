#!/usr/bin/env python3
"""Tests of the model definition generator and of its reader-rule check."""

import os
import sys
import tempfile
import unittest

sys.dont_write_bytecode = True
HERE = os.path.dirname(os.path.abspath(__file__))
REPOSITORY = os.path.dirname(os.path.dirname(HERE))
sys.path.insert(0, os.path.join(REPOSITORY, "tools", "modelgen"))

from definition_check import check_definition  # noqa: E402
from expectations import expectations_text  # noqa: E402
from source_reader import SourceError, build_field, read_source  # noqa: E402
from xml_writer import definition_text  # noqa: E402

SMALL_SOURCE = """
type level = int16_t min=-32768 max=1000 default=-32768 unit=dB scaling=100 kind=27
template Strip suffix
  .Level level
  .Name$suffix string max=8 default=abc
field Small
  Channel[4]
    +Strip suffix=A
    Send[2]
      +Strip suffix=B
  .Mode uint8_t default=0
"""


def write(directory, name, text):
    path = os.path.join(directory, name)
    with open(path, "w", encoding="utf-8") as stream:
        stream.write(text)
    return path


class SourceReaderTest(unittest.TestCase):
    def build(self, text, field="Small"):
        with tempfile.TemporaryDirectory() as directory:
            return build_field(read_source([write(directory, "s.model", text)]), field)

    def test_templates_expand_with_their_arguments(self):
        root = self.build(SMALL_SOURCE)
        channel = root.child("Channel")
        self.assertEqual(4, channel.arraysize)
        self.assertEqual(["Level", "NameA", "Send"], [n.name for n in channel.children])
        self.assertEqual("NameB", channel.child("Send").children[1].name)
        self.assertEqual({"minimum": "-32768", "maximum": "1000", "default": "-32768", "unit": "dB",
                          "scaling": "100", "kind": "27"}, channel.child("Level").attributes)

    def test_counts_cover_every_node_and_text(self):
        root = self.build(SMALL_SOURCE)
        text = definition_text(root)
        # root + Channel + Send; 2 + 2 + 1 parameters; units 3 + 3, defaults "abc" 4 + 4
        self.assertIn('collections="3" parameters="5"', text)
        self.assertIn('stringsize="64"', text)
        self.assertIn("\tpool=14", expectations_text([root]))

    def test_faulty_sources_are_refused(self):
        cases = [
            ("unknown template", "field Small\n  +Missing\n"),
            ("missing argument", SMALL_SOURCE.replace("+Strip suffix=A", "+Strip")),
            ("unknown argument", SMALL_SOURCE.replace("+Strip suffix=A", "+Strip suffix=A other=1")),
            ("duplicate name", "field Small\n  .A uint8_t default=0\n  A\n"),
            ("unknown type", "field Small\n  .A float\n"),
            ("unknown key", "field Small\n  .A uint8_t minimum=0\n"),
            ("odd indentation", "field Small\n   .A uint8_t\n"),
            ("child of a parameter", "field Small\n  .A uint8_t\n    .B uint8_t\n"),
            ("endless templates", "template T\n  +T\nfield Small\n  +T\n"),
        ]
        for name, text in cases:
            with self.subTest(name):
                with self.assertRaises(SourceError):
                    self.build(text)


class DefinitionCheckTest(unittest.TestCase):
    """Every way the model's reader drops a node or attribute silently must be found."""

    def setUp(self):
        with tempfile.TemporaryDirectory() as directory:
            root = build_field(read_source([write(directory, "s.model", SMALL_SOURCE)]), "Small")
        self.text = definition_text(root)
        self.records = [line.split("\t") for line in expectations_text([root]).splitlines()
                        if line and not line.startswith("#")]

    def faults(self, text):
        faults = []
        with tempfile.TemporaryDirectory() as directory:
            check_definition(write(directory, "mms_Small.xml", text), "Small", self.records, faults)
        return faults

    def test_generated_file_passes(self):
        self.assertEqual([], self.faults(self.text))

    def test_silent_losses_are_reported(self):
        level = '<parameter name="Level" type="int16_t" arraysize="1">'
        cases = [
            ("string pool too small", 'stringsize="64"', 'stringsize="13"'),
            ("collection arena too small", 'collections="3"', 'collections="2"'),
            ("parameter arena too small", 'parameters="5"', 'parameters="4"'),
            ("count that is no number", 'parameters="5"', 'parameters="five"'),
            ("fifth nested collection", level,
             '<collection name="A"><collection name="B"><collection name="C"><collection name="D">'
             '</collection></collection></collection></collection>' + level),
            ("minimum outside the type", "<minimum>-32768</minimum>", "<minimum>-40000</minimum>"),
            ("default above maximum", "<default>-32768</default>", "<default>2000</default>"),
            ("negative unsigned default", '<parameter name="Mode" type="uint8_t" arraysize="1"><default>0',
             '<parameter name="Mode" type="uint8_t" arraysize="1"><default>-1'),
            ("string default too long", "<default>abc</default>", "<default>abcdefghij</default>"),
            ("unsupported type", 'type="uint8_t"', 'type="bit"'),
            ("duplicate name", 'name="NameA"', 'name="Level"'),
            ("name with a blank", 'name="Mode"', 'name="Mo de"'),
            ("array size 0", 'name="Send" arraysize="2"', 'name="Send" arraysize="0"'),
            ("unknown element", "<unit>dB</unit>", "<units>dB</units>"),
            ("bad version", 'version="01.00.00"', 'version="1.0.0"'),
            ("wrong root name", 'name="Small"', 'name="Smal"'),
            ("node missing", '<parameter name="Mode" type="uint8_t" arraysize="1"><default>0</default></parameter>',
             ""),
        ]
        for name, old, new in cases:
            with self.subTest(name):
                self.assertIn(old, self.text)
                self.assertNotEqual([], self.faults(self.text.replace(old, new, 1)))


class ShippedFilesTest(unittest.TestCase):
    def test_committed_files_match_sources_and_pass(self):
        import modelgen
        self.assertEqual([], modelgen.check_files(modelgen.generated_files()))


if __name__ == "__main__":
    unittest.main()
