#!/usr/bin/env python3
"""How long varrowmere-convert takes from a stop signal to its exit, at every stage of a large
file's conversion, for both engines; prints a table per engine and the worst case.

Each run is announced at its stage by the converter with stage holds that the tests build
(varrowmere-convert-held, tests/cli/HeldConverter.cpp: VARROWMERE_HOLD_AT with
VARROWMERE_HOLD_PASS: the stage is named and runs on), and the signal comes `--into` seconds
later, while the stage works (the rename, which takes no time, is held just before it). Each row also says whether the run ended by itself (its summary
line printed) or was ended by the stop's deadline, whether the earlier document is byte-equal
and whether anything was left in the output or temporary folder.

Usage: bench/cli/stop_bench.py [rows] [--into SECONDS]   (after building varrowmere-convert-held)
"""
import argparse
import os
import select
import shutil
import signal
import subprocess
import sys
import tempfile
import time

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
BIN = os.path.join(os.environ.get("VARROWMERE_BUILD_DIR", os.path.join(ROOT, "build")), "bin")
CONVERT = os.path.join(BIN, "varrowmere-convert-held")
MKACCESS = os.path.join(BIN, "varrowmere-mkaccess")
STAGES = {
    "hsqldb": ["reading", "rows", "keys", "checkpoint", "zip", "rename"],
    "firebird": ["reading", "rows", "keys", "backup", "zip", "rename"],
}
SIGNALS = [signal.SIGTERM, signal.SIGINT, signal.SIGHUP]


def stop_at(engine, stage, sig, into, source, out, tmp):
    read_end, write_end = os.pipe()
    env = dict(os.environ, TMPDIR=tmp, VARROWMERE_HOLD_AT=stage,
               VARROWMERE_HOLD_FD=str(write_end))
    # The rename takes no time to speak of: the run is held just before it, and the signal
    # must keep the earlier document. Every other stage runs on and is stopped midway.
    if stage != "rename":
        env["VARROWMERE_HOLD_PASS"] = "1"
    run = subprocess.Popen([CONVERT, "--engine", engine, "-o", out, source], env=env,
                           pass_fds=(write_end,), stdout=subprocess.PIPE,
                           stderr=subprocess.PIPE, text=True)
    os.close(write_end)
    ready, _, _ = select.select([read_end], [], [], 600)
    os.close(read_end)
    if not ready:
        run.kill()
        run.communicate()
        return None
    if stage != "rename":
        time.sleep(into)
    sent = time.monotonic()
    run.send_signal(sig)
    stdout, stderr = run.communicate()
    return {"ms": (time.monotonic() - sent) * 1000, "status": run.returncode,
            "orderly": "stopped" in stdout,
            "reports": [l for l in stderr.splitlines()
                        if l.startswith("varrowmere-convert: ") and "stopped by signal" not in l]}


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("rows", nargs="?", type=int, default=1000000)
    parser.add_argument("--into", type=float, default=0.2)
    args = parser.parse_args()
    work = tempfile.mkdtemp(prefix="varrowmere-stopbench-")
    try:
        source = os.path.join(work, "bench.mdb")
        subprocess.run([MKACCESS, "bench", source, str(args.rows)], check=True,
                       capture_output=True)
        small = os.path.join(work, "small", "bench.mdb")
        os.makedirs(os.path.dirname(small))
        subprocess.run([MKACCESS, "bench", small, "10"], check=True, capture_output=True)
        worst = {}
        for engine, stages in STAGES.items():
            out = os.path.join(work, "out-" + engine)
            tmp = os.path.join(work, "tmp-" + engine)
            os.makedirs(out)
            os.makedirs(tmp)
            env = dict(os.environ, TMPDIR=tmp)
            subprocess.run([CONVERT, "--engine", engine, "-o", out, small], check=True,
                           capture_output=True, env=env)
            with open(os.path.join(out, "bench.odb"), "rb") as f:
                earlier = f.read()
            print(f"{engine}, {args.rows} rows, signal {args.into:.2f} s into the stage (rename: held before it):")
            print(f"  {'stage':<11} {'signal':<7} {'exit':>4} {'ms':>6}  ended by      "
                  "earlier document  left behind  other reports")
            for n, stage in enumerate(stages):
                sig = SIGNALS[n % len(SIGNALS)]
                r = stop_at(engine, stage, sig, args.into, source, out, tmp)
                if r is None:
                    print(f"  {stage:<11} never reached")
                    continue
                with open(os.path.join(out, "bench.odb"), "rb") as f:
                    same = f.read() == earlier
                left = [n for n in os.listdir(out) if n != "bench.odb"] + os.listdir(tmp)
                ended = "itself" if r["orderly"] else ("completed" if r["status"] == 0
                                                       else "the deadline")
                print(f"  {stage:<11} {sig.name:<7} {r['status']:>4} {r['ms']:>6.0f}  "
                      f"{ended:<13} {'byte-equal' if same else 'REPLACED':<17} "
                      f"{len(left):>11}  {len(r['reports'])}")
                if r["status"] == 0:
                    # The stage ended before the signal: the run finished; start again.
                    with open(os.path.join(out, "bench.odb"), "wb") as f:
                        f.write(earlier)
                    continue
                if engine not in worst or r["ms"] > worst[engine][0]:
                    worst[engine] = (r["ms"], stage)
        for engine, (ms, stage) in worst.items():
            print(f"worst case from the signal to the exit ({engine}): {ms:.0f} ms ({stage})")
        return 0
    finally:
        shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    sys.exit(main())
