"""The conveniences a protobuf user expects: the dict form (to_dict, from_dict, from_json of a
dict), which is the JSON form as json.loads and json.dumps make it, with the library's names,
values and strictness; enumerators by name; null for an unassigned field; the reader's limit;
signatures that help() and inspect show. And the careless inputs of all of them, with their
exact messages."""

from __future__ import annotations

import functools
import inspect
import json
from typing import Any, Callable

import pytest

import jobspeci
from jobspeci import (
    JsonError,
    MediaSettings,
    MediaType,
    PageRangeSettings,
    Plexity,
    SubsetFlag,
    TicketSettings,
    TrayConfiguration,
    UncategorizedSettings,
)
from samples import RECORD_CLASSES, all_fields, field_id, filled

CLASS_IDS = [cls.__name__ for cls in RECORD_CLASSES]


@pytest.mark.parametrize("cls", RECORD_CLASSES, ids=CLASS_IDS)
def test_the_dict_form_is_the_json_form_as_json_loads_reads_it(cls: type) -> None:
    record = filled(cls)
    # A text that is not UTF-8 and a value without a name, as a peer's bytes may hold them.
    for field in jobspeci.fields(cls):
        if field.kind == "text":
            setattr(record, field.name, b"\xffraw")
        elif field.kind == "enumeration":
            setattr(record, field.name, 99)
    for reveal in (False, True):
        assert record.to_dict(reveal_pincode=reveal) == json.loads(record.to_json(reveal_pincode=reveal))
    form = record.to_dict(reveal_pincode=True)
    assert cls.from_dict(form) == record and cls.from_json(form) == record
    assert cls.from_dict(json.loads(json.dumps(form))) == record


def test_null_reads_as_unassigned_for_an_optional_field() -> None:
    ticket = TicketSettings.from_dict({"job_name": None, "media": {"media_weight": None}, "page_program": None})
    assert ticket == TicketSettings(media=MediaSettings())
    assert TicketSettings.from_json('{"job_name": null}') == TicketSettings()
    assert TicketSettings.from_json({"job_name": None, "run_length": 3}) == TicketSettings(run_length=3)


def test_an_enumeration_field_takes_each_members_name_int_and_member() -> None:
    for cls, field in all_fields():
        if field.kind != "enumeration":
            continue
        record = cls()
        for member in field.type:
            setattr(record, field.name, member.name)
            assert getattr(record, field.name) is member, field_id((cls, field))
            assert getattr(cls(**{field.name: member.name}), field.name) is member
            setattr(record, field.name, int(member))
            assert getattr(record, field.name) is member


def test_the_readers_limit_is_64_mib_unless_max_bytes_raises_it() -> None:
    # A hostname of 70 MiB: to_json and to_dict write it whole, which the default limit refuses.
    huge = TicketSettings(hostname="h" * (70 << 20), job_name="long")
    with pytest.raises(JsonError, match="^longer than 64 MiB$"):
        TicketSettings.from_json(huge.to_json())
    with pytest.raises(JsonError, match="^longer than 64 MiB$"):
        TicketSettings.from_dict(huge.to_dict())
    del huge
    # max_bytes reaches the reader, from every input: a text of its length is read, one byte
    # more is not; a limit past any size reads everything.
    ticket = TicketSettings(hostname="h" * 1000, job_name="long")
    text = ticket.to_json()
    form = ticket.to_dict()
    written = len(json.dumps(form, separators=(",", ":")))  # a dict's limit counts its JSON text
    reads: list[tuple[Callable[[int], Any], int]] = [
        (lambda limit: TicketSettings.from_json(text, max_bytes=limit), len(text)),
        (lambda limit: TicketSettings.from_json(text.encode(), max_bytes=limit), len(text)),
        (lambda limit: TicketSettings.from_json(form, max_bytes=limit), written),
        (lambda limit: TicketSettings.from_dict(form, max_bytes=limit), written),
    ]
    for read, size in reads:
        assert read(size) == ticket and read(2**64) == ticket
        with pytest.raises(JsonError, match=f"^longer than {size - 1} bytes$"):
            read(size - 1)


# What help() shows of each of a record's methods: pybind11's signature line, with each
# parameter's name and type; and what inspect.signature reads of a record's method.
SIGNATURES = {
    "encode": ("encode(self: MediaSettings) -> bytes", "()"),
    "to_json": ("to_json(self: MediaSettings, reveal_pincode: bool = False, indent: int | None = None) -> str",
                "(reveal_pincode=False, indent=None)"),
    "to_dict": ("to_dict(self: MediaSettings, reveal_pincode: bool = False) -> dict[str, Any]",
                "(reveal_pincode=False)"),
    "decode": ("decode(data: bytes | bytearray | memoryview, allow_trailing: bool = False) -> MediaSettings",
               "(data, allow_trailing=False)"),
    "from_json": ("from_json(text: str | bytes | bytearray | memoryview | dict[str, Any], "
                  "max_bytes: int = 67108864) -> MediaSettings", "(text, max_bytes=67108864)"),
    "from_dict": ("from_dict(data: dict[str, Any], max_bytes: int = 67108864) -> MediaSettings",
                  "(data, max_bytes=67108864)"),
}


@pytest.mark.parametrize("cls", RECORD_CLASSES, ids=CLASS_IDS)
def test_help_and_inspect_show_each_parameters_name_and_type(cls: type) -> None:
    record = cls()
    for name, (line, parameters) in SIGNATURES.items():
        assert getattr(cls, name).__doc__.splitlines()[0] == line.replace("MediaSettings", cls.__name__)
        assert str(inspect.signature(getattr(record, name))) == parameters
    assert str(inspect.signature(cls.to_json)) == "(self, reveal_pincode=False, indent=None)"


def test_the_functions_show_their_parameters_too() -> None:
    records = " | ".join(cls.__name__ for cls in RECORD_CLASSES)
    assert jobspeci.diff.__doc__.splitlines()[0].split(" | ")[0] == "diff(a: MediaSettings"
    assert sorted(jobspeci.diff.__doc__.splitlines()[0].removeprefix("diff(a: ").split(", b: ")[0].split(" | ")) == \
        sorted(records.split(" | "))
    assert str(inspect.signature(jobspeci.diff)) == "(a, b, ignore=(), only=())"
    assert jobspeci.unclaimed_reports.__doc__.splitlines()[0] == "unclaimed_reports() -> ReportList"
    assert jobspeci.capture_reports.__enter__.__doc__.splitlines()[0] == \
        "__enter__(self: capture_reports) -> capture_reports"


TICKET_BYTES = TicketSettings(hostname="printhost", job_name="Annual report", media=MediaSettings(media_weight=80)).encode()
MEDIA_BYTES = MediaSettings(media_weight=80).encode()


def test_a_decode_error_is_the_librarys_message_whole_with_its_parts() -> None:
    with pytest.raises(jobspeci.DecodeError) as caught:
        MediaSettings.decode(TICKET_BYTES)
    error = caught.value
    assert str(error) == error.args[0] and error.args[1:] == (error.offset, error.path, error.part, error.needed, error.remaining)
    assert (error.offset, error.path, error.part) == (10, "media_name", "text")


def circular() -> dict[str, Any]:
    looped: dict[str, Any] = {}
    looped["media"] = looped
    return looped


def nested(levels: int) -> dict[str, Any]:
    value: dict[str, Any] = {}
    for _ in range(levels - 1):
        value = {"media": value}
    return value


NESTED_TOO_DEEP = ".".join(["media"] * 32) + ": nested deeper than 32 levels"

# Dicts that from_dict refuses, and the message of its JsonError: the JSON reader's own, for those
# that json.dumps writes; for the others, what json.dumps could not write, and where.
CARELESS_DICTS = [
    (MediaSettings, {"media_weight": "80"}, "media_weight: expected an integer, not a string"),
    (MediaSettings, {"media_weight": 80.0}, "media_weight: expected an integer, not a number with a fraction or exponent"),
    (MediaSettings, {"media_weight": 2**31}, "media_weight: the integer 2147483648 does not fit in 32 bits"),
    (MediaSettings, {"media_wieght": 80}, "media_wieght: no field of that name in MediaSettings; did you mean media_weight?"),
    (MediaSettings, {"media\x1bweight": 80},
     "media\\x1bweight: no field of that name in MediaSettings; did you mean media_weight?"),
    (MediaSettings, {1: 80}, "1: no field of that name in MediaSettings"),
    (MediaSettings, {"media_type": "MEDIATYPE_PLIAN"},
     'media_type: no enumerator named "MEDIATYPE_PLIAN"; did you mean MEDIATYPE_PLAIN?'),
    (MediaSettings, {"media_type": MediaType.MEDIATYPE_PLAIN.name.lower()},
     'media_type: no enumerator named "mediatype_plain"'),
    (UncategorizedSettings, {"plexity": "DUPLEX"}, 'plexity: no enumerator named "DUPLEX"; did you mean PLEXITY_DUPLEX?'),
    (UncategorizedSettings, {"pincode": "****"}, "pincode: masked; write the JSON with the pincode revealed to read it back"),
    (PageRangeSettings, {"page_range_type": None}, "page_range_type: expected an enumerator's name or number, not null"),
    (PageRangeSettings, {}, "page_range_type: missing, and required"),
    (TrayConfiguration, {"tray_id": 1, "media": None}, "media: expected an object, not null"),
    (TicketSettings, {"page_program": [{"page_range_type": "SUBSETFLAG_BODY"}, {"page_range_type": None}]},
     "page_program[1].page_range_type: expected an enumerator's name or number, not null"),
    (TicketSettings, nested(33), NESTED_TOO_DEEP),
    # What json.dumps cannot write.
    (TicketSettings, circular(), NESTED_TOO_DEEP),
    (MediaSettings, {"media_weight": float("nan")}, "media_weight: the float nan has no JSON form"),
    (MediaSettings, {"media_name": b"Satin"},
     "media_name: a value of type bytes has no JSON form: a dict form holds dict, list, str, int, float, bool and None"),
    (MediaSettings, {"media\x1bname": b"Satin"},
     "media\\x1bname: a value of type bytes has no JSON form: a dict form holds dict, list, str, int, float, bool and None"),
    (TicketSettings, {"media": MediaSettings(media_weight=80)},
     "media: a value of type MediaSettings has no JSON form: give its to_dict()"),
    (TicketSettings, {"page_program": [PageRangeSettings(page_range_type=SubsetFlag.SUBSETFLAG_BODY)]},
     "page_program[0]: a value of type PageRangeSettings has no JSON form: give its to_dict()"),
    (MediaSettings, {("media", "weight"): 80}, "a key of type tuple has no JSON form: a key is a str"),
]


def assign(record: Any, name: str, value: Any) -> Callable[[], None]:
    return lambda: setattr(record, name, value)


CARELESS = [
    # Enumerators by name: a near name only when one is near, the prefix only for an enumerator
    # of the field's own enumeration.
    ("misspelt", lambda: MediaSettings(media_type="MEDIATYPE_PLIAN"), ValueError,
     'MediaSettings.media_type: no MediaType named "MEDIATYPE_PLIAN"; did you mean MEDIATYPE_PLAIN?'),
    ("misspelt, assigned", assign(MediaSettings(), "media_type", "MEDIATYPE_PLIAN"), ValueError,
     'MediaSettings.media_type: no MediaType named "MEDIATYPE_PLIAN"; did you mean MEDIATYPE_PLAIN?'),
    ("without its prefix", lambda: UncategorizedSettings(plexity="DUPLEX"), ValueError,
     'UncategorizedSettings.plexity: no Plexity named "DUPLEX"; did you mean PLEXITY_DUPLEX?'),
    ("without its prefix, lower case", lambda: UncategorizedSettings(plexity="duplex"), ValueError,
     'UncategorizedSettings.plexity: no Plexity named "duplex"; did you mean PLEXITY_DUPLEX?'),
    ("nothing near", lambda: UncategorizedSettings(plexity="zzzz"), ValueError,
     'UncategorizedSettings.plexity: no Plexity named "zzzz"'),
    ("empty", lambda: UncategorizedSettings(plexity=""), ValueError, 'UncategorizedSettings.plexity: no Plexity named ""'),
    ("another enumeration's name", lambda: UncategorizedSettings(plexity="MEDIATYPE_PLAIN"), ValueError,
     'UncategorizedSettings.plexity: no Plexity named "MEDIATYPE_PLAIN"'),
    ("another enumeration's, without its prefix", lambda: MediaSettings(media_type="DUPLEX"), ValueError,
     'MediaSettings.media_type: no MediaType named "DUPLEX"'),
    ("colorprefs, misspelt", lambda: UncategorizedSettings(cmyk_rendering_intent="RENDERINGINTENT_PERCEPTUL"), ValueError,
     'UncategorizedSettings.cmyk_rendering_intent: no RenderingIntent named "RENDERINGINTENT_PERCEPTUL"; '
     "did you mean RENDERINGINTENT_PERCEPTUAL?"),
    ("control bytes", lambda: MediaSettings(media_type="\x1b[2J"), ValueError,
     'MediaSettings.media_type: no MediaType named "\\x1b[2J"'),
    ("long", lambda: MediaSettings(media_type="X" * 100), ValueError,
     f'MediaSettings.media_type: no MediaType named "{"X" * 40}"... (100 bytes)'),
    ("as bytes", lambda: MediaSettings(media_type=b"MEDIATYPE_PLAIN"), TypeError,
     "MediaSettings.media_type takes a MediaType, its int or its name, not bytes"),
    ("another enumeration's member", lambda: MediaSettings(media_type=Plexity.PLEXITY_DUPLEX), TypeError,
     "MediaSettings.media_type takes a MediaType, its int or its name, not Plexity"),
    # Bytes that decode refuses: the library's message carries its hint, whole.
    ("decode(another record's bytes)", lambda: MediaSettings.decode(TICKET_BYTES), jobspeci.DecodeError,
     "it is a whole TicketSettings dump; as a MediaSettings: truncated at offset 10 in media_name (text): "
     "1953393010 bytes needed, 58 remain; the whole input is only 68 bytes"),
    ("decode(bytes left over)", lambda: MediaSettings.decode(MEDIA_BYTES + b"xx"), jobspeci.DecodeError,
     "2 bytes left over after the MediaSettings, from offset 20 (allow_trailing accepts them)"),
    ("decode(JSON)", lambda: MediaSettings.decode(b'{"media_weight": 80}'), jobspeci.DecodeError,
     "it looks like JSON; as a MediaSettings: truncated at offset 10 in media_name (text): 1702322017 bytes "
     "needed, 10 remain; the whole input is only 20 bytes"),
    # What from_json and from_dict take.
    ("from_json(int)", lambda: MediaSettings.from_json(5), TypeError,
     "MediaSettings.from_json takes a str, bytes or a dict, not int"),
    ("from_json(list)", lambda: MediaSettings.from_json([("media_weight", 80)]), TypeError,
     "MediaSettings.from_json takes a str, bytes or a dict, not list"),
    ("from_dict(str)", lambda: MediaSettings.from_dict('{"media_weight": 80}'), TypeError,
     "MediaSettings.from_dict takes a dict, not str"),
    ("from_dict(list)", lambda: TicketSettings.from_dict([("job_name", "x")]), TypeError,
     "TicketSettings.from_dict takes a dict, not list"),
    ("max_bytes=0", lambda: MediaSettings.from_json("{}", max_bytes=0), ValueError,
     "MediaSettings.from_json: max_bytes takes a positive int, not 0"),
    ("max_bytes=-1", lambda: MediaSettings.from_dict({}, max_bytes=-1), ValueError,
     "MediaSettings.from_dict: max_bytes takes a positive int, not -1"),
    ("max_bytes=-2**70", lambda: MediaSettings.from_dict({}, max_bytes=-(2**70)), ValueError,
     "MediaSettings.from_dict: max_bytes takes a positive int, not -1180591620717411303424"),
    ("max_bytes='64M'", lambda: MediaSettings.from_json("{}", max_bytes="64M"), TypeError,
     "MediaSettings.from_json: max_bytes takes an int, not str"),
    ("max_bytes=True", lambda: MediaSettings.from_json("{}", max_bytes=True), TypeError,
     "MediaSettings.from_json: max_bytes takes an int, not bool"),
    ("max_bytes below the text", lambda: MediaSettings.from_json('{"media_weight": 80}', max_bytes=10), JsonError,
     "longer than 10 bytes"),
    ("max_bytes below the dict's JSON", lambda: MediaSettings.from_dict({"media_weight": 80}, max_bytes=10), JsonError,
     "longer than 10 bytes"),
] + [
    (f"{cls.__name__}.from_dict({repr(form)[:40]})", functools.partial(cls.from_dict, form), JsonError, message)
    for cls, form, message in CARELESS_DICTS
]


@pytest.mark.parametrize("call, error, message", [case[1:] for case in CARELESS], ids=[case[0] for case in CARELESS])
def test_a_careless_input_is_refused_with_its_message(call: Callable[[], Any], error: type[Exception], message: str) -> None:
    with pytest.raises(error) as caught:
        call()
    assert type(caught.value) is error
    assert str(caught.value) == message


@pytest.mark.parametrize("cls, form, message", CARELESS_DICTS, ids=[f"{case[0].__name__}-{repr(case[1])[:40]}" for case in CARELESS_DICTS])
def test_from_dict_refuses_what_from_json_refuses_of_its_json_dumps(cls: type, form: dict[Any, Any], message: str) -> None:
    with pytest.raises(JsonError) as by_json:
        cls.from_json(form)
    assert str(by_json.value) == message
    try:
        text = json.dumps(form, allow_nan=False)
    except (TypeError, ValueError):
        return  # what json.dumps cannot write, from_dict says where it is
    with pytest.raises(JsonError) as by_text:
        cls.from_json(text)
    assert (by_text.value.path, by_text.value.problem) == (by_json.value.path, by_json.value.problem)
