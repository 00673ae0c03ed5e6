#!/usr/bin/env bash
# Build the records fuzz target with clang, libFuzzer, AddressSanitizer and
# UndefinedBehaviorSanitizer: fuzz/build.sh [OUT_DIR] (default build-fuzz).
# Without clang++ or libFuzzer it says so and builds nothing (exit 0), and
# the replay test is skipped.
set -euo pipefail
src=$(cd "$(dirname "$0")/.." && pwd)
out=${1:-$src/build-fuzz}
cxx=${CLANGXX:-$(command -v clang++ || command -v clang++-14 || true)}
if [[ -z "$cxx" ]]; then echo "fuzz/build.sh: clang++ not found: skipped" >&2; exit 0; fi

flags=(-std=c++20 -O1 -g -fno-omit-frame-pointer -I"$src/src"
       -fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=all)
mkdir -p "$out/obj"

# Probe for libFuzzer first, so that a clang without it is skipped cleanly.
probe="$out/obj/probe.cpp"
echo 'extern "C" int LLVMFuzzerTestOneInput(const unsigned char*, unsigned long) { return 0; }' > "$probe"
if ! "$cxx" -fsanitize=fuzzer,address,undefined "$probe" -o "$out/obj/probe" 2>/dev/null; then
  echo "fuzz/build.sh: $cxx cannot link libFuzzer with the sanitizers: skipped" >&2
  exit 0
fi

# The record reader and what it stands on: an archive, so that only the
# objects the target needs are linked.
objs=()
for f in "$src"/src/records/*.cpp "$src"/src/driver/*.cpp; do
  [[ $(basename "$f") == main.cpp ]] && continue
  o="$out/obj/$(basename "$(dirname "$f")")_$(basename "${f%.cpp}").o"
  if [[ ! -e "$o" || "$f" -nt "$o" || "$(find "$src/src" -name '*.h' -newer "$o" | head -1)" ]]; then
    # A file the reader does not need may not build with clang; the link
    # below says whether anything needed is missing.
    if ! "$cxx" "${flags[@]}" -c "$f" -o "$o"; then
      echo "fuzz/build.sh: $f left out" >&2
      rm -f "$o"
      continue
    fi
  fi
  objs+=("$o")
done
rm -f "$out/libkestrel_fuzz.a" "$out/records_fuzzer"
ar rcs "$out/libkestrel_fuzz.a" "${objs[@]}"
# A target that does not link does not stop the rest of the build: the
# replay test fails instead and shows why.
if "$cxx" "${flags[@]}" -fsanitize=fuzzer "$src/fuzz/records_fuzzer.cpp" \
     "$out/libkestrel_fuzz.a" -o "$out/records_fuzzer" 2> "$out/records_fuzzer.failed"; then
  rm -f "$out/records_fuzzer.failed"
  echo "built $out/records_fuzzer"
else
  cat "$out/records_fuzzer.failed" >&2
  echo "fuzz/build.sh: the records fuzz target did not link" >&2
fi
