"""The diagnostics log from Python: reading unassigned fields reports nothing, nothing reaches
standard error, a caller who asks gets the reports as objects, each once, and what waits for
unclaimed_reports() is bounded."""

from __future__ import annotations

import os
import subprocess
import sys
import threading

import pytest

import jobspeci
from samples import RECORD_CLASSES

testing = pytest.importorskip("_jobspeci_testing")


def read_every_field(record: object) -> None:
    for field in jobspeci.fields(record):
        value = getattr(record, field.name)
        if field.kind in ("record", "page_numbers") and value is not None:
            read_every_field(value)
        elif field.kind == "sequence" and value is not None:
            for element in value:
                read_every_field(element)


def test_reading_unassigned_fields_and_using_every_operation_reports_nothing() -> None:
    with jobspeci.capture_reports() as capture:
        for cls in RECORD_CLASSES:
            record = cls()
            read_every_field(record)
            str(record), repr(record), hash(record), record.to_json(), record == cls()
            cls.decode(record.encode())
            jobspeci.diff(record, cls())
    assert capture.reports == []


def test_a_report_goes_to_the_innermost_capture_with_all_its_parts() -> None:
    with jobspeci.capture_reports() as outer:
        with jobspeci.capture_reports() as inner:
            testing.report_unassigned_read()
            assert len(inner.reports) == 1  # seen while the block runs
        testing.report_unassigned_read()
    assert len(outer.reports) == 1 and len(inner.reports) == 1
    report = inner.reports[0]
    assert isinstance(report, jobspeci.Report)
    assert report.text == "Optional not assigned"
    assert report.function.endswith("MediaSettings::getMediaWeight")
    assert report.component and report.file and report.line > 0


def test_a_capture_cannot_be_opened_twice_at_once() -> None:
    capture = jobspeci.capture_reports()
    with capture:
        with pytest.raises(ValueError, match="open already"):
            capture.__enter__()


def test_no_report_reaches_standard_error_and_unclaimed_ones_are_kept() -> None:
    program = (
        "import jobspeci, _jobspeci_testing as testing\n"
        "testing.report_unassigned_read()\n"
        "testing.report_unassigned_read()\n"
        "first = jobspeci.unclaimed_reports()\n"
        "testing.report_unassigned_read()\n"
        "print(len(first), [r.text for r in jobspeci.unclaimed_reports()], jobspeci.unclaimed_reports())\n"
    )
    result = subprocess.run([sys.executable, "-c", program], capture_output=True, text=True,
                            env=os.environ, check=True, timeout=60)
    assert result.stderr == ""
    assert result.stdout == "2 ['Optional not assigned'] []\n"


def test_unclaimed_reports_are_handed_out_once_and_at_most_the_bound_of_them() -> None:
    # Rounds of reports past the bound, each taken after it, 10**6 reports in all: after N and
    # after 8N reports the counts are the same, since what a take hands out the module drops.
    kept = jobspeci.UNCLAIMED_REPORTS_KEPT
    round_size = 125_000
    jobspeci.unclaimed_reports()  # what earlier tests left
    counts = []
    for _ in range(8):
        testing.report_unassigned_read(round_size)
        reports = jobspeci.unclaimed_reports()
        counts.append((len(reports), reports.dropped))
    assert counts == [(kept, round_size - kept)] * 8
    assert isinstance(reports, jobspeci.ReportList) and reports[0].text == "Optional not assigned"
    again = jobspeci.unclaimed_reports()
    assert (again, again.dropped) == ([], 0)
    # Below the bound, every report is handed out.
    testing.report_unassigned_read(3)
    reports = jobspeci.unclaimed_reports()
    assert (len(reports), reports.dropped) == (3, 0)


def test_no_report_is_lost_or_handed_out_twice_while_another_thread_reports() -> None:
    # The other thread reports without the GIL while this one takes the unclaimed reports and
    # opens and closes captures: each report ends up in exactly one of them.
    chunks, chunk = 200, 500
    jobspeci.unclaimed_reports()
    reporter = threading.Thread(target=lambda: [testing.report_unassigned_read(chunk) for _ in range(chunks)])
    received = 0
    reporter.start()
    while reporter.is_alive():
        reports = jobspeci.unclaimed_reports()
        received += len(reports) + reports.dropped
        with jobspeci.capture_reports() as capture:
            capture.reports  # read while open too; counted once, when the block has ended
        received += len(capture.reports)
    reporter.join()
    reports = jobspeci.unclaimed_reports()
    received += len(reports) + reports.dropped
    assert received == chunks * chunk
