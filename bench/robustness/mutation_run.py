#!/usr/bin/env python3
"""Mutation run of varrowmere-convert: damaged copies of Access files, each converted alone
with a timeout, once into HSQLDB documents and once into Firebird documents, sorted into what
happened, with a table per engine.

Originals: the edge-case files our own writer makes (varrowmere-mkaccess fixtures, among them
attachment, multi-value and picture fields) and, when present, the shared fixtures (read in
place; mutants live only in a temporary folder). Every file is converted with --binary, so
that complex fields and pictures are carried too. Both engines get the same mutants.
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
                                        [--engine hsqldb|firebird]...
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


ENGINES = ["hsqldb", "firebird"]


def convert(path, work, timeout, engine):
    """Runs the converter on one file; returns (status, summary match, documents, debris)."""
    out = os.path.join(work, "out")
    tmp = os.path.join(work, "tmp")
    for folder in (out, tmp):
        shutil.rmtree(folder, ignore_errors=True)
        os.makedirs(folder)
    env = dict(os.environ, TMPDIR=tmp)
    try:
        done = subprocess.run([CONVERT, "--engine", engine, "--binary", "-o", out, path],
                              capture_output=True, text=True, errors="replace",
                              timeout=timeout, env=env)
    except subprocess.TimeoutExpired:
        return "hang", None, [], [], ""
    status = done.returncode
    documents = [n for n in os.listdir(out) if not n.startswith(".")]
    debris = [n for n in os.listdir(out) if n.startswith(".")] + os.listdir(tmp)
    return status, SUMMARY.search(done.stdout), documents, debris, done.stdout


def run_mutants(engine, bases, baseline, args, work):
    """Converts the mutants into documents of `engine`; returns (counts, failures)."""
    rng = random.Random(args.seed)  # the same mutants for every engine
    counts = {"refused": 0, "exact": 0, "damaged, reported": 0, "fault, reported": 0}
    failures = []
    mutant = os.path.join(work, "mutant")
    for n in range(args.mutants):
        original = bases[n % len(bases)]
        with open(original, "rb") as f:
            kind, data = mutate(f.read(), rng)
        path = mutant + os.path.splitext(original)[1]
        with open(path, "wb") as f:
            f.write(data)
        result = convert(path, work, args.timeout, engine)
        os.remove(path)
        what = f"#{n} {os.path.basename(original)} ({kind})"
        if result[0] == "hang":
            failures.append(f"{what}: no answer within {args.timeout:.0f} s")
            continue
        status, summary, documents, debris, _ = result
        if debris:
            failures.append(f"{what}: left {debris}")
        if status not in (0, 1) or not summary:
            failures.append(f"{what}: exit status {status}")
        elif status == 0:
            expected = baseline[(engine, original)]
            if (summary.group(4), summary.group(5)) == expected:
                counts["exact"] += 1
            else:
                failures.append(f"{what}: exit 0 with {summary.group(4)} tables, "
                                f"{summary.group(5)} rows; the original has "
                                f"{expected[0]} tables, {expected[1]} rows")
        elif not documents:
            counts["refused"] += 1
        elif summary.group(3):
            counts["damaged, reported"] += 1
        else:
            counts["fault, reported"] += 1
    return counts, failures


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--mutants", type=int, default=240)
    parser.add_argument("--seed", type=int, default=13)
    parser.add_argument("--timeout", type=float, default=60)
    parser.add_argument("--engine", action="append", choices=ENGINES)
    args = parser.parse_args()
    engines = args.engine or ENGINES

    work = tempfile.mkdtemp(prefix="varrowmere-mutants-")
    try:
        own = os.path.join(work, "own")
        os.makedirs(own)
        subprocess.run([MKACCESS, "fixtures", own], check=True, capture_output=True)
        originals = sorted(os.path.join(own, n) for n in os.listdir(own))
        shared = os.path.join(SHARED, "access")
        if os.path.isdir(shared):
            originals += sorted(os.path.join(shared, n) for n in os.listdir(shared))

        # What each original gives with each engine; only files that convert cleanly with
        # every engine are mutated.
        baseline = {}
        for engine in engines:
            for path in originals:
                status, summary, _, _, _ = convert(path, work, args.timeout, engine)
                if status == 0 and summary:
                    baseline[(engine, path)] = (summary.group(4), summary.group(5))
        bases = sorted(p for p in originals if all((e, p) in baseline for e in engines))
        print(f"{len(bases)} originals convert cleanly with {' and '.join(engines)} "
              f"({len(originals)} tried)")

        all_failures = []
        rows = []
        for engine in engines:
            counts, failures = run_mutants(engine, bases, baseline, args, work)
            rows.append((engine, counts, len(failures)))
            all_failures += [f"{engine} {f}" for f in failures]

        names = list(rows[0][1].keys()) + ["failures"]
        print(f"{args.mutants} mutants per engine:")
        print(f"  {'engine':<9}" + "".join(f"{n:>19}" for n in names))
        for engine, counts, failed in rows:
            print(f"  {engine:<9}" + "".join(f"{v:>19}" for v in counts.values()) +
                  f"{failed:>19}")
        for failure in all_failures:
            print("FAIL " + failure)
        return 1 if all_failures else 0
    finally:
        shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    sys.exit(main())
