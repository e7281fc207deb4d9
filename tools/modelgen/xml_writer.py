"""Writes one field's definition file from its tree."""

from xml.sax.saxutils import escape, quoteattr

from tree import ATTRIBUTE_ORDER, Collection, field_sizes, string_pool_size

VERSION = "01.00.00"
INDENT = "  "


def _parameter_lines(parameter, level):
    children = "".join(
        f"<{key}>{escape(parameter.attributes[key])}</{key}>"
        for key in ATTRIBUTE_ORDER if key in parameter.attributes)
    head = (f"<parameter name={quoteattr(parameter.name)} type={quoteattr(parameter.type)}"
            f" arraysize=\"{parameter.arraysize}\">")
    return [INDENT * level + head + children + "</parameter>"]


def _collection_lines(collection, level):
    lines = [INDENT * level + f"<collection name={quoteattr(collection.name)}"
             f" arraysize=\"{collection.arraysize}\">"]
    lines += _children_lines(collection, level + 1)
    lines.append(INDENT * level + "</collection>")
    return lines


def _children_lines(collection, level):
    lines = []
    for node in collection.children:
        if isinstance(node, Collection):
            lines += _collection_lines(node, level)
        else:
            lines += _parameter_lines(node, level)
    return lines


def definition_text(root: Collection) -> str:
    sizes = field_sizes(root)
    lines = [
        '<?xml version="1.0" encoding="UTF-8"?>',
        f"<function name={quoteattr(root.name)} collections=\"{sizes.collections}\""
        f" parameters=\"{sizes.parameters}\" stringsize=\"{string_pool_size(sizes.pool_bytes)}\""
        f" datasize=\"{sizes.data_bytes}\" version=\"{VERSION}\">",
        INDENT + "<collections>",
    ]
    lines += _children_lines(root, 2)
    lines += [INDENT + "</collections>", "</function>"]
    return "\n".join(lines) + "\n"
