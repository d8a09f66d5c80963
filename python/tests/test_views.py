"""Nested records never change a copy in silence: a record field reads as a view of the field,
a sequence field as a view of the sequence whose elements are views, and a view whose value is
gone says so, also when a value being assigned through it, or an index it is read with, runs code
that changes the record meanwhile."""

from __future__ import annotations

import collections.abc
import copy
import gc
import pickle
import sys
from typing import Any, Callable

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
    with pytest.raises(ReferenceError, match=r"TicketSettings.page_program\[1\] is gone: the sequence holds 1 element now"):
        second.page_count
    with pytest.raises(ReferenceError):
        media_of_second.media_weight
    # An empty sequence is assigned, not cleared: the element is gone all the same.
    ticket.page_program = []
    with pytest.raises(ReferenceError, match=r"TicketSettings.page_program\[1\] is gone: the sequence holds 0 elements now"):
        second.page_count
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


def test_a_sequence_reads_as_a_view_of_the_sequence_whose_elements_are_views(ticket: TicketSettings) -> None:
    program = ticket.page_program
    assert isinstance(program, jobspeci.RecordList) and isinstance(program, collections.abc.Sequence)
    assert not isinstance(program, list)
    assert program == [
        PageRangeSettings(page_range_start=1, media=MediaSettings(media_weight=90)),
        PageRangeSettings(page_range_start=2),
    ]
    assert program.field == "TicketSettings.page_program"
    program[1].page_range_end = 9
    assert ticket.page_program[1].page_range_end == 9
    assert TicketSettings(page_program=[]).page_program == []


def test_a_view_of_the_sequence_reads_the_sequence_as_it_is_now(ticket: TicketSettings) -> None:
    program = ticket.page_program
    snapshot = list(program)
    ticket.page_program = [PageRangeSettings(page_count=c) for c in (7, 8, 9)]
    assert len(program) == 3 and [element.page_count for element in program] == [7, 8, 9]
    assert program[-1].page_count == 9 and program == ticket.page_program
    # The list taken before holds views of the elements at its places: the first two.
    assert [element.page_count for element in snapshot] == [7, 8]
    # A record's value replaced whole, as __setstate__ and __init__ replace it.
    ticket.__setstate__(TicketSettings(page_program=[PageRangeSettings(page_count=1)]).encode())
    assert program == [PageRangeSettings(page_count=1)]
    ticket.__init__(page_program=[])
    assert len(program) == 0 and not program and list(program) == []
    ticket.page_program = None
    for read in (len, list, repr, lambda view: view[0], lambda view: view == [], lambda view: view[:]):
        with pytest.raises(ReferenceError, match=r"^TicketSettings.page_program is unassigned now"):
            read(program)


def test_iterating_a_view_reads_the_length_at_each_step(ticket: TicketSettings) -> None:
    seen = []
    for element in ticket.page_program:
        seen.append(element.page_range_start)
        if len(seen) == 1:  # grows while read: the iteration goes on into the new elements
            ticket.page_program = [*ticket.page_program, PageRangeSettings(page_range_start=3)]
        elif len(seen) == 2:  # shrinks: it ends at the new length
            ticket.page_program = ticket.page_program[:2]
    assert seen == [1, 2]
    iterator = iter(ticket.page_program)
    next(iterator)
    ticket.page_program = None
    with pytest.raises(ReferenceError, match="unassigned now"):
        next(iterator)


# A sequence view does as a list of its elements does, for every reading operation; a result that
# is an element or a list of them compares by value.
ELEMENT = PageRangeSettings(page_range_start=2)
READS: list[Any] = [
    pytest.param(len, id="len"),
    pytest.param(bool, id="bool"),
    *[pytest.param(lambda s, i=i: s[i], id=f"[{i}]") for i in (0, 2, -1, -3, 3, -4, True)],
    *[pytest.param(lambda s, k=k: s[k], id=f"[{k.start}:{k.stop}:{k.step}]")
      for k in (slice(1, None), slice(None, -1), slice(None, None, -1), slice(None, None, 2),
                slice(5, None), slice(-100, 100), slice(1, 1), slice(2, 0, -1))],
    pytest.param(lambda s: s["0"], id="[str]"),
    pytest.param(lambda s: s[1.0], id="[float]"),
    pytest.param(lambda s: s[::0], id="[::0]"),
    pytest.param(list, id="list"),
    pytest.param(lambda s: [*s], id="unpacked"),
    pytest.param(lambda s: list(reversed(s)), id="reversed"),
    pytest.param(sorted, id="sorted"),
    pytest.param(lambda s: ELEMENT in s, id="in"),
    pytest.param(lambda s: PageRangeSettings() in s, id="not in"),
    pytest.param(lambda s: s.index(ELEMENT), id="index"),
    pytest.param(lambda s: s.index(PageRangeSettings()), id="index of none"),
    pytest.param(lambda s: s.count(ELEMENT), id="count"),
    pytest.param(lambda s: s == list(s), id="== its list"),
    pytest.param(lambda s: s == s, id="== itself"),
    pytest.param(lambda s: s == [], id="== []"),
    pytest.param(lambda s: s != list(s)[:2], id="!= a shorter list"),
    pytest.param(lambda s: list(s) == s, id="list =="),
    pytest.param(lambda s: s == tuple(s), id="== a tuple"),
    pytest.param(lambda s: s < [*s, ELEMENT], id="<"),
    pytest.param(lambda s: s >= list(s), id=">="),
    pytest.param(lambda s: s + [ELEMENT], id="+"),
    pytest.param(lambda s: [ELEMENT] + s, id="list +"),
    pytest.param(lambda s: s * 2, id="*"),
    pytest.param(lambda s: 0 * s, id="int *"),
    pytest.param(lambda s: s + (ELEMENT,), id="+ a tuple"),
    pytest.param(repr, id="repr"),
    pytest.param(str, id="str"),
    pytest.param(hash, id="hash"),
]


@pytest.mark.parametrize("read", READS)
def test_a_sequence_view_reads_as_a_list_of_its_elements_does(ticket: TicketSettings, read: Callable[[Any], Any]) -> None:
    ticket.page_program = [*ticket.page_program, PageRangeSettings(page_range_start=3)]
    as_list = list(ticket.page_program)
    try:
        expected: Any = read(as_list)
    except Exception as error:  # noqa: BLE001  (the list's error is the one to match)
        expected = error
    if isinstance(expected, Exception):
        with pytest.raises(type(expected)):
            read(ticket.page_program)
        return
    actual = read(ticket.page_program)
    assert type(actual) is type(expected) and actual == expected


def test_an_index_out_of_range_names_the_field_and_its_length(ticket: TicketSettings) -> None:
    with pytest.raises(IndexError, match=r"^TicketSettings.page_program\[-3\] is out of range: the sequence holds 2 elements$"):
        ticket.page_program[-3]
    with pytest.raises(TypeError, match=r"^TicketSettings.page_program takes an int or a slice as its index, not str$"):
        ticket.page_program["0"]
    with pytest.raises(TypeError):
        jobspeci.RecordList()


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
    with pytest.raises(TypeError, match=r"^TicketSettings.page_program reads as a view of the sequence, which changes only by assignment: .*"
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


def test_a_view_of_the_sequence_is_assigned_as_the_elements_it_reads(ticket: TicketSettings) -> None:
    before = list(ticket.page_program)
    other = TicketSettings(page_program=ticket.page_program)  # another record's view
    ticket.page_program = ticket.page_program  # its own view, read whole before it is stored
    assert ticket.page_program == before == other.page_program
    ticket.page_program = ticket.page_program[::-1]
    assert [element.page_range_start for element in ticket.page_program] == [2, 1]
    other.page_program = ticket.page_program
    ticket.page_program = []
    assert [element.page_range_start for element in other.page_program] == [2, 1]
    stale = ticket.page_program
    ticket.page_program = None
    with pytest.raises(ReferenceError, match="unassigned now"):
        other.page_program = stale
    with pytest.raises(ZeroDivisionError):  # an iterator's own error, as it is
        other.page_program = (1 // 0 for _ in range(1))
    assert len(other.page_program) == 2


class Clearing:
    """A value that clears the ticket's sequence when it is compared."""

    def __init__(self, ticket: TicketSettings) -> None:
        self.ticket = ticket

    def __eq__(self, other: object) -> bool:
        self.ticket.page_program = None
        return False

    __hash__ = None  # type: ignore[assignment]


@pytest.mark.parametrize(
    "compare",
    [lambda view, value: view == [value, value], lambda view, value: view < [value, value],
     lambda view, value: value in view, lambda view, value: view.index(value)],
    ids=["==", "<", "in", "index"],
)
def test_a_comparison_that_clears_the_sequence_meanwhile_reads_nothing_stale(
    ticket: TicketSettings, compare: Callable[[Any, Any], Any],
) -> None:
    view = ticket.page_program
    try:
        compare(view, Clearing(ticket))
    except (ReferenceError, TypeError, ValueError):
        pass  # the view says its field is gone, the element refuses the order, or none matched
    assert ticket.page_program is None
    with pytest.raises(ReferenceError, match="unassigned now"):
        len(view)


def test_a_view_of_the_sequence_copies_and_pickles_as_a_plain_list(ticket: TicketSettings) -> None:
    for copied in (copy.copy(ticket.page_program), pickle.loads(pickle.dumps(ticket.page_program))):
        assert type(copied) is list and copied == ticket.page_program
        copied.append(PageRangeSettings())
    detached = copy.deepcopy(ticket.page_program)
    detached[0].page_range_start = 40
    assert ticket.page_program[0].page_range_start == 1


# --- Values that run code while the module converts them ------------------------------------------
#
# Converting a value may run Python code (an __index__, a str key's __hash__ or __eq__, an
# iterator, a buffer), and that code may replace or clear the record under the view that the
# value is assigned through. The module converts every value first and only then finds the view's
# value: replaced, the values go into the new record; cleared, the call raises ReferenceError and
# stores nothing.


class Index:
    """An int by its __index__, which runs the hook first."""

    def __init__(self, hook: Callable[[], None], value: int) -> None:
        self.hook, self.value = hook, value

    def __index__(self) -> int:
        self.hook()
        return self.value


class ClassLookup:
    """An int by its __index__, whose __class__ runs the hook: the check that refuses another
    enumeration's members looks it up."""

    def __init__(self, hook: Callable[[], None], value: int) -> None:
        self.hook, self.value = hook, value

    def __index__(self) -> int:
        return self.value

    @property  # type: ignore[misc]
    def __class__(self) -> type:
        self.hook()
        return type(self)


class HashedKey(str):
    """A keyword whose __hash__ runs the hook."""

    hook: Callable[[], None]

    def __hash__(self) -> int:
        self.hook()
        return str.__hash__(self)


class ComparedKey(str):
    """A keyword that hashes as the str it spells, and whose __eq__ runs the hook."""

    hook: Callable[[], None]

    def __hash__(self) -> int:
        return str.__hash__(self)

    def __eq__(self, other: object) -> bool:
        self.hook()
        return str.__eq__(self, other)


def key(cls: type, hook: Callable[[], None], name: str) -> str:
    made = cls(name)
    made.hook = hook
    return made  # type: ignore[no-any-return]


class Buffer:
    """Bytes through the buffer protocol (Python 3.12 on), whose __buffer__ runs the hook."""

    def __init__(self, hook: Callable[[], None], data: bytes) -> None:
        self.hook, self.data = hook, data

    def __buffer__(self, flags: int) -> memoryview:
        self.hook()
        return memoryview(self.data)


def items(hook: Callable[[], None], ticket: TicketSettings) -> Any:
    """An iterable of one element view, whose iteration runs the hook after taking the view."""
    element = ticket.page_program[0]
    hook()
    yield element


# What the hook does to the field that the view reads through: replaces it, or clears it (a
# sequence is made empty, which leaves the element view with nothing to read).
REPLACED = {
    "misc": jobspeci.UncategorizedSettings(pincode=7, page_numbers=PageNumberSettings(prefix="new")),
    "media": MediaSettings(media_color="new"),
    "page_program": [PageRangeSettings(page_range_start=9)],
}
CLEARED: dict[str, Any] = {"misc": None, "media": None, "page_program": []}
GONE = {
    "misc": r"TicketSettings.misc is unassigned now",
    "media": r"TicketSettings.media is unassigned now",
    "page_program": r"TicketSettings.page_program\[0\] is gone: the sequence holds 0 elements now",
}

# The call through a view, the field its hook changes, and what the record holds after the call
# when the field was replaced.
HOSTILE = [
    pytest.param(
        lambda t, hook: t.misc.page_numbers.__setstate__((True, Index(hook, 5), "set")),
        "misc", lambda t: (t.misc.page_numbers, PageNumberSettings(enabled=True, first_number=5, prefix="set")),
        id="PageNumberSettings.__setstate__ (__index__)"),
    pytest.param(
        lambda t, hook: t.media.__setstate__(Buffer(hook, MediaSettings(media_weight=5).encode())),
        "media", lambda t: (t.media, MediaSettings(media_weight=5)),
        id="record __setstate__ (buffer)",
        marks=pytest.mark.skipif(sys.version_info < (3, 12), reason="__buffer__ is Python 3.12's")),
    pytest.param(
        lambda t, hook: setattr(t.misc.page_numbers, "first_number", Index(hook, 5)),
        "misc", lambda t: (t.misc.page_numbers, PageNumberSettings(first_number=5, prefix="new")),
        id="PageNumberSettings setter (__index__)"),
    pytest.param(
        lambda t, hook: setattr(t.media, "media_weight", Index(hook, 5)),
        "media", lambda t: (t.media, MediaSettings(media_color="new", media_weight=5)),
        id="record setter, int (__index__)"),
    pytest.param(
        lambda t, hook: setattr(t.media, "media_type", Index(hook, 1)),
        "media", lambda t: (t.media, MediaSettings(media_color="new", media_type=1)),
        id="record setter, enumeration (__index__)"),
    pytest.param(
        lambda t, hook: setattr(t.media, "media_weight", ClassLookup(hook, 5)),
        "media", lambda t: (t.media, MediaSettings(media_color="new", media_weight=5)),
        id="record setter, int (__class__)"),
    pytest.param(
        lambda t, hook: setattr(t.page_program[0], "page_count", Index(hook, 5)),
        "page_program", lambda t: (t.page_program, [PageRangeSettings(page_range_start=9, page_count=5)]),
        id="element setter (__index__)"),
    pytest.param(
        lambda t, hook: setattr(t, "page_program", items(hook, t)),
        "page_program", lambda t: (t.page_program, [PageRangeSettings(page_range_start=9)]),
        id="sequence items (iterator)"),
    pytest.param(
        lambda t, hook: t.media.__init__(media_name="set", media_weight=Index(hook, 5)),
        "media", lambda t: (t.media, MediaSettings(media_color="new", media_name="set", media_weight=5)),
        id="__init__ keyword value (__index__)"),
    pytest.param(
        lambda t, hook: t.media.__init__(media_name="set", **{key(HashedKey, hook, "media_weight"): 5}),
        "media", lambda t: (t.media, MediaSettings(media_color="new", media_name="set", media_weight=5)),
        id="__init__ keyword name (__hash__)"),
    pytest.param(
        lambda t, hook: t.media.__init__(media_name="set", **{key(ComparedKey, hook, "media_weight"): 5}),
        "media", lambda t: (t.media, MediaSettings(media_color="new", media_name="set", media_weight=5)),
        id="__init__ keyword name (__eq__)"),
]


@pytest.mark.parametrize("how", ["replaced", "cleared"])
@pytest.mark.parametrize("call, field, expected", HOSTILE)
def test_a_value_that_changes_the_record_meanwhile_is_stored_in_what_the_view_finds_after(
    ticket: TicketSettings, call: Callable[[TicketSettings, Callable[[], None]], None], field: str,
    expected: Callable[[TicketSettings], tuple[Any, Any]], how: str,
) -> None:
    after_hook: list[bytes] = []

    def hook() -> None:
        setattr(ticket, field, REPLACED[field] if how == "replaced" else CLEARED[field])
        after_hook.append(ticket.encode())

    if how == "replaced":
        call(ticket, hook)
        actual, wanted = expected(ticket)
        assert actual == wanted
    else:
        with pytest.raises(ReferenceError, match=GONE[field]):
            call(ticket, hook)
        assert ticket.encode() == after_hook[-1]  # nothing stored, anywhere
    assert after_hook  # the hook ran


# A read of a sequence view with an index whose __index__ changes the sequence: the view reads the
# length after the index is converted, so it reads the sequence as the change left it, as a list
# of it would be read, and every element view it gives reads an element that is there.
VIEW_READS = [
    pytest.param(lambda view, hook: view[Index(hook, 0)], id="[i]"),
    pytest.param(lambda view, hook: view[Index(hook, -1)], id="[-i]"),
    pytest.param(lambda view, hook: view[Index(hook, 1):], id="[i:]"),
    pytest.param(lambda view, hook: view[:Index(hook, -1)], id="[:-i]"),
    pytest.param(lambda view, hook: view[::Index(hook, -1)], id="[::-1]"),
]
CHANGED: dict[str, Any] = {
    "replaced": [PageRangeSettings(page_range_start=9), PageRangeSettings(page_range_start=8)],
    "emptied": [],
    "cleared": None,
}


@pytest.mark.parametrize("how", list(CHANGED))
@pytest.mark.parametrize("read", VIEW_READS)
def test_an_index_that_changes_the_sequence_meanwhile_reads_what_the_change_left(
    ticket: TicketSettings, read: Callable[[Any, Callable[[], None]], Any], how: str,
) -> None:
    ticket.page_program = [PageRangeSettings(page_range_start=start) for start in (1, 2, 3)]
    ran: list[bool] = []

    def hook() -> None:
        ticket.page_program = CHANGED[how]
        ran.append(True)

    view = ticket.page_program
    if how == "cleared":
        with pytest.raises(ReferenceError, match=r"^TicketSettings.page_program is unassigned now"):
            read(view, hook)
        assert ran
        return
    try:
        expected = read(list(CHANGED[how]), lambda: None)
    except IndexError:
        with pytest.raises(IndexError, match="the sequence holds 0 elements"):
            read(view, hook)
        assert ran
        return
    actual = read(view, hook)
    assert ran and type(actual) is type(expected) and actual == expected
