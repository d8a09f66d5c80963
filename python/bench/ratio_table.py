"""The ratio table of the Python benchmarks, from the JSON of pytest-benchmark runs:

    python3 ratio_table.py benchmarks-1.json [benchmarks-2.json ...]

Every figure is, in microseconds, the median over the runs of each run's median of the
benchmark's rounds, so that a burst of other work on the machine during one run moves no figure;
a C++ figure is divided by the calls it made. For decode and encode, the bound is 1.5 times the C++ call plus
the binding's fixed cost (the decode of an empty MediaSettings); the last columns hold jobspeci
against protobuf's Python module, with the most that the figure may be. A second table holds the
dict form against the JSON form it is made of (to_dict is to_json and json.loads; from_dict is
json.dumps and from_json), and protobuf's MessageToDict and ParseDict beside them.
"""

from __future__ import annotations

import json
import statistics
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


def dict_table(figures: dict[tuple[str, str], float]) -> str:
    lines = [
        "| operation | P | JSON form | dict form | dict/JSON | protobuf | dict form/protobuf |",
        "|---|---:|---:|---:|---:|---:|---:|",
    ]
    parameters = sorted({param for _, param in figures if param}, key=lambda p: int(p.split("=")[1]))
    for operation, json_form in (("to_dict", "to_json"), ("from_dict", "from_json")):
        for param in parameters:
            ours = figures[(operation, param)]
            base = figures[(json_form, param)]
            theirs = figures[(f"peer_{operation}", param)]
            lines.append(
                f"| {operation} | {param.split('=')[1]} | {base:.2f} | {ours:.2f} | {ours / base:.2f} | "
                f"{theirs:.2f} | {ours / theirs:.3f} |"
            )
    return "\n".join(lines)


def median_of_runs(runs: list[dict[tuple[str, str], float]]) -> dict[tuple[str, str], float]:
    return {key: statistics.median(run[key] for run in runs) for key in runs[0]}


def main() -> int:
    if len(sys.argv) < 2:
        print("usage: ratio_table.py <benchmarks.json>...", file=sys.stderr)
        return 2
    runs = []
    for path in sys.argv[1:]:
        with open(path, encoding="utf-8") as file:
            runs.append(medians(json.load(file)))
    print(f"{len(runs)} runs")
    figures = median_of_runs(runs)
    print(table(figures))
    print()
    print(dict_table(figures))
    return 0


if __name__ == "__main__":
    sys.exit(main())
