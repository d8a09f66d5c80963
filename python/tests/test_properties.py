"""Properties over random records of every class, and fuzzing of the binding's readers.

The strategies are made from jobspeci.fields(), so a field added to a table is drawn too: any
32-bit int, any text or bytes, any enumeration member or unnamed 32-bit value, nested records
and short sequences."""

from __future__ import annotations

import json
from typing import Any, Callable

import pytest
from hypothesis import HealthCheck, given, settings
from hypothesis import strategies as st

import jobspeci
from samples import RECORD_CLASSES

INT32 = st.integers(-(2**31), 2**31 - 1)
TEXT = st.one_of(st.text(max_size=12), st.binary(max_size=12))

# No deadline: speed is for the benchmarks. Records of a hundred fields are large examples.
PROPERTY_SETTINGS = settings(deadline=None, max_examples=60,
                             suppress_health_check=[HealthCheck.too_slow, HealthCheck.data_too_large])


def values(field: jobspeci.Field) -> st.SearchStrategy[Any]:
    if field.kind == "bool":
        return st.booleans()
    if field.kind == "int":
        return INT32
    if field.kind == "text":
        return TEXT
    if field.kind == "enumeration":
        return st.one_of(st.sampled_from(list(field.type)), INT32)
    if field.kind == "page_numbers":
        return st.builds(jobspeci.PageNumberSettings, enabled=st.booleans(), first_number=INT32, prefix=TEXT)
    if field.kind == "record":
        return records(field.type)
    if field.kind == "sequence":
        return st.lists(records(field.type), max_size=2)
    raise AssertionError(f"no strategy for kind {field.kind}")


def records(cls: type) -> st.SearchStrategy[Any]:
    """Records of `cls` with any subset of their optional fields assigned."""
    fields = jobspeci.fields(cls)
    return st.fixed_dictionaries(
        {field.name: values(field) for field in fields if field.required},
        optional={field.name: values(field) for field in fields if not field.required},
    ).map(lambda assigned: cls(**assigned))


CLASS_IDS = [cls.__name__ for cls in RECORD_CLASSES]


@pytest.mark.parametrize("cls", RECORD_CLASSES, ids=CLASS_IDS)
def test_records_round_trip_through_bytes_and_json(cls: type) -> None:
    @PROPERTY_SETTINGS
    @given(records(cls))
    def round_trip(record: Any) -> None:
        wire = record.encode()
        back = cls.decode(wire)
        assert back == record and back.encode() == wire and hash(back) == hash(record)
        assert cls.from_json(record.to_json(reveal_pincode=True)) == record
        assert jobspeci.diff(record, back) == []
        form = record.to_dict(reveal_pincode=True)
        assert form == json.loads(record.to_json(reveal_pincode=True)) and cls.from_dict(form) == record

    round_trip()


@pytest.mark.parametrize("cls", RECORD_CLASSES, ids=CLASS_IDS)
def test_bytes_equal_those_of_the_cpp_library(cls: type, inspect_encode: Callable[[Any], bytes]) -> None:
    @settings(PROPERTY_SETTINGS, max_examples=25)
    @given(records(cls))
    def same_bytes(record: Any) -> None:
        assert record.encode() == inspect_encode(record)

    same_bytes()


@pytest.mark.parametrize("cls", RECORD_CLASSES, ids=CLASS_IDS)
def test_any_bytes_decode_to_a_record_or_a_decode_error(cls: type) -> None:
    @settings(PROPERTY_SETTINGS, max_examples=300)
    @given(st.binary(max_size=2048), st.booleans())
    def decode(data: bytes, allow_trailing: bool) -> None:
        try:
            record = cls.decode(data, allow_trailing=allow_trailing)
        except jobspeci.DecodeError as error:
            assert 0 <= error.offset <= len(data) and error.path
            return
        assert cls.decode(record.encode()) == record

    decode()


@pytest.mark.parametrize("cls", RECORD_CLASSES, ids=CLASS_IDS)
def test_damaged_bytes_of_a_record_decode_to_a_record_or_a_decode_error(cls: type) -> None:
    @settings(PROPERTY_SETTINGS, max_examples=60)
    @given(records(cls), st.data())
    def damaged(record: Any, data: st.DataObject) -> None:
        wire = bytearray(record.encode())
        for _ in range(data.draw(st.integers(1, 4))):
            position = data.draw(st.integers(0, len(wire) - 1))
            wire[position] = data.draw(st.integers(0, 255))
        wire = wire[: data.draw(st.integers(0, len(wire)))]
        try:
            back = cls.decode(bytes(wire))
        except jobspeci.DecodeError:
            return
        assert cls.decode(back.encode()) == back

    damaged()


@pytest.mark.parametrize("cls", RECORD_CLASSES, ids=CLASS_IDS)
def test_any_text_or_damaged_json_reads_as_a_record_or_a_json_error(cls: type) -> None:
    @settings(PROPERTY_SETTINGS, max_examples=60)
    @given(records(cls), st.data())
    def read(record: Any, data: st.DataObject) -> None:
        text = data.draw(st.one_of(
            st.text(max_size=200),
            st.just(record.to_json(reveal_pincode=True)).flatmap(
                lambda json: st.tuples(st.integers(0, len(json)), st.integers(0, len(json)), st.text(max_size=8))
                .map(lambda cut: json[: cut[0]] + cut[2] + json[cut[1]:])),
        ))
        try:
            back = cls.from_json(text)
        except jobspeci.JsonError:
            return
        assert cls.from_json(back.to_json(reveal_pincode=True)) == back

    read()


# Values that json.loads gives, nested a little.
JSON_VALUES = st.recursive(
    st.none() | st.booleans() | INT32 | st.integers() | st.floats(allow_nan=False, allow_infinity=False)
    | st.text(max_size=8),
    lambda children: st.lists(children, max_size=3) | st.dictionaries(st.text(max_size=8), children, max_size=3),
    max_leaves=8,
)


def dict_forms(cls: type) -> st.SearchStrategy[dict[str, Any]]:
    """Dicts of field names (and others) with any JSON values, and records' dict forms with one
    field's value replaced by any JSON value."""
    names = [field.name for field in jobspeci.fields(cls)]
    return st.one_of(
        st.dictionaries(st.sampled_from(names) | st.text(max_size=8), JSON_VALUES, max_size=4),
        st.tuples(records(cls), st.sampled_from(names), JSON_VALUES).map(
            lambda case: {**case[0].to_dict(reveal_pincode=True), case[1]: case[2]}),
    )


@pytest.mark.parametrize("cls", RECORD_CLASSES, ids=CLASS_IDS)
def test_any_dict_reads_as_from_json_reads_its_json_dumps(cls: type) -> None:
    @settings(PROPERTY_SETTINGS, max_examples=100)
    @given(dict_forms(cls))
    def read(form: dict[str, Any]) -> None:
        text = json.dumps(form)
        try:
            back = cls.from_dict(form)
        except jobspeci.JsonError as error:
            with pytest.raises(jobspeci.JsonError) as by_text:
                cls.from_json(text)
            assert (by_text.value.path, by_text.value.problem) == (error.path, error.problem)
            return
        assert cls.from_json(text) == back and back.to_dict(reveal_pincode=True) == json.loads(back.to_json(reveal_pincode=True))

    read()
