#!/usr/bin/env bash
# Builds the benchmarks (Release, in a folder of their own) and runs those
# whose figures bench/README.md quotes for the graphs, the log reload, the
# demonstration plant and the idle program, each with the load average
# before it: on a shared machine the figures are read against it ("quiet"
# below a load of about 2).
#
#   bench/run_figures.sh [build folder] [--all] [--display :N]
#
# --display also runs the idle program on an Xvfb server of its own on that
# display number, as on a real X display. --all also runs the long ones:
# the polling cycle (about 36 s a cycle), the late meter as a QZ6C (about
# eight minutes), a QZ5P (about fifteen) and two among twenty, the lossy
# line's whole table and a line of it on the polling thread (about ten
# minutes), the recorder (about ten minutes), the report writing and the
# batch export.
set -euo pipefail
cd "$(dirname "$0")/.."
build=build-bench
all=0
display=
while [ $# -gt 0 ]; do
  case "$1" in
    --all) all=1 ;;
    --display) display=$2; shift ;;
    *) build=$1 ;;
  esac
  shift
done

cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DORDOVA_BENCH=ON -DORDOVA_TESTS=OFF >/dev/null
ninja -C "$build" -j 4
export QT_QPA_PLATFORM=offscreen

run() {
  echo
  echo "== $* (load average $(cut -d' ' -f1-3 /proc/loadavg))"
  "$@"
}

run "$build/bin/bench_csv_graph" 1000000 5
run "$build/bin/bench_chart_paint" 30
run "$build/bin/bench_log_reload" 10
run "$build/bin/bench_graph_series" 20
run "$build/bin/bench_db_graph_page" 10 daily
run "$build/bin/bench_db_graph_page" 10 monthly
run "$build/bin/bench_db_graph_page" 10 monthly-groups
run "$build/bin/bench_db_graph_page" 10 monthly-groups uncached
run "$build/bin/bench_alarm_check" 20
run "$build/bin/bench_demo_plant" 40 3
run "$build/bin/bench_late_meter" 30 5 1 2 1.2,2.5,5 --transfer
run "$build/bin/bench_lossy_line" short
run "$build/bin/bench_polling_cycle" idle 30
run python3 bench/idle_program.py "$build" --seconds 30
run python3 bench/idle_program.py "$build" --monitor --seconds 30
if [ -n "$display" ]; then
  run python3 bench/idle_program.py "$build" --seconds 30 --display "$display"
  run python3 bench/idle_program.py "$build" --monitor --seconds 30 --display "$display"
fi

if [ "$all" = 1 ]; then
  run "$build/bin/bench_polling_cycle" cycle 2 tcp
  run "$build/bin/bench_late_meter" 30 1 1 2 5,20
  run "$build/bin/bench_late_meter" 30 7 1 2 5 --units BCD
  run "$build/bin/bench_late_meter" twenty 30 1
  run "$build/bin/bench_lossy_line"
  run "$build/bin/bench_lossy_line" thread 4 25 1 1 300
  run "$build/bin/bench_report_writing" 99
  run "$build/bin/bench_batch_export"
  run "$build/bin/bench_recorder" 100
fi
