"""The JSON Schema that `jobspeci-inspect schema` prints, held against the library's JSON reader
under Debian's python3-jsonschema: its verdict on an input is FromJson's, on the example ticket,
realistic and random records, a mistake and a right value of every kind in every field, and the
inputs of the JSON library's own tests; the few refusals that no schema can express are a table
of their own."""

from __future__ import annotations

import json
import subprocess
from typing import Any, Callable

import pytest
from hypothesis import given
from jsonschema import Draft202012Validator

import jobspeci
from samples import RECORD_CLASSES, filled
from test_properties import PROPERTY_SETTINGS, dict_forms, records

Run = Callable[..., subprocess.CompletedProcess[bytes]]
CLASS_IDS = [cls.__name__ for cls in RECORD_CLASSES]
INT32_MIN, INT32_MAX = -(2**31), 2**31 - 1


@pytest.fixture(scope="session")
def schema(inspect_tool: Run) -> dict[str, Any]:
    printed: dict[str, Any] = json.loads(inspect_tool("schema").stdout)
    Draft202012Validator.check_schema(printed)
    return printed


@pytest.fixture(scope="session")
def validators(schema: dict[str, Any]) -> dict[str, Draft202012Validator]:
    """A validator for each value type that FromJson reads, its schema among the $defs; the root's
    is TicketSettings'."""
    made = {name: Draft202012Validator({"$ref": f"#/$defs/{name}", "$defs": schema["$defs"]})
            for name in [*CLASS_IDS, "PageRangesList", "TraysConfigurationList"]}
    made[""] = Draft202012Validator(schema)
    return made


def schema_accepts(validators: dict[str, Draft202012Validator], type_name: str, value: Any) -> bool:
    return bool(validators[type_name].is_valid(value))


def from_json_reads(cls: type, form: Any) -> bool:
    try:
        cls.from_dict(form)  # type: ignore[attr-defined]
    except jobspeci.JsonError:
        return False
    return True


def test_the_root_is_a_ticket_and_every_type_has_its_schema(schema: dict[str, Any]) -> None:
    assert schema["$schema"] == "https://json-schema.org/draft/2020-12/schema"
    assert schema["$ref"] == "#/$defs/TicketSettings"
    described = jobspeci.describe()
    types = [entry["name"] for key in ("records", "sequences", "enumerations") for entry in described[key]]
    assert list(schema["$defs"]) == ["bool", "int", "text", *types]
    pincode = schema["$defs"]["UncategorizedSettings"]["properties"]["pincode"]
    assert pincode["not"] == {"const": "****"} and "refuses the mask" in pincode["description"]


def test_the_example_ticket_and_realistic_ones_pass(inspect_tool: Run, realistic_bytes: Callable[..., bytes],
                                                    validators: dict[str, Draft202012Validator]) -> None:
    example = inspect_tool("example").stdout
    revealed = json.loads(inspect_tool("decode", "--json", "--reveal-pincode", "-", stdin=example).stdout)
    assert list(validators[""].iter_errors(revealed)) == []
    # Written masked, as decode --json writes it by default, it is what encode refuses.
    masked = json.loads(inspect_tool("decode", "--json", "-", stdin=example).stdout)
    assert masked["misc"]["pincode"] == "****" and not validators[""].is_valid(masked)
    for page_ranges, seed in [(1, 1), (40, 2), (200, 3)]:
        ticket = jobspeci.TicketSettings.decode(realistic_bytes(page_ranges, seed))
        assert list(validators[""].iter_errors(ticket.to_dict(reveal_pincode=True))) == []


@pytest.mark.parametrize("cls", RECORD_CLASSES, ids=CLASS_IDS)
def test_random_records_pass_revealed_and_fail_masked(cls: type,
                                                      validators: dict[str, Draft202012Validator]) -> None:
    @PROPERTY_SETTINGS
    @given(records(cls))
    def check(record: Any) -> None:
        assert schema_accepts(validators, cls.__name__, record.to_dict(reveal_pincode=True))
        masked = record.to_json()
        assert schema_accepts(validators, cls.__name__, json.loads(masked)) == ('"pincode":"****"' not in masked)

    check()


# --- every field: right values and mistakes of its kind ---------------------------------------


def other_enumerator(field: jobspeci.Field) -> str:
    """An enumerator's name of another enumeration than the field's."""
    return "DESTINATION_IP" if field.type is jobspeci.Plexity else "PLEXITY_DUPLEX"


def kind_cases(field: jobspeci.Field) -> list[tuple[str, Any]]:
    """Values for the field, each named: those FromJson reads and those it refuses."""
    if field.kind == "bool":
        return [("true", True), ("false", False), ("number", 1), ("string", "true")]
    if field.kind == "int":
        return [("zero", 0), ("least", INT32_MIN), ("most", INT32_MAX), ("past_32_bits", INT32_MAX + 1),
                ("below_32_bits", INT32_MIN - 1), ("past_64_bits", 2**70), ("fraction", 1.5), ("string", "7"),
                ("boolean", True), ("mask", "****")]
    if field.kind == "text":
        return [("empty", ""), ("utf8", "Satin \u00e9\u20ac"), ("nul", "a\x00b"), ("base64", {"base64": "/w=="}),
                ("base64_two_padded", {"base64": "wK8="}), ("base64_empty", {"base64": ""}),
                ("base64_unpadded", {"base64": "QQ"}), ("base64_stray_bits", {"base64": "/x=="}),
                ("base64_stray_bits_one_pad", {"base64": "wK9="}), ("base64_newline", {"base64": "QQ==\n"}),
                ("base64_space", {"base64": "Q Q="}), ("base64_pad_inside", {"base64": "QQ==QQ=="}),
                ("base64_url_alphabet", {"base64": "-_8="}), ("base64_not_a_string", {"base64": [1]}),
                ("base64_and_more", {"base64": "", "more": 1}), ("other_key", {"bytes": ""}), ("empty_object", {}),
                ("number", 5), ("array", ["a"]), ("mask", "****")]
    if field.kind == "enumeration":
        names = [member.name for member in field.type]  # type: ignore[attr-defined]
        first = names[0]
        return [("name", first), ("last_name", names[-1]), ("number", 0), ("unnamed", INT32_MAX),
                ("negative", -1), ("misspelt", first[:-1] + "X" + first[-1]), ("lower_case", first.lower()),
                ("without_prefix", first.split("_", 1)[-1]), ("of_another_type", other_enumerator(field)),
                ("past_32_bits", INT32_MAX + 1), ("fraction", 0.5), ("boolean", False), ("object", {})]
    if field.kind == "page_numbers":
        whole = {"enabled": True, "first_number": 3, "prefix": "p-"}
        return [("whole", whole), ("prefix_in_base64", {**whole, "prefix": {"base64": "cP8="}}),
                ("prefix_missing", {"enabled": True, "first_number": 1}), ("extra_member", {**whole, "suffix": ""}),
                ("enabled_null", {**whole, "enabled": None}), ("first_number_past_32_bits",
                                                              {**whole, "first_number": INT32_MAX + 1}),
                ("misspelt_member", {"enabled": True, "first_number": 1, "prefx": ""}), ("array", [])]
    if field.kind == "record":
        return [("empty", {}), ("filled", filled(field.type).to_dict(reveal_pincode=True)), ("array", []),
                ("string", "x"), ("unknown_field", {"nope": 1})]
    if field.kind == "sequence":
        element = filled(field.type).to_dict(reveal_pincode=True)
        return [("empty", []), ("two", [element, element]), ("object", {}), ("null_element", [None]),
                ("number_element", [element, 7]), ("element_missing_its_required", [{}])]
    raise AssertionError(f"no cases for kind {field.kind}")


def field_cases(cls: type) -> list[tuple[str, dict[str, Any]]]:
    """The dict form of a filled record with one field's value changed, or one key added."""
    base = filled(cls).to_dict(reveal_pincode=True)
    first = jobspeci.fields(cls)[0].name
    cases = [("unknown_key", {**base, "x": 1}), ("misspelt_key", {**base, first[:-1]: 1}), ("empty", {})]
    for field in jobspeci.fields(cls):
        cases.append((f"{field.name}.null", {**base, field.name: None}))
        cases.append((f"{field.name}.left_out", {key: value for key, value in base.items() if key != field.name}))
        for name, value in kind_cases(field):
            cases.append((f"{field.name}.{name}", {**base, field.name: value}))
    return cases


@pytest.mark.parametrize("cls", RECORD_CLASSES, ids=CLASS_IDS)
def test_in_every_field_the_schema_refuses_what_from_json_refuses_and_nothing_else(
        cls: type, validators: dict[str, Draft202012Validator]) -> None:
    disagreements = [(name, from_json_reads(cls, form))
                     for name, form in field_cases(cls)
                     if from_json_reads(cls, form) != schema_accepts(validators, cls.__name__, form)]
    assert disagreements == [], "(case, FromJson reads it) where the schema says otherwise"


def test_the_field_cases_hold_both_verdicts_for_every_mistake_the_issue_names() -> None:
    verdicts = {name: from_json_reads(jobspeci.UncategorizedSettings, form)
                for name, form in field_cases(jobspeci.UncategorizedSettings)}
    refused = ["unknown_key", "misspelt_key", "plexity.misspelt", "plexity.of_another_type", "contrast.string",
               "pincode.mask", "contrast.past_32_bits", "cmyk_profile.base64_stray_bits",
               "cmyk_profile.base64_newline", "page_numbers.enabled_null", "cmyk_rendering_intent.misspelt"]
    read = ["empty", "pincode.null", "plexity.unnamed", "cmyk_profile.base64", "page_numbers.prefix_in_base64"]
    assert [name for name in refused if verdicts[name]] == []
    assert [name for name in read if not verdicts[name]] == []
    tray = {name: from_json_reads(jobspeci.TrayConfiguration, form)
            for name, form in field_cases(jobspeci.TrayConfiguration)}
    assert not tray["tray_id.null"] and not tray["media.left_out"] and tray["media.empty"]


@pytest.mark.parametrize("cls", RECORD_CLASSES, ids=CLASS_IDS)
def test_any_dict_gets_the_schemas_verdict_from_json_gives(cls: type,
                                                           validators: dict[str, Draft202012Validator]) -> None:
    @PROPERTY_SETTINGS
    @given(dict_forms(cls))
    def check(form: dict[str, Any]) -> None:
        reads = from_json_reads(cls, form)
        accepted = schema_accepts(validators, cls.__name__, form)
        if reads:
            assert accepted
        elif accepted:
            # The one kind of value that the schema takes and FromJson does not: an integer
            # written as a float, 1.0, which JSON Schema counts as an integer.
            assert has_integral_float(form), form

    check()


def has_integral_float(value: Any) -> bool:
    if isinstance(value, float):
        return value.is_integer()
    if isinstance(value, dict):
        return any(has_integral_float(member) for member in value.values())
    if isinstance(value, list):
        return any(has_integral_float(element) for element in value)
    return False


# --- the inputs of the JSON library's tests (tests/json/json_test.cpp), as text --------------

# (type, JSON text, whether FromJson reads it), each syntactically JSON: what is not is no
# matter for a schema.
JSON_LIBRARY_INPUTS = [
    ("TicketSettings", '{"job_name":"Annual report","run_length":-250,"destination":"DESTINATION_IP",'
     '"media":{"oriented":false},"page_program":[{"page_range_type":"SUBSETFLAG_NONE",'
     '"page_range_start":1}],"tray_to_media_mapping":[]}', True),
    ("TrayConfiguration", '{"tray_id":0,"media":{}}', True),
    ("TraysConfigurationList", '[{"tray_id":2,"media":{}}]', True),
    ("MediaSettings", '{"media_name":"Plain; =]\'"}', True),
    ("MediaSettings", '{"media_name":""}', True),
    ("MediaSettings", '{"media_name":"a\\u0000b"}', True),
    ("MediaSettings", '{"media_name":"\\"\\\\/\\b\\f\\n\\r\\t\\u0001\\u001f"}', True),
    ("MediaSettings", '{"media_name":{"base64":"/w=="}}', True),
    ("MediaSettings", '{"media_name":{"base64":"YWLD"}}', True),
    ("MediaSettings", '{"media_name":{"base64":"wK8="}}', True),
    ("MediaSettings", '{"media_name":{"base64":"7aCA"}}', True),
    ("MediaSettings", '{"media_name":{"base64":"9JCAgA=="}}', True),
    ("UncategorizedSettings", '{"cmyk_rendering_intent":"RENDERINGINTENT_SATURATION","color_mode":'
     '"COLORMODE_MONOCHROME","plexity":7,"rgb_rendering_intent":40,"rotation":-1}', True),
    ("UncategorizedSettings", '{"color_mode":1}', True),
    ("UncategorizedSettings", '{"page_numbers":{"enabled":true,"first_number":3,"prefix":{"base64":"cP8="}}}', True),
    ("UncategorizedSettings", '{"pincode":4711}', True),
    ("UncategorizedSettings", '{"pincode":"****"}', False),
    ("TicketSettings", '{"job_nam":"x"}', False),
    ("TicketSettings", '{"media":{"weight":80}}', False),
    ("TicketSettings", '{"job_name":5}', False),
    ("TicketSettings", '{"page_program":[{"page_range_type":"SUBSETFLAG_BODY"},'
     '{"page_range_type":"SUBSETFLAG_BODY","media":{"media_weight":"80"}}]}', False),
    ("TicketSettings", '{"run_length":1.5}', False),
    ("TicketSettings", '{"run_length":2147483648}', False),
    ("TicketSettings", '{"run_length":-2147483649}', False),
    ("TicketSettings", '{"run_length":99999999999999999999}', False),
    ("TicketSettings", '{"run_length":-0}', True),
    ("TicketSettings", '{"media":{"oriented":1}}', False),
    ("TicketSettings", '{"destination":"DESTINATION_MARS"}', False),
    ("TicketSettings", '{"destination":"PLEXITY_DUPLEX"}', False),
    ("TicketSettings", '{"misc":{"cmyk_rendering_intent":"VIVID"}}', False),
    ("TicketSettings", '{"page_program":[{"page_range_start":1}]}', False),
    ("TicketSettings", '{"tray_to_media_mapping":[{"tray_id":1}]}', False),
    ("TicketSettings", '{"misc":{"page_numbers":{"enabled":true,"first_number":1}}}', False),
    ("TicketSettings", '{"misc":{"page_numbers":{"enabled":true,"first_number":1,"prefix":"","suffix":""}}}', False),
    ("TicketSettings", '{"misc":{"pincode":"****"}}', False),
    ("TicketSettings", '{"media":[]}', False),
    ("TicketSettings", '{"page_program":{}}', False),
    ("TicketSettings", '{"page_program":[{"page_range_type":null}]}', False),
    ("TicketSettings", '{"page_program":[null]}', False),
    ("TicketSettings", '{"misc":{"page_numbers":{"enabled":null,"first_number":1,"prefix":""}}}', False),
    ("TicketSettings", '{"job_name":{"base64":"*"}}', False),
    ("TicketSettings", '{"job_name":{"base64":"/x=="}}', False),
    ("TicketSettings", '{"job_name":{"base64":"","more":1}}', False),
    ("TicketSettings", '{"job_name":{}}', False),
    ("TicketSettings", '{"job_name":{"base64":[1]}}', False),
    ("TicketSettings", '{"misc":{"page_numbers":[]}}', False),
    ("TicketSettings", '{"page_program":[{"page_range_type":0},7]}', False),
    ("TicketSettings", '[]', False),
    ("TicketSettings", '{"run_length":1e999}', False),
    ("TicketSettings", '{"page_program":[{},-1e999]}', False),
    ("TicketSettings", '{"job_name":null,"media":null,"page_program":null,"run_length":null,'
     '"misc":{"page_numbers":null,"cmyk_rendering_intent":null,"pincode":null}}', True),
    ("MediaSettings", '{"media_weight":null}', True),
    ("MediaSettings", '{"media_weight\\u0000x":1}', False),
    ("TicketSettings", '{"job\\u0001\\u007f\\n\\\\":1}', False),
    ("TicketSettings", '{"destination":"DESTINATION_IP\\u0000\\""}', False),
    ("TicketSettings", '{"run_length":123456789012345678901234567890}', False),
    ("TicketSettings", '{"run_length":-123456789012345678901234567890}', False),
    ("TicketSettings", '{"destination":123456789012345678901234567890}', False),
    ("TicketSettings", '{"job_name":123456789012345678901234567890}', False),
    ("TicketSettings", '{"jobname":{"a":[{"b":1}]}}', False),
    ("TicketSettings", '{"run_length":"x","job_nam":1}', False),
    ("TicketSettings", '{"tray_to_media_mapping":[{"tray_id":1},{"tray_id":"2"}]}', False),
    ("TicketSettings", '{"media":{"media_wieght":80}}', False),
    ("TicketSettings", '{"media":{"media_type":"MEDIATYPE_PLIAN"}}', False),
    ("TicketSettings", '{"misc":{"plexity":"DUPLEX"}}', False),
    ("TicketSettings", '{"misc":{"plexity":"duplex"}}', False),
    ("TicketSettings", '{"misc":{"plexity":"zzzz"}}', False),
    ("TicketSettings", '\ufeff {"job_name":"x"}\n', True),
    ("TraysConfigurationList", '[{"tray_id":1,"media":{}},{"tray_id":"2"}]', False),
    ("PageRangesList", '[]', True),
    ("PageRangesList", '[{"page_range_type":"SUBSETFLAG_BODY","media":{"media_weight":80}}]', True),
    ("TicketSettings", '{"page_program":[{"page_range_type":0,"misc":{"page_numbers":{"enabled":true,'
     '"first_number":1,"prefix":{"base64":"/w=="}}}}]}', True),
]

# What FromJson refuses and no schema can: a key given twice (json.loads keeps the last), an
# integer written with a fraction or an exponent (JSON Schema counts 1.0 as an integer), a string
# with a lone surrogate (no UTF-8 stands for it; json.loads takes it). Nesting past 32 levels
# needs no row: the schema itself admits six at most.
BEYOND_THE_SCHEMA = [
    ("TicketSettings", '{"job_name":"a","job_name":"b"}'),
    ("TicketSettings", '{"job_name":null,"job_name":"x"}'),
    ("TicketSettings", '{"media":{"media_weight":1,"media_weight":2}}'),
    ("TicketSettings", '{"job_name":{"base64":"","base64":""}}'),
    ("TicketSettings", '{"run_length":1.0}'),
    ("TicketSettings", '{"run_length":1e2}'),
    ("TicketSettings", '{"destination":2.0}'),
    ("TicketSettings", '{"job_name":"\\ud800"}'),
]


def encode_reads(inspect_tool: Run, type_name: str, text: str) -> bool:
    return inspect_tool("encode", "--type", type_name, "-", stdin=text.encode(), check=False).returncode == 0


@pytest.mark.parametrize("type_name,text,reads", JSON_LIBRARY_INPUTS, ids=range(len(JSON_LIBRARY_INPUTS)))
def test_the_json_librarys_inputs_get_from_jsons_verdict(type_name: str, text: str, reads: bool, inspect_tool: Run,
                                                         validators: dict[str, Draft202012Validator]) -> None:
    assert encode_reads(inspect_tool, type_name, text) == reads
    assert schema_accepts(validators, type_name, json.loads(text.lstrip("\ufeff"))) == reads


@pytest.mark.parametrize("type_name,text", BEYOND_THE_SCHEMA, ids=range(len(BEYOND_THE_SCHEMA)))
def test_what_no_schema_expresses_is_refused_by_from_json_alone(type_name: str, text: str, inspect_tool: Run,
                                                                validators: dict[str, Draft202012Validator]) -> None:
    assert not encode_reads(inspect_tool, type_name, text)
    assert schema_accepts(validators, type_name, json.loads(text))
