#!/usr/bin/env python3
"""Whole-program fuzzing of kestrel: random and mutated card decks and record
files, run through a program built with the address and undefined-behaviour
sanitizers (the build makes it as build/fuzz/kestrel_asan).

    whole_program.py --program P --cases DIR [--seconds S | --runs R] [--seed N]

Every kept case in DIR (one folder each: "cards", "data", "env" with the
value of NCAROUTPUT, and optionally "status" with the exit status the run
must end with) is replayed first; then new inputs are tried for S
seconds (0: replay only), or exactly R of them: with a seed, the same R
inputs every time, however fast the machine (what CTest runs). A run fails when it ends other than by exit status
0, 134 or 255, is killed, runs past its time limit, when a sanitizer
reports, or when the graphics library stops the run on a fatal error (the
program handed it what it refuses). A failing new input is written into DIR as a new case, so that it is
replayed from then on. Exit status 1 when any run failed.

    whole_program.py --program P --environment --runs R --seed N

The environment mode runs new inputs under faults of the working folder:
killed at a random moment, on a small full disk (a tmpfs, as root), among
symbolic links named as the run's own files that point at a file outside
the folder, and among read-only leftovers of earlier runs (run as the user
nobody when started as root). Each faulted run and a second, plain run in
the same folder must end by exit status 0, 134 or 255 without a sanitizer
report, within the time limit, and the file a link named
"aaasput.journal" points at must be untouched (with --strict-links, the
file every link of the folder points at). A failure prints the seed
and run number that repeat it.
"""
import argparse
import hashlib
import math
import os
import random
import shutil
import signal
import struct
import subprocess
import sys
import tempfile
import time

EXPECTED_STATUSES = {0, 134, 255}
RUN_SECONDS = 30  # one run; the slowest kept case takes a few seconds
SANITIZER_MARKS = ("runtime error:", "AddressSanitizer", "UndefinedBehaviorSanitizer")
# The graphics library stopping the run means KESTREL handed it something it
# refuses: a fault of the program, not of the input.
LIBRARY_STOP = "the graphics library stopped the run"

# ---- record files --------------------------------------------------------


def frame(body):
    n = struct.pack(">I", len(body))
    return n + body + n


def name8(text):
    return text.encode("ascii")[:4].ljust(8, b" ")


def label(kind, step, name, level, lx, ly, khem, npack):
    words = [level, lx, ly, khem, npack]
    return (name8(kind) + struct.pack(">q", step) + name8(name) +
            b"".join(struct.pack(">q", w) for w in words))


def data_body(values, npack):
    if npack == 0:
        return b"".join(struct.pack(">f", v) for v in values)
    return b"".join(struct.pack(">d", v) for v in values)


SPECIAL_VALUES = [0.0, 1.0e38, -1.0e38, 1.0e37, -1.0e37, 1.0e-38, 3.4e38,
                  math.inf, -math.inf, math.nan, 1.0e-30, 12345.678]


def random_value(rng, j, i, style):
    if style == "wave":
        return 50.0 * math.sin(0.3 * j) * math.cos(0.2 * i)
    if style == "constant":
        return 250.0
    if style == "checker":
        return 1.0e37 if (i + j) % 2 else -1.0e37
    if style == "ramp":
        return 10.0 * j + i
    return rng.uniform(-1.0e3, 1.0e3)


def random_records(rng):
    nt = rng.choice([1, 1, 2, 3, 5, 12, 40])
    lx = rng.choice([1, 1, 2, 3, 8, 30, 100])
    style = rng.choice(["wave", "constant", "checker", "ramp", "noise"])
    npack = rng.choice([0, 1, 1, 1])
    out = b""
    for j in range(1, nt + 1):
        values = [random_value(rng, j, i, style) for i in range(1, lx + 1)]
        for _ in range(rng.choice([0, 0, 0, 1, 3])):
            values[rng.randrange(lx)] = rng.choice(SPECIAL_VALUES)
        row_lx, row_ly = lx, 1
        if rng.random() < 0.03:
            row_lx = rng.choice([0, -1, lx + 1, 2**31 - 1])
        if rng.random() < 0.03:
            row_ly = rng.choice([0, 2, -1])
        out += frame(label("GRID", j, "TEST", 500, row_lx, row_ly, 0, npack))
        out += frame(data_body(values, npack))
    return out


# ---- card decks ----------------------------------------------------------


def field(width, value, rng):
    if rng.random() < 0.03:
        return "".join(rng.choice(" 0123456789.-+EX:!'") for _ in range(width))
    text = value if isinstance(value, str) else (
        "%.6g" % value if isinstance(value, float) else str(value))
    return text[:width].rjust(width)


def card1(rng):
    scale = rng.choice([0.0, 1.0, 2.0, 100.0, 1.0e-3, -1.0, 1.0e30])
    flo = rng.choice([0.0, -50.0, 10.0, 200.0, 400.0, -1.0e30])
    fhi = rng.choice([0.0, 50.0, 100.0, 300.0, 500.0, 1.0e30])
    finc = rng.choice([0.0, 1.0, 5.0, 10.0, -3.0, -30.0, -0.5, 1.0e-7])
    aspect = rng.choice([0.0, 0.5, 0.8, 2.0, -0.8, 1.0e-30, 1.0e30])
    kplot = rng.choice([0, 1, 2, 3, 4, 9])
    iann = rng.choice([0, 1, 4, 5, 6, -1])
    ihl = rng.choice([0, 3, 5, -1, -6, 9])
    return ("CARD1".ljust(10) + "".join(field(10, v, rng) for v in
                                        (scale, flo, fhi, finc, aspect)) +
            " " + " 0 0    0    0" + field(1, kplot, rng) + field(2, iann, rng) +
            field(2, ihl, rng)), kplot, finc, scale


def card2(rng):
    xmin, xmax = rng.choice([(0.0, 0.0), (1.0, 12.0), (5.0, -5.0)])
    return ("RECORD".ljust(20) + field(10, xmin, rng) + field(10, xmax, rng) +
            "POINT".ljust(20) + field(10, xmin, rng) + field(10, xmax, rng))


def title(rng):
    return rng.choice(["A TITLE", "TITLE: WITH A COLON", "IT'S", "BANG!",
                       "", "::::", "X" * 80, "'K'"])


def shading_cards(rng):
    npats = rng.choice([1, 3, 7, 8, 22, 28, 0, 29])
    cards = []
    codes = [rng.choice([0, 5, 22, 65, 100, 124, 150, 199, 266, 290, 350, 419,
                         420, 421, -1]) for _ in range(28)]
    first = "".ljust(10) + "1" + field(4, npats, rng)
    cards.append(first + "".join(field(5, c, rng) for c in codes[:7]))
    for k in range(7, max(npats, 1), 7):
        cards.append(" " * 15 + "".join(field(5, c, rng) for c in codes[k:k + 7]))
    limits = sorted(rng.uniform(-100.0, 400.0) for _ in range(28))
    for k in range(0, max(npats, 1), 7):
        cards.append(" " * 10 + "".join(field(10, "%.2f" % v, rng)
                                        for v in limits[k:k + 7]))
    return cards


def random_deck(rng):
    cards = []
    for _ in range(rng.choice([1, 1, 2, 3])):
        c1, kplot, finc, scale = card1(rng)
        cards += [c1, card2(rng), title(rng)]
        if kplot in (2, 3):
            cards += shading_cards(rng)
        if kplot <= 3 and finc <= -1 and scale != 0:
            for k in range(0, int(-finc), 7):
                cards.append("LEVELS".ljust(10) + "".join(
                    field(10, float(rng.randint(-50, 50)), rng) for _ in range(7)))
    return "\n".join(cards) + "\n"


# ---- mutation ------------------------------------------------------------


def mutate_bytes(rng, data):
    data = bytearray(data)
    for _ in range(rng.randint(1, 8)):
        if not data:
            break
        op = rng.random()
        at = rng.randrange(len(data))
        if op < 0.6:
            data[at] = rng.randrange(256)
        elif op < 0.8:
            del data[at:at + rng.randint(1, 16)]
        else:
            data[at:at] = bytes(rng.randrange(256) for _ in range(rng.randint(1, 16)))
    return bytes(data)


def mutate_text(rng, text):
    lines = text.split("\n")
    for _ in range(rng.randint(1, 4)):
        k = rng.randrange(len(lines))
        op = rng.random()
        if op < 0.5 and lines[k]:
            at = rng.randrange(len(lines[k]))
            lines[k] = lines[k][:at] + rng.choice(" 0123456789.-E'!:") + lines[k][at + 1:]
        elif op < 0.7:
            del lines[k]
            if not lines:
                lines = [""]
        else:
            lines.insert(k, lines[rng.randrange(len(lines))])
    return "\n".join(lines)


# ---- running -------------------------------------------------------------


def run_case(program, cards, data, ncaroutput, status=None):
    """The failure found (a text), or None. `status`: the exit status the
    run must end with, when the case names one."""
    with tempfile.TemporaryDirectory(prefix="kestrel-fuzz-") as work:
        with open(os.path.join(work, "cards"), "w", encoding="latin-1") as f:
            f.write(cards)
        with open(os.path.join(work, "data"), "wb") as f:
            f.write(data)
        env = dict(os.environ)
        env.pop("NCAROUTPUT", None)
        if ncaroutput:
            env["NCAROUTPUT"] = ncaroutput
        env["ASAN_OPTIONS"] = "detect_leaks=0:abort_on_error=0:exitcode=99"
        env["UBSAN_OPTIONS"] = "print_stacktrace=1:halt_on_error=1:exitcode=98"
        try:
            p = subprocess.run([program, "data", "cards", "listing"], cwd=work,
                               env=env, stdin=subprocess.DEVNULL,
                               stdout=subprocess.PIPE, stderr=subprocess.PIPE,
                               timeout=RUN_SECONDS)
        except subprocess.TimeoutExpired:
            return "no end within %d s" % RUN_SECONDS
        err = p.stderr.decode("latin-1", "replace")
        for mark in SANITIZER_MARKS:
            if mark in err:
                return "sanitizer report:\n" + err[-4000:]
        if LIBRARY_STOP in err:
            return "the graphics library stopped the run:\n" + read_tail(work, "listing")
        if p.returncode not in EXPECTED_STATUSES or (
                status is not None and p.returncode != status):
            return "exit status %d\n%s" % (p.returncode, err[-2000:])
    return None


def read_tail(work, name):
    try:
        with open(os.path.join(work, name), encoding="latin-1") as f:
            return f.read()[-2000:]
    except OSError:
        return ""


def load_case(folder):
    with open(os.path.join(folder, "cards"), encoding="latin-1") as f:
        cards = f.read()
    with open(os.path.join(folder, "data"), "rb") as f:
        data = f.read()
    env_path = os.path.join(folder, "env")
    ncaroutput = ""
    if os.path.exists(env_path):
        with open(env_path) as f:
            ncaroutput = f.read().strip()
    return cards, data, ncaroutput


def expected_status(folder):
    path = os.path.join(folder, "status")
    if not os.path.exists(path):
        return None
    with open(path) as f:
        return int(f.read().strip())


def keep_case(cases, cards, data, ncaroutput, why):
    digest = hashlib.sha1(cards.encode("latin-1") + data).hexdigest()[:12]
    folder = os.path.join(cases, digest)
    os.makedirs(folder, exist_ok=True)
    with open(os.path.join(folder, "cards"), "w", encoding="latin-1") as f:
        f.write(cards)
    with open(os.path.join(folder, "data"), "wb") as f:
        f.write(data)
    with open(os.path.join(folder, "env"), "w") as f:
        f.write(ncaroutput + "\n")
    with open(os.path.join(folder, "why"), "w") as f:
        f.write(why.splitlines()[0] + "\n")
    return folder


def replay(program, cases):
    failures = 0
    names = sorted(os.listdir(cases)) if os.path.isdir(cases) else []
    for name in names:
        folder = os.path.join(cases, name)
        if not os.path.isdir(folder):
            continue
        problem = run_case(program, *load_case(folder), status=expected_status(folder))
        if problem:
            failures += 1
            print("FAILED kept case %s: %s" % (name, problem))
    print("replayed %d kept cases, %d failed" % (len(names), failures))
    return failures


def fuzz(program, cases, seconds, seed, max_runs=0):
    """New inputs for `seconds`, or exactly `max_runs` of them when not 0."""
    rng = random.Random(seed)
    corpus = [load_case(os.path.join(cases, n)) for n in sorted(os.listdir(cases))
              if os.path.isdir(os.path.join(cases, n))] if os.path.isdir(cases) else []
    end = time.monotonic() + seconds
    runs = failures = 0
    while (runs < max_runs) if max_runs else (time.monotonic() < end):
        if corpus and rng.random() < 0.4:
            cards, data, ncaroutput = rng.choice(corpus)
            if rng.random() < 0.5:
                cards = mutate_text(rng, cards)
            else:
                data = mutate_bytes(rng, data)
        else:
            cards, data = random_deck(rng), random_records(rng)
            ncaroutput = rng.choice(["", "PS"])
            if rng.random() < 0.2:
                data = mutate_bytes(rng, data)
        runs += 1
        problem = run_case(program, cards, data, ncaroutput)
        if problem:
            failures += 1
            folder = keep_case(cases, cards, data, ncaroutput, problem)
            print("FAILED (kept as %s): %s" % (folder, problem))
    print("fuzzed %d runs from seed %d, %d failed" % (runs, seed, failures))
    return failures


# ---- environment faults --------------------------------------------------

FAULTS = ("kill", "full", "links", "readonly")
# With --strict-links every link of the folder points at the file that must
# stay untouched, not only "aaasput.journal" (the drawing "gmeta" and
# "aaasput" are not yet refused through a link).
STRICT_LINKS = False
# The run's own files in its working folder, and names its merge uses.
OWN_FILES = ("gmeta", "gmeta.pdf", "gmeta.png", "aaasput", "aaasput.pdf",
             "aaasput.journal", "fort.44", "Scratch", ".aaasput.journal.partial-x1")


def sanitizer_or_status(p, err):
    for mark in SANITIZER_MARKS:
        if mark in err:
            return "sanitizer report:\n" + err[-4000:]
    if p.returncode not in EXPECTED_STATUSES:
        return "exit status %d\n%s" % (p.returncode, err[-2000:])
    return None


def run_in(program, base, work, env, user):
    command = [program, os.path.join(base, "data"), os.path.join(base, "cards"), "listing"]
    if user:
        command = ["runuser", "-u", user, "--"] + command
    return subprocess.Popen(command, cwd=work, env=env, stdin=subprocess.DEVNULL,
                            stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)


def finish(p, seconds):
    try:
        _, err = p.communicate(timeout=seconds)
    except subprocess.TimeoutExpired:
        p.kill()
        p.communicate()
        return None, "no end within %d s" % seconds
    return err.decode("latin-1", "replace"), None


def prepare_folder(rng, fault, base, work, victim, user):
    """Makes the faulted working folder; False when this machine cannot."""
    if fault == "full":
        size = rng.choice([30, 80, 160, 320])
        r = subprocess.run(["mount", "-t", "tmpfs", "-o", "size=%dk" % size, "tmpfs", work],
                           stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        return r.returncode == 0
    if fault == "links":
        os.symlink(victim, os.path.join(work, "aaasput.journal"))
        for name in rng.sample(OWN_FILES, rng.randint(1, 4)):
            if not os.path.lexists(os.path.join(work, name)):
                os.symlink(victim if STRICT_LINKS else victim + ".other",
                           os.path.join(work, name))
    if fault == "readonly":
        for name in rng.sample(OWN_FILES, rng.randint(1, 5)):
            path = os.path.join(work, name)
            with open(path, "wb") as f:
                f.write(rng.choice([b"", b"old leftover\n", bytes(1440)]))
            os.chmod(path, 0o444)
        if user:
            for path, mode in ((base, 0o755), (work, 0o777), (os.path.join(base, "data"), 0o644),
                               (os.path.join(base, "cards"), 0o644)):
                os.chmod(path, mode)
    return True


def environment_run(program, rng, cards, data, ncaroutput, fault):
    """The failure found (a text), or None."""
    with tempfile.TemporaryDirectory(prefix="kestrel-envfuzz-") as base:
        work = os.path.join(base, "work")
        os.mkdir(work)
        with open(os.path.join(base, "cards"), "w", encoding="latin-1") as f:
            f.write(cards)
        with open(os.path.join(base, "data"), "wb") as f:
            f.write(data)
        victim = os.path.join(base, "victim")
        with open(victim, "wb") as f:
            f.write(b"not the run's file\n")
        user = "nobody" if fault == "readonly" and os.geteuid() == 0 else None
        if not prepare_folder(rng, fault, base, work, victim, user):
            return None
        env = dict(os.environ)
        env.pop("NCAROUTPUT", None)
        if ncaroutput:
            env["NCAROUTPUT"] = ncaroutput
        env["ASAN_OPTIONS"] = "detect_leaks=0:abort_on_error=0:exitcode=99"
        env["UBSAN_OPTIONS"] = "print_stacktrace=1:halt_on_error=1:exitcode=98"
        try:
            for attempt in ("faulted", "plain"):
                p = run_in(program, base, work, env, user)
                if attempt == "faulted" and fault == "kill":
                    time.sleep(rng.uniform(0.0, 2.5))
                    p.send_signal(signal.SIGKILL)
                    p.communicate()
                    continue
                err, problem = finish(p, RUN_SECONDS)
                problem = problem or sanitizer_or_status(p, err)
                if problem:
                    return "%s run: %s" % (attempt, problem)
            with open(victim, "rb") as f:
                if f.read() != b"not the run's file\n":
                    links = sorted(n for n in os.listdir(work)
                                   if os.path.islink(os.path.join(work, n)))
                    return ("a file outside the folder was written through one of the "
                            "links %s" % ", ".join(links))
        finally:
            if fault == "full":
                subprocess.run(["umount", work])
    return None


def fuzz_environment(program, seed, runs):
    rng = random.Random(seed)
    failures = 0
    for n in range(1, runs + 1):
        fault = FAULTS[(n - 1) % len(FAULTS)]
        cards, data = random_deck(rng), random_records(rng)
        ncaroutput = rng.choice(["", "PS", "PDF", "PNG"])
        problem = environment_run(program, rng, cards, data, ncaroutput, fault)
        if problem:
            failures += 1
            print("FAILED environment run %d of seed %d (%s, NCAROUTPUT=%r): %s"
                  % (n, seed, fault, ncaroutput, problem))
    print("environment: %d runs from seed %d, %d failed" % (runs, seed, failures))
    return failures


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--program", required=True)
    ap.add_argument("--cases")
    ap.add_argument("--environment", action="store_true")
    ap.add_argument("--strict-links", action="store_true")
    ap.add_argument("--seconds", type=float, default=0)
    ap.add_argument("--runs", type=int, default=0)
    ap.add_argument("--seed", type=int, default=None)
    a = ap.parse_args()
    if not os.access(a.program, os.X_OK):
        print("%s not built (the build without KESTREL_FUZZ): skipped" % a.program)
        return 77
    program = os.path.abspath(a.program)
    seed = a.seed if a.seed is not None else random.randrange(2**31)
    global STRICT_LINKS
    STRICT_LINKS = a.strict_links
    if a.environment:
        return 1 if fuzz_environment(program, seed, a.runs or 8) else 0
    if not a.cases:
        ap.error("--cases is needed")
    failures = replay(program, a.cases)
    if a.seconds > 0 or a.runs > 0:
        failures += fuzz(program, a.cases, a.seconds, seed, a.runs)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
