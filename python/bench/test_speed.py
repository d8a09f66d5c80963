"""The module's speed on the realistic tickets, P = 1, 10, 100 page ranges, against the C++
calls underneath and against protobuf's Python module (Debian's, on its C++ backend) on the
benchmarks' peer schema. Each benchmark is one pytest-benchmark figure; ratio_table.py makes
the table of the README from a run's JSON (cmake --build --preset python-bench).

  decode        TicketSettings.decode(bytes)      peer: TicketSettings.FromString(bytes)
  encode        ticket.encode()                   peer: message.SerializeToString()
  read          every field of the decoded ticket, at every depth, as "the value or None":
                getattr for jobspeci; HasField, then getattr, for the peer, whose getattr
                alone cannot tell an unassigned field from one that holds its default
  sequence      ticket.page_program               peer: message.page_program
  element       ticket.page_program[0].page_range_start, a field of an element
                                                  peer: the same on the message
                (both READS reads a figure: a read alone is shorter than a call)
  str           str(ticket), the record's text
  cpp_decode    DecodeBytes<TicketSettings> in C++, CPP_CALLS calls a figure
  cpp_encode    EncodeBytes in C++, CPP_CALLS calls a figure
  cpp_str       toString in C++, CPP_CALLS calls a figure
  fixed_cost    MediaSettings.decode of an empty MediaSettings: what a call costs the binding
  to_json       ticket.to_json()                  (for the dict form's figures)
  to_dict       ticket.to_dict(): to_json, then json.loads
                                                  peer: json_format.MessageToDict(message)
  from_json     TicketSettings.from_json(str)
  from_dict     TicketSettings.from_dict(dict): json.dumps, then from_json
                                                  peer: json_format.ParseDict(dict, message)
"""

from __future__ import annotations

import json
from typing import Any

from google.protobuf import json_format

import jobspeci
from subjects import Subject, peer, testing

# The C++ figures time this many calls at once, so that a figure is the C++ call alone, not
# the Python call that makes it.
CPP_CALLS = 50
# The reads of a sequence or an element take a fraction of a microsecond: a figure times this
# many in a loop, so that the call of the timed function does not outweigh them.
READS = 100


def read_every_field(record: Any) -> None:
    for field in jobspeci.fields(record):
        value = getattr(record, field.name)
        if value is None:
            continue
        if field.kind in ("record", "page_numbers"):
            read_every_field(value)
        elif field.kind == "sequence":
            for element in value:
                read_every_field(element)


def read_every_peer_field(message: Any, cls: type) -> None:
    for field in jobspeci.fields(cls):
        if field.kind == "sequence":
            for element in getattr(message, field.name):
                read_every_peer_field(element, field.type)
        elif message.HasField(field.name):
            value = getattr(message, field.name)
            if field.kind in ("record", "page_numbers"):
                read_every_peer_field(value, field.type)


def test_decode(benchmark: Any, subject: Subject) -> None:
    benchmark.group = f"decode P={subject.page_ranges}"
    assert benchmark(jobspeci.TicketSettings.decode, subject.wire) == subject.ticket


def test_cpp_decode(benchmark: Any, subject: Subject) -> None:
    benchmark.group = f"decode P={subject.page_ranges}"
    benchmark.extra_info["calls"] = CPP_CALLS
    benchmark(testing.decode_ticket_in_cpp, subject.wire, CPP_CALLS)


def test_peer_decode(benchmark: Any, subject: Subject) -> None:
    benchmark.group = f"decode P={subject.page_ranges}"
    assert benchmark(peer.TicketSettings.FromString, subject.peer_wire) == subject.peer_message


def test_encode(benchmark: Any, subject: Subject) -> None:
    benchmark.group = f"encode P={subject.page_ranges}"
    assert benchmark(subject.ticket.encode) == subject.wire


def test_cpp_encode(benchmark: Any, subject: Subject) -> None:
    benchmark.group = f"encode P={subject.page_ranges}"
    benchmark.extra_info["calls"] = CPP_CALLS
    benchmark(testing.encode_ticket_in_cpp, subject.wire, CPP_CALLS)


def test_peer_encode(benchmark: Any, subject: Subject) -> None:
    benchmark.group = f"encode P={subject.page_ranges}"
    assert benchmark(subject.peer_message.SerializeToString) == subject.peer_wire


def test_read(benchmark: Any, subject: Subject) -> None:
    benchmark.group = f"read P={subject.page_ranges}"
    benchmark(read_every_field, jobspeci.TicketSettings.decode(subject.wire))


def test_peer_read(benchmark: Any, subject: Subject) -> None:
    benchmark.group = f"read P={subject.page_ranges}"
    benchmark(read_every_peer_field, peer.TicketSettings.FromString(subject.peer_wire),
              jobspeci.TicketSettings)


def read_sequence(record: Any) -> None:
    for _ in range(READS):
        record.page_program


def read_element(record: Any) -> None:
    for _ in range(READS):
        record.page_program[0].page_range_start


def test_sequence(benchmark: Any, subject: Subject) -> None:
    benchmark.group = f"sequence P={subject.page_ranges}"
    benchmark.extra_info["calls"] = READS
    benchmark(read_sequence, subject.ticket)


def test_peer_sequence(benchmark: Any, subject: Subject) -> None:
    benchmark.group = f"sequence P={subject.page_ranges}"
    benchmark.extra_info["calls"] = READS
    benchmark(read_sequence, subject.peer_message)


def test_element(benchmark: Any, subject: Subject) -> None:
    benchmark.group = f"element P={subject.page_ranges}"
    benchmark.extra_info["calls"] = READS
    assert subject.ticket.page_program[0].page_range_start is not None
    benchmark(read_element, subject.ticket)


def test_peer_element(benchmark: Any, subject: Subject) -> None:
    benchmark.group = f"element P={subject.page_ranges}"
    benchmark.extra_info["calls"] = READS
    benchmark(read_element, subject.peer_message)


def test_str(benchmark: Any, subject: Subject) -> None:
    benchmark.group = f"str P={subject.page_ranges}"
    assert len(benchmark(str, subject.ticket)) > 0


def test_cpp_str(benchmark: Any, subject: Subject) -> None:
    benchmark.group = f"str P={subject.page_ranges}"
    benchmark.extra_info["calls"] = CPP_CALLS
    benchmark(testing.to_string_ticket_in_cpp, subject.wire, CPP_CALLS)


def test_fixed_cost(benchmark: Any) -> None:
    benchmark.group = "fixed cost"
    empty = jobspeci.MediaSettings().encode()
    assert benchmark(jobspeci.MediaSettings.decode, empty) == jobspeci.MediaSettings()


def test_to_json(benchmark: Any, subject: Subject) -> None:
    benchmark.group = f"to_dict P={subject.page_ranges}"
    benchmark(subject.ticket.to_json, reveal_pincode=True)


def test_to_dict(benchmark: Any, subject: Subject) -> None:
    benchmark.group = f"to_dict P={subject.page_ranges}"
    assert benchmark(subject.ticket.to_dict, reveal_pincode=True) == json.loads(subject.ticket.to_json(reveal_pincode=True))


def test_peer_to_dict(benchmark: Any, subject: Subject) -> None:
    benchmark.group = f"to_dict P={subject.page_ranges}"
    benchmark(json_format.MessageToDict, subject.peer_message)


def test_from_json(benchmark: Any, subject: Subject) -> None:
    benchmark.group = f"from_dict P={subject.page_ranges}"
    text = subject.ticket.to_json(reveal_pincode=True)
    assert benchmark(jobspeci.TicketSettings.from_json, text) == subject.ticket


def test_from_dict(benchmark: Any, subject: Subject) -> None:
    benchmark.group = f"from_dict P={subject.page_ranges}"
    form = subject.ticket.to_dict(reveal_pincode=True)
    assert benchmark(jobspeci.TicketSettings.from_dict, form) == subject.ticket


def test_peer_from_dict(benchmark: Any, subject: Subject) -> None:
    benchmark.group = f"from_dict P={subject.page_ranges}"
    form = json_format.MessageToDict(subject.peer_message)
    assert benchmark(lambda: json_format.ParseDict(form, peer.TicketSettings())) == subject.peer_message
