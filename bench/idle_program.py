#!/usr/bin/env python3
"""What the program costs while it waits: its CPU and its wake-ups.

    bench/idle_program.py BUILD [--monitor] [--display :N] [--settle S] [--seconds S]

Starts BUILD/bin/Ordova (offscreen, or with --display on an Xvfb server of
its own on that display number, as on a real X display) in a fresh copy of
demo/ with its own settings, home, runtime folder and database, lets it
settle, then reads the CPU
time (/proc/<pid>/task/<tid>/schedstat) and the voluntary context switches
(each one a wake-up after the thread slept) of every thread over a span of
seconds. Without --monitor nothing is open and nothing is polled; with
--monitor the meter simulator plays the demonstration meters on a free TCP
port and the program starts (with "-s") with the monitor view open and
polling station 1 at its shortest cycle, every 5 s.

Prints a row per thread and the whole program: CPU as a share of one core,
wake-ups per second, and the whole program's figures beside their goals:
nothing open, at most 0.1 % of a core and 5 wake-ups a second; the monitor
polling every 5 s, at most 0.3 % and 10 a second.
"""

import argparse
import os
import shutil
import signal
import socket
import subprocess
import sys
import tempfile
import time
from pathlib import Path

DEMO_PORT = "5020"
# (CPU % of a core, wake-ups per second) the program may take.
GOALS = {False: (0.1, 5.0), True: (0.3, 10.0)}


def free_port():
    with socket.socket() as s:
        s.bind(("127.0.0.1", 0))
        return str(s.getsockname()[1])


def threads(pid):
    """tid -> (name, CPU ns, voluntary switches, involuntary switches)"""
    found = {}
    for task in Path(f"/proc/{pid}/task").iterdir():
        try:
            name = (task / "comm").read_text().strip()
            cpu = int((task / "schedstat").read_text().split()[0])
            status = dict(line.split(":", 1) for line in (task / "status").read_text().splitlines() if ":" in line)
            found[task.name] = (name, cpu, int(status["voluntary_ctxt_switches"]),
                                int(status["nonvoluntary_ctxt_switches"]))
        except (FileNotFoundError, ProcessLookupError):
            pass
    return found


def prepare(build, work, port, monitor):
    shutil.copytree(Path(__file__).resolve().parent.parent / "demo", work)
    for name in ("CommSetting.ini", "metersim.conf"):
        path = work / name
        path.write_text(path.read_text().replace(DEMO_PORT, port))
    demodb = build / "bin" / "ordova_demodb"
    if demodb.exists():
        subprocess.run([str(demodb), str(work)], check=False, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    if monitor:
        (work / "Ordova.ini").write_text("[VIEW]\r\nMonitor=1\r\nGMonitor=0\r\nLog=0\r\n"
                                         "[MONITOR]\r\nStNo=0\r\nExNo=-1\r\nCycle=0\r\nExec=1\r\n")


def start_simulator(build, work, log):
    """The simulator, printing every frame it answers into log."""
    simulator = subprocess.Popen([str(build / "bin" / "metersim"), "--config", str(work / "metersim.conf"), "--log"],
                                 stdout=log.open("w"), stderr=subprocess.STDOUT)
    deadline = time.monotonic() + 10
    while time.monotonic() < deadline:
        if any(line.startswith("tcp ") for line in log.read_text().splitlines()):
            return simulator
        if simulator.poll() is not None:
            break
        time.sleep(0.1)
    simulator.kill()
    sys.exit("the meter simulator did not start")


def start_xvfb(display, root):
    """An X server of our own on the display number, for the program to draw on."""
    server = subprocess.Popen(["Xvfb", display, "-screen", "0", "1600x1000x24", "-nolisten", "tcp"],
                              stdout=subprocess.DEVNULL, stderr=(root / "xvfb.log").open("w"))
    socket_path = Path("/tmp/.X11-unix") / ("X" + display.lstrip(":"))
    deadline = time.monotonic() + 10
    while time.monotonic() < deadline:
        if socket_path.exists():
            return server
        if server.poll() is not None:
            break
        time.sleep(0.1)
    server.kill()
    sys.exit(f"Xvfb did not start on {display}")


def frames(log):
    return sum(1 for line in log.read_text(errors="replace").splitlines() if " rx " in line)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("build", type=Path)
    parser.add_argument("--monitor", action="store_true")
    parser.add_argument("--display", help="an X display number for an Xvfb of the run's own, e.g. :146")
    parser.add_argument("--settle", type=float, default=10)
    parser.add_argument("--seconds", type=float, default=30)
    args = parser.parse_args()
    build = args.build.resolve()

    root = Path(tempfile.mkdtemp(prefix="ordova-idle-"))
    started = []
    try:
        work = root / "work"
        port = free_port()
        prepare(build, work, port, args.monitor)
        env = dict(os.environ, QT_QPA_PLATFORM="offscreen", XDG_CONFIG_HOME=str(root / "config"),
                   XDG_RUNTIME_DIR=str(root / "run"), HOME=str(root / "home"))
        (root / "run").mkdir(mode=0o700)
        (root / "home").mkdir()
        if args.display:
            started.append(start_xvfb(args.display, root))
            env.update(QT_QPA_PLATFORM="xcb", DISPLAY=args.display)
        simulator_log = root / "metersim.log"
        if args.monitor:
            started.append(start_simulator(build, work, simulator_log))
        program = subprocess.Popen([str(build / "bin" / "Ordova")] + (["-s"] if args.monitor else []), cwd=work,
                                   env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        started.append(program)
        time.sleep(args.settle)
        if program.poll() is not None:
            sys.exit("the program ended early")
        before = threads(program.pid)
        frames_before = frames(simulator_log) if args.monitor else 0
        t0 = time.monotonic()
        time.sleep(args.seconds)
        after = threads(program.pid)
        span = time.monotonic() - t0
        if args.monitor:
            print(f"the simulator answered {frames(simulator_log) - frames_before} frames in {span:.1f} s")

        print(f"{'monitor open and polling' if args.monitor else 'nothing open, nothing polled'}, "
              f"{'Xvfb ' + args.display if args.display else 'offscreen'}, "
              f"{span:.1f} s, load average {os.getloadavg()[0]:.1f}")
        print(f"| {'thread':<18} | {'CPU':>12} | {'wake-ups':>12} | {'preempted':>11} |")
        print("|--------------------|--------------|--------------|-------------|")
        total_cpu = total_wakeups = total_preempted = 0
        for tid, (name, cpu, voluntary, involuntary) in sorted(after.items(), key=lambda t: int(t[0])):
            name0, cpu0, voluntary0, involuntary0 = before.get(tid, (name, 0, 0, 0))
            share = (cpu - cpu0) / 1e9 / span * 100
            wakeups = (voluntary - voluntary0) / span
            preempted = (involuntary - involuntary0) / span
            total_cpu += share
            total_wakeups += wakeups
            total_preempted += preempted
            if share >= 0.005 or wakeups >= 0.05:
                print(f"| {name + ' ' + tid:<18} | {share:8.2f} %   | {wakeups:8.1f} /s  | {preempted:7.1f} /s  |")
        print(f"| {'whole program':<18} | {total_cpu:8.2f} %   | {total_wakeups:8.1f} /s  | {total_preempted:7.1f} /s  |")
        cpu_goal, wakeup_goal = GOALS[args.monitor]
        print(f"goal: at most {cpu_goal} % of a core and {wakeup_goal:.0f} wake-ups a second: "
              f"CPU {'met' if total_cpu <= cpu_goal else 'missed'} ({total_cpu:.2f} %), "
              f"wake-ups {'met' if total_wakeups <= wakeup_goal else 'missed'} ({total_wakeups:.1f} /s)")
    finally:
        for process in reversed(started):
            process.send_signal(signal.SIGTERM)
            try:
                process.wait(timeout=5)
            except subprocess.TimeoutExpired:
                process.kill()
                process.wait()
        shutil.rmtree(root, ignore_errors=True)


if __name__ == "__main__":
    main()
