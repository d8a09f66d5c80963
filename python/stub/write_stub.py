"""Writes the type stub of jobspeci._native from the module itself, at build time.

    python3 stub/write_stub.py <output.pyi>      (with the built package on PYTHONPATH)

The module makes its classes from the library's field and enumeration tables, and lists them
again through the descriptor (jobspeci.describe(), jobspeci.fields()) and the enumerations'
members: so the stub follows the tables, and a field added to a table appears in it with no
change here. A record's methods (encode,
decode, ...) are written from the signature line that pybind11 puts at the head of each one's
docstring, so the stub follows the binding too; what every value class has besides (comparison,
copies, pickling) is written once, below.
"""

from __future__ import annotations

import enum
import inspect
import re
import sys
from pathlib import Path

import jobspeci
from jobspeci import _native

HEADER = '''\
# The type stub of jobspeci._native, written at build time by python/stub/write_stub.py from the
# module's own field and enumeration tables: do not edit.
import enum
from typing import Any, Generic, Iterable, TypeVar, overload

from jobspeci._support import Difference, RecordList, Report, ReportList

_Record = TypeVar("_Record", {records})
_Element = TypeVar("_Element")

# A sequence field, as its getset descriptor behaves: it reads as a RecordList (a view of the
# sequence) and takes any iterable of elements. (No class of the module: a type for the checker.)
class _SequenceField(Generic[_Element]):
    @overload
    def __get__(self, record: None, owner: Any) -> _SequenceField[_Element]: ...
    @overload
    def __get__(self, record: object, owner: Any) -> RecordList[_Element] | None: ...
    def __set__(self, record: object, value: Iterable[_Element] | None) -> None: ...
    def __delete__(self, record: object) -> None: ...

class _RequiredSequenceField(Generic[_Element]):
    @overload
    def __get__(self, record: None, owner: Any) -> _RequiredSequenceField[_Element]: ...
    @overload
    def __get__(self, record: object, owner: Any) -> RecordList[_Element]: ...
    def __set__(self, record: object, value: Iterable[_Element]) -> None: ...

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

FUNCTIONS = '''\
def diff(a: _Record, b: _Record, ignore: list[str] | tuple[str, ...] = (),
         only: list[str] | tuple[str, ...] = ()) -> list[Difference]: ...

class capture_reports:
    def __init__(self) -> None: ...
    def __enter__(self) -> capture_reports: ...
    def __exit__(self, *args: object) -> None: ...
    @property
    def reports(self) -> list[Report]: ...

# The reports that no capture received since the last call, oldest first, at most
# UNCLAIMED_REPORTS_KEPT of them; ReportList.dropped counts those past the bound.
def unclaimed_reports() -> ReportList: ...

# The library's descriptor as JSON, which jobspeci.describe() reads, and the fingerprints (wire,
# names) of the headers the module was compiled against.
def _describe_json() -> str: ...
_header_fingerprints: tuple[int, int]
'''


def value_classes() -> list[type]:
    """The module's value classes, those of the descriptor's records, each after the classes its
    fields hold."""
    classes = [getattr(_native, record["name"]) for record in jobspeci.describe()["records"]]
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


def taken(field: jobspeci.Field) -> str:
    """What the constructor takes for a field: what it reads as, and an enumerator's name too;
    any iterable of the elements for a sequence. (An assignment takes the name as well, which this
    mypy cannot say: a property's setter has the getter's type.)"""
    if field.kind == "enumeration":
        return field.annotation.replace(" | int", " | int | str", 1)
    if field.kind == "sequence":
        return f"Iterable[{field.type.__name__}]" + ("" if field.required else " | None")
    return field.annotation


def attribute(field: jobspeci.Field) -> str:
    """The type of a field's attribute: what it reads as; a sequence field's descriptor, which
    reads as a RecordList and takes any iterable."""
    if field.kind == "sequence":
        descriptor = "_RequiredSequenceField" if field.required else "_SequenceField"
        return f"{descriptor}[{field.type.__name__}]"
    return field.annotation


def method_stubs(cls: type) -> list[str]:
    """The methods that the binding defines on a class, each from its docstring's first line,
    "name(self: Class, flag: bool = False) -> Result", in the order they were added."""
    lines = []
    for name, attribute in vars(cls).items():
        if name.startswith("_") or not hasattr(attribute, "__func__"):
            continue  # a field's descriptor
        signature = (getattr(cls, name).__doc__ or "").splitlines()[0]
        if not signature.startswith(f"{name}("):
            raise SystemExit(f"write_stub: {cls.__name__}.{name} has no signature line: {signature!r}")
        if isinstance(attribute, staticmethod):
            lines.append("    @staticmethod")
        else:
            signature = re.sub(r"^(\w+)\(self: \w+", r"\1(self", signature)
        lines.append(f"    def {signature}: ...")
    return lines


def class_stub(cls: type) -> str:
    name = cls.__name__
    fields = jobspeci.fields(cls)
    lines = [f"class {name}:"]
    doc = (inspect.getdoc(cls) or "").splitlines()
    if doc:
        lines.append(f'    """{doc[0]}"""')
    parameters = ", ".join(f"{field.name}: {taken(field)} = ..." for field in fields)
    lines.append(f"    def __init__(self, *, {parameters}) -> None: ...")
    lines += [f"    {field.name}: {attribute(field)}" for field in fields]
    text = "\n".join(lines) + "\n" + VALUE_CLASS_METHODS.format(name=name)
    return text + "".join(line + "\n" for line in method_stubs(cls))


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
