"""The pure-Python classes of jobspeci, which its native part makes and raises."""

from __future__ import annotations

from typing import Any, Iterable, NamedTuple, NoReturn, SupportsIndex, TypeVar

_T = TypeVar("_T")


class DecodeError(ValueError):
    """Wire bytes that do not hold a value of the class: cut short, or with bytes left over.

    ``str(error)`` is the library's message, whole, for example ``truncated at offset 399 in
    page_program[1].media.media_type (value): 4 bytes needed, 1 remains``, with the library's hint
    where there is one: what the bytes more likely are (``it is a whole TicketSettings dump; as a
    MediaSettings: ...``, ``it looks like JSON; ...``), or that allow_trailing accepts bytes left
    over.
    """

    offset: int
    """Where the missing bytes should have begun; for bytes left over, where the value ended."""
    path: str
    """The field being read (``page_program[1].media.media_type``), or the class's name."""
    part: str
    """What lacked bytes: ``value``, ``length``, ``text``, ``count``, ...; ``left over``."""
    needed: int
    """The bytes the part asked for; for bytes left over, their number."""
    remaining: int
    """The bytes there were from the offset on."""

    def __init__(
        self, message: str, offset: int, path: str, part: str, needed: int, remaining: int
    ) -> None:
        super().__init__(message, offset, path, part, needed, remaining)
        self.offset = offset
        self.path = path
        self.part = part
        self.needed = needed
        self.remaining = remaining

    def __str__(self) -> str:
        return str(self.args[0])


class JsonError(ValueError):
    """A JSON text that does not describe a value of the class.

    ``str(error)`` is ``path: problem``, or the problem alone when the text as a whole is at
    fault: ``page_program[1].media.media_weight: expected an integer, not a string``.
    """

    path: str
    """The offending field (``page_program[1].media.media_weight``); empty for the whole text."""
    problem: str
    """What was wrong with it."""

    def __init__(self, message: str, path: str, problem: str) -> None:
        super().__init__(message, path, problem)
        self.path = path
        self.problem = problem

    def __str__(self) -> str:
        return str(self.args[0])


class Difference(NamedTuple):
    """One field in which two records differ, as ``jobspeci.diff`` finds it."""

    path: str
    """The field, as a reader names it: ``page_program[2].media.media_weight``."""
    left: str
    """Its value in the first record, as the record's text writes it ('none' when unassigned)."""
    right: str
    """Its value in the second record."""

    def __str__(self) -> str:
        return f"{self.path}: {self.left} != {self.right}"


class Report(NamedTuple):
    """One report of the diagnostics log, as ``capture_reports`` receives it."""

    severity: int
    code: int
    text: str
    file: str
    line: int
    function: str
    component: str


class ReportList(list[Report]):
    """The reports that ``unclaimed_reports`` hands out, oldest first, and how many it dropped.

    The module keeps at most ``UNCLAIMED_REPORTS_KEPT`` unclaimed reports, the oldest; the ones
    past them are dropped, and counted in ``dropped``. Once handed out, the module forgets them.
    """

    __slots__ = ("dropped",)
    dropped: int
    """How many reports arrived past the bound since the last call, and are gone."""

    def __init__(self, reports: Iterable[Report] = (), dropped: int = 0) -> None:
        super().__init__(reports)
        self.dropped = dropped

    def __reduce__(self) -> tuple[type[ReportList], tuple[list[Report], int]]:
        return (ReportList, (list(self), self.dropped))


class Field(NamedTuple):
    """One field of a value class, as ``jobspeci.fields`` lists it, in declared order."""

    name: str
    """The attribute and keyword: ``media_weight``."""
    kind: str
    """``bool``, ``int``, ``text``, ``enumeration``, ``page_numbers``, ``record`` or ``sequence``."""
    type: type
    """The class of its values (of the elements, for a sequence): ``int``, ``MediaType``, ..."""
    required: bool
    """Whether it always holds a value; an optional field reads as None when unassigned."""
    secret: bool
    """Whether the text and the JSON mask its value."""
    annotation: str
    """Its type as the stub writes it: ``MediaType | int | None``."""


class RecordList(list[_T]):
    """The elements of a sequence field, as the field reads: a new list each time.

    Each element is a view of its element in the record, so ``ticket.page_program[0].page_count
    = 3`` changes the ticket. The list itself is no view: to add, remove or reorder elements,
    assign a list to the field (``ticket.page_program = [*ticket.page_program, extra]``); the
    methods that would change only this list raise TypeError instead. ``+=`` works, since it
    assigns the new list to the field.
    """

    __slots__ = ("field",)
    field: str
    """The field the list was read from: ``TicketSettings.page_program``."""

    def _refuse(self, *args: Any, **kwargs: Any) -> NoReturn:
        raise TypeError(
            f"{self.field} reads as a new list each time, so changing this list would not "
            f"change the record: assign a list to the field instead, such as "
            f"record.{self.field.rsplit('.', 1)[-1]} = [*record.{self.field.rsplit('.', 1)[-1]}"
            f", element]"
        )

    # Typed as list's own methods, which they take the place of.
    append = extend = insert = remove = pop = clear = sort = reverse = _refuse  # type: ignore[assignment]
    __setitem__ = __delitem__ = _refuse  # type: ignore[assignment]

    def __iadd__(self, other: Any) -> list[_T]:  # type: ignore[override, misc]
        return [*self, *other]

    def __imul__(self, count: SupportsIndex) -> list[_T]:  # type: ignore[override]
        return list(self) * count

    def __copy__(self) -> list[_T]:
        return list(self)

    def __reduce__(self) -> tuple[type[list[_T]], tuple[list[_T]]]:
        return (list, (list(self),))


# The classes are the package's: jobspeci.DecodeError in tracebacks, and found there by pickle.
for _class in (DecodeError, JsonError, Difference, Report, ReportList, Field, RecordList):
    _class.__module__ = "jobspeci"
del _class
