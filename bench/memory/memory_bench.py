"""Memory benchmark: resident memory of the client through a whole match against ludo-server, per stage
and at its peak, headless and with every frame drawn (the window backend on SDL's dummy video driver),
beside the bare SDL start (bare_sdl_start: a window, one font, one frame) measured in the same run.

usage: memory_bench.py LUDO LUDO_SERVER BARE_SDL_START
Stages: first frame, login page, lobby, joined, after the match, back in the lobby. Each line gives the
resident total and its parts from /proc/PID/smaps (libraries, heap, other anonymous memory, the
executable); the peak is the kernel's high-water mark (VmHWM) just before quitting.
"""
import collections
import os
import resource
import subprocess
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tests", "e2e"))
from journey import Client, Server, accept_first_pages, dummy_window_env, welcome_pages, work_dir  # noqa: E402
import match_journey  # noqa: E402


def resident(pid):
    parts = collections.Counter()
    name = None
    with open(f"/proc/{pid}/smaps") as smaps:
        for line in smaps:
            fields = line.split()
            if "-" in fields[0] and not fields[0].endswith(":"):
                name = fields[5] if len(fields) > 5 else "[anon]"
            elif fields[0] == "Rss:":
                parts[name] += int(fields[1])
    mb = lambda kb: kb / 1024  # noqa: E731
    libs = sum(v for k, v in parts.items() if ".so" in k)
    exe = sum(v for k, v in parts.items() if k.endswith("/ludo"))
    return (f"{mb(sum(parts.values())):5.1f} MB (libs {mb(libs):.1f}, heap {mb(parts['[heap]']):.1f}, "
            f"anon {mb(parts['[anon]']):.1f}, exe {mb(exe):.1f})")


def high_water(pid):
    with open(f"/proc/{pid}/status") as status:
        for line in status:
            if line.startswith("VmHWM:"):
                return int(line.split()[1]) / 1024
    return 0.0


def leave_to_lobby(client, objs):
    leave = [o["path"] for o in objs if o["path"].startswith("Gameplay/") and o.get("interactable")
             and o["path"].endswith("Button")]
    assert match_journey.tap_any(client, [p for p in leave if "Home" in p or "Lobby" in p or "Exit" in p]
                                 or leave), "no way back to the lobby"
    deadline = time.time() + 30
    while not match_journey.find(match_journey.objects(client), "/JoinButton") and time.time() < deadline:
        client.must(cmd="advance", seconds=0.25)


def match(ludo, server_binary, drawn):
    work = work_dir()
    server = Server(server_binary, "--fill-with-bots", "1", "--registration-time", "6", "--turn-time", "4",
                    "--match-time", "45", "--bot-delay", "0.2", "--seed", "2",
                    "--state", os.path.join(work, "state.json"))
    try:
        client = Client(ludo, server, os.path.join(work, "data"), os.path.join(work, "client.log"),
                        dummy_window_env() if drawn else None)
        pid = client.proc.pid
        try:
            client.must(cmd="step", frames=1)
            print(f"  first frame     {resident(pid)}")
            accept_first_pages(client)
            print(f"  login page      {resident(pid)}")
            client.tap_when_free("MainMenu/LoginPage/GuestLoginButton")
            welcome_pages(client)
            print(f"  lobby           {resident(pid)}")
            match_journey.join_first_tournament(client, lambda: None)
            print(f"  joined          {resident(pid)}")
            objs, _, _, _ = match_journey.play(client, work, time.time() + 150)
            print(f"  after the match {resident(pid)}")
            leave_to_lobby(client, objs)
            print(f"  back in lobby   {resident(pid)}")
            return high_water(pid)
        finally:
            client.quit()
    finally:
        server.stop()


def bare_start(bare):
    before = resource.getrusage(resource.RUSAGE_CHILDREN).ru_maxrss
    subprocess.run([bare], env=dummy_window_env(), check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    # ru_maxrss of the children is the largest of them, so this is the bare start's own only when it is the
    # first child or larger than those before it: it runs first.
    return max(before, resource.getrusage(resource.RUSAGE_CHILDREN).ru_maxrss) / 1024


def main():
    ludo, server_binary, bare = sys.argv[1:4]
    yardstick = bare_start(bare)
    print(f"bare SDL start: peak {yardstick:.1f} MB")
    for drawn in (False, True):
        print("drawn (every frame on the dummy video driver):" if drawn else "headless:")
        peak = match(ludo, server_binary, drawn)
        print(f"  peak {peak:.1f} MB, {peak / yardstick:.1f}x the bare SDL start")


if __name__ == "__main__":
    main()
