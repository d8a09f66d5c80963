"""Bad bytes and bad JSON from Python: DecodeError and JsonError (both ValueError) with where and
why, as the library says it, and never a crash or a hang."""

from __future__ import annotations

import pickle
import struct
from typing import Any, Callable

import pytest

import jobspeci
from samples import RECORD_CLASSES
from jobspeci import DecodeError, JsonError, MediaSettings, TicketSettings


def test_every_cut_of_a_ticket_is_a_decode_error_that_says_where(realistic_bytes: Callable[[int], bytes]) -> None:
    wire = realistic_bytes(2)
    paths = set()
    for size in range(len(wire)):
        with pytest.raises(DecodeError) as caught:
            TicketSettings.decode(wire[:size])
        error = caught.value
        assert isinstance(error, ValueError)
        assert error.offset <= size and error.remaining == size - error.offset < error.needed
        assert str(error).startswith(f"truncated at offset {error.offset} in {error.path} ({error.part})")
        paths.add(error.path.split(".")[0].split("[")[0])
    # Cuts fall inside every field of the ticket.
    assert paths >= {field.name for field in jobspeci.fields(TicketSettings)}


def test_the_message_and_its_parts_are_the_inspectors(realistic_bytes: Callable[[int], bytes],
                                                      inspect_tool: Callable[..., Any]) -> None:
    cut = realistic_bytes(2)[:400]
    with pytest.raises(DecodeError) as caught:
        TicketSettings.decode(cut)
    shown = inspect_tool("decode", "-", stdin=cut, check=False)
    assert shown.returncode == 2
    assert shown.stderr.decode() == f"jobspeci-inspect: standard input: {caught.value}\n"


def test_bytes_left_over_are_a_decode_error_at_the_end_of_the_value() -> None:
    wire = MediaSettings(media_weight=80).encode()
    with pytest.raises(DecodeError) as caught:
        MediaSettings.decode(wire + b"\x00" * 6)
    assert (caught.value.offset, caught.value.path, caught.value.part, caught.value.needed) == (
        len(wire), "MediaSettings", "left over", 6)


def test_a_hostile_length_or_count_is_refused_at_once() -> None:
    # A job name that claims 4 GiB, and a page program that claims 2**31 - 1 elements.
    name = b"\x00" * 3 + b"\x01" + struct.pack("<I", 0xFFFFFFFF) + b"x"
    with pytest.raises(DecodeError, match=r"in job_name \(text\)") as caught:
        TicketSettings.decode(name)
    assert caught.value.needed == 0xFFFFFFFF
    program = b"\x00" * 16 + b"\x01" + struct.pack("<i", 2**31 - 1)
    with pytest.raises(DecodeError, match="page_program"):
        TicketSettings.decode(program)


@pytest.mark.parametrize("data", ["text", 12, None, [1, 2]], ids=["str", "int", "None", "list"])
def test_decode_takes_bytes_like_objects_only(data: Any) -> None:
    with pytest.raises(TypeError, match="MediaSettings.decode takes bytes, not"):
        MediaSettings.decode(data)


def test_decode_errors_pickle_with_their_parts() -> None:
    with pytest.raises(DecodeError) as caught:
        MediaSettings.decode(b"\x01")
    again = pickle.loads(pickle.dumps(caught.value))
    assert (str(again), again.offset, again.path, again.part) == (
        str(caught.value), caught.value.offset, caught.value.path, caught.value.part)


# JSON that cannot be read, and the path of the field at fault ("" for the text as a whole, None
# for any path).
BAD_JSON = [
    ("not json", ""),
    ('{"media_weight": 80', ""),
    ('{"media_weight": "heavy"}', "media_weight"),
    ('{"media_weight": 2147483648}', "media_weight"),
    ('{"media_wieght": 80}', "media_wieght"),
    ('{"media_type": "MEDIATYPE_NOPE"}', "media_type"),
    ('{"media_name": {"base64": "!!"}}', "media_name.base64"),
    ('{"media_weight": 1, "media_weight": 2}', "media_weight"),
    ("[]", ""),
    ('{"media_name": "\xff"}', ""),
    ("[" * 100 + "]" * 100, None),  # too deep: refused, wherever the reader stops
    ('{"media_name": "\ud800"}', ""),  # a str that UTF-8 cannot encode
]


@pytest.mark.parametrize("text, path", BAD_JSON, ids=[case[0][:24] for case in BAD_JSON])
def test_bad_json_is_a_json_error_with_the_path_of_the_field(text: str, path: str | None) -> None:
    data = text.encode("latin-1") if "\xff" in text else text
    with pytest.raises(JsonError) as caught:
        MediaSettings.from_json(data)
    error = caught.value
    assert isinstance(error, ValueError)
    if path is not None:
        assert error.path == path
    assert str(error) == (f"{error.path}: {error.problem}" if error.path else error.problem)


def test_json_errors_name_the_path_at_any_depth() -> None:
    with pytest.raises(JsonError) as caught:
        TicketSettings.from_json('{"page_program": [{"page_range_type": "SUBSETFLAG_BODY"}, '
                                 '{"page_range_type": "SUBSETFLAG_BODY", '
                                 '"media": {"media_weight": "heavy"}}]}')
    assert caught.value.path == "page_program[1].media.media_weight"
    with pytest.raises(JsonError) as missing:
        TicketSettings.from_json('{"page_program": [{}]}')
    assert missing.value.path == "page_program[0].page_range_type"


@pytest.mark.parametrize("cls", RECORD_CLASSES, ids=lambda cls: cls.__name__)
def test_from_json_takes_text_only(cls: type) -> None:
    with pytest.raises(TypeError, match=f"{cls.__name__}.from_json takes bytes, not int"):
        cls.from_json(5)
