#!/bin/sh
# Runs bench/web_bench.mjs's drag on a device six times slower: the bench,
# the browser it starts (every thread of it, its workers among them) and
# ten busy loops share one cpu cgroup of two cores, so that each thread
# gets about a sixth of a core. DevTools' CPU throttling would slow the
# page's main thread alone, not the worker that runs the program. Needs
# root and the cgroup v1 cpu controller (or cgroup v2's cpu.max).
set -e
group=bgi-bench-slow-$$
if [ -d /sys/fs/cgroup/cpu ] && [ -w /sys/fs/cgroup/cpu ]; then
    dir=/sys/fs/cgroup/cpu/$group
    mkdir "$dir"
    echo 100000 > "$dir/cpu.cfs_period_us"
    echo 200000 > "$dir/cpu.cfs_quota_us"
elif [ -w /sys/fs/cgroup/cgroup.subtree_control ]; then
    dir=/sys/fs/cgroup/$group
    mkdir "$dir"
    echo "200000 100000" > "$dir/cpu.max"
else
    echo "web_slow.sh: no cpu cgroup to write (it needs root): the slow device is not measured" >&2
    exit 0
fi
echo $$ > "$dir/cgroup.procs"
loops=""
for i in 1 2 3 4 5 6 7 8 9 10; do
    sh -c 'while :; do :; done' &
    loops="$loops $!"
done
status=0
BENCH_SLOW=1 node "$(dirname "$0")/web_bench.mjs" || status=$?
kill $loops
wait 2>/dev/null || true
# Out of the group, so that it can go.
echo $$ > "$(dirname "$dir")/cgroup.procs"
rmdir "$dir"
exit $status
