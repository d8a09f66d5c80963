"""The record operations from Python, held against the C++ side (jobspeci-inspect, which is the
library's functions on a command line): bytes, text, compact text, JSON and diff are the same,
and comparison, hashing, copies and pickling behave as values do."""

from __future__ import annotations

import copy
import json
import pickle
from pathlib import Path
from typing import Any, Callable

import pytest

import jobspeci
from samples import RECORD_CLASSES, filled
from jobspeci import MediaSettings, PageRangeSettings, TicketSettings

PAGE_RANGES = [1, 10]


@pytest.fixture(params=PAGE_RANGES, ids=lambda p: f"P={p}")
def realistic(request: pytest.FixtureRequest, realistic_bytes: Callable[[int], bytes]) -> bytes:
    return realistic_bytes(request.param)


def test_bytes_and_texts_equal_those_of_the_cpp_side(realistic: bytes, inspect_tool: Callable[..., Any]) -> None:
    ticket = TicketSettings.decode(realistic)
    assert ticket.encode() == realistic
    assert str(ticket) + "\n" == inspect_tool("decode", "-", stdin=realistic).stdout.decode()
    assert repr(ticket) + "\n" == inspect_tool("decode", "--compact", "-", stdin=realistic).stdout.decode()
    assert ticket.to_json() + "\n" == inspect_tool("decode", "--json", "-", stdin=realistic).stdout.decode()
    revealed = ticket.to_json(reveal_pincode=True)
    assert inspect_tool("encode", "-", stdin=revealed.encode()).stdout == realistic
    assert TicketSettings.from_json(revealed) == ticket


# A long text goes into the str piece by piece (python/native/text_objects.h): over many pieces,
# and with bytes past ASCII (UTF-8, and a byte that is none) in the first piece, a middle one or
# the last, from where the str goes on as decoded UTF-8.
@pytest.mark.parametrize("where", [None, 0, 20, 39], ids=["ASCII", "first", "middle", "last"])
def test_a_long_text_is_that_of_the_cpp_side_whatever_its_bytes(
    where: int | None, realistic_bytes: Callable[[int], bytes], inspect_tool: Callable[..., Any],
) -> None:
    ticket = TicketSettings.decode(realistic_bytes(40))
    if where is not None:
        ticket.page_program[where].media = MediaSettings(media_name=b"Gr\xc3\xbc\xc3\x9fe \xff")
    wire = ticket.encode()
    for text, flag in ((str(ticket), []), (repr(ticket), ["--compact"])):
        assert len(text) > 100_000
        expected = inspect_tool("decode", *flag, "-", stdin=wire).stdout
        assert text.encode("utf-8", "surrogateescape") + b"\n" == expected


@pytest.mark.parametrize("cls", RECORD_CLASSES, ids=lambda cls: cls.__name__)
def test_every_class_encodes_as_jobspeci_inspect_does(cls: type, inspect_encode: Callable[[Any], bytes]) -> None:
    for record in (cls(), filled(cls), filled(cls, 1)):
        assert record.encode() == inspect_encode(record)
        assert cls.decode(record.encode()) == record


def two_tickets_written(tmp_path: Path, realistic_bytes: Callable[[int], bytes]) -> tuple[TicketSettings, TicketSettings]:
    """A realistic ticket and a copy that differs in a value, an element, the pincode and a
    sequence's length, written to a.bin and b.bin for jobspeci-inspect diff."""
    sent = TicketSettings.decode(realistic_bytes(3))
    received = copy.deepcopy(sent)
    received.media.media_weight = 170
    received.page_program[1].page_range_end = 2
    received.misc.pincode = None
    received.tray_to_media_mapping = received.tray_to_media_mapping[:-1]
    (tmp_path / "a.bin").write_bytes(sent.encode())
    (tmp_path / "b.bin").write_bytes(received.encode())
    return sent, received


def test_diff_lists_what_jobspeci_inspect_diff_lists(tmp_path: Path, inspect_tool: Callable[..., Any],
                                                      realistic_bytes: Callable[[int], bytes]) -> None:
    sent, received = two_tickets_written(tmp_path, realistic_bytes)
    shown = inspect_tool("diff", str(tmp_path / "a.bin"), str(tmp_path / "b.bin"), check=False)
    assert shown.returncode == 1
    differences = jobspeci.diff(sent, received)
    assert [str(d) for d in differences] == shown.stdout.decode().splitlines()
    assert [(d.path, d.right) for d in differences[:3]] == [
        ("media.media_weight", "170"), ("misc.pincode", "'none'"), ("page_program[1].page_range_end", "2")]
    assert differences[1].left == "****"
    assert jobspeci.diff(sent, copy.copy(sent)) == []


DIFF_OPTIONS = [
    pytest.param([], [], id="none"),
    pytest.param(["media"], [], id="a_record"),
    pytest.param(["page_program[*].page_range_end", "misc.pincode"], [], id="any_element"),
    pytest.param(["page_program[1]"], [], id="one_element"),
    pytest.param([], ["page_program", "tray_to_media_mapping"], id="only"),
    pytest.param(["page_program[*].page_range_end"], ["page_program"], id="ignore_wins"),
]


@pytest.mark.parametrize(("ignore", "only"), DIFF_OPTIONS)
def test_diff_leaves_out_what_jobspeci_inspect_diff_leaves_out(
        ignore: list[str], only: list[str], tmp_path: Path, inspect_tool: Callable[..., Any],
        realistic_bytes: Callable[[int], bytes]) -> None:
    sent, received = two_tickets_written(tmp_path, realistic_bytes)
    options = [*(f"--ignore={path}" for path in ignore), *(f"--only={path}" for path in only)]
    shown = inspect_tool("diff", *options, str(tmp_path / "a.bin"), str(tmp_path / "b.bin"), check=False)
    differences = jobspeci.diff(sent, received, ignore=ignore, only=tuple(only))
    assert [str(d) for d in differences] == shown.stdout.decode().splitlines()
    assert shown.returncode == (1 if differences else 0)
    every = jobspeci.diff(sent, received)
    assert differences == [d for d in every if d in differences], "in the order of the whole"
    assert len(differences) < len(every) or not (ignore or only)


@pytest.mark.parametrize(("ignore", "only", "message"), [
    (["jobname"], [], 'ignore path "jobname": no field jobname in TicketSettings; did you mean job_name?'),
    ([], ["media.media_wieght"],
     'only path "media.media_wieght": no field media_wieght in media (a MediaSettings); did you mean media_weight?'),
    (["page_program.media"], [],
     'ignore path "page_program.media": page_program (a PageRangesList) is a sequence: [2] or [*] names its '
     "elements; did you mean page_program[*].media?"),
    (["job_name.x"], [], 'ignore path "job_name.x": job_name holds a text: no path goes on past it'),
    ([""], [], 'ignore path "": an empty path names no field'),
], ids=["misspelt", "misspelt_inside", "no_index", "past_a_leaf", "empty"])
def test_diff_refuses_a_path_that_names_no_field(ignore: list[str], only: list[str], message: str) -> None:
    with pytest.raises(ValueError) as caught:
        jobspeci.diff(TicketSettings(), TicketSettings(), ignore=ignore, only=only)
    assert str(caught.value) == message


def test_diff_takes_lists_of_paths() -> None:
    with pytest.raises(TypeError, match="diff: ignore takes a list of str, not str"):
        jobspeci.diff(TicketSettings(), TicketSettings(), ignore="job_name")  # type: ignore[arg-type]
    with pytest.raises(TypeError, match="diff: only takes a list of str, not one holding bytes"):
        jobspeci.diff(TicketSettings(), TicketSettings(), only=[b"job_name"])  # type: ignore[list-item]


def test_diff_takes_two_records_of_one_class() -> None:
    with pytest.raises(TypeError, match="diff compares two records of one class, not MediaSettings and TicketSettings"):
        jobspeci.diff(MediaSettings(), TicketSettings())  # type: ignore[type-var]
    with pytest.raises(TypeError, match="not int"):
        jobspeci.diff(1, 2)  # type: ignore[type-var]


def test_the_order_is_the_librarys_total_order() -> None:
    unassigned, light, heavy = MediaSettings(), MediaSettings(media_weight=80), MediaSettings(media_weight=90)
    # An unassigned field orders before any value; the first field that differs decides.
    assert unassigned < light < heavy and heavy > light >= light and unassigned <= unassigned
    assert MediaSettings(media_type=0, media_weight=99) < MediaSettings(media_type=1, media_weight=1)
    # Texts by unsigned bytes: 0xff after 'z'.
    assert MediaSettings(media_name="z") < MediaSettings(media_name=b"\xff")
    # Sequences element by element, a shorter one first when it is a prefix.
    one = TicketSettings(page_program=[PageRangeSettings()])
    two = TicketSettings(page_program=[PageRangeSettings(), PageRangeSettings()])
    assert TicketSettings(page_program=[]) < one < two
    records = [heavy, unassigned, light, copy.copy(light)]
    assert sorted(records) == [unassigned, light, light, heavy]
    assert (light == light.media_weight) is False and light != "light"
    with pytest.raises(TypeError):
        light < 3  # type: ignore[operator]


def test_equal_records_hash_alike_and_serve_as_keys(realistic: bytes) -> None:
    ticket = TicketSettings.decode(realistic)
    same = [copy.copy(ticket), copy.deepcopy(ticket), TicketSettings.decode(realistic),
            pickle.loads(pickle.dumps(ticket))]
    assert all(other == ticket and hash(other) == hash(ticket) for other in same)
    assert len({ticket, *same}) == 1
    assert {ticket.media: "job media"}[copy.copy(ticket.media)] == "job media"


@pytest.mark.parametrize("protocol", range(pickle.HIGHEST_PROTOCOL + 1))
def test_pickle_and_copies_keep_every_value_and_are_independent(protocol: int) -> None:
    for cls in (*RECORD_CLASSES, jobspeci.PageNumberSettings):
        original = filled(cls) if cls is not jobspeci.PageNumberSettings else cls(enabled=True, prefix="\udcff")
        for duplicate in (pickle.loads(pickle.dumps(original, protocol)), copy.copy(original),
                          copy.deepcopy(original)):
            assert type(duplicate) is cls and duplicate == original
            name = jobspeci.fields(cls)[1].name
            setattr(duplicate, name, getattr(filled(cls, 1), name) if cls is not jobspeci.PageNumberSettings else 9)
            assert duplicate != original
    # The pincode is kept too: the state is the wire bytes.
    misc = jobspeci.UncategorizedSettings(pincode=1234)
    assert pickle.loads(pickle.dumps(misc)).pincode == 1234


def test_decode_allows_trailing_bytes_only_when_asked() -> None:
    wire = MediaSettings(media_weight=80).encode()
    with pytest.raises(jobspeci.DecodeError, match="left over"):
        MediaSettings.decode(wire + b"extra")
    assert MediaSettings.decode(wire + b"extra", allow_trailing=True) == MediaSettings(media_weight=80)
    assert MediaSettings.decode(bytearray(wire)) == MediaSettings.decode(memoryview(wire + b"x")[:-1])


def test_json_masks_the_pincode_unless_revealed_and_indents_when_asked() -> None:
    misc = jobspeci.UncategorizedSettings(pincode=1234, plexity=jobspeci.Plexity.PLEXITY_DUPLEX)
    assert json.loads(misc.to_json()) == {"pincode": "****", "plexity": "PLEXITY_DUPLEX"}
    assert json.loads(misc.to_json(reveal_pincode=True))["pincode"] == 1234
    with pytest.raises(jobspeci.JsonError) as masked:
        jobspeci.UncategorizedSettings.from_json(misc.to_json())
    assert masked.value.path == "pincode"
    assert misc.to_json(indent=2) == json.dumps(json.loads(misc.to_json()), indent=2)
    assert "\n" not in misc.to_json()
    with pytest.raises(ValueError, match="indent"):
        misc.to_json(indent=-1)
    with pytest.raises(TypeError, match="indent"):
        misc.to_json(indent="  ")  # type: ignore[arg-type]


def test_texts_that_are_not_utf8_go_through_json_as_base64() -> None:
    media = MediaSettings(media_name=b"\xffraw")
    assert json.loads(media.to_json()) == {"media_name": {"base64": "/3Jhdw=="}}
    assert MediaSettings.from_json(media.to_json()) == media
    assert MediaSettings.from_json(media.to_json().encode()) == media


def test_the_version_is_the_librarys(inspect_tool: Callable[..., Any]) -> None:
    assert inspect_tool("--version").stdout.decode() == f"jobspeci-inspect {jobspeci.__version__}\n"


def test_threads_decode_encode_and_change_their_own_records_side_by_side(
    realistic_bytes: Callable[[int], bytes],
) -> None:
    import threading

    # P = 30: more than 4 KiB, which decode reads without the GIL.
    wire = realistic_bytes(30)
    expected = TicketSettings.decode(wire)
    failures: list[BaseException] = []

    def work(seed: int) -> None:
        try:
            for round_ in range(20):
                ticket = TicketSettings.decode(wire)
                ticket.media.media_weight = 10_000 + seed * 100 + round_  # realistic: 0 to 9999
                assert TicketSettings.decode(ticket.encode()) == ticket
                assert jobspeci.diff(expected, ticket)[0].path == "media.media_weight"
        except BaseException as error:  # reported by the main thread
            failures.append(error)

    threads = [threading.Thread(target=work, args=(seed,)) for seed in range(6)]
    for thread in threads:
        thread.start()
    for thread in threads:
        thread.join()
    assert failures == []
