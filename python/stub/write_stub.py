"""Writes the type stub of jobspeci._native from the module itself, at build time.

    python3 stub/write_stub.py <output.pyi>      (with the built package on PYTHONPATH)

The module makes its classes from the library's field and enumeration tables, and lists them
again through jobspeci.fields() and the enumerations' members: so the stub follows the tables,
and a field added to a table appears in it with no change here. What every record class has
besides its fields (encode, decode, ...) is written once, below.
"""

from __future__ import annotations

import enum
import inspect
import sys
from pathlib import Path

import jobspeci
from jobspeci import _native

HEADER = '''\
# The type stub of jobspeci._native, written at build time by python/stub/write_stub.py from the
# module's own field and enumeration tables: do not edit.
import enum
from typing import Any, TypeVar

from jobspeci._support import Difference, Report, ReportList

_Record = TypeVar("_Record", {records})
_Bytes = bytes | bytearray | memoryview

__version__: str
# How many unclaimed reports the module keeps until unclaimed_reports() takes them.
UNCLAIMED_REPORTS_KEPT: int
'''

VALUE_CLASS_METHODS = '''\
    def __eq__(self, other: object) -> bool: ...
    def __ne__(self, other: object) -> bool: ...
    def __lt__(self, other: {name}) -> bool: ...
    def __le__(self, other: {name}) -> bool: ...
    def __gt__(self, other: {name}) -> bool: ...
    def __ge__(self, other: {name}) -> bool: ...
    def __hash__(self) -> int: ...
    def __copy__(self) -> {name}: ...
    def __deepcopy__(self, memo: Any) -> {name}: ...
    def __reduce__(self) -> tuple[Any, ...]: ...
    def __setstate__(self, state: Any) -> None: ...
'''

RECORD_METHODS = '''\
    def encode(self) -> bytes: ...
    def to_json(self, reveal_pincode: bool = False, indent: int | None = None) -> str: ...
    @staticmethod
    def decode(data: _Bytes, allow_trailing: bool = False) -> {name}: ...
    @staticmethod
    def from_json(text: str | _Bytes) -> {name}: ...
'''

FUNCTIONS = '''\
def diff(a: _Record, b: _Record) -> list[Difference]: ...

class capture_reports:
    def __init__(self) -> None: ...
    def __enter__(self) -> capture_reports: ...
    def __exit__(self, *args: object) -> None: ...
    @property
    def reports(self) -> list[Report]: ...

# The reports that no capture received since the last call, oldest first, at most
# UNCLAIMED_REPORTS_KEPT of them; ReportList.dropped counts those past the bound.
def unclaimed_reports() -> ReportList: ...
'''


def value_classes() -> list[type]:
    """The module's value classes, each after the classes its fields hold."""
    classes = [
        value
        for value in vars(_native).values()
        if isinstance(value, type) and hasattr(value, "__jobspeci_fields__")
    ]
    ordered: list[type] = []

    def visit(cls: type) -> None:
        if cls in ordered:
            return
        for field in jobspeci.fields(cls):
            if field.type in classes:
                visit(field.type)
        ordered.append(cls)

    for cls in classes:
        visit(cls)
    return ordered


def enumerations() -> list[type[enum.IntEnum]]:
    return [
        value
        for value in vars(_native).values()
        if isinstance(value, type) and issubclass(value, enum.IntEnum)
    ]


def enumeration_stub(cls: type[enum.IntEnum]) -> str:
    lines = [f"class {cls.__name__}(enum.IntEnum):"]
    lines += [f"    {member.name} = {member.value}" for member in cls]
    return "\n".join(lines) + "\n"


def class_stub(cls: type) -> str:
    name = cls.__name__
    fields = jobspeci.fields(cls)
    lines = [f"class {name}:"]
    doc = (inspect.getdoc(cls) or "").splitlines()
    if doc:
        lines.append(f'    """{doc[0]}"""')
    parameters = ", ".join(f"{field.name}: {field.annotation} = ..." for field in fields)
    lines.append(f"    def __init__(self, *, {parameters}) -> None: ...")
    lines += [f"    {field.name}: {field.annotation}" for field in fields]
    text = "\n".join(lines) + "\n" + VALUE_CLASS_METHODS.format(name=name)
    if hasattr(cls, "encode"):
        text += RECORD_METHODS.format(name=name)
    return text


def stub() -> str:
    classes = value_classes()
    records = [cls.__name__ for cls in classes if hasattr(cls, "encode")]
    parts = [HEADER.format(records=", ".join(records))]
    parts += [enumeration_stub(cls) for cls in enumerations()]
    parts += [class_stub(cls) for cls in classes]
    parts.append(FUNCTIONS)
    return "\n".join(parts)


def main() -> int:
    if len(sys.argv) != 2:
        print("usage: write_stub.py <output.pyi>", file=sys.stderr)
        return 2
    Path(sys.argv[1]).write_text(stub(), encoding="utf-8")
    return 0


if __name__ == "__main__":
    sys.exit(main())
