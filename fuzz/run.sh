#!/bin/sh
# run.sh SOURCE BUILD SECONDS [NAME...] - configures and builds the fuzzers
# with clang++ in BUILD, then runs each one named (all of them unless some
# are: the programs of programs.json, script, trace) for SECONDS, seeded
# from its program's demo script (the trace reader: a trace of every call,
# and a dictionary of the calls, both from the calls' table)
# and the regression cases in tests/fuzz_cases/. A crash, a sanitizer
# report, a leak or a pass past the time bound stops with the failing input
# saved under BUILD/findings; copy it into tests/fuzz_cases/<name>/.
set -e
src=$(cd "$1" && pwd)
build=$2
seconds=${3:-60}
if [ $# -gt 3 ]; then shift 3; else set --; fi
demos=$(cmake -DPRINT=scripts -P "$src/cmake/programs.cmake")
names=${*:-$(echo "$demos" | cut -d' ' -f1 | tr '\n' ' ')script trace}
jobs=${JOBS:-4}
command -v clang++ >/dev/null || { echo "clang++ is not installed (cmake/install-deps.sh installs it)" >&2; exit 77; }
cmake -S "$src" -B "$build" -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo \
      -DBGI_FUZZ=ON -DBGI_TESTS=OFF -DBGI_BENCH=OFF >/dev/null
cmake --build "$build" -j "$jobs" --target fuzzers >/dev/null
mkdir -p "$build/findings"
failed=0
for name in $names; do
    [ -x "$build/bin/${name}_fuzzer" ] || { echo "no fuzzer named $name" >&2; failed=1; continue; }
    corpus="$build/corpus/$name"
    cases="$src/tests/fuzz_cases/$name"
    [ -d "$cases" ] || cases=
    mkdir -p "$corpus"
    dict=
    case $name in
        script) for s in $(echo "$demos" | cut -d' ' -f2); do cp "$src/$s" "$corpus/"; done ;;
        trace)
            "$build/bin/fuzz_seed" --trace "$build/trace.dict" "$corpus/every_call"
            dict=-dict="$build/trace.dict" ;;
        *) "$build/bin/fuzz_seed" "$src/$(echo "$demos" | sed -n "s/^$name //p")" "$corpus/demo" ;;
    esac
    log="$build/findings/$name.log"
    status=0
    "$build/bin/${name}_fuzzer" -max_total_time="$seconds" -print_final_stats=1 -detect_leaks=1 $dict \
        -artifact_prefix="$build/findings/$name-" "$corpus" $cases >"$log" 2>&1 || status=$?
    runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log")
    worst=$(grep "passes, worst" "$log" | tail -n 1 | sed 's/^[^:]*: //')
    # The last status line: coverage, features and the corpus at the end.
    last=$(grep -E '^#[0-9]+' "$log" | tail -n 1 | sed -n 's/.*\(cov: [0-9]*\).*\(ft: [0-9]*\).*\(corp: [^ ]*\).*/\1 \2 \3/p')
    if [ "$status" = 0 ]; then
        echo "$name: ${runs:-?} runs in ${seconds}s${last:+; $last}${worst:+; $worst}"
    else
        failed=1
        echo "$name: FAILED (status $status); log $log; input:" $(ls "$build/findings/$name-"* 2>/dev/null) >&2
        grep -E "ERROR|runtime error|past the bound|SUMMARY" "$log" | head -n 5 >&2
    fi
done
exit $failed
