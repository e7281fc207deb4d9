"""Re-reads written definition files the way the model's reader does and
reports everything it would skip, refuse or drop without a word."""

import re
import xml.parsers.expat
from typing import Dict, List, Optional

from tree import (ATTRIBUTE_ORDER, MAX_ARRAY_SIZE, MAX_COLLECTION_DEPTH, MAX_NAME_LENGTH,
                  MAX_UNIT_LENGTH, NUMERIC_TYPES, STRING_TYPE, SUPPORTED_TYPES)

VERSION_PATTERN = re.compile(r"^\d\d\.\d\d\.\d\d( [A-Za-z])?$")
UNSIGNED_PATTERN = re.compile(r"^\d+$")
SIGNED_PATTERN = re.compile(r"^-?\d+$")
MAX_CHILD_TEXT = 255


class ParsedNode:
    def __init__(self, name: str, arraysize: int, type_name: Optional[str] = None):
        self.name = name
        self.arraysize = arraysize
        self.type = type_name
        self.attributes: Dict[str, str] = {}
        self.children: Dict[str, "ParsedNode"] = {}


class ParsedDefinition:
    def __init__(self):
        self.function: Dict[str, str] = {}
        self.root: Optional[ParsedNode] = None
        self.collections = 0
        self.parameters = 0
        self.pool_bytes = 0


class _Reader:
    """Builds a ParsedDefinition and records every definition fault."""

    def __init__(self, origin: str, faults: List[str]):
        self.origin = origin
        self.faults = faults
        self.result = ParsedDefinition()
        self.stack: List[ParsedNode] = []
        self.parameter: Optional[ParsedNode] = None
        self.child: Optional[str] = None
        self.text = ""
        self.seen_collections_element = False

    def fault(self, message: str) -> None:
        where = "/".join(node.name for node in self.stack)
        self.faults.append(f"{self.origin}: {where}: {message}")

    def check_name(self, attributes: Dict[str, str]) -> str:
        name = attributes.get("name", "")
        if not 1 <= len(name) <= MAX_NAME_LENGTH or re.search(r"[\s/:]", name):
            self.fault(f"invalid name '{name}'")
        return name

    def check_arraysize(self, attributes: Dict[str, str]) -> int:
        text = attributes.get("arraysize", "1")
        if not UNSIGNED_PATTERN.match(text) or not 1 <= int(text) <= MAX_ARRAY_SIZE:
            self.fault(f"arraysize '{text}' is not 1..{MAX_ARRAY_SIZE}")
            return 1
        return int(text)

    def add_child(self, node: ParsedNode) -> None:
        parent = self.stack[-1]
        if node.name in parent.children:
            self.fault(f"'{node.name}' is defined twice")
        parent.children[node.name] = node

    def start(self, tag: str, attributes: Dict[str, str]) -> None:
        if self.parameter is not None:
            if tag not in ATTRIBUTE_ORDER or self.child is not None:
                self.fault(f"unknown element <{tag}> in parameter '{self.parameter.name}'")
            elif tag in self.parameter.attributes:
                self.fault(f"<{tag}> given twice in parameter '{self.parameter.name}'")
            self.child, self.text = tag, ""
        elif tag == "function" and self.result.root is None:
            self.result.function = dict(attributes)
            self.result.root = ParsedNode(self.check_name(attributes), 1)
            self.result.collections = 1
            self.stack.append(self.result.root)
        elif tag == "collections" and len(self.stack) == 1 and not self.seen_collections_element:
            self.seen_collections_element = True
        elif tag == "collection" and self.seen_collections_element:
            if len(self.stack) > MAX_COLLECTION_DEPTH:
                self.fault(f"collection '{attributes.get('name')}' nests too deep")
            node = ParsedNode(self.check_name(attributes), self.check_arraysize(attributes))
            self.add_child(node)
            self.stack.append(node)
            self.result.collections += 1
        elif tag == "parameter" and self.seen_collections_element:
            type_name = attributes.get("type", "")
            if type_name not in SUPPORTED_TYPES:
                self.fault(f"parameter '{attributes.get('name')}' has type '{type_name}'")
            node = ParsedNode(self.check_name(attributes), self.check_arraysize(attributes), type_name)
            self.add_child(node)
            self.parameter = node
            self.result.parameters += 1
        else:
            self.fault(f"unexpected element <{tag}>")

    def characters(self, data: str) -> None:
        if self.child is not None:
            self.text += data
        elif data.strip():
            self.fault(f"stray text '{data.strip()}'")

    def end(self, tag: str) -> None:
        if self.child is not None and tag == self.child:
            if len(self.text.encode()) > MAX_CHILD_TEXT:
                self.fault(f"<{tag}> of '{self.parameter.name}' is longer than {MAX_CHILD_TEXT} bytes")
            self.parameter.attributes.setdefault(tag, self.text)
            self.child = None
        elif tag == "parameter" and self.parameter is not None:
            self.check_parameter(self.parameter)
            self.parameter = None
        elif tag == "collection":
            self.stack.pop()

    def check_parameter(self, node: ParsedNode) -> None:
        attributes = node.attributes
        for key in ("scaling", "kind"):
            if key in attributes and not UNSIGNED_PATTERN.match(attributes[key]):
                self.fault(f"{key} of '{node.name}' is not a non-negative integer")
        unit = attributes.get("unit")
        if unit is not None:
            if not 1 <= len(unit) <= MAX_UNIT_LENGTH:
                self.fault(f"unit '{unit}' of '{node.name}' is not 1..{MAX_UNIT_LENGTH} characters")
            self.result.pool_bytes += len(unit.encode()) + 1
        if node.type == STRING_TYPE:
            self.check_string(node)
        elif node.type in NUMERIC_TYPES:
            self.check_number(node)

    def check_string(self, node: ParsedNode) -> None:
        attributes = node.attributes
        for key in ("minimum", "step"):
            if key in attributes:
                self.fault(f"string '{node.name}' has a {key}, which is ignored")
        maximum = attributes.get("maximum", "")
        if not UNSIGNED_PATTERN.match(maximum) or not 1 <= int(maximum) <= MAX_ARRAY_SIZE:
            self.fault(f"string '{node.name}' needs a maximum of 1..{MAX_ARRAY_SIZE}")
            return
        if "default" not in attributes:
            self.fault(f"string '{node.name}' has no default")
        for key in ("default", "nominal"):
            if key in attributes:
                length = len(attributes[key].encode())
                if length > int(maximum):
                    self.fault(f"{key} of '{node.name}' is longer than its maximum")
                self.result.pool_bytes += min(length + 1, int(maximum))

    def check_number(self, node: ParsedNode) -> None:
        low, high, _ = NUMERIC_TYPES[node.type]
        pattern = UNSIGNED_PATTERN if low == 0 else SIGNED_PATTERN
        values = {}
        for key in ("minimum", "maximum", "default", "step", "nominal"):
            if key not in node.attributes:
                continue
            text = node.attributes[key]
            if not pattern.match(text) or not low <= int(text) <= high:
                self.fault(f"{key} '{text}' of '{node.name}' is refused by type {node.type}")
                continue
            values[key] = int(text)
        if "default" not in node.attributes:
            self.fault(f"'{node.name}' has no default")
        low = values.get("minimum", low)
        high = values.get("maximum", high)
        if high < low:
            self.fault(f"maximum of '{node.name}' is below its minimum")
        for key in ("default", "nominal"):
            if key in values and not low <= values[key] <= high:
                self.fault(f"{key} of '{node.name}' lies outside minimum..maximum")
        if values.get("step", 1) <= 0:
            self.fault(f"step of '{node.name}' must be positive")


def read_definition(path: str, faults: List[str]) -> ParsedDefinition:
    reader = _Reader(path, faults)
    parser = xml.parsers.expat.ParserCreate()
    parser.StartElementHandler = reader.start
    parser.EndElementHandler = reader.end
    parser.CharacterDataHandler = reader.characters
    with open(path, "rb") as stream:
        try:
            parser.ParseFile(stream)
        except xml.parsers.expat.ExpatError as error:
            faults.append(f"{path}: {error}")
    return reader.result


def _count_attribute(definition: ParsedDefinition, key: str) -> int:
    text = definition.function.get(key, "")
    return int(text) if UNSIGNED_PATTERN.match(text) else 0


def check_definition(path: str, field_name: str, expected: List[List[str]], faults: List[str]) -> None:
    """Checks one written file against the reader's rules and the expectation records."""
    definition = read_definition(path, faults)
    if definition.root is None:
        faults.append(f"{path}: no <function> element")
        return
    if definition.root.name != field_name:
        faults.append(f"{path}: root collection '{definition.root.name}' is not '{field_name}'")
    if not VERSION_PATTERN.match(definition.function.get("version", "")):
        faults.append(f"{path}: version '{definition.function.get('version')}' is not accepted")
    if _count_attribute(definition, "collections") != definition.collections:
        faults.append(f"{path}: collections={_count_attribute(definition, 'collections')}, "
                      f"the file holds {definition.collections}")
    if _count_attribute(definition, "parameters") != definition.parameters:
        faults.append(f"{path}: parameters={_count_attribute(definition, 'parameters')}, "
                      f"the file holds {definition.parameters}")
    if _count_attribute(definition, "stringsize") < definition.pool_bytes:
        faults.append(f"{path}: stringsize={_count_attribute(definition, 'stringsize')}, "
                      f"the texts need {definition.pool_bytes}")
    _check_expectations(path, definition, expected, faults)


def _check_expectations(path, definition, expected, faults) -> None:
    found = 0
    for record in expected:
        if record[0] == "field":
            continue
        node = definition.root
        for name in record[2].split("/"):
            node = node.children.get(name) if node is not None else None
        if node is None:
            faults.append(f"{path}: '{record[2]}' does not exist")
            continue
        found += 1
        if str(node.arraysize) != record[3]:
            faults.append(f"{path}: '{record[2]}' has arraysize {node.arraysize}, expected {record[3]}")
        if record[0] == "parameter":
            attributes = dict(item.split("=", 1) for item in record[6:])
            if node.type != record[5] or node.attributes != attributes:
                faults.append(f"{path}: '{record[2]}' reads {node.type} {node.attributes}, "
                              f"expected {record[5]} {attributes}")
    total = definition.collections - 1 + definition.parameters
    if found != total:
        faults.append(f"{path}: {total} nodes in the file, {found} expected ones found")
