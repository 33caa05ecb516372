#!/usr/bin/env bash
# Installs what is needed, builds Ordova and starts it in a demonstration
# working folder (build/demo, made from demo/), with the meter simulator
# playing the registered meters behind a TCP converter on loopback. Without
# a display the program runs under Xvfb. Arguments go to the program
# ("-s" reopens the views of the last resident run).
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
bash scripts/install-deps.sh

# The sanitizer options are named, since a developer's own build may share
# this folder.
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DORDOVA_TESTS=OFF \
  -DORDOVA_SANITIZE=OFF -DORDOVA_TSAN=OFF >/dev/null
ninja -C build -j "$(nproc)"

# The demonstration folder keeps what the program wrote in earlier runs;
# files that demo/ adds later are copied in.
work=build/demo
mkdir -p "$work"
cp -rn demo/. "$work/"
# A few days of logging, so that the graph windows have something to show
# before the first logging run; a database that holds rows is left alone.
# The history is that of the meters the simulator plays (demo/metersim.conf)
# and ends where their counters begin, so the simulator starts right after.
if [ -x build/bin/ordova_demodb ]; then
  build/bin/ordova_demodb "$work" || echo "no demonstration rows were written" >&2
fi

sim_pid=
sim_out=
cleanup() {
  if [ -n "$sim_pid" ]; then kill "$sim_pid" 2>/dev/null || true; wait "$sim_pid" 2>/dev/null || true; fi
  if [ -n "$sim_out" ]; then rm -f "$sim_out"; fi
}
trap cleanup EXIT
if [ -x build/bin/metersim ] && [ -f "$work/metersim.conf" ]; then
  sim_out=$(mktemp)
  build/bin/metersim --config "$work/metersim.conf" >"$sim_out" 2>&1 &
  sim_pid=$!
  # The simulator prints its endpoints once it listens.
  for _ in $(seq 50); do
    grep -q '^tcp ' "$sim_out" && break
    kill -0 "$sim_pid" 2>/dev/null || { cat "$sim_out" >&2; echo "the meter simulator did not start" >&2; exit 1; }
    sleep 0.1
  done
  sed 's/^/metersim: /' "$sim_out"
else
  echo "no meter simulator: the program starts without meters to talk to" >&2
fi

cd "$work"
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  xvfb-run -a -s "-screen 0 1280x1024x24" "$root/build/bin/Ordova" "$@"
else
  "$root/build/bin/Ordova" "$@"
fi
