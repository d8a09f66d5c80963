"""The subjects of the benchmarks: the realistic tickets of tests/support (the one seeded
generator) with P page ranges, as bytes, as jobspeci records and as messages of the protobuf
peer, which the build compiles from the benchmarks' peer schema."""

from __future__ import annotations

from dataclasses import dataclass
from typing import Any

import _jobspeci_testing as testing
import jobspeci_peer_pb2 as peer

import jobspeci

PAGE_RANGES = [1, 10, 100]


def to_peer(record: Any, message: Any) -> Any:
    """Fills the protobuf peer's message with a record's values, field by field."""
    for field in jobspeci.fields(record):
        value = getattr(record, field.name)
        if value is None:
            continue
        if field.kind in ("record", "page_numbers"):
            to_peer(value, getattr(message, field.name))
        elif field.kind == "sequence":
            for element in value:
                to_peer(element, getattr(message, field.name).add())
        elif field.kind == "text":
            setattr(message, field.name, value.encode("utf-8", "surrogateescape"))
        else:
            setattr(message, field.name, int(value) if field.kind == "enumeration" else value)
    return message


def from_peer(message: Any, cls: type) -> Any:
    """The record that a peer message holds, field by field: the check that it holds them all."""
    values: dict[str, Any] = {}
    for field in jobspeci.fields(cls):
        if field.kind == "sequence":
            values[field.name] = [from_peer(element, field.type) for element in getattr(message, field.name)]
            if not values[field.name] and not field.required:
                values[field.name] = None
        elif message.HasField(field.name):
            value = getattr(message, field.name)
            if field.kind in ("record", "page_numbers"):
                value = from_peer(value, field.type)
            elif field.kind == "text":
                value = bytes(value)
            values[field.name] = value
    return cls(**values)


@dataclass
class Subject:
    page_ranges: int
    wire: bytes
    ticket: jobspeci.TicketSettings
    peer_wire: bytes
    peer_message: Any
