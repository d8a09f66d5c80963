"""The enumerations: IntEnum classes of this library's catalogue and of colorprefs, whose values
are those of the wire, and values without a name that pass through unchanged as plain ints."""

from __future__ import annotations

import enum
import pickle
import struct

import pytest

import jobspeci
from samples import RECORD_CLASSES, SOURCE_DIR, read_list

CATALOGUE = SOURCE_DIR / "tests" / "enums" / "catalogue.txt"
COLORPREFS = {
    "RenderingIntent": ["UNKNOWN", "PERCEPTUAL", "RELATIVE_COLORIMETRIC", "SATURATION", "ABSOLUTE_COLORIMETRIC"],
    "BlackpointCompensation": ["UNKNOWN", "OFF", "ON"],
    "OverruleEmbeddedProfileIntent": ["UNKNOWN", "NO", "YES"],
    "ForceBlackOverprint": ["UNKNOWN", "OFF", "ON"],
    "ImageMoireReduction": ["UNKNOWN", "OFF", "ON"],
}


def catalogue() -> dict[str, list[tuple[int, str]]]:
    enumerations: dict[str, list[tuple[int, str]]] = {}
    for name, value, enumerator in read_list(CATALOGUE):
        enumerations.setdefault(name, []).append((int(value), enumerator))
    for name, suffixes in COLORPREFS.items():
        enumerations[name] = [(value, f"{name.upper()}_{suffix}") for value, suffix in enumerate(suffixes)]
    return enumerations


def module_enumerations() -> dict[str, type[enum.IntEnum]]:
    return {
        name: value
        for name, value in vars(jobspeci).items()
        if isinstance(value, type) and issubclass(value, enum.IntEnum)
    }


def test_every_enumeration_is_an_int_enum_with_the_catalogues_members_in_value_order() -> None:
    found = module_enumerations()
    assert len(found) == 49 + 5
    assert {name: [(member.value, member.name) for member in cls] for name, cls in found.items()} == catalogue()
    for cls in found.values():
        assert cls.__module__ == "jobspeci"
        assert all(isinstance(member, int) for member in cls)


def test_members_pickle_and_compare_as_ints() -> None:
    plain = jobspeci.MediaType.MEDIATYPE_PLAIN
    assert pickle.loads(pickle.dumps(plain)) is plain
    assert jobspeci.MediaType(plain.value) is plain and plain == plain.value


def test_every_enumeration_field_reads_its_member() -> None:
    for cls in RECORD_CLASSES:
        for field in jobspeci.fields(cls):
            if field.kind != "enumeration":
                continue
            last = list(field.type)[-1]
            record = cls(**{field.name: last.value})  # an int is taken, and reads as the member
            assert getattr(record, field.name) is last, field.name
            assert type(getattr(cls.decode(record.encode()), field.name)) is field.type


# Fields of both libraries' enumerations, each with a value that has no name.
UNNAMED = [
    (jobspeci.MediaSettings, "media_type", 99),
    (jobspeci.MediaSettings, "preferred_feed_edge", -1),
    (jobspeci.UncategorizedSettings, "cmyk_rendering_intent", 2**31 - 1),
    (jobspeci.PageRangeSettings, "page_range_type", -(2**31)),
]


@pytest.mark.parametrize("cls, name, value", UNNAMED, ids=[case[1] for case in UNNAMED])
def test_a_value_without_a_name_survives_bytes_and_json_as_a_plain_int(cls: type, name: str, value: int) -> None:
    record = cls(**{name: value})
    assert type(getattr(record, name)) is int and getattr(record, name) == value
    wire = record.encode()
    assert struct.pack("<i", value) in wire
    for back in (cls.decode(wire), cls.from_json(record.to_json())):
        assert type(getattr(back, name)) is int and getattr(back, name) == value
        assert back.encode() == wire


def test_bytes_from_a_peer_with_an_unnamed_value_decode_and_encode_unchanged() -> None:
    # A MediaSettings with only media_type assigned, to 70; every other presence byte 0.
    presence_bytes = len(jobspeci.fields(jobspeci.MediaSettings))
    wire = b"\x01" + struct.pack("<i", 70) + b"\x00" * (presence_bytes - 1)
    media = jobspeci.MediaSettings.decode(wire)
    assert media.media_type == 70 and type(media.media_type) is int
    assert "media_type=unknown MediaType" in str(media)
    assert media.encode() == wire


def fields_by_enumeration() -> dict[type, tuple[type, str]]:
    """One field (its record class and name) for each enumeration that some field holds."""
    found: dict[type, tuple[type, str]] = {}
    for record_class in RECORD_CLASSES:
        for field in jobspeci.fields(record_class):
            if field.kind == "enumeration":
                found.setdefault(field.type, (record_class, field.name))
    return found


@pytest.mark.parametrize("enumeration, where", fields_by_enumeration().items(),
                         ids=lambda case: getattr(case, "__name__", ""))
def test_each_members_value_goes_on_the_wire_and_its_name_in_the_text(
    enumeration: type[enum.IntEnum], where: tuple[type, str]
) -> None:
    record_class, name = where
    # An optional field's value follows its presence byte.
    presence = b"" if next(f for f in jobspeci.fields(record_class) if f.name == name).required else b"\x01"
    for member in enumeration:
        record = record_class(**{name: member})
        assert presence + struct.pack("<i", member.value) in record.encode()
        assert f"{name}={member.name}" in str(record)


def test_every_enumeration_is_held_by_some_field() -> None:
    assert set(fields_by_enumeration()) == set(module_enumerations().values())
