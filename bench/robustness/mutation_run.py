#!/usr/bin/env python3
"""Mutation run of varrowmere-convert: damaged copies of Access files, each converted alone
with a timeout, sorted into what happened.

Originals: the edge-case files our own writer makes (varrowmere-mkaccess fixtures) and, when
present, the shared fixtures (read in place; mutants live only in a temporary folder).
Mutations: cuts at and between page boundaries, zeroed pages, pages of random bytes, flipped
bits. Each mutant ends as one of
  refused            exit 1, no document
  exact              exit 0, the same tables and row count as the original's document
  damaged, reported  exit 1, the summary says "damaged"
  fault, reported    exit 1 with a report that is not damage (a value the engine refused ...)
and the run fails on any crash, hang, silent loss (exit 0 with other counts than the
original), bad usage, or file left in the temp or output folder.
Flipped bits inside a value change the value and go unseen: Jet files carry no checksums.

Usage: bench/robustness/mutation_run.py [--mutants N] [--seed S] [--timeout SECONDS]
"""
import argparse
import os
import random
import re
import shutil
import subprocess
import sys
import tempfile

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
BIN = os.path.join(os.environ.get("VARROWMERE_BUILD_DIR", os.path.join(ROOT, "build")), "bin")
CONVERT = os.path.join(BIN, "varrowmere-convert")
MKACCESS = os.path.join(BIN, "varrowmere-mkaccess")
SHARED = os.environ.get("VARROWMERE_FIXTURES_DIR", os.path.join(ROOT, "..", "shared", "fixtures"))
SUMMARY = re.compile(r"(\d+) of (\d+) files converted(, \d+ damaged \(\d+ tables\))?, (\d+) tables, "
                     r"(\d+) rows written")


def page_size(data):
    return 2048 if len(data) > 0x14 and data[0x14] == 0 else 4096


def mutate(data, rng):
    size = page_size(data)
    pages = max(1, len(data) // size)
    kind = rng.choice(["cut at a page", "cut inside a page", "zeroed page", "random page",
                       "flipped bits"])
    out = bytearray(data)
    if kind == "cut at a page":
        out = out[: rng.randrange(1, pages) * size] if pages > 1 else out[: size // 2]
    elif kind == "cut inside a page":
        out = out[: rng.randrange(1, len(out))]
    elif kind in ("zeroed page", "random page"):
        page = rng.randrange(pages)
        fill = bytes(size) if kind == "zeroed page" else rng.randbytes(size)
        out[page * size:(page + 1) * size] = fill
    else:
        for _ in range(rng.randint(1, 8)):
            at = rng.randrange(len(out))
            out[at] ^= 1 << rng.randrange(8)
    return kind, bytes(out)


def convert(path, work, timeout):
    """Runs the converter on one file; returns (status, summary match, documents, debris)."""
    out = os.path.join(work, "out")
    tmp = os.path.join(work, "tmp")
    for folder in (out, tmp):
        shutil.rmtree(folder, ignore_errors=True)
        os.makedirs(folder)
    env = dict(os.environ, TMPDIR=tmp)
    try:
        done = subprocess.run([CONVERT, "-o", out, path], capture_output=True, text=True,
                              errors="replace", timeout=timeout, env=env)
    except subprocess.TimeoutExpired:
        return "hang", None, [], [], ""
    status = done.returncode
    documents = [n for n in os.listdir(out) if not n.startswith(".")]
    debris = [n for n in os.listdir(out) if n.startswith(".")] + os.listdir(tmp)
    return status, SUMMARY.search(done.stdout), documents, debris, done.stdout


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--mutants", type=int, default=300)
    parser.add_argument("--seed", type=int, default=13)
    parser.add_argument("--timeout", type=float, default=60)
    args = parser.parse_args()
    rng = random.Random(args.seed)

    work = tempfile.mkdtemp(prefix="varrowmere-mutants-")
    try:
        own = os.path.join(work, "own")
        os.makedirs(own)
        subprocess.run([MKACCESS, "fixtures", own], check=True, capture_output=True)
        originals = sorted(os.path.join(own, n) for n in os.listdir(own))
        shared = os.path.join(SHARED, "access")
        if os.path.isdir(shared):
            originals += sorted(os.path.join(shared, n) for n in os.listdir(shared))

        # What each original gives; only files that convert cleanly are mutated.
        baseline = {}
        for path in originals:
            status, summary, _, _, _ = convert(path, work, args.timeout)
            if status == 0 and summary:
                baseline[path] = (summary.group(4), summary.group(5))
        bases = sorted(baseline)
        print(f"{len(bases)} originals convert cleanly ({len(originals)} tried)")

        counts = {"refused": 0, "exact": 0, "damaged, reported": 0, "fault, reported": 0}
        failures = []
        mutant = os.path.join(work, "mutant")
        for n in range(args.mutants):
            original = bases[n % len(bases)]
            with open(original, "rb") as f:
                kind, data = mutate(f.read(), rng)
            ext = os.path.splitext(original)[1]
            path = mutant + ext
            with open(path, "wb") as f:
                f.write(data)
            result = convert(path, work, args.timeout)
            what = f"#{n} {os.path.basename(original)} ({kind})"
            if result[0] == "hang":
                failures.append(f"{what}: no answer within {args.timeout:.0f} s")
                continue
            status, summary, documents, debris, stdout = result
            if debris:
                failures.append(f"{what}: left {debris}")
            if status not in (0, 1) or not summary:
                failures.append(f"{what}: exit status {status}")
            elif status == 0:
                if (summary.group(4), summary.group(5)) == baseline[original]:
                    counts["exact"] += 1
                else:
                    failures.append(f"{what}: exit 0 with {summary.group(4)} tables, "
                                    f"{summary.group(5)} rows; the original has "
                                    f"{baseline[original][0]} tables, {baseline[original][1]} rows")
            elif not documents:
                counts["refused"] += 1
            elif summary.group(3):
                counts["damaged, reported"] += 1
            else:
                counts["fault, reported"] += 1
            os.remove(path)

        print(f"{args.mutants} mutants: " + ", ".join(f"{v} {k}" for k, v in counts.items()) +
              f", {len(failures)} failures")
        for failure in failures:
            print("FAIL " + failure)
        return 1 if failures else 0
    finally:
        shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    sys.exit(main())
