"""The ratio table of the Python benchmarks, from the JSON of one pytest-benchmark run:

    python3 ratio_table.py benchmarks.json

Every figure is the median of its benchmark's rounds in that run, in microseconds; a C++ figure
is divided by the calls it made. For decode and encode, the bound is 1.5 times the C++ call plus
the binding's fixed cost (the decode of an empty MediaSettings); the last columns hold jobspeci
against protobuf's Python module, with the most that the figure may be.
"""

from __future__ import annotations

import json
import sys
from typing import Any

# The most that jobspeci's time may be of protobuf's, by operation.
PEER_LIMITS = {"decode": 0.3, "encode": 0.1, "read": 1.0}


def medians(run: dict[str, Any]) -> dict[tuple[str, str], float]:
    figures = {}
    for benchmark in run["benchmarks"]:
        name = benchmark["name"].split("[")[0].removeprefix("test_")
        calls = benchmark.get("extra_info", {}).get("calls", 1)
        figures[(name, benchmark.get("param") or "")] = benchmark["stats"]["median"] / calls * 1e6
    return figures


def table(figures: dict[tuple[str, str], float]) -> str:
    fixed = figures[("fixed_cost", "")]
    lines = [
        f"fixed cost (decode of an empty MediaSettings): {fixed:.2f} µs",
        "",
        "| operation | P | jobspeci | C++ call | bound: 1.5 × C++ + fixed | protobuf | jobspeci/protobuf | at most |",
        "|---|---:|---:|---:|---:|---:|---:|---:|",
    ]
    parameters = sorted({param for _, param in figures if param}, key=lambda p: int(p.split("=")[1]))
    for operation in ("decode", "encode", "read"):
        for param in parameters:
            ours = figures[(operation, param)]
            theirs = figures[(f"peer_{operation}", param)]
            cpp = figures.get((f"cpp_{operation}", param))
            cpp_text = f"{cpp:.2f}" if cpp is not None else ""
            bound = f"{1.5 * cpp + fixed:.2f} {'ok' if ours <= 1.5 * cpp + fixed else 'OVER'}" if cpp else ""
            ratio = ours / theirs
            limit = PEER_LIMITS[operation]
            lines.append(
                f"| {operation} | {param.split('=')[1]} | {ours:.2f} | {cpp_text} | {bound} | "
                f"{theirs:.2f} | {ratio:.3f} {'ok' if ratio <= limit else 'OVER'} | {limit} |"
            )
    return "\n".join(lines)


def main() -> int:
    if len(sys.argv) != 2:
        print("usage: ratio_table.py <benchmarks.json>", file=sys.stderr)
        return 2
    with open(sys.argv[1], encoding="utf-8") as file:
        print(table(medians(json.load(file))))
    return 0


if __name__ == "__main__":
    sys.exit(main())
