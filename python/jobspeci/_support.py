"""The pure-Python classes of jobspeci, which its native part makes and raises."""

from __future__ import annotations

from collections.abc import Sequence
from types import FunctionType
from typing import (
    TYPE_CHECKING,
    Any,
    ClassVar,
    Iterable,
    Iterator,
    NamedTuple,
    NoReturn,
    SupportsIndex,
    TypeVar,
    overload,
)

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
    """Its type as it reads, as the stub writes it: ``MediaType | int | None``,
    ``RecordList[PageRangeSettings] | None``."""


class RecordList(Sequence[_T]):
    """A sequence field, as it reads: a view of the sequence in the record.

    ``ticket.page_program`` reads nothing of the sequence until it is used: ``len``, indexing
    (``[-1]`` too) and iteration read the record's sequence as it is at that moment, so each costs
    the same whatever the sequence holds, and a view kept in a variable reads the sequence as it
    is now, also after a list was assigned to the field. Each element reads as a view of its
    element in the record, so ``ticket.page_program[0].page_count = 3`` changes the ticket. A
    slice is a list of such views; ``list(ticket.page_program)`` is a list of all of them, as the
    sequence holds them now, and what ``copy.copy`` and pickle give. The view compares with a
    list (or another view) as the list of its elements does, and prints as that list. An index
    past the length that the sequence has now raises IndexError; a view of a field that was
    cleared since raises ReferenceError, as does an element view whose element is gone.

    The view is no list: to add, remove or reorder elements, assign a list (any iterable) to the
    field (``ticket.page_program = [*ticket.page_program, extra]``); the methods of a list that
    would change it raise TypeError instead. ``+`` and ``*`` give lists, and ``+=`` works, since
    it assigns the list it gives to the field.
    """

    __slots__ = ()
    field: str
    """The field the view reads, as its class names it: ``TicketSettings.page_program``."""

    # The reading is the native part's (python/native/sequence_view.cpp), whose class takes this
    # one's place at import with the methods below.
    if TYPE_CHECKING:

        def __len__(self) -> int: ...
        @overload
        def __getitem__(self, index: SupportsIndex) -> _T: ...
        @overload
        def __getitem__(self, index: slice) -> list[_T]: ...
        def __getitem__(self, index: SupportsIndex | slice) -> _T | list[_T]: ...
        def __iter__(self) -> Iterator[_T]: ...
        def __eq__(self, other: object) -> bool: ...
        def __lt__(self, other: RecordList[_T] | list[_T]) -> bool: ...
        def __le__(self, other: RecordList[_T] | list[_T]) -> bool: ...
        def __gt__(self, other: RecordList[_T] | list[_T]) -> bool: ...
        def __ge__(self, other: RecordList[_T] | list[_T]) -> bool: ...
        __hash__: ClassVar[None]  # type: ignore[assignment]

    # As a list's: + takes a list (or a view), += any iterable.
    def __add__(self, other: list[_T] | RecordList[_T]) -> list[_T]:
        if not isinstance(other, (list, RecordList)):
            return NotImplemented
        return [*self, *other]

    def __radd__(self, other: list[_T]) -> list[_T]:
        if not isinstance(other, list):
            return NotImplemented
        return [*other, *self]

    def __iadd__(self, other: Iterable[_T]) -> list[_T]:
        return [*self, *other]

    def __mul__(self, count: SupportsIndex) -> list[_T]:
        return list(self) * count

    def __rmul__(self, count: SupportsIndex) -> list[_T]:
        return list(self) * count

    def __imul__(self, count: SupportsIndex) -> list[_T]:
        return list(self) * count

    def copy(self) -> list[_T]:
        """A list of views of the elements, as the sequence holds them now."""
        return list(self)

    def __copy__(self) -> list[_T]:
        return list(self)

    def __reduce__(self) -> tuple[type[list[_T]], tuple[list[_T]]]:
        return (list, (list(self),))


def _refuse(self: Any, *args: Any, **kwargs: Any) -> NoReturn:
    field = self.field.rsplit(".", 1)[-1]
    raise TypeError(
        f"{self.field} reads as a view of the sequence, which changes only by assignment: "
        f"assign a list to the field instead, such as record.{field} = [*record.{field}, element]"
    )


# The methods of a list that would change it: the view has them, to say what to write instead.
_REFUSED = ("append", "extend", "insert", "remove", "pop", "clear", "sort", "reverse",
            "__setitem__", "__delitem__")


def _install_record_list(native: type) -> None:
    """Makes `native`, the native part's class of the views, jobspeci.RecordList: it takes the
    methods that RecordList writes here (and the index and count of a Sequence), and its place."""
    for name, method in vars(RecordList).items():
        if isinstance(method, FunctionType):
            setattr(native, name, method)
    for name in ("index", "count"):
        setattr(native, name, getattr(Sequence, name))
    for name in _REFUSED:
        setattr(native, name, _refuse)
    Sequence.register(native)
    globals()["RecordList"] = native


# The classes are the package's: jobspeci.DecodeError in tracebacks, and found there by pickle.
for _class in (DecodeError, JsonError, Difference, Report, ReportList, Field):
    _class.__module__ = "jobspeci"
del _class
