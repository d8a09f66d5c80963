"""The fixture of the benchmarks: one subject for each number of page ranges."""

from __future__ import annotations

import pytest

import jobspeci

pytest.importorskip("_jobspeci_testing")
pytest.importorskip("jobspeci_peer_pb2")

from subjects import PAGE_RANGES, Subject, from_peer, peer, testing, to_peer  # noqa: E402


@pytest.fixture(scope="session", params=PAGE_RANGES, ids=lambda p: f"P={p}")
def subject(request: pytest.FixtureRequest) -> Subject:
    wire = testing.realistic_ticket(request.param)
    ticket = jobspeci.TicketSettings.decode(wire)
    message = to_peer(ticket, peer.TicketSettings())
    peer_wire = message.SerializeToString()
    # The peer holds the same values, or the comparison means nothing. (Every sequence of the
    # realistic tickets holds elements, so an empty repeated field is an unassigned one.)
    assert from_peer(peer.TicketSettings.FromString(peer_wire), jobspeci.TicketSettings) == ticket
    return Subject(request.param, wire, ticket, peer_wire, message)
