#!/usr/bin/env python3
"""Reads a build folder's .ninja_log and prints where the build spent its time: the total per kind of step
(compile, precompiled header, link, code generation) and the slowest compile units and links.

Meant for a build folder built once from scratch: ninja times each step from the start of its own run, so the wall
time of a log that several runs wrote means little. Steps whose output is gone (targets since removed) are left out.

usage: scripts/build-profile.py BUILD_DIR [--top N]"""
import argparse
import os
import sys


def kind(output):
    if output.endswith(".gch") or output.endswith(".pch"):
        return "precompiled header"
    if output.endswith(".o"):
        return "compile"
    if "_autogen" in output or output.endswith(".cpp") or output.endswith(".h"):
        return "generate"
    if output.endswith(".a"):
        return "archive"
    name = os.path.basename(output)
    if output.endswith(".so") or ".so." in name or "." not in name:
        return "link"
    return "generate"


def read_log(path):
    steps = {}
    with open(path, encoding="utf-8") as log:
        if not log.readline().startswith("# ninja log"):
            sys.exit(f"{path}: not a ninja log")
        for line in log:
            start, end, _mtime, output, _hash = line.rstrip("\n").split("\t")
            # A later line for the same output is a rebuild: the last one counts.
            steps[output] = (int(start), int(end))
    build_dir = os.path.dirname(path)
    steps = {out: times for out, times in steps.items() if os.path.exists(os.path.join(build_dir, out))}
    return steps


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("build_dir")
    parser.add_argument("--top", type=int, default=10)
    args = parser.parse_args()
    steps = read_log(os.path.join(args.build_dir, ".ninja_log"))
    if not steps:
        sys.exit("no steps in the log")
    # Outputs of one edge share a start and end: count each edge once.
    edges = {}
    for output, (start, end) in steps.items():
        edges.setdefault((start, end, kind(output)), output)
    totals = {}
    for (start, end, k) in edges:
        count, seconds = totals.get(k, (0, 0.0))
        totals[k] = (count + 1, seconds + (end - start) / 1000)
    first = min(s for s, _ in steps.values())
    last = max(e for _, e in steps.values())
    print(f"wall {(last - first) / 1000:.0f} s from the first step to the last")
    for k, (count, seconds) in sorted(totals.items(), key=lambda item: -item[1][1]):
        print(f"  {k:<20} {count:5d} steps {seconds:9.0f} s")
    for k in ("compile", "link"):
        print(f"slowest {k} steps:")
        slowest = sorted(((end - start, out) for (start, end, kk), out in edges.items() if kk == k), reverse=True)
        for ms, output in slowest[: args.top]:
            print(f"  {ms / 1000:7.1f} s  {output}")


if __name__ == "__main__":
    main()
