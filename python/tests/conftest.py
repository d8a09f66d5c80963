"""The fixtures of the module's tests: the realistic tickets of the C++ tests, and jobspeci-inspect,
the library's functions on a command line, to hold the module's results against."""

from __future__ import annotations

import os
import subprocess
from typing import Any, Callable

import pytest

import jobspeci

@pytest.fixture(scope="session")
def realistic_bytes() -> Callable[[int], bytes]:
    """The wire bytes of the C++ tests' realistic ticket with P page ranges (seed 1)."""
    testing = pytest.importorskip("_jobspeci_testing")
    return testing.realistic_ticket  # type: ignore[no-any-return]


@pytest.fixture(scope="session")
def inspect_tool() -> Callable[..., subprocess.CompletedProcess[bytes]]:
    """Runs jobspeci-inspect (the C++ side) with the given arguments and standard input."""
    program = os.environ.get("JOBSPECI_INSPECT")
    if not program:
        pytest.skip("jobspeci-inspect is not built (JOBSPECI_BUILD_TOOLS)")

    # What the tests' interpreter was started with preloaded (a sanitizer's runtime) stays out:
    # the program carries its own, and two copies of one runtime abort it.
    environment = dict(os.environ)
    environment.pop("LD_PRELOAD", None)

    def run(*args: str, stdin: bytes = b"", check: bool = True) -> subprocess.CompletedProcess[bytes]:
        return subprocess.run(
            [program, *args], input=stdin, capture_output=True, check=check, timeout=60, env=environment
        )

    return run


@pytest.fixture(scope="session")
def inspect_encode(inspect_tool: Callable[..., Any]) -> Callable[[Any], bytes]:
    """The bytes that jobspeci-inspect encodes from a record's JSON, pincode revealed."""

    def encode(record: Any) -> bytes:
        text = record.to_json(reveal_pincode=True).encode()
        result = inspect_tool("encode", "--type", type(record).__name__, "-", stdin=text)
        return result.stdout  # type: ignore[no-any-return]

    return encode
