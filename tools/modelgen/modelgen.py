#!/usr/bin/env python3
"""Generates the model definition files data/Descriptor/mms_<Field>.xml and the
definitions test's expectations from the sources in tools/modelgen/source.

  modelgen.py           write the files, then check them
  modelgen.py --check   only check: the committed files must equal what the
                        sources give and must pass the reader's rules
Exit code 0 when everything is in order, 1 otherwise.
"""

import argparse
import os
import sys

sys.dont_write_bytecode = True  # keep the source tree free of caches

from definition_check import check_definition  # noqa: E402
from expectations import definition_file_name, expectations_text  # noqa: E402
from source_reader import SourceError, build_field, read_source  # noqa: E402
from xml_writer import definition_text  # noqa: E402

HERE = os.path.dirname(os.path.abspath(__file__))
REPOSITORY = os.path.dirname(os.path.dirname(HERE))
SOURCE_DIR = os.path.join(HERE, "source")
COMMON_SOURCE = "common.model"
DESCRIPTOR_DIR = os.path.join(REPOSITORY, "data", "Descriptor")
EXPECTATIONS_FILE = os.path.join(REPOSITORY, "tests", "model", "expectations.txt")

# The model's fields in field-table order.
FIELD_NAMES = (
    "Mixing", "Processing", "FX", "Setup", "StaticSetup", "Security", "Volatile", "Status",
    "Calibration", "Property", "SceneList", "SceneStatus", "SceneInfo", "PresetInfo",
    "ProjectInfo", "ConsoleSetup", "Diagnostics", "ConsoleStatus", "Fading",
)


def source_files():
    names = sorted(n for n in os.listdir(SOURCE_DIR) if n.endswith(".model") and n != COMMON_SOURCE)
    return [os.path.join(SOURCE_DIR, COMMON_SOURCE)] + [os.path.join(SOURCE_DIR, n) for n in names]


def generated_files():
    """Maps every generated path to its text."""
    source = read_source(source_files())
    unknown = set(source.fields) - set(FIELD_NAMES)
    if unknown:
        raise SourceError(f"fields not in the field table: {', '.join(sorted(unknown))}")
    roots = [build_field(source, name) for name in FIELD_NAMES]
    files = {os.path.join(DESCRIPTOR_DIR, definition_file_name(r.name)): definition_text(r) for r in roots}
    files[EXPECTATIONS_FILE] = expectations_text(roots)
    return files


def read_text(path):
    try:
        with open(path, encoding="utf-8") as stream:
            return stream.read()
    except OSError:
        return None


def write_files(files):
    for path, text in files.items():
        if read_text(path) != text:
            os.makedirs(os.path.dirname(path), exist_ok=True)
            with open(path, "w", encoding="utf-8", newline="\n") as stream:
                stream.write(text)
            print(f"wrote {os.path.relpath(path, REPOSITORY)}")


def check_files(files):
    faults = [f"{os.path.relpath(p, REPOSITORY)} differs from its sources; run modelgen.py"
              for p, text in files.items() if read_text(p) != text]
    records = [line.split("\t") for line in files[EXPECTATIONS_FILE].splitlines()
               if line and not line.startswith("#")]
    for name in FIELD_NAMES:
        path = os.path.join(DESCRIPTOR_DIR, definition_file_name(name))
        check_definition(path, name, [r for r in records if r[1] == name], faults)
    return faults


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--check", action="store_true", help="check the committed files only")
    arguments = parser.parse_args()
    try:
        files = generated_files()
    except SourceError as error:
        print(f"modelgen: {error}", file=sys.stderr)
        return 1
    if not arguments.check:
        write_files(files)
    faults = check_files(files)
    for fault in faults:
        print(f"modelgen: {fault}", file=sys.stderr)
    if not faults:
        print(f"modelgen: {len(FIELD_NAMES)} definition files in order")
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
