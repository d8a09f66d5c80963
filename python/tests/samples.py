"""What the module's tests share: sample records of every class, and the independent lists
that the tables are held against."""

from __future__ import annotations

import json
from pathlib import Path
from typing import Any

import jobspeci

SOURCE_DIR = Path(__file__).resolve().parents[2]

# Every value class, each after the classes it holds.
RECORD_CLASSES = [
    jobspeci.MediaSettings,
    jobspeci.FinishingSettings,
    jobspeci.UncategorizedSettings,
    jobspeci.PageRangeSettings,
    jobspeci.TrayConfiguration,
    jobspeci.TicketSettings,
]


def sample_value(field: jobspeci.Field, variant: int = 0) -> Any:
    """A value of the field's kind, other than its default; `variant` picks another one."""
    if field.kind == "bool":
        return variant % 2 == 0
    if field.kind == "int":
        return 7 + variant
    if field.kind == "text":
        return f"{field.name}-{variant}"
    if field.kind == "enumeration":
        members = list(field.type)
        return members[(1 + variant) % len(members)]
    if field.kind == "page_numbers":
        return jobspeci.PageNumberSettings(enabled=True, first_number=3 + variant, prefix="p-")
    if field.kind == "record":
        return filled(field.type, variant)
    if field.kind == "sequence":
        return [filled(field.type, variant), filled(field.type, variant + 1)]
    raise AssertionError(f"no sample for kind {field.kind}")


def filled(cls: type, variant: int = 0) -> Any:
    """A record of `cls` with every field assigned."""
    return cls(**{field.name: sample_value(field, variant) for field in jobspeci.fields(cls)})


def all_fields() -> list[tuple[type, jobspeci.Field]]:
    return [(cls, field) for cls in RECORD_CLASSES for field in jobspeci.fields(cls)]


def field_id(case: tuple[type, jobspeci.Field]) -> str:
    return f"{case[0].__name__}.{case[1].name}"


def read_list(path: Path) -> list[list[str]]:
    """The rows of one of the tests' list files: words per line, comments and blanks left out."""
    rows = []
    for line in path.read_text(encoding="utf-8").splitlines():
        if line.strip() and not line.lstrip().startswith("#"):
            rows.append(line.split())
    return rows


def json_of(record: Any) -> Any:
    return json.loads(record.to_json(reveal_pincode=True))
