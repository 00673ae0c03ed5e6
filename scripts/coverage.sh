#!/usr/bin/env bash
# Line and branch coverage of the program's code by the fast tests, per
# module of src/: builds into build-coverage/ (or $KESTREL_COVERAGE_DIR)
# with --coverage and without optimisation, runs `ctest -L fast`, and
# prints a table of the modules; gcovr (Debian's, scripts/install-deps.sh
# --test) writes build-coverage/coverage/index.html with every file's lines.
# Slow (a build of its own): CI leaves it out.
#
# Every process the tests start counts: kestrel, kestrel-rec (whose reading
# of a model file is done in a forked child) and kestrel-pages, and the
# tests' own forked children. Those that end through _exit or _Exit write
# their counts first (scripts/coverage_exit.c, linked into every program).
# A header reached through the build's include/<module>/<module> links is
# counted once, under its file in src/.
#
#   scripts/coverage.sh [CTEST_ARGS...]     e.g. -R 'Conls|Getfld2'
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
build=${KESTREL_COVERAGE_DIR:-build-coverage}
command -v gcovr >/dev/null || { echo "coverage.sh: gcovr is missing (apt-get install gcovr)" >&2; exit 1; }

launcher=()
if command -v ccache >/dev/null; then
  launcher=(-DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
  # ccache's base_dir (set for the shared cache) rewrites the sources'
  # paths relative to each compiler's folder, and gcov then cannot find
  # the sources of the tests' folder: absolute paths here.
  export CCACHE_BASEDIR=
fi
mkdir -p "$build"
# Named by its content, so that a change to it links every program again.
exit_object=$(realpath "$build")/coverage_exit-$(sha1sum scripts/coverage_exit.c | cut -c1-12).o
cc -O2 -c scripts/coverage_exit.c -o "$exit_object"
flags="--coverage -fprofile-abs-path"
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Debug -DKESTREL_TESTS=ON \
  -DCMAKE_C_FLAGS="$flags" -DCMAKE_CXX_FLAGS="$flags" \
  -DCMAKE_EXE_LINKER_FLAGS="--coverage -Wl,--wrap=_exit,--wrap=_Exit $exit_object" \
  -DCMAKE_SHARED_LINKER_FLAGS=--coverage \
  "${launcher[@]}" >/dev/null
cmake --build "$build" -j "$(nproc)"

# Counts of an earlier run would add to these.
find "$build" -name '*.gcda' -delete
(cd "$build" && ctest -L fast -j "$(nproc)" "$@" >ctest.log) ||
  echo "coverage.sh: some tests failed (see $build/ctest.log); figures follow" >&2

mkdir -p "$build/coverage"
# Branches of a throw and those the compiler adds for its own cleanup are
# left out: they say nothing of the program's decisions.
gcovr -r "$root" --object-directory "$build" --filter 'src/' \
  --exclude-throw-branches --exclude-unreachable-branches \
  --json "$build/coverage/by-path.json" >/dev/null
# gcovr keeps the path each header was included by; a header of
# include/<module>/<module>/ is its file in src/, and its counts join
# that file's.
python3 - "$root" "$build/coverage/by-path.json" "$build/coverage/by-file.json" <<'PY'
import json, os, sys
root, src, dst = sys.argv[1:]
data = json.load(open(src))
for f in data["files"]:
    f["file"] = os.path.relpath(os.path.realpath(os.path.join(root, f["file"])), root)
json.dump(data, open(dst, "w"))
PY
gcovr -r "$root" -a "$build/coverage/by-file.json" \
  --json-summary "$build/coverage/summary.json" \
  --html-details "$build/coverage/index.html" >/dev/null

python3 - "$build/coverage/summary.json" <<'PY'
import json, sys
from collections import defaultdict
total = defaultdict(lambda: [0, 0, 0, 0])
for f in json.load(open(sys.argv[1]))["files"]:
    parts = f["filename"].split("/")
    module = parts[1] if parts[0] == "src" and len(parts) > 2 else parts[0]
    t = total[module]
    t[0] += f["line_covered"]; t[1] += f["line_total"]
    t[2] += f["branch_covered"]; t[3] += f["branch_total"]
def pct(a, b):
    return f"{100.0 * a / b:5.1f} %" if b else "    -  "
print(f"{'module':10} {'lines':>17} {'':>7}  {'branches':>17} {'':>7}")
all_ = [0, 0, 0, 0]
for m in sorted(total):
    t = total[m]
    all_ = [x + y for x, y in zip(all_, t)]
    print(f"{m:10} {t[0]:>8}/{t[1]:<8} {pct(t[0], t[1])}  {t[2]:>8}/{t[3]:<8} {pct(t[2], t[3])}")
print(f"{'all':10} {all_[0]:>8}/{all_[1]:<8} {pct(all_[0], all_[1])}  {all_[2]:>8}/{all_[3]:<8} {pct(all_[2], all_[3])}")
PY
echo "every file's lines: $build/coverage/index.html"
