"""jobspeci: the settings of a print job, as the controller's components exchange them.

The six records (``TicketSettings`` with its ``MediaSettings``, ``FinishingSettings`` and
``UncategorizedSettings``, a page program of ``PageRangeSettings``, a tray mapping of
``TrayConfiguration``), the enumerations as ``enum.IntEnum`` classes, and the library's wire
bytes, JSON, text and field-by-field difference, exactly as the C++ library makes them::

    import jobspeci

    ticket = jobspeci.TicketSettings(job_name="Annual report",
                                     media=jobspeci.MediaSettings(media_weight=80))
    ticket.media.media_weight = 90          # a nested record is a view: this changes ticket
    received = jobspeci.TicketSettings.decode(ticket.encode())
    assert received == ticket and not jobspeci.diff(ticket, received)

A field reads as None while unassigned, and assigning None clears it. Reading a record field
(``ticket.media``) gives a view of that field, and reading a sequence field a view of the
sequence (a ``RecordList``), whose length and elements are read from the record as they are
used, each element a view of its own: changing a view changes the record; assign a list to
change the sequence, and take ``list(ticket.page_program)`` for the elements as they are now.
Assigning a record stores a copy of its value. ``copy.copy`` gives an independent
record. An enumeration field takes its class's member, an int, or an enumerator's name
(``media_type="MEDIATYPE_PLAIN"``); a name that is none is a ValueError with the nearest names.

``to_dict()`` is the JSON form as ``json.loads`` reads it, and ``T.from_dict(d)`` (or
``T.from_json(d)``) reads ``json.dumps(d)`` with the library's JSON reader: the same names,
values and strictness, and a JsonError with the path of what it refuses.

Threads: decode and from_json release the GIL over long inputs; everything else holds it, so
that no thread reads a record while another changes it.

The diagnostics log: no report reaches standard error. ``with capture_reports() as capture:``
collects the reports made while the block runs; ``unclaimed_reports()`` hands out the others, each
once, as a ``ReportList``: the module keeps at most ``UNCLAIMED_REPORTS_KEPT`` of them, the oldest,
and counts those past the bound in ``ReportList.dropped``. No report is lost or handed out twice
while other threads report. Between two calls the reports wait in the log's capture, which has
no bound of its own: a process that reports without end takes them now and then.
"""

from jobspeci._native import *  # noqa: F401,F403  (the records, enumerations and functions)
from jobspeci._native import __version__
from jobspeci._support import DecodeError as DecodeError
from jobspeci._support import Difference as Difference
from jobspeci._support import Field as Field
from jobspeci._support import JsonError as JsonError
from jobspeci._support import RecordList as RecordList
from jobspeci._support import Report as Report
from jobspeci._support import ReportList as ReportList

import json as _json
from typing import Any as _Any

from jobspeci import _native

__all__ = [name for name in dir() if not name.startswith("_")]


def describe() -> dict[str, _Any]:
    """The contract that the library speaks, its descriptor, as the JSON form of docs/descriptor.md
    reads: ``format``, ``library_version``, ``fingerprints`` (``wire`` and ``names``, 16 hex
    digits each), then every record with its fields, the sequences and the enumerations, in
    declared order. A new dict each call."""
    described: dict[str, _Any] = _json.loads(_native._describe_json())
    return described


def _field_tables(descriptor: dict[str, _Any]) -> dict[str, tuple[Field, ...]]:
    """Each value class's fields, as fields() lists them, from the descriptor."""
    plain: dict[str, type] = {"bool": bool, "int": int, "text": str}
    tables = {}
    for record in descriptor["records"]:
        table = []
        for field in record["fields"]:
            kind = field["kind"]
            if kind in plain:
                cls, annotation = plain[kind], plain[kind].__name__
            elif kind == "sequence":
                element = field["wire"]["element"]
                cls, annotation = getattr(_native, element), f"RecordList[{element}]"
            else:
                cls = getattr(_native, field["type"])
                annotation = f"{field['type']} | int" if kind == "enumeration" else field["type"]
            if not field["required"]:
                annotation += " | None"
            table.append(Field(field["name"], kind, cls, field["required"], field["secret"], annotation))
        tables[record["name"]] = tuple(table)
    return tables


for _name, _table in _field_tables(describe()).items():
    setattr(getattr(_native, _name), "__jobspeci_fields__", _table)
del _name, _table


def fields(record_or_class: object) -> tuple[Field, ...]:
    """The fields of a record class (or of a record's class), in declared order."""
    cls = record_or_class if isinstance(record_or_class, type) else type(record_or_class)
    try:
        table: tuple[Field, ...] = getattr(cls, "__jobspeci_fields__")
    except AttributeError:
        raise TypeError(f"fields() takes a jobspeci record or its class, not {cls.__name__}") from None
    return table


__all__ += ["describe", "fields", "__version__"]
