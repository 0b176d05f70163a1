#!/bin/sh
# Runs bench/web_bench.mjs's drag on a device six times slower: the bench,
# the browser it starts (every thread of it, its workers among them) and
# ten busy loops pinned to two cores (BENCH_SLOW_CORES, 2,3 if unset) in one
# cpu cgroup of their own, so that the kernel shares the two cores among
# all their threads alike and each gets about a sixth of a core. (Without
# the common group the kernel's autogroups would give the browser a whole
# core of the two; a quota instead of the pinning would stop the whole
# group for most of each period.) DevTools' CPU throttling would slow the
# page's main thread alone, not the worker that runs the program. Needs
# root for the cgroup; without it, says so and measures nothing.
set -e
cores=${BENCH_SLOW_CORES:-2,3}
group=bgi-bench-slow-$$
if [ -d /sys/fs/cgroup/cpu ] && [ -w /sys/fs/cgroup/cpu ]; then
    dir=/sys/fs/cgroup/cpu/$group
elif [ -w /sys/fs/cgroup/cgroup.subtree_control ]; then
    dir=/sys/fs/cgroup/$group
else
    echo "web_slow.sh: no cpu cgroup to write (it needs root): the slow device is not measured" >&2
    exit 0
fi
mkdir "$dir"
echo $$ > "$dir/cgroup.procs"
loops=""
for i in 1 2 3 4 5 6 7 8 9 10; do
    taskset -c "$cores" sh -c 'while :; do :; done' &
    loops="$loops $!"
done
status=0
BENCH_SLOW=1 taskset -c "$cores" node "$(dirname "$0")/web_bench.mjs" || status=$?
kill $loops
wait 2>/dev/null || true
# Out of the group, so that it can go.
echo $$ > "$(dirname "$dir")/cgroup.procs"
rmdir "$dir"
exit $status
