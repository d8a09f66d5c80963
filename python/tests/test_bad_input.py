"""Bad bytes, bad JSON and bad states from Python: DecodeError and JsonError (both ValueError) with
where and why, as the library says it, a refused call that changes nothing, and never a crash or a
hang."""

from __future__ import annotations

import pickle
import struct
from typing import Any, Callable

import pytest

import jobspeci
from samples import RECORD_CLASSES
from jobspeci import DecodeError, JsonError, MediaSettings, PageNumberSettings, TicketSettings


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
def test_from_json_takes_text_or_a_dict_only(cls: type) -> None:
    with pytest.raises(TypeError, match=f"^{cls.__name__}.from_json takes a str, bytes or a dict, not int$"):
        cls.from_json(5)


# States that PageNumberSettings.__setstate__ refuses, and what the error says: which of the three
# values is wrong, when one is.
BAD_STATES = [
    ((True, 99, 5), TypeError, r"^PageNumberSettings.__setstate__: value \[2\] of the state \(prefix\) "
                               r"takes a str or bytes, not int$"),
    (("yes", 99, "p"), TypeError, r"value \[0\] of the state \(enabled\) takes a bool, not str$"),
    ((True, "99", "p"), TypeError, r"value \[1\] of the state \(first_number\) takes an int, not str$"),
    ((True, 2**31, "p"), OverflowError, r"value \[1\] of the state \(first_number\) takes a 32-bit int"),
    ((True, 99, "\ud800"), ValueError, r"value \[2\] of the state \(prefix\) takes text that UTF-8 can encode"),
    ((True, 99), ValueError, r"takes a state of three values \(enabled, first_number, prefix\), not a tuple of 2"),
    ([True, 99, "p"], ValueError, r"takes a state of three values \(enabled, first_number, prefix\), not list"),
]


@pytest.mark.parametrize("state, error, message", BAD_STATES, ids=[repr(case[0]) for case in BAD_STATES])
def test_a_refused_state_names_the_value_and_changes_nothing(state: Any, error: type[Exception], message: str) -> None:
    ticket = TicketSettings(misc=jobspeci.UncategorizedSettings(
        page_numbers=PageNumberSettings(enabled=False, first_number=3, prefix="old")))
    before = ticket.encode()
    for target in (ticket.misc.page_numbers, PageNumberSettings(first_number=3, prefix="old")):
        shown = repr(target)
        with pytest.raises(error, match=message):
            target.__setstate__(state)
        assert repr(target) == shown
    assert ticket.encode() == before


def test_a_refused_record_state_or_keyword_changes_nothing() -> None:
    ticket = TicketSettings(media=MediaSettings(media_name="old", media_weight=80))
    before = ticket.encode()
    with pytest.raises(DecodeError):
        ticket.media.__setstate__(b"\x01")
    with pytest.raises(TypeError, match="MediaSettings.__setstate__ takes bytes, not str"):
        ticket.media.__setstate__("state")
    # Every keyword is converted before any is stored, in a view as in a record of its own.
    media = MediaSettings(media_name="old", media_weight=80)
    for target in (ticket.media, media):
        with pytest.raises(TypeError, match="MediaSettings.media_weight takes an int, not str"):
            target.__init__(media_name="new", media_weight="heavy")
        with pytest.raises(TypeError, match='unexpected keyword argument "media_wieght"'):
            target.__init__(media_name="new", media_wieght=90)
    assert ticket.encode() == before and media == ticket.media


def available_memory() -> int:
    """MemAvailable of /proc/meminfo, in bytes; 0 where it cannot be read."""
    try:
        with open("/proc/meminfo", encoding="ascii") as meminfo:
            for line in meminfo:
                if line.startswith("MemAvailable:"):
                    return int(line.split()[1]) * 1024
    except OSError:
        pass
    return 0


@pytest.mark.skipif(available_memory() < 6 * 2**30, reason="needs 6 GiB of available memory")
def test_a_ticket_past_what_the_wire_carries_is_one_value_error_from_encode_and_pickle() -> None:
    # A hostname of 2 GiB: its size is past what an int counts. The ctest test takes its turn with
    # the C++ size-limit tests (RESOURCE_LOCK four_gibibytes).
    hostname = b"h" * 2**31
    ticket = TicketSettings(hostname=hostname)
    del hostname
    with pytest.raises(ValueError) as by_encode:
        ticket.encode()
    with pytest.raises(ValueError) as by_pickle:
        pickle.dumps(ticket)
    assert str(by_pickle.value) == str(by_encode.value)
    assert "more than an int can count" in str(by_encode.value)
