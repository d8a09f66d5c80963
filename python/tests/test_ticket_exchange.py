"""An example of a system test as the controller's test engineers write them: build a ticket,
send its bytes, decode what comes back, and compare. The "controller" here is a stand-in on the
other end of a socket pair that applies the operator's override of the media weight, as the
real one would."""

from __future__ import annotations

import socket
import struct
import threading
from collections.abc import Iterator

import pytest

import jobspeci
from jobspeci import (
    FeedEdge,
    MediaSettings,
    PageRangeSettings,
    Plexity,
    SubsetFlag,
    TicketSettings,
    UncategorizedSettings,
)


def send(connection: socket.socket, payload: bytes) -> None:
    connection.sendall(struct.pack("<I", len(payload)) + payload)


def receive(connection: socket.socket) -> bytes:
    def exactly(count: int) -> bytes:
        data = b""
        while len(data) < count:
            chunk = connection.recv(count - len(data))
            assert chunk, "the connection closed"
            data += chunk
        return data

    (size,) = struct.unpack("<I", exactly(4))
    return exactly(size)


@pytest.fixture
def controller() -> Iterator[socket.socket]:
    """A connection to a stand-in controller, which sends back each ticket it is sent with the
    operator's override: 170 g/m2 media for the whole job."""
    ours, theirs = socket.socketpair()

    def serve() -> None:
        with theirs:
            ticket = TicketSettings.decode(receive(theirs))
            ticket.media.media_weight = 170
            send(theirs, ticket.encode())

    server = threading.Thread(target=serve)
    server.start()
    with ours:
        yield ours
    server.join(timeout=10)


@pytest.fixture
def annual_report() -> TicketSettings:
    return TicketSettings(
        hostname="prepress-07",
        job_name="Annual report 2026",
        run_length=250,
        media=MediaSettings(media_name="Satin 150", media_weight=150,
                            preferred_feed_edge=FeedEdge.FEEDEDGE_LONG),
        misc=UncategorizedSettings(plexity=Plexity.PLEXITY_DUPLEX, pincode=4711),
        page_program=[
            PageRangeSettings(page_range_type=SubsetFlag.SUBSETFLAG_BODY,
                              page_range_start=1, page_range_end=48),
            PageRangeSettings(page_range_type=SubsetFlag.SUBSETFLAG_BODY,
                              page_range_start=49, page_range_end=52,
                              media=MediaSettings(media_name="Cover board", media_weight=300)),
        ],
    )


def test_the_controller_applies_the_media_override_and_nothing_else(
    controller: socket.socket, annual_report: TicketSettings
) -> None:
    send(controller, annual_report.encode())
    received = TicketSettings.decode(receive(controller))

    assert [str(difference) for difference in jobspeci.diff(annual_report, received)] == [
        "media.media_weight: 150 != 170"
    ]
    # The cover's own media, the pincode and the page program came back as they were sent.
    assert received.page_program[1].media.media_weight == 300
    assert received.misc.pincode == 4711
    assert received.page_program == annual_report.page_program


def test_a_ticket_cut_short_on_the_way_is_refused_with_the_field_it_ended_in(
    annual_report: TicketSettings,
) -> None:
    wire = annual_report.encode()
    with pytest.raises(jobspeci.DecodeError) as error:
        TicketSettings.decode(wire[: len(wire) - 10])
    assert error.value.path.startswith("page_program[1]")
