#!/usr/bin/env bash
# Installs what is needed, builds Ordova and starts it in a demonstration
# working folder, with the meter simulator playing the meters on TCP
# loopback. Without a display the program runs under Xvfb.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh

cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DORDOVA_TESTS=OFF >/dev/null
ninja -C build -j "$(nproc)"

work=build/demo
if [ ! -d "$work" ]; then
  mkdir -p "$work"
  [ -d demo ] && cp -r demo/. "$work/"
fi

sim_pid=
if [ -x build/bin/metersim ] && [ -f "$work/metersim.conf" ]; then
  build/bin/metersim --config "$work/metersim.conf" &
  sim_pid=$!
fi
trap '[ -n "$sim_pid" ] && kill "$sim_pid" 2>/dev/null || true' EXIT

cd "$work"
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  xvfb-run -a -s "-screen 0 1280x1024x24" ../bin/Ordova "$@"
else
  ../bin/Ordova "$@"
fi
