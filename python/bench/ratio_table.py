"""The ratio table of the Python benchmarks, from the JSON of pytest-benchmark runs:

    python3 ratio_table.py benchmarks-1.json [benchmarks-2.json ...]

Every figure is, in microseconds, the median over the runs of each run's median of the
benchmark's rounds, so that a burst of other work on the machine during one run moves no figure;
a C++ figure (and a read's) is divided by the calls it made. For decode and encode, the bound is
1.5 times the C++ call plus the binding's fixed cost (the decode of an empty MediaSettings); for
str, 1.3 times the C++ toString. The last columns hold jobspeci against protobuf's Python module,
with the most that the figure may be. The table names the allocator's settings of the runs
(conftest.py): the goals hold for glibc's defaults. A second table holds the
dict form against the JSON form it is made of (to_dict is to_json and json.loads; from_dict is
json.dumps and from_json), and protobuf's MessageToDict and ParseDict beside them.
"""

from __future__ import annotations

import json
import statistics
import sys
from typing import Any

# The most that jobspeci's time may be of protobuf's, by operation; an operation without one is
# shown against protobuf all the same.
PEER_LIMITS = {"decode": 0.3, "encode": 0.1, "read": 1.0, "element": 1.5}
# The most that jobspeci's time may be, by operation: this many times the C++ call, plus the
# binding's fixed cost or not.
CPP_BOUNDS = {"decode": (1.5, True), "encode": (1.5, True), "str": (1.3, False)}
OPERATIONS = ("decode", "encode", "read", "sequence", "element", "str")


def medians(run: dict[str, Any]) -> dict[tuple[str, str], float]:
    figures = {}
    for benchmark in run["benchmarks"]:
        name = benchmark["name"].split("[")[0].removeprefix("test_")
        calls = benchmark.get("extra_info", {}).get("calls", 1)
        figures[(name, benchmark.get("param") or "")] = benchmark["stats"]["median"] / calls * 1e6
    return figures


def bound_text(operation: str, ours: float, cpp: float | None, fixed: float) -> str:
    if cpp is None or operation not in CPP_BOUNDS:
        return ""
    factor, with_fixed = CPP_BOUNDS[operation]
    bound = factor * cpp + (fixed if with_fixed else 0.0)
    return f"{factor} × C++{' + fixed' if with_fixed else ''} = {bound:.2f} {'ok' if ours <= bound else 'OVER'}"


def table(figures: dict[tuple[str, str], float]) -> str:
    fixed = figures[("fixed_cost", "")]
    lines = [
        f"fixed cost (decode of an empty MediaSettings): {fixed:.2f} µs",
        "",
        "| operation | P | jobspeci | C++ call | bound | protobuf | jobspeci/protobuf | at most |",
        "|---|---:|---:|---:|---|---:|---:|---:|",
    ]
    parameters = sorted({param for _, param in figures if param}, key=lambda p: int(p.split("=")[1]))
    for operation in OPERATIONS:
        for param in parameters:
            if (operation, param) not in figures:
                continue
            ours = figures[(operation, param)]
            cpp = figures.get((f"cpp_{operation}", param))
            cpp_text = f"{cpp:.2f}" if cpp is not None else ""
            theirs = figures.get((f"peer_{operation}", param))
            limit = PEER_LIMITS.get(operation)
            theirs_text = ratio_text = limit_text = ""
            if theirs is not None:
                ratio = ours / theirs
                theirs_text = f"{theirs:.2f}"
                ratio_text = f"{ratio:.3f}"
                if limit is not None:
                    ratio_text += " ok" if ratio <= limit else " OVER"
                    limit_text = str(limit)
            lines.append(
                f"| {operation} | {param.split('=')[1]} | {ours:.2f} | {cpp_text} | "
                f"{bound_text(operation, ours, cpp, fixed)} | {theirs_text} | {ratio_text} | {limit_text} |"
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
    raw_runs = []
    for path in sys.argv[1:]:
        with open(path, encoding="utf-8") as file:
            raw_runs.append(json.load(file))
    runs = [medians(run) for run in raw_runs]
    allocators = sorted({run["machine_info"].get("allocator", "not recorded") for run in raw_runs})
    print(f"{len(runs)} runs; allocator: {'; '.join(allocators)}")
    if allocators != ["glibc's defaults"]:
        print("(not glibc's defaults: the goals hold for a default process, not for these figures)")
    figures = median_of_runs(runs)
    print(table(figures))
    print()
    print(dict_table(figures))
    return 0


if __name__ == "__main__":
    sys.exit(main())
