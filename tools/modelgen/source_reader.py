"""Reader of the model source files (*.model).

Format, one statement per line, "#" starts a comment, values with blanks
are quoted, indentation is two blanks per level:

  type NAME = BASE key=value ...    a parameter preset; BASE is a type name
                                    ("uint8_t", "string", ...) or a preset
  template NAME [ARG ...]           a reusable block; the indented lines below
                                    it are its body, "$ARG" is replaced on use
  field NAME                        the root collection of one field; the
                                    indented lines below it are its content

Body lines:
  Name[n]                           a collection (array size n, default 1);
                                    its content is indented below it
  .Name[n] PRESET key=value ...     a parameter; keys override the preset
  +TEMPLATE ARG=value ...           the template's body in place

Parameter keys: min, max, default, step, nominal, unit, scaling, kind.
"""

import re
import shlex
from dataclasses import dataclass, field
from typing import Dict, List, Tuple

from tree import Collection, Parameter, SUPPORTED_TYPES

KEY_TO_ATTRIBUTE = {
    "min": "minimum", "max": "maximum", "default": "default", "step": "step",
    "nominal": "nominal", "unit": "unit", "scaling": "scaling", "kind": "kind",
}
INDENT = 2
NODE_PATTERN = re.compile(r"^(\.?)([^\[\]\s]+)(?:\[(\d+)\])?$")
MAX_EXPANSION_DEPTH = 32


class SourceError(Exception):
    pass


@dataclass
class Line:
    origin: str      # "file:line" for messages
    indent: int      # level, 0 = top
    tokens: List[str]


@dataclass
class Template:
    arguments: List[str]
    body: List[Line]


@dataclass
class Source:
    presets: Dict[str, Tuple[str, Dict[str, str]]] = field(default_factory=dict)
    templates: Dict[str, Template] = field(default_factory=dict)
    fields: Dict[str, List[Line]] = field(default_factory=dict)


def _split(text: str, origin: str) -> List[str]:
    try:
        return shlex.split(text, comments=True, posix=True)
    except ValueError as error:
        raise SourceError(f"{origin}: {error}") from None


def _read_lines(path: str) -> List[Line]:
    lines = []
    with open(path, encoding="utf-8") as stream:
        for number, text in enumerate(stream, 1):
            origin = f"{path}:{number}"
            tokens = _split(text, origin)
            if not tokens:
                continue
            blanks = len(text) - len(text.lstrip(" "))
            if "\t" in text[:blanks + 1] or blanks % INDENT:
                raise SourceError(f"{origin}: indent with multiples of {INDENT} blanks")
            lines.append(Line(origin, blanks // INDENT, tokens))
    return lines


def _parse_keys(tokens: List[str], origin: str) -> Dict[str, str]:
    attributes = {}
    for token in tokens:
        key, sep, value = token.partition("=")
        if not sep or key not in KEY_TO_ATTRIBUTE:
            raise SourceError(f"{origin}: '{token}' is not key=value with a known key")
        attributes[KEY_TO_ATTRIBUTE[key]] = value
    return attributes


def _block(lines: List[Line], start: int) -> Tuple[List[Line], int]:
    """The lines indented below lines[start], re-based to level 0."""
    body, index = [], start + 1
    while index < len(lines) and lines[index].indent > 0:
        line = lines[index]
        body.append(Line(line.origin, line.indent - 1, line.tokens))
        index += 1
    return body, index


def read_source(paths: List[str]) -> Source:
    source = Source()
    for path in paths:
        lines = _read_lines(path)
        index = 0
        while index < len(lines):
            line = lines[index]
            if line.indent != 0:
                raise SourceError(f"{line.origin}: unexpected indentation")
            keyword = line.tokens[0]
            if keyword == "type":
                if len(line.tokens) < 4 or line.tokens[2] != "=":
                    raise SourceError(f"{line.origin}: expected 'type NAME = BASE key=value ...'")
                name = line.tokens[1]
                if name in source.presets or name in SUPPORTED_TYPES:
                    raise SourceError(f"{line.origin}: type '{name}' defined twice")
                base_type, attributes = resolve_preset(source, line.tokens[3], line.origin)
                attributes = {**attributes, **_parse_keys(line.tokens[4:], line.origin)}
                source.presets[name] = (base_type, attributes)
                index += 1
                continue
            body, next_index = _block(lines, index)
            if keyword == "template" and len(line.tokens) >= 2:
                if line.tokens[1] in source.templates:
                    raise SourceError(f"{line.origin}: template '{line.tokens[1]}' defined twice")
                source.templates[line.tokens[1]] = Template(line.tokens[2:], body)
            elif keyword == "field" and len(line.tokens) == 2:
                if line.tokens[1] in source.fields:
                    raise SourceError(f"{line.origin}: field '{line.tokens[1]}' defined twice")
                source.fields[line.tokens[1]] = body
            else:
                raise SourceError(f"{line.origin}: expected 'type', 'template' or 'field'")
            index = next_index
    return source


def resolve_preset(source: Source, name: str, origin: str) -> Tuple[str, Dict[str, str]]:
    if name in SUPPORTED_TYPES:
        return name, {}
    if name in source.presets:
        base_type, attributes = source.presets[name]
        return base_type, dict(attributes)
    raise SourceError(f"{origin}: unknown type '{name}'")


def _expand(source: Source, lines: List[Line], depth: int = 0) -> List[Line]:
    if depth > MAX_EXPANSION_DEPTH:
        raise SourceError(f"{lines[0].origin}: templates include each other endlessly")
    expanded = []
    for line in lines:
        if not line.tokens[0].startswith("+"):
            expanded.append(line)
            continue
        name = line.tokens[0][1:]
        template = source.templates.get(name)
        if template is None:
            raise SourceError(f"{line.origin}: unknown template '{name}'")
        values = {}
        for token in line.tokens[1:]:
            key, sep, value = token.partition("=")
            if not sep or key not in template.arguments:
                raise SourceError(f"{line.origin}: '{token}' is no argument of '{name}'")
            values[key] = value
        missing = set(template.arguments) - set(values)
        if missing:
            raise SourceError(f"{line.origin}: '{name}' needs {', '.join(sorted(missing))}")
        body = []
        for inner in template.body:
            tokens = [_substitute(token, values) for token in inner.tokens]
            body.append(Line(f"{inner.origin} (from {line.origin})", inner.indent + line.indent, tokens))
        expanded.extend(_expand(source, body, depth + 1))
    return expanded


def _substitute(token: str, values: Dict[str, str]) -> str:
    for key, value in values.items():
        token = token.replace("$" + key, value)
    return token


def _node(source: Source, line: Line):
    match = NODE_PATTERN.match(line.tokens[0])
    if not match:
        raise SourceError(f"{line.origin}: '{line.tokens[0]}' is not Name or Name[n]")
    is_parameter, name, size = match.group(1) == ".", match.group(2), int(match.group(3) or 1)
    if not is_parameter:
        if len(line.tokens) != 1:
            raise SourceError(f"{line.origin}: a collection line holds only its name")
        return Collection(name, size)
    if len(line.tokens) < 2:
        raise SourceError(f"{line.origin}: parameter '{name}' has no type")
    base_type, attributes = resolve_preset(source, line.tokens[1], line.origin)
    attributes.update(_parse_keys(line.tokens[2:], line.origin))
    return Parameter(name, base_type, size, attributes)


def build_field(source: Source, name: str) -> Collection:
    if name not in source.fields:
        raise SourceError(f"no field '{name}' in the sources")
    root = Collection(name)
    stack = [(-1, root)]
    for line in _expand(source, source.fields[name]):
        while stack[-1][0] >= line.indent:
            stack.pop()
        parent_indent, parent = stack[-1]
        if line.indent != parent_indent + 1 or isinstance(parent, Parameter):
            raise SourceError(f"{line.origin}: wrong indentation")
        node = _node(source, line)
        try:
            parent.add(node)
        except ValueError as error:
            raise SourceError(f"{line.origin}: {error}") from None
        stack.append((line.indent, node))
    return root
