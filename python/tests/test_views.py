"""Nested records never change a copy in silence: a record field reads as a view of the field,
a sequence field as a new list of views of its elements, and a view whose value is gone says so."""

from __future__ import annotations

import copy
import gc

import pytest

import jobspeci
from jobspeci import MediaSettings, PageNumberSettings, PageRangeSettings, TicketSettings


@pytest.fixture
def ticket() -> TicketSettings:
    return TicketSettings(
        job_name="views",
        media=MediaSettings(media_weight=80),
        misc=jobspeci.UncategorizedSettings(page_numbers=PageNumberSettings(first_number=1)),
        page_program=[
            PageRangeSettings(page_range_start=1, media=MediaSettings(media_weight=90)),
            PageRangeSettings(page_range_start=2),
        ],
        tray_to_media_mapping=[jobspeci.TrayConfiguration(tray_id=1)],
    )


def test_changing_a_nested_record_through_its_parent_changes_the_parent(ticket: TicketSettings) -> None:
    ticket.media.media_weight = 100
    ticket.page_program[0].media.media_weight = 120
    ticket.page_program[1].page_count = 4
    ticket.misc.page_numbers.enabled = True
    ticket.tray_to_media_mapping[0].media.media_name = "Satin"
    expected = TicketSettings(
        job_name="views",
        media=MediaSettings(media_weight=100),
        misc=jobspeci.UncategorizedSettings(
            page_numbers=PageNumberSettings(enabled=True, first_number=1)
        ),
        page_program=[
            PageRangeSettings(page_range_start=1, media=MediaSettings(media_weight=120)),
            PageRangeSettings(page_range_start=2, page_count=4),
        ],
        tray_to_media_mapping=[
            jobspeci.TrayConfiguration(tray_id=1, media=MediaSettings(media_name="Satin"))
        ],
    )
    assert ticket == expected
    assert TicketSettings.decode(ticket.encode()) == expected


def test_a_view_kept_in_a_variable_reads_and_writes_the_field(ticket: TicketSettings) -> None:
    media = ticket.media
    media.media_weight = 110
    assert ticket.media.media_weight == 110
    ticket.media = MediaSettings(media_name="Gloss")  # the view reads the field, whatever it holds
    assert media.media_name == "Gloss" and media.media_weight is None
    assert media == ticket.media and hash(media) == hash(ticket.media)


def test_assigning_a_record_stores_a_copy_of_its_value(ticket: TicketSettings) -> None:
    media = MediaSettings(media_weight=70)
    ticket.media = media
    media.media_weight = 60
    assert ticket.media.media_weight == 70
    # Also from another record's field, and from the same field.
    other = TicketSettings(media=ticket.media)
    other.media.media_weight = 50
    assert ticket.media.media_weight == 70
    ticket.media = ticket.media
    assert ticket.media.media_weight == 70


def test_a_copy_of_a_view_is_a_record_of_its_own(ticket: TicketSettings) -> None:
    for detached in (copy.copy(ticket.media), copy.deepcopy(ticket.media)):
        detached.media_weight = 1
        assert ticket.media.media_weight == 80
        ticket.media = None
        assert detached.media_weight == 1
        ticket.media = MediaSettings(media_weight=80)


def test_a_view_of_a_cleared_field_raises_reference_error_naming_the_field(ticket: TicketSettings) -> None:
    media = ticket.page_program[0].media
    numbers = ticket.misc.page_numbers
    ticket.page_program[0].media = None
    ticket.misc = None
    with pytest.raises(ReferenceError, match=r"TicketSettings.page_program\[0\].media is unassigned now"):
        media.media_weight = 1
    with pytest.raises(ReferenceError, match="TicketSettings.page_program"):
        str(media)
    with pytest.raises(ReferenceError, match=r"TicketSettings.misc is unassigned now"):
        numbers.enabled
    assert ticket.page_program[0].media is None and ticket.misc is None


def test_a_view_of_an_element_that_is_gone_raises_reference_error(ticket: TicketSettings) -> None:
    ticket.page_program[1].media = MediaSettings()
    second = ticket.page_program[1]
    media_of_second = second.media
    ticket.page_program = ticket.page_program[:1]
    with pytest.raises(ReferenceError, match=r"TicketSettings.page_program holds 1 element now: element \[1\]"):
        second.page_count
    with pytest.raises(ReferenceError):
        media_of_second.media_weight
    ticket.page_program = None
    with pytest.raises(ReferenceError, match="TicketSettings.page_program is unassigned now"):
        second.page_count


def test_a_view_keeps_its_record_alive() -> None:
    media = TicketSettings(media=MediaSettings(media_weight=80)).media
    gc.collect()
    assert media.media_weight == 80
    element = TicketSettings(page_program=[PageRangeSettings(page_count=3)]).page_program[0]
    gc.collect()
    assert element.page_count == 3


def test_a_required_record_field_is_always_a_view() -> None:
    tray = jobspeci.TrayConfiguration(tray_id=2)
    tray.media.media_weight = 80
    assert tray == jobspeci.TrayConfiguration(tray_id=2, media=MediaSettings(media_weight=80))


def test_a_sequence_reads_as_a_list_of_views_of_its_elements(ticket: TicketSettings) -> None:
    program = ticket.page_program
    assert isinstance(program, list) and isinstance(program, jobspeci.RecordList)
    assert program == [
        PageRangeSettings(page_range_start=1, media=MediaSettings(media_weight=90)),
        PageRangeSettings(page_range_start=2),
    ]
    assert program.field == "TicketSettings.page_program"
    program[1].page_range_end = 9
    assert ticket.page_program[1].page_range_end == 9
    assert ticket.page_program is not program  # read anew each time
    assert TicketSettings(page_program=[]).page_program == []


@pytest.mark.parametrize(
    "change",
    [
        lambda program, element: program.append(element),
        lambda program, element: program.extend([element]),
        lambda program, element: program.insert(0, element),
        lambda program, element: program.remove(program[0]),
        lambda program, element: program.pop(),
        lambda program, element: program.clear(),
        lambda program, element: program.sort(),
        lambda program, element: program.reverse(),
        lambda program, element: program.__setitem__(0, element),
        lambda program, element: program.__delitem__(0),
    ],
    ids=["append", "extend", "insert", "remove", "pop", "clear", "sort", "reverse", "setitem", "delitem"],
)
def test_changing_the_list_itself_raises_and_says_what_to_write(ticket: TicketSettings, change) -> None:  # type: ignore[no-untyped-def]
    before = ticket.encode()
    with pytest.raises(TypeError, match=r"TicketSettings.page_program reads as a new list each time.*"
                                        r"record.page_program = \[\*record.page_program, element\]"):
        change(ticket.page_program, PageRangeSettings(page_count=5))
    assert ticket.encode() == before


def test_assigning_a_list_changes_the_sequence_even_from_its_own_views(ticket: TicketSettings) -> None:
    first, second = ticket.page_program
    ticket.page_program += [PageRangeSettings(page_range_start=3)]
    assert [element.page_range_start for element in ticket.page_program] == [1, 2, 3]
    ticket.page_program = sorted(ticket.page_program, key=lambda e: -(e.page_range_start or 0))
    assert [element.page_range_start for element in ticket.page_program] == [3, 2, 1]
    ticket.page_program = (element for element in ticket.page_program if element.page_range_start != 2)
    assert [element.page_range_start for element in ticket.page_program] == [3, 1]
    # The views read the elements at their places.
    assert first.page_range_start == 3 and second.page_range_start == 1


def test_a_list_of_the_sequence_copies_and_pickles_as_a_plain_list(ticket: TicketSettings) -> None:
    import pickle

    for copied in (copy.copy(ticket.page_program), pickle.loads(pickle.dumps(ticket.page_program))):
        assert type(copied) is list and copied == ticket.page_program
        copied.append(PageRangeSettings())
    detached = copy.deepcopy(ticket.page_program)
    detached[0].page_range_start = 40
    assert ticket.page_program[0].page_range_start == 1
