"""A guest joins a tournament from the lobby, plays a whole match against the server's bots by tapping
the dice and the offered tokens, sees the result and returns to the lobby. Every local turn must roll on
the first tap of the offered dice and none may run out. LUDO_E2E_BOT_DELAY and LUDO_E2E_SEED change the
server's bot delay and seed; LUDO_E2E_SHOTS is where the screenshots go."""
import os
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from journey import Client, Server, accept_first_pages, welcome_pages, work_dir  # noqa: E402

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


LOCAL_HOUSE = "Gameplay/GameplayCanvas/Board/Frame/Grid/BlueHouse"
LOCAL_DICE = LOCAL_HOUSE + "/DiceButton"
LOCAL_RING = LOCAL_HOUSE + "/SeatPanel/PlayerPanel/Avatar/Timer"
LOCAL_SKIP_MARKS = LOCAL_HOUSE + "/SeatPanel/PlayerPanel/SkippedChances/Panel"
LOCAL_PAWN = "PawnBlue"
CLOCK_POPUPS = ("TimerEndPopup", "FinalMovePopup")
MENU_BUTTON = "Gameplay/GameplayHeader/MenuButton"
DEBUG_DICE = "Gameplay/SideMenu/Backdrop/Panel/DebugDice/Input"


class GameClock:
    """Keeps the client's game time level with real time, as the server's clocks run in real time."""

    def __init__(self, client):
        self.client = client
        self.real = time.time()
        self.game = 0.0

    def run(self, at_least=0.05):
        behind = time.time() - self.real - self.game
        if behind < at_least:
            time.sleep(at_least - behind)
            behind = at_least
        self.client.must(cmd="advance", seconds=round(behind, 3))
        self.game += round(behind, 3)


def held_by_clock(answer):
    """The match clock's own popups cover the board for a moment; anything else is a fault."""
    return any(f"covered by Gameplay/{popup}/" in answer.get("error", "") for popup in CLOCK_POPUPS)


def choose_roll(client, clock, value):
    """Enters the next roll's value in the side menu's debug dice, which closes the menu. False when a
    clock popup covers the menu button."""
    answer = client.send(cmd="tap", path=MENU_BUTTON)
    if not answer.get("ok"):
        assert held_by_clock(answer), f"the menu button refused the tap: {answer}"
        return False
    while not (answer := client.send(cmd="type", path=DEBUG_DICE, text=str(value))).get("ok"):
        assert held_by_clock(answer), f"the debug dice refused the value: {answer}"
        clock.run()
    client.must(cmd="key", key="enter")
    assert not find(objects(client), "/SideMenu/Backdrop", interactable=False), "the menu stayed open"
    return True


def play(client, shots, deadline, choose=None):
    """Plays as a player does: taps the local dice whenever it is offered, then an offered token. Fails
    when a tap on the offered local dice is refused or when a local turn runs out. choose, when given,
    picks each local roll's value from the number of rolls so far; the server has to allow debug dice."""
    clock = GameClock(client)
    taps = rolls = local_turns = 0
    chosen = None
    ring_was_on = False
    while time.time() < deadline:
        objs = objects(client)
        paths = {o["path"]: o for o in objs}
        texts = " ".join(o.get("text", "") for o in objs)
        if any(t in texts for t in RESULT_TEXTS):
            return objs, taps, rolls, local_turns
        assert LOCAL_SKIP_MARKS not in paths, f"a local turn ran out with no roll (rolls so far: {rolls})"
        ring_on = LOCAL_RING in paths
        if ring_on and not ring_was_on:
            local_turns += 1
        ring_was_on = ring_on
        tapped = False
        if paths.get(LOCAL_DICE, {}).get("interactable"):
            # One value per roll: it waits in the dice until the roll.
            if choose and chosen != rolls:
                if choose_roll(client, clock, choose(rolls)):
                    chosen = rolls
                clock.run()
                continue
            answer = client.send(cmd="tap", path=LOCAL_DICE)
            assert answer.get("ok") or held_by_clock(answer), f"the offered local dice refused the tap: {answer}"
            if answer.get("ok"):
                rolls += 1
                tapped = True
        else:
            pawns = [o["path"] for o in objs if o["path"].startswith("Gameplay/") and o.get("interactable")
                     and o["path"].rsplit("/", 1)[-1].startswith(LOCAL_PAWN)]
            tapped = tap_any(client, pawns)
        if tapped:
            taps += 1
            if taps in (1, 12, 40, 70):
                client.must(cmd="screenshot", file=os.path.join(shots, f"match-{taps}.png"))
        clock.run()
    raise AssertionError("no result page before the deadline")


def join_first_tournament(client, before_join):
    """Waits for a card's JoinButton, runs before_join, then joins and confirms."""
    deadline = time.time() + 30
    while not find(objects(client), "/JoinButton") and time.time() < deadline:
        client.must(cmd="advance", seconds=0.25)
    join = find(objects(client), "/JoinButton")
    assert join, "no tournament offers a JoinButton"
    before_join()
    client.tap_when_free(join[0]["path"])
    confirm = []
    for _ in range(40):
        confirm = find(objects(client), "/ConfirmButton")
        if confirm:
            break
        client.must(cmd="advance", seconds=0.1)
    assert confirm, "joining asks for no confirmation"
    client.tap_when_free(confirm[0]["path"])


def refused_rolls(log_path):
    with open(log_path) as log:
        return [line.strip() for line in log if "The server refused sockets/dice/throw" in line]


def main():
    ludo, server_binary = sys.argv[1], sys.argv[2]
    work = work_dir()
    shots = os.environ.get("LUDO_E2E_SHOTS", work)
    # Seed 2 gives the local player the first turn, right after the first room state.
    bot_delay = os.environ.get("LUDO_E2E_BOT_DELAY", "0.2")
    seed = os.environ.get("LUDO_E2E_SEED", "2")
    server = Server(server_binary, "--fill-with-bots", "1", "--registration-time", "6", "--turn-time", "4",
                    "--match-time", "45", "--bot-delay", bot_delay, "--seed", seed,
                    "--state", os.path.join(work, "state.json"))
    try:
        client = Client(ludo, server, os.path.join(work, "data"), os.path.join(work, "client.log"))
    except BaseException:
        server.stop()
        raise
    try:
        accept_first_pages(client)
        client.tap_when_free("MainMenu/LoginPage/GuestLoginButton")
        welcome_pages(client)
        join_first_tournament(
            client, lambda: client.must(cmd="screenshot", file=os.path.join(shots, "lobby.png")))
        objs, taps, rolls, local_turns = play(client, shots, time.time() + 150)
        assert rolls > 0, "the player never got to roll"
        assert rolls >= local_turns, f"{local_turns} local turns but only {rolls} rolls"
        refused = refused_rolls(os.path.join(work, "client.log"))
        assert not refused, f"the server refused rolls: {refused}"
        client.must(cmd="screenshot", file=os.path.join(shots, "result.png"))
        records = client.must(cmd="platform")["records"]
        starts = [r for r in records if r.get("service") == "audio" and r.get("call") == "play"
                  and r.get("clip") == "GameStart"]
        assert len(starts) == 1, f"the match start sound played {len(starts)} times"
        assert any(r.get("service") == "device" and r.get("call") == "vibrate" for r in records), \
            "no local turn vibrated"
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
        print(f"match journey: {local_turns} local turns, {rolls} rolls on the first tap, {taps} taps, result seen,"
              " back in the lobby")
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
