"""The fixture of the benchmarks: one subject for each number of page ranges; and the allocator's
settings of the process, which the runs' JSON records (machine_info["allocator"]) and the ratio
table prints: the goals hold for a process with glibc's defaults, as a user's script runs."""

from __future__ import annotations

import os
from typing import Any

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


# What changes glibc's allocator from its defaults, as an environment sets it: the thresholds that
# the C++ suite settles with mallopt (bench/main.cpp) are glibc.malloc.mmap_threshold and
# glibc.malloc.trim_threshold here.
ALLOCATOR_VARIABLES = ("MALLOC_ARENA_MAX", "MALLOC_ARENA_TEST", "MALLOC_CHECK_", "MALLOC_MMAP_MAX_",
                       "MALLOC_MMAP_THRESHOLD_", "MALLOC_PERTURB_", "MALLOC_TOP_PAD_",
                       "MALLOC_TRIM_THRESHOLD_", "PYTHONMALLOC", "LD_PRELOAD")


def allocator_settings() -> str:
    """The allocator's settings that this process was started with: "glibc's defaults", or each
    variable that changes them."""
    settings = [f"{name}={os.environ[name]}" for name in ALLOCATOR_VARIABLES if os.environ.get(name)]
    tunables = [tunable for tunable in os.environ.get("GLIBC_TUNABLES", "").split(":")
                if tunable.startswith("glibc.malloc.")]
    if tunables:
        settings.append("GLIBC_TUNABLES=" + ":".join(tunables))
    return ", ".join(settings) or "glibc's defaults"


def pytest_benchmark_update_machine_info(config: Any, machine_info: dict[str, Any]) -> None:
    machine_info["allocator"] = allocator_settings()
