"""The record classes: their fields against the independent list, the keyword constructor, None
for unassigned, required fields, and the checks of every assignment."""

from __future__ import annotations

from typing import Any

import pytest

import jobspeci
from samples import RECORD_CLASSES, SOURCE_DIR, all_fields, field_id, filled, read_list, sample_value

FIELD_LIST = SOURCE_DIR / "tests" / "records" / "field_list.txt"

# How tests/records/field_list.txt writes a field's value type, from what jobspeci.fields() says.
KIND_IN_LIST = {
    "bool": lambda field: "bool",
    "int": lambda field: "int",
    "text": lambda field: "text",
    "page_numbers": lambda field: "pagemarks:PageNumberSettings",
    "record": lambda field: f"record:{field.type.__name__}",
    "sequence": lambda field: f"sequence:{field.type.__name__}",
}
COLORPREFS = {"RenderingIntent", "BlackpointCompensation", "OverruleEmbeddedProfileIntent",
              "ForceBlackOverprint", "ImageMoireReduction"}


def listed_type(field: jobspeci.Field) -> str:
    if field.kind == "enumeration":
        prefix = "colorprefs" if field.type.__name__ in COLORPREFS else "enum"
        return f"{prefix}:{field.type.__name__}"
    return KIND_IN_LIST[field.kind](field)


def test_the_classes_have_the_fields_of_the_independent_list_in_declared_order() -> None:
    expected = [(row[0], row[2], row[3], row[5]) for row in read_list(FIELD_LIST)]
    actual = [
        (cls.__name__, "required" if field.required else "optional", field.name, listed_type(field))
        for cls in RECORD_CLASSES
        for field in jobspeci.fields(cls)
    ]
    assert actual == expected
    for cls in RECORD_CLASSES:
        names = [field.name for field in jobspeci.fields(cls)]
        assert all(isinstance(getattr(cls, name), type(jobspeci.MediaSettings.media_weight)) for name in names)


def test_only_the_pincode_is_secret() -> None:
    secret = [field_id((cls, field)) for cls, field in all_fields() if field.secret]
    assert secret == ["UncategorizedSettings.pincode"]


def test_fields_takes_a_class_or_a_record_and_nothing_else() -> None:
    assert jobspeci.fields(jobspeci.MediaSettings()) == jobspeci.fields(jobspeci.MediaSettings)
    with pytest.raises(TypeError, match="takes a jobspeci record"):
        jobspeci.fields(int)


CLASS_IDS = [cls.__name__ for cls in RECORD_CLASSES]


@pytest.mark.parametrize("cls", RECORD_CLASSES, ids=CLASS_IDS)
def test_the_keyword_constructor_sets_each_field_alone_and_all_together(cls: type) -> None:
    for field in jobspeci.fields(cls):
        value = sample_value(field)
        record = cls(**{field.name: value})
        assert getattr(record, field.name) == value, field.name
        assert record != cls(), field.name
        for other in jobspeci.fields(cls):
            if other is not field:
                assert getattr(record, other.name) == getattr(cls(), other.name), (field.name, other.name)
    record = filled(cls)
    for field in jobspeci.fields(cls):
        assert getattr(record, field.name) == sample_value(field), field.name


@pytest.mark.parametrize("cls", RECORD_CLASSES, ids=CLASS_IDS)
def test_a_new_record_reads_none_for_optional_fields_and_defaults_for_required_ones(cls: type) -> None:
    record = cls()
    for field in jobspeci.fields(cls):
        value = getattr(record, field.name)
        if not field.required:
            assert value is None, field.name
        elif field.kind == "record":
            assert value == field.type(), field.name
        else:
            assert value == 0, field.name


@pytest.mark.parametrize("cls", RECORD_CLASSES, ids=CLASS_IDS)
def test_none_and_del_clear_an_optional_field_and_nothing_else(cls: type) -> None:
    for field in jobspeci.fields(cls):
        if field.required:
            continue
        record = filled(cls)
        setattr(record, field.name, None)
        assert getattr(record, field.name) is None, field.name
        assert record == cls(**{f.name: sample_value(f) for f in jobspeci.fields(cls) if f is not field})
        setattr(record, field.name, sample_value(field))
        delattr(record, field.name)
        assert getattr(record, field.name) is None, field.name


@pytest.mark.parametrize("case", [c for c in all_fields() if c[1].required], ids=field_id)
def test_a_required_field_always_holds_a_value(case: tuple[type, jobspeci.Field]) -> None:
    cls, field = case
    record = filled(cls)
    before = getattr(record, field.name)
    with pytest.raises(TypeError, match=f"{cls.__name__}.{field.name} is required"):
        setattr(record, field.name, None)
    with pytest.raises(TypeError, match="is required"):
        delattr(record, field.name)
    with pytest.raises(TypeError, match="is required"):
        cls(**{field.name: None})
    assert getattr(record, field.name) == before


def test_unknown_keywords_and_positional_arguments_are_type_errors() -> None:
    unknown = r'MediaSettings\(\) got an unexpected keyword argument "media_wieght"; did you mean '
    with pytest.raises(TypeError, match=unknown + r"media_weight\?"):
        jobspeci.MediaSettings(media_weight=80, media_wieght=80)
    # A keyword is shown escaped and cut, and gets no hint where no field is near.
    with pytest.raises(TypeError, match=r'argument "\\x1b\[2J"$'):
        jobspeci.MediaSettings(**{"\x1b[2J": 1})
    with pytest.raises(TypeError, match=r'argument "k{40}"\.\.\. \(1000 bytes\)$'):
        jobspeci.MediaSettings(**{"k" * 1000: 1})
    with pytest.raises(TypeError, match="takes keyword arguments only"):
        jobspeci.MediaSettings(80)  # type: ignore[misc]
    record = jobspeci.MediaSettings()
    with pytest.raises(AttributeError):
        record.media_wieght = 80  # type: ignore[attr-defined]


# A value of the wrong type for each kind, and the error's class and message.
WRONG_VALUES = [
    ("MediaSettings", "media_weight", "80", TypeError, "takes an int, not str"),
    ("MediaSettings", "media_weight", 80.0, TypeError, "takes an int, not float"),
    ("MediaSettings", "media_weight", True, TypeError, "takes an int, not bool"),
    ("MediaSettings", "media_weight", jobspeci.MediaType.MEDIATYPE_PLAIN, TypeError, "takes an int, not MediaType"),
    ("MediaSettings", "media_weight", 2**31, OverflowError, "takes a 32-bit int.*not 2147483648"),
    ("MediaSettings", "media_weight", -(2**31) - 1, OverflowError, "not -2147483649"),
    ("MediaSettings", "media_weight", 2**64, OverflowError, "takes a 32-bit int"),
    ("MediaSettings", "oriented", 1, TypeError, "takes a bool, not int"),
    ("MediaSettings", "oriented", "yes", TypeError, "takes a bool, not str"),
    ("MediaSettings", "media_name", 5, TypeError, "takes a str or bytes, not int"),
    ("MediaSettings", "media_name", bytearray(b"x"), TypeError, "takes a str or bytes, not bytearray"),
    ("MediaSettings", "media_name", "\ud800", ValueError, "takes text that UTF-8 can encode"),
    ("MediaSettings", "media_type", jobspeci.ColorMode.COLORMODE_COLOR, TypeError, "takes a MediaType, its int or its name, not ColorMode"),
    ("MediaSettings", "media_type", b"MEDIATYPE_PLAIN", TypeError, "takes a MediaType, its int or its name, not bytes"),
    ("MediaSettings", "media_type", "MEDIATYPE_PLIAN", ValueError, "no MediaType named"),
    ("MediaSettings", "media_type", False, TypeError, "not bool"),
    ("MediaSettings", "media_type", 2**32, OverflowError, "takes a 32-bit int"),
    ("UncategorizedSettings", "cmyk_rendering_intent", jobspeci.MediaType.MEDIATYPE_PLAIN, TypeError, "takes a RenderingIntent, its int or its name, not MediaType"),
    ("UncategorizedSettings", "page_numbers", {"enabled": True}, TypeError, "takes a PageNumberSettings, not dict"),
    ("TicketSettings", "media", jobspeci.FinishingSettings(), TypeError, "TicketSettings.media takes a MediaSettings, not FinishingSettings"),
    ("TicketSettings", "media", {"media_weight": 80}, TypeError, "takes a MediaSettings, not dict"),
    ("TicketSettings", "page_program", jobspeci.PageRangeSettings(), TypeError, "takes a list of PageRangeSettings, not PageRangeSettings"),
    ("TicketSettings", "page_program", "ab", TypeError, "takes a list of PageRangeSettings, not str"),
    ("TicketSettings", "page_program", 3, TypeError, "takes a list of PageRangeSettings, not int"),
    ("TicketSettings", "page_program", [jobspeci.PageRangeSettings(), jobspeci.MediaSettings()], TypeError, r"TicketSettings.page_program\[1\] takes a PageRangeSettings, not MediaSettings"),
    ("TrayConfiguration", "tray_id", "1", TypeError, "TrayConfiguration.tray_id takes an int, not str"),
    ("PageNumberSettings", "first_number", 2**31, OverflowError, "PageNumberSettings.first_number takes a 32-bit int"),
    ("PageNumberSettings", "prefix", None, TypeError, "PageNumberSettings.prefix always holds a value"),
]


@pytest.mark.parametrize("record_class, name, value, error, message", WRONG_VALUES,
                         ids=[f"{c[1]}={c[2]!r}" for c in WRONG_VALUES])
def test_a_wrong_value_is_refused_with_an_error_that_names_the_field_and_changes_nothing(
    record_class: str, name: str, value: Any, error: type[Exception], message: str
) -> None:
    cls = getattr(jobspeci, record_class)
    record = filled(cls) if record_class != "PageNumberSettings" else cls(first_number=3, prefix="p")
    before = record.encode() if hasattr(record, "encode") else repr(record)
    with pytest.raises(error, match=message) as caught:
        setattr(record, name, value)
    assert f"{record_class}.{name}" in str(caught.value)
    assert (record.encode() if hasattr(record, "encode") else repr(record)) == before
    with pytest.raises(error, match=message):
        cls(**{name: value})


@pytest.mark.parametrize("value", [-(2**31), 2**31 - 1, 0])
def test_ints_take_every_32_bit_value_and_objects_with_index(value: int) -> None:
    class Index:
        def __index__(self) -> int:
            return value

    record = jobspeci.MediaSettings(media_weight=value, media_position=Index())  # type: ignore[arg-type]
    assert record.media_weight == value and record.media_position == value
    assert jobspeci.MediaSettings.decode(record.encode()) == record


def test_texts_are_str_and_keep_every_byte() -> None:
    record = jobspeci.MediaSettings(media_name="Grüße", media_color=b"\xff\x00white\xfe")
    assert record.media_name == "Grüße"
    # A byte that is not UTF-8 reads as a lone surrogate ("surrogateescape") and goes back as
    # the same byte.
    assert record.media_color == "\udcff\x00white\udcfe"
    assert record.media_color.encode("utf-8", "surrogateescape") == b"\xff\x00white\xfe"
    wire = record.encode()
    assert "Grüße".encode() in wire and b"\xff\x00white\xfe" in wire
    back = jobspeci.MediaSettings.decode(wire)
    assert back == record and back.media_color == record.media_color
    back.media_color = back.media_color  # assigned again as str, the same bytes
    assert back.encode() == wire
