"""A guest joins a tournament from the lobby, plays a whole match against the server's bots by tapping
the dice and the offered tokens, sees the result and returns to the lobby."""
import os
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from journey import Client, Server, accept_first_pages, work_dir  # noqa: E402

RESULT_TEXTS = ("You have won", "You have lost")


def objects(client):
    return client.must(cmd="tree")["objects"]


def find(objs, suffix, interactable=True):
    return [o for o in objs if o["path"].endswith(suffix) and (not interactable or o.get("interactable"))]


def tap_any(client, paths):
    for path in paths:
        if client.send(cmd="tap", path=path).get("ok"):
            return True
    return False


def play(client, shots, deadline):
    taps = 0
    while time.time() < deadline:
        objs = objects(client)
        texts = " ".join(o.get("text", "") for o in objs)
        if any(t in texts for t in RESULT_TEXTS):
            return objs, taps
        if any(o["path"].startswith("Gameplay/") for o in objs):
            pawns = [o["path"] for o in objs if o["path"].startswith("Gameplay/") and o.get("interactable")
                     and o["path"].rsplit("/", 1)[-1].startswith("Pawn")]
            dice = [o["path"] for o in find(objs, "/DiceButton")]
            if tap_any(client, pawns) or tap_any(client, dice):
                taps += 1
                if taps in (1, 12, 40, 70):
                    client.must(cmd="screenshot", file=os.path.join(shots, f"match-{taps}.png"))
        client.must(cmd="advance", seconds=0.25)
    raise AssertionError("no result page before the deadline")


def main():
    ludo, server_binary = sys.argv[1], sys.argv[2]
    work = work_dir()
    shots = os.environ.get("LUDO_E2E_SHOTS", work)
    server = Server(server_binary, "--fill-with-bots", "1", "--registration-time", "6", "--turn-time", "4",
                    "--match-time", "45", "--bot-delay", "0.2", "--state", os.path.join(work, "state.json"))
    client = Client(ludo, server, os.path.join(work, "data"), os.path.join(work, "client.log"))
    try:
        accept_first_pages(client)
        client.tap_when_free("MainMenu/LoginPage/GuestLoginButton")
        deadline = time.time() + 30
        while not find(objects(client), "/JoinButton") and time.time() < deadline:
            client.must(cmd="advance", seconds=0.25)
        join = find(objects(client), "/JoinButton")
        assert join, "no tournament offers a JoinButton"
        client.must(cmd="screenshot", file=os.path.join(shots, "lobby.png"))
        client.tap_when_free(join[0]["path"])
        confirm = []
        for _ in range(40):
            confirm = find(objects(client), "/ConfirmButton")
            if confirm:
                break
            client.must(cmd="advance", seconds=0.1)
        assert confirm, "joining asks for no confirmation"
        client.tap_when_free(confirm[0]["path"])
        objs, taps = play(client, shots, time.time() + 150)
        assert taps > 0, "the player never got to tap a dice or a token"
        client.must(cmd="screenshot", file=os.path.join(shots, "result.png"))
        leave = [o["path"] for o in objs if o["path"].startswith("Gameplay/") and o.get("interactable")
                 and o["path"].endswith("Button")]
        assert tap_any(client, [p for p in leave if "Home" in p or "Lobby" in p or "Exit" in p] or leave)
        deadline = time.time() + 30
        while not find(objects(client), "/JoinButton") and time.time() < deadline:
            client.must(cmd="advance", seconds=0.25)
        assert find(objects(client), "/JoinButton"), "back in the lobby no tournament can be joined"
        names = {event["name"] for event in client.must(cmd="events")["events"]}
        for name in ("game_start", "gameboard_reveal", "ad_type", "go_to_lobby"):
            assert name in names, f"no {name} event: {sorted(names)}"
        print(f"match journey: {taps} taps, result seen, back in the lobby")
    finally:
        try:
            client.quit()
        finally:
            server.stop()
        with open(os.path.join(work, "client.log")) as log:
            tail = log.read()[-4000:]
        if sys.exc_info()[0] is not None:
            print(tail, file=sys.stderr)


if __name__ == "__main__":
    main()
