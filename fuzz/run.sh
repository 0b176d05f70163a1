#!/bin/sh
# run.sh SOURCE BUILD SECONDS - configures and builds the fuzzers with clang++
# in BUILD, then runs each one for SECONDS, seeded from its program's demo
# script and the regression cases in tests/fuzz_cases/. A crash, a sanitizer
# report, a leak or a pass past the time bound stops with the failing input
# saved under BUILD/findings; copy it into tests/fuzz_cases/<program>/.
set -e
src=$(cd "$1" && pwd)
build=$2
seconds=${3:-60}
jobs=${JOBS:-4}
command -v clang++ >/dev/null || { echo "clang++ is not installed (cmake/install-deps.sh installs it)" >&2; exit 77; }
cmake -S "$src" -B "$build" -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo \
      -DBGI_FUZZ=ON -DBGI_TESTS=OFF -DBGI_BENCH=OFF >/dev/null
cmake --build "$build" -j "$jobs" --target fuzzers >/dev/null
mkdir -p "$build/findings"
failed=0
for name in bezier_edit bezier_mirror drag_overlap bspline_edit surface_view bezier_surface script; do
    corpus="$build/corpus/$name"
    cases="$src/tests/fuzz_cases/$name"
    [ -d "$cases" ] || cases=
    mkdir -p "$corpus"
    if [ "$name" = script ]; then
        for s in "$src"/*/demo/*.script; do cp "$s" "$corpus/"; done
    else
        "$build/bin/fuzz_seed" "$(ls "$src"/*/demo/"$name".script)" "$corpus/demo"
    fi
    log="$build/findings/$name.log"
    status=0
    "$build/bin/${name}_fuzzer" -max_total_time="$seconds" -print_final_stats=1 -detect_leaks=1 \
        -artifact_prefix="$build/findings/$name-" "$corpus" $cases >"$log" 2>&1 || status=$?
    runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log")
    worst=$(grep "passes, worst" "$log" | tail -n 1 | sed 's/^[^:]*: //')
    if [ "$status" = 0 ]; then
        echo "$name: ${runs:-?} runs in ${seconds}s${worst:+; $worst}"
    else
        failed=1
        echo "$name: FAILED (status $status); log $log; input:" $(ls "$build/findings/$name-"* 2>/dev/null) >&2
        grep -E "ERROR|runtime error|past the bound|SUMMARY" "$log" | head -n 5 >&2
    fi
done
exit $failed
