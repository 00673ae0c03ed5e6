#!/usr/bin/env bash
# Build the records fuzz target with clang, libFuzzer, AddressSanitizer and
# UndefinedBehaviorSanitizer, and the whole program with the same sanitizers
# (kestrel_asan, run by fuzz/whole_program.py): fuzz/build.sh [OUT_DIR]
# (default build-fuzz).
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
# ccache, where installed, spares recompiling what an earlier build compiled
# (every object is rebuilt when any header is newer).
launcher=()
if command -v ccache >/dev/null; then launcher=(ccache); fi

# Probe for libFuzzer first, so that a clang without it is skipped cleanly.
probe="$out/obj/probe.cpp"
echo 'extern "C" int LLVMFuzzerTestOneInput(const unsigned char*, unsigned long) { return 0; }' > "$probe"
if ! "$cxx" -fsanitize=fuzzer,address,undefined "$probe" -o "$out/obj/probe" 2>/dev/null; then
  echo "fuzz/build.sh: $cxx cannot link libFuzzer with the sanitizers: skipped" >&2
  exit 0
fi

# One object per source, rebuilt when the source or any header is newer.
# A file a target does not need may not build with clang; the links below
# say whether anything needed is missing.
object_of() {
  local f=$1 o
  o="$out/obj/$(basename "$(dirname "$f")")_$(basename "${f%.cpp}").o"
  if [[ ! -e "$o" || "$f" -nt "$o" || "$(find "$src/src" -name '*.h' -newer "$o" | head -1)" ]]; then
    if ! "${launcher[@]}" "$cxx" "${flags[@]}" -c "$f" -o "$o" 2> "$o.log"; then
      # clang cannot compile some system headers (qpdf's JSON.hh in C++20):
      # such a file is compiled by the system compiler, without sanitizers.
      if ! "${launcher[@]}" c++ -std=c++20 -O1 -g -I"$src/src" -c "$f" -o "$o"; then
        cat "$o.log" >&2
        echo "fuzz/build.sh: $f left out" >&2
        rm -f "$o" "$o.log"
        return 1
      fi
      echo "fuzz/build.sh: $f compiled by c++ without the sanitizers" >&2
    fi
    rm -f "$o.log"
  fi
  echo "$o"
}

# The record reader and what it stands on: an archive, so that only the
# objects the target needs are linked.
objs=()
for f in "$src"/src/io/*.cpp "$src"/src/records/*.cpp "$src"/src/driver/*.cpp; do
  [[ $(basename "$f") == main.cpp || $(basename "$f") == library_hooks.cpp ]] && continue
  o=$(object_of "$f") && objs+=("$o")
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

# The whole program under the sanitizers, over the real NCAR Graphics: the
# remaining subsystems join the archive; the hooks are linked as an object so
# that they win over the library's defaults.
for f in "$src"/src/contour/*.cpp "$src"/src/shading/*.cpp "$src"/src/output/*.cpp \
         "$src"/src/graphics/ncarg_library.cpp; do
  o=$(object_of "$f") && objs+=("$o")
done
rm -f "$out/libkestrel_whole.a" "$out/kestrel_asan"
ar rcs "$out/libkestrel_whole.a" "${objs[@]}"
ncarg_dir=/usr/lib/$("$cxx" -print-multiarch)/ncarg
if main_o=$(object_of "$src/src/driver/main.cpp") &&
   hooks_o=$(object_of "$src/src/driver/library_hooks.cpp") &&
   "$cxx" -fsanitize=address,undefined "$main_o" "$hooks_o" "$out/libkestrel_whole.a" \
     -L"$ncarg_dir" -lncarg -lncarg_gks -lncarg_c -lgfortran -lqpdf -lX11 -lXext -lcairo \
     -lfontconfig -lfreetype -lpng -lz -lm -o "$out/kestrel_asan" 2> "$out/kestrel_asan.failed"; then
  rm -f "$out/kestrel_asan.failed"
  echo "built $out/kestrel_asan"
else
  cat "$out/kestrel_asan.failed" >&2 || true
  echo "fuzz/build.sh: the sanitized program did not link" >&2
fi
