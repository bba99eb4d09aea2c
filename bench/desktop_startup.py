#!/usr/bin/env python3
"""Desktop start-up, measured from outside under a private Xvfb.

For the app and, beside it, a bare WebKitGTK window (bench/bare_webkit_window)
showing a trivial page that sends one message through the same kind of
handler: process start to the window's first reply to its page, which for the
app is its first bridge answer. Both are timed the same way: a preloaded probe
(bench/first_reply_probe.c) writes a line to a pipe as the first reply leaves.
Then the memory of each whole process tree (the program and its WebKit
processes) two seconds after that answer: proportional set size (PSS, each
shared page divided among its users) and resident size (RSS).

usage: bench/desktop_startup.py [BUILD-DIR] [RUNS]   (defaults: build, 5)
"""
import os
import select
import shutil
import signal
import statistics
import subprocess
import sys
import tempfile
import time

build = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else "build")
runs = int(sys.argv[2]) if len(sys.argv) > 2 else 5
app = os.path.join(build, "tallyvane")
bare = os.path.join(build, "bench", "bare_webkit_window")
probe = os.path.join(build, "bench", "first_reply_probe.so")


def start_xvfb():
    read, write = os.pipe()
    server = subprocess.Popen(["Xvfb", "-displayfd", str(write), "-screen", "0", "1600x1000x24", "-nolisten", "tcp"],
                              pass_fds=[write], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    os.close(write)
    number = b""
    while not number.endswith(b"\n"):
        number += os.read(read, 16)
    os.close(read)
    return server, ":" + number.decode().strip()


def tree(pid):
    """The process and all its descendants."""
    pids, frontier = [pid], [pid]
    while frontier:
        parent = frontier.pop()
        try:
            with open(f"/proc/{parent}/task/{parent}/children") as f:
                children = [int(c) for c in f.read().split()]
        except OSError:
            children = []
        pids += children
        frontier += children
    return pids


def memory_kib(pid):
    pss = rss = 0
    names = []
    for p in tree(pid):
        try:
            with open(f"/proc/{p}/smaps_rollup") as f:
                for line in f:
                    if line.startswith("Pss:"):
                        pss += int(line.split()[1])
                    elif line.startswith("Rss:"):
                        rss += int(line.split()[1])
            with open(f"/proc/{p}/comm") as f:
                names.append(f.read().strip())
        except OSError:
            pass
    return pss, rss, names


def cpu_ms(pid):
    """CPU time (user + system) used so far by the process tree: steadier than
    wall time on a busy machine."""
    ticks = 0
    for p in tree(pid):
        try:
            with open(f"/proc/{p}/stat") as f:
                fields = f.read().rsplit(")", 1)[1].split()
            ticks += int(fields[11]) + int(fields[12])
        except OSError:
            pass
    return ticks * 1000 / os.sysconf("SC_CLK_TCK")


def first_answer(program, display):
    """Starts `program` with the probe and returns its figures once it has
    answered: seconds to the first reply, memory, CPU."""
    home = tempfile.mkdtemp(prefix="tallyvane-bench-")
    read, write = os.pipe()
    env = dict(os.environ, DISPLAY=display, XDG_CONFIG_HOME=f"{home}/config", XDG_DATA_HOME=f"{home}/data",
               XDG_CACHE_HOME=f"{home}/cache", LD_PRELOAD=probe, TALLYVANE_FIRST_REPLY_FD=str(write))
    start = time.perf_counter()
    proc = subprocess.Popen([program], env=env, pass_fds=[write], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    os.close(write)
    try:
        ready, _, _ = select.select([read], [], [], 60)
        if not ready or os.read(read, 64) != b"answered\n":
            proc.kill()
            raise SystemExit(f"{os.path.basename(program)} did not answer")
        elapsed = time.perf_counter() - start
    finally:
        os.close(read)
    cpu = cpu_ms(proc.pid)
    time.sleep(2)
    memory = memory_kib(proc.pid)
    proc.send_signal(signal.SIGTERM)
    proc.wait()
    shutil.rmtree(home, ignore_errors=True)
    return elapsed, memory, cpu


def main():
    server, display = start_xvfb()
    try:
        # One unmeasured start of each warms the disk cache (left out of a
        # single-run smoke run, which only shows that the measurement works).
        if runs > 1:
            first_answer(app, display)
            first_answer(bare, display)
        results = {"app": [], "bare": []}
        for _ in range(runs):
            results["app"].append(first_answer(app, display))
            results["bare"].append(first_answer(bare, display))
    finally:
        server.terminate()
        server.wait()
    medians, cpus = {}, {}
    for name, label in (("app", "tallyvane"), ("bare", "bare WebKitGTK window")):
        times = [r[0] * 1000 for r in results[name]]
        pss = [r[1][0] / 1024 for r in results[name]]
        rss = [r[1][1] / 1024 for r in results[name]]
        cpu = [r[2] for r in results[name]]
        medians[name] = statistics.median(times)
        cpus[name] = statistics.median(cpu)
        print(f"{label:24s} first answer: median {medians[name]:6.0f} ms wall "
              f"(min {min(times):.0f}, max {max(times):.0f}, {runs} runs), {cpus[name]:.0f} ms CPU; "
              f"memory after start: PSS {statistics.median(pss):.0f} MiB, RSS {statistics.median(rss):.0f} MiB "
              f"({', '.join(results[name][0][1][2])})")
    print(f"ratio app / bare window: {medians['app'] / medians['bare']:.2f} wall, {cpus['app'] / cpus['bare']:.2f} CPU")


if __name__ == "__main__":
    main()
