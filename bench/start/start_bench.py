"""Start benchmark: process start until the login page's guest button takes a tap, against the bare SDL
start (bare_sdl_start) measured in the same run, alternating.

usage: start_bench.py LUDO LUDO_SERVER BARE_SDL_START [RUNS]
The game runs headless through its automation interface on real-time frames, against ludo-server on a
free loopback port, with the terms accepted and a language chosen, so the first page is the login page.
"""
import json
import os
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tests", "e2e"))
from journey import Client, Server, accept_first_pages  # noqa: E402

GUEST = "MainMenu/LoginPage/GuestLoginButton"
# A path that never appears: "wait" on it runs one real-time frame and answers false.
NOWHERE = "MainMenu/NoSuchObject"


def send(proc, **command):
    proc.stdin.write(json.dumps(command) + "\n")
    proc.stdin.flush()
    return json.loads(proc.stdout.readline())


def game_start(ludo, server, template, work):
    data = os.path.join(work, "data")
    shutil.rmtree(data, ignore_errors=True)
    shutil.copytree(template, data)
    api = f"http://127.0.0.1:{server.port}/api/"
    socket = f"ws://127.0.0.1:{server.port}/ws"
    start = time.perf_counter()
    proc = subprocess.Popen([ludo, "--headless", "--automation", "--data-dir", data, "--server", api,
                             "--socket", socket], stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                            stderr=subprocess.DEVNULL, text=True)
    try:
        shown = send(proc, cmd="wait", path=GUEST, timeout=20)
        if not shown.get("ok"):
            raise RuntimeError("no login page")
        shownAt = time.perf_counter() - start
        while True:
            answer = send(proc, cmd="tap", path=GUEST)
            if answer.get("ok"):
                elapsed = time.perf_counter() - start
                # The tap itself ran two frames.
                return {"shown": shownAt * 1000, "shownFrame": shown["frame"], "tapped": elapsed * 1000,
                        "tappedFrame": answer["frame"] - 2}
            send(proc, cmd="wait", path=NOWHERE, timeout=1 / 60)
            if time.perf_counter() - start > 20:
                raise RuntimeError("the guest button never took a tap")
    finally:
        send(proc, cmd="quit")
        proc.wait(timeout=20)


def bare_start(bare):
    env = dict(os.environ, SDL_VIDEODRIVER=os.environ.get("SDL_VIDEODRIVER", "dummy"))
    start = time.perf_counter()
    subprocess.run([bare], env=env, check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    return time.perf_counter() - start


def spread(values):
    return f"min {min(values):.1f} / median {statistics.median(values):.1f} / max {max(values):.1f}"


def main():
    ludo, ludo_server, bare = sys.argv[1:4]
    runs = int(sys.argv[4]) if len(sys.argv) > 4 else 15
    work = tempfile.mkdtemp(prefix="ludo-start-")
    server = Server(ludo_server, "--seed", "1")
    try:
        template = os.path.join(work, "template")
        first = Client(ludo, server, template, os.path.join(work, "first.log"))
        accept_first_pages(first)
        first.quit()
        yardstick, starts = [], []
        for _ in range(runs):
            yardstick.append(bare_start(bare) * 1000)
            starts.append(game_start(ludo, server, template, work))
    finally:
        server.stop()
        shutil.rmtree(work, ignore_errors=True)
    print(f"bare SDL start, ms: {spread(yardstick)}")
    bare_median = statistics.median(yardstick)
    for key, what in (("shown", "the guest button shown"), ("tapped", "the guest button takes a tap")):
        values = [s[key] for s in starts]
        print(f"start until {what}, ms: {spread(values)}; {statistics.median(values) / bare_median:.1f}x the bare start")
        print(f"  frames: {spread([s[key + 'Frame'] for s in starts])}")


if __name__ == "__main__":
    main()
