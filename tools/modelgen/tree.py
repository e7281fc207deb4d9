"""Definition tree of one field and the sizes the reader needs from it."""

from dataclasses import dataclass, field
from typing import Dict, List, Optional, Union

# Child elements of a parameter, in the order the definition files write them.
ATTRIBUTE_ORDER = ("minimum", "maximum", "default", "step", "nominal", "unit", "scaling", "kind")

# Value range and data bytes per element of every numeric type.
NUMERIC_TYPES = {
    "int8_t": (-128, 127, 1),
    "int16_t": (-32768, 32767, 2),
    "int32_t": (-2147483648, 2147483647, 4),
    "uint8_t": (0, 255, 1),
    "uint16_t": (0, 65535, 2),
    "uint32_t": (0, 4294967295, 4),
}
STRING_TYPE = "string"
SUPPORTED_TYPES = set(NUMERIC_TYPES) | {STRING_TYPE}

MAX_NAME_LENGTH = 23
MAX_ARRAY_SIZE = 65535
MAX_COLLECTION_DEPTH = 4   # collection levels below the root collection
MAX_UNIT_LENGTH = 3        # longer units are not reported by parameter information


@dataclass
class Parameter:
    name: str
    type: str
    arraysize: int = 1
    attributes: Dict[str, str] = field(default_factory=dict)

    def element_size(self) -> int:
        if self.type == STRING_TYPE:
            return int(self.attributes.get("maximum", "0"))
        return NUMERIC_TYPES[self.type][2]

    def pool_bytes(self) -> int:
        """String-pool bytes the root takes when this parameter is added."""
        total = 0
        unit = self.attributes.get("unit", "")
        if unit:
            total += len(unit.encode()) + 1
        if self.type == STRING_TYPE and "maximum" in self.attributes:
            maximum = int(self.attributes["maximum"])
            for key in ("default", "nominal"):
                if key in self.attributes:
                    total += min(len(self.attributes[key].encode()) + 1, maximum)
        return total


@dataclass
class Collection:
    name: str
    arraysize: int = 1
    children: List[Union["Collection", Parameter]] = field(default_factory=list)

    def child(self, name: str) -> Optional[Union["Collection", Parameter]]:
        for node in self.children:
            if node.name == name:
                return node
        return None

    def add(self, node: Union["Collection", Parameter]) -> None:
        if self.child(node.name) is not None:
            raise ValueError(f"'{node.name}' is defined twice below '{self.name}'")
        self.children.append(node)

    def collections(self) -> List["Collection"]:
        return [c for c in self.children if isinstance(c, Collection)]

    def parameters(self) -> List[Parameter]:
        return [p for p in self.children if isinstance(p, Parameter)]

    def element_size(self) -> int:
        own = sum(p.element_size() * p.arraysize for p in self.parameters())
        return own + sum(c.element_size() * c.arraysize for c in self.collections())


@dataclass
class FieldSizes:
    collections: int
    parameters: int
    pool_bytes: int
    data_bytes: int


def walk(collection: Collection, path: tuple = ()):
    """Yields (path of nodes, node) depth first, the root collection excluded."""
    for node in collection.children:
        node_path = path + (node,)
        yield node_path, node
        if isinstance(node, Collection):
            yield from walk(node, node_path)


def field_sizes(root: Collection) -> FieldSizes:
    collections, parameters, pool = 1, 0, 0
    for _, node in walk(root):
        if isinstance(node, Collection):
            collections += 1
        else:
            parameters += 1
            pool += node.pool_bytes()
    return FieldSizes(collections, parameters, pool, root.element_size())


def string_pool_size(pool_bytes: int) -> int:
    """Announced pool size: the exact need rounded up to whole 64-byte blocks."""
    return max(64, (pool_bytes + 63) // 64 * 64)
