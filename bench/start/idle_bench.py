"""Idle benchmark: the CPU the game uses per second of real time while it rests in the lobby with a video
driver, against a bare SDL loop presenting one frame 60 times a second (bare_sdl_start with a duration),
measured in the same run.

usage: idle_bench.py LUDO LUDO_SERVER BARE_SDL_START [SECONDS] [RUNS]
The game runs with SDL's dummy video driver (a window backend drawing in software, shown nowhere) through
its automation interface against ludo-server on a free loopback port; a guest signs in, the welcome pages
are closed, and then the game waits in real time on a path that never appears while its CPU time is read.
"""
import os
import resource
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tests", "e2e"))
from journey import Client, Server, accept_first_pages, dummy_window_env, welcome_pages  # noqa: E402

NOWHERE = "MainMenu/NoSuchObject"
TICKS = os.sysconf("SC_CLK_TCK")


def cpu_seconds(pid):
    with open(f"/proc/{pid}/stat") as f:
        fields = f.read().rsplit(")", 1)[1].split()
    return (int(fields[11]) + int(fields[12])) / TICKS


def lobby_idle(ludo, server, work, seconds):
    data = os.path.join(work, "data")
    shutil.rmtree(data, ignore_errors=True)
    client = Client(ludo, server, data, os.path.join(work, "client.log"), dummy_window_env())
    try:
        accept_first_pages(client)
        client.tap_when_free("MainMenu/LoginPage/GuestLoginButton")
        welcome_pages(client)
        # Let the lobby's list arrive and settle before measuring.
        client.send(cmd="wait", path=NOWHERE, timeout=2)
        before = cpu_seconds(client.proc.pid)
        start = time.perf_counter()
        client.send(cmd="wait", path=NOWHERE, timeout=seconds)
        return (cpu_seconds(client.proc.pid) - before) / (time.perf_counter() - start)
    finally:
        client.quit()


def bare_loop(bare, seconds):
    before = resource.getrusage(resource.RUSAGE_CHILDREN)
    start = time.perf_counter()
    subprocess.run([bare, "", str(seconds)], env=dummy_window_env(), check=True, stdout=subprocess.DEVNULL,
                   stderr=subprocess.DEVNULL)
    elapsed = time.perf_counter() - start
    after = resource.getrusage(resource.RUSAGE_CHILDREN)
    return (after.ru_utime + after.ru_stime - before.ru_utime - before.ru_stime) / elapsed


def spread(values):
    return f"min {min(values):.3f} / median {statistics.median(values):.3f} / max {max(values):.3f}"


def main():
    ludo, ludo_server, bare = sys.argv[1:4]
    seconds = float(sys.argv[4]) if len(sys.argv) > 4 else 10
    runs = int(sys.argv[5]) if len(sys.argv) > 5 else 3
    work = tempfile.mkdtemp(prefix="ludo-idle-")
    server = Server(ludo_server, "--seed", "1")
    try:
        yardstick, idle = [], []
        for _ in range(runs):
            yardstick.append(bare_loop(bare, seconds))
            idle.append(lobby_idle(ludo, server, work, seconds))
    finally:
        server.stop()
        shutil.rmtree(work, ignore_errors=True)
    print(f"bare SDL loop at 60 fps, CPU-s per s: {spread(yardstick)}")
    print(f"idle lobby with a video driver, CPU-s per s: {spread(idle)}; "
          f"{statistics.median(idle) / statistics.median(yardstick):.1f}x the bare loop")


if __name__ == "__main__":
    main()
