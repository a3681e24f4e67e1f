"""Window benchmark: a whole match against the server's bots in a real window, every frame on the game's own
60 fps loop ("run" instead of "advance"), then what the frames took beside the 16.7 ms a frame may take.

usage: window_match.py LUDO LUDO_SERVER
Without DISPLAY it starts Xvfb (Debian package xvfb) on a free display number for the run.
"""
import os
import shutil
import subprocess
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tests", "e2e"))
import journey  # noqa: E402
import match_journey  # noqa: E402

PERIOD_MS = 1000 / 60


class WindowClient(journey.Client):
    """The journey's client in a window, its frames in real time; keeps every run's figures."""

    runs = []

    def __init__(self, binary, server, data_dir, log_path):
        super().__init__(binary, server, data_dir, log_path, window_env=dict(os.environ))

    def send(self, **command):
        if command.get("cmd") != "advance":
            return super().send(**command)
        answer = super().send(cmd="run", seconds=command["seconds"])
        if answer.get("ok"):
            WindowClient.runs.append(answer)
        return answer


def start_display():
    if os.environ.get("DISPLAY"):
        return None
    if not shutil.which("Xvfb"):
        sys.exit("no DISPLAY and no Xvfb (apt-get install xvfb)")
    for number in range(90, 140):
        if not os.path.exists(f"/tmp/.X11-unix/X{number}"):
            break
    server = subprocess.Popen(["Xvfb", f":{number}", "-screen", "0", "1280x1024x24"],
                              stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    deadline = time.time() + 10
    while not os.path.exists(f"/tmp/.X11-unix/X{number}"):
        if time.time() > deadline or server.poll() is not None:
            sys.exit("Xvfb did not start")
        time.sleep(0.05)
    os.environ["DISPLAY"] = f":{number}"
    return server


def main():
    display = start_display()
    journey.Client = WindowClient
    match_journey.Client = WindowClient
    try:
        match_journey.main()
    finally:
        if display:
            display.terminate()
    runs = WindowClient.runs
    frames = sum(r["frames"] for r in runs)
    seconds = sum(r["frames"] * r["gapMs"]["median"] for r in runs) / 1000
    worst_work = max(r["workMs"]["max"] for r in runs)
    worst_p99 = max(r["workMs"]["p99"] for r in runs)
    median_work = sorted(r["workMs"]["median"] for r in runs)[len(runs) // 2]
    late = sum(r["late"] for r in runs)
    print(f"window match: {frames} frames in {len(runs)} runs, about {frames / max(seconds, 1e-9):.1f} fps")
    print(f"frame work: median of runs {median_work:.2f} ms, worst run p99 {worst_p99:.2f} ms, "
          f"slowest {worst_work:.2f} ms; yardstick {PERIOD_MS:.2f} ms per frame")
    print(f"late frames (a gap over 1.5 periods): {late} of {frames}")


if __name__ == "__main__":
    main()
