"""A use of the module as a test engineer's code would use it, for mypy --strict against the
stub that the build writes. Each line marked `type: ignore[...]` is a mistake that the stub must
catch: with --strict (warn_unused_ignores) a mark that catches nothing fails the check."""

from __future__ import annotations

import copy
import pickle
from typing import Any

import jobspeci
from jobspeci import MediaSettings, MediaType, PageRangeSettings, SubsetFlag, TicketSettings


def build() -> TicketSettings:
    ticket = TicketSettings(
        job_name="typed",
        run_length=3,
        media=MediaSettings(media_weight=80, media_type=MediaType.MEDIATYPE_PLAIN),
        page_program=[PageRangeSettings(page_range_type=SubsetFlag.SUBSETFLAG_BODY, page_range_start=1)],
    )
    ticket.queue_name = "colour"
    ticket.misc = jobspeci.UncategorizedSettings(pincode=1234)
    ticket.misc.page_numbers = jobspeci.PageNumberSettings(enabled=True, first_number=1, prefix="p")
    if ticket.media is not None:
        ticket.media.media_weight = 90
        weight: int | None = ticket.media.media_weight
        print(weight)
    return ticket


def exchange(ticket: TicketSettings) -> list[str]:
    wire: bytes = ticket.encode()
    received = TicketSettings.decode(wire, allow_trailing=False)
    again = TicketSettings.from_json(received.to_json(reveal_pincode=True, indent=2), max_bytes=1 << 27)
    form: dict[str, Any] = again.to_dict(reveal_pincode=True)
    assert TicketSettings.from_dict(form, max_bytes=1 << 27) == TicketSettings.from_json(form) == again
    named = MediaSettings(media_type="MEDIATYPE_PLAIN", media_weight=80)
    print(MediaSettings.decode(bytearray(named.encode())).media_type)
    differences: list[jobspeci.Difference] = jobspeci.diff(ticket, again)
    differences += jobspeci.diff(ticket, again, ignore=["hostname", "page_program[*].media"], only=("media",))
    try:
        MediaSettings.decode(b"\x01")
    except jobspeci.DecodeError as error:
        print(error.offset, error.path, error.part)
    try:
        MediaSettings.from_json("{")
    except jobspeci.JsonError as error:
        print(error.path, error.problem)
    with jobspeci.capture_reports() as capture:
        copies = [copy.copy(ticket), copy.deepcopy(ticket), pickle.loads(pickle.dumps(ticket))]
    unclaimed: jobspeci.ReportList = jobspeci.unclaimed_reports()
    reports: list[jobspeci.Report] = capture.reports + unclaimed
    dropped: int = unclaimed.dropped
    print(sorted(copies)[0] < ticket, hash(ticket), len(reports), dropped, jobspeci.UNCLAIMED_REPORTS_KEPT)
    print(jobspeci.__version__)
    for field in jobspeci.fields(TicketSettings):
        print(field.name, field.kind, field.required, field.annotation)
    return [difference.path for difference in differences]


def sequences(ticket: TicketSettings) -> int:
    program = ticket.page_program
    if program is None:
        return 0
    first: PageRangeSettings = program[0]
    first.page_count = 2
    window: list[PageRangeSettings] = program[1:3]
    snapshot: list[PageRangeSettings] = list(program)
    print(len(program), program == snapshot, program == ticket.page_program, program.field)
    print([element.page_range_start for element in program], program[-1] in program, program + window)
    ticket.page_program = [*program, PageRangeSettings(page_count=1)]
    ticket.page_program = (element for element in snapshot if element.page_count)
    ticket.page_program = program
    if ticket.page_program is not None:
        ticket.page_program += [PageRangeSettings()]
    del ticket.tray_to_media_mapping
    return len(window)


def mistakes(ticket: TicketSettings) -> None:
    ticket.run_length = "3"  # type: ignore[assignment]
    ticket.media = jobspeci.FinishingSettings()  # type: ignore[assignment]
    MediaSettings(media_wieght=80)  # type: ignore[call-arg]
    TicketSettings.decode("text")  # type: ignore[arg-type]
    TicketSettings.from_dict('{"job_name": "x"}')  # type: ignore[arg-type]
    TicketSettings.from_json(5)  # type: ignore[arg-type]
    MediaSettings(media_type=b"MEDIATYPE_PLAIN")  # type: ignore[arg-type]
    ticket.to_dict(indent=2)  # type: ignore[call-arg]
    jobspeci.diff(ticket, MediaSettings())  # type: ignore[type-var]
    jobspeci.diff(ticket, ticket, ignore="hostname")  # type: ignore[arg-type]
    ticket.encode(True)  # type: ignore[call-arg]
    print(ticket.no_such_field)  # type: ignore[attr-defined]
    ticket.page_program = [MediaSettings()]  # type: ignore[list-item]
    program = ticket.page_program
    assert program is not None
    program.append(PageRangeSettings())  # type: ignore[attr-defined]
    program[0] = PageRangeSettings()  # type: ignore[index]


if __name__ == "__main__":
    print(exchange(build()), sequences(build()))
