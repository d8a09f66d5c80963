"""The contract as Python reads it: describe() is the library's descriptor, the same as the tool
prints, its fingerprints those the module's headers were compiled with, and fields() read from it."""

import json
from typing import Any, Callable

import jobspeci
from jobspeci import _native


def test_describe_lists_every_record_field_and_enumerator() -> None:
    described = jobspeci.describe()
    own = [record for record in described["records"] if record["owner"] == "jobspeci"]
    assert [record["name"] for record in own] == [
        "MediaSettings",
        "FinishingSettings",
        "UncategorizedSettings",
        "PageRangeSettings",
        "TrayConfiguration",
        "TicketSettings",
    ]
    assert sum(len(record["fields"]) for record in own) == sum(
        len(jobspeci.fields(getattr(jobspeci, record["name"]))) for record in own
    )
    outside = [(record["name"], record["owner"]) for record in described["records"] if record["owner"] != "jobspeci"]
    assert outside == [("PageNumberSettings", "pagemarks")]
    enumerations = described["enumerations"]
    assert {enumeration["owner"] for enumeration in enumerations} == {"jobspeci", "colorprefs"}
    for enumeration in enumerations:
        members = [(member.name, member.value) for member in getattr(jobspeci, enumeration["name"])]
        assert [(e["name"], e["value"]) for e in enumeration["enumerators"]] == members
    assert described is not jobspeci.describe()  # a new dict each call


def test_fingerprints_agree_in_the_library_the_headers_and_the_tool(
    inspect_tool: Callable[..., Any],
) -> None:
    fingerprints = jobspeci.describe()["fingerprints"]
    wire, names = _native._header_fingerprints
    assert fingerprints == {"wire": f"{wire:016x}", "names": f"{names:016x}"}
    printed = json.loads(inspect_tool("describe").stdout)
    assert printed == jobspeci.describe()


def test_fields_are_read_from_the_descriptor() -> None:
    described = {record["name"]: record for record in jobspeci.describe()["records"]}
    for name, record in described.items():
        listed = jobspeci.fields(getattr(jobspeci, name))
        assert [field.name for field in listed] == [field["name"] for field in record["fields"]]
        assert [field.kind for field in listed] == [field["kind"] for field in record["fields"]]
        assert [field.required for field in listed] == [field["required"] for field in record["fields"]]
        assert [field.secret for field in listed] == [field["secret"] for field in record["fields"]]
    media_type = jobspeci.fields(jobspeci.MediaSettings)[0]
    assert (media_type.type, media_type.annotation) == (jobspeci.MediaType, "MediaType | int | None")
    program = {field.name: field for field in jobspeci.fields(jobspeci.TicketSettings)}["page_program"]
    assert (program.type, program.annotation) == (jobspeci.PageRangeSettings, "RecordList[PageRangeSettings] | None")
