#!/usr/bin/env python3
"""Analytics journey against a real ludo-server: first start, guest sign-in with the new player's bonus note
and tutorial pages, logout, phone sign-in with a wrong code, a resend and the right code from the SMS, a match
won with chosen dice values, its result shared and back to the lobby. After each step the events seen through
the driver are compared with the events those actions send: the names, their key properties, and their order
where it is fixed.
Usage: analytics_journey.py LUDO LUDO_SERVER"""
import os
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from journey import Client, Server, accept_first_pages, welcome_pages, work_dir  # noqa: E402
from match_journey import join_first_tournament, objects, play  # noqa: E402
from signin_journey import code_for, logout  # noqa: E402

LOGIN = "MainMenu/LoginPage"
HOME = "MainMenu/HomeScreen"
OTP = "MainMenu/EnterOtpPopup/Popup/Panel"
PHONE = "9812345670"
SHARE = "Gameplay/GameOverPanel/Page/SharePanel/ShareButton"
# Two sixes and a five each turn: a third six in a row would pass the turn without a move.
WINNING_ROLLS = (6, 6, 5)


def take_events(client):
    return client.must(cmd="events")["events"]


def expect_sequence(events, expected, step):
    """The events named in expected, in the order seen, match expected one by one: the name and each
    listed property. A property given as None only has to be present."""
    names = {name for name, _ in expected}
    seen = [e for e in events if e["name"] in names]
    assert [e["name"] for e in seen] == [name for name, _ in expected], \
        f"{step}: {[e['name'] for e in seen]}"
    for event, (name, params) in zip(seen, expected):
        for key, value in params.items():
            assert key in event["params"], f"{step}: {name} has no {key}: {event['params']}"
            if value is not None:
                assert event["params"][key] == value, f"{step}: {name}.{key} = {event['params'][key]!r}"
    return seen


def named(events, name):
    return [e for e in events if e["name"] == name]


def first_start(client):
    accept_first_pages(client)
    events = take_events(client)
    expect_sequence(events, [("game_open", {"user_type": "True", "wifi": None}),
                             ("device_info", {"new_install": "True"})], "start")
    expect_sequence(events, [("first_api", {"error_message": "No Error", "is_first_api_success": "Yes"}),
                             ("force_update", {"is_notification_sent": "No", "app_updated_to": None}),
                             ("terms_and_policy", {"terms_and_policy_key": "1"}),
                             ("set_lang", {"language_name": "English", "user_type": "True"})], "first pages")
    assert named(events, "load_time"), "no load_time"


def guest_sign_in(client):
    client.tap_when_free(LOGIN + "/GuestLoginButton")
    client.must(cmd="wait", path=HOME, timeout=15)
    welcome_pages(client)
    client.must(cmd="advance", seconds=1)
    events = take_events(client)
    expect_sequence(events, [("turorial_screen", {"successfully_completed": "Yes", "tutorial_screen_name": step})
                             for step in ("1", "2", "3")], "tutorial")
    expect_sequence(events, [
        ("login_attempt", {"login_type": "guest_login", "wifi": None, "new_install": "True"}),
        ("account_in_use", {"is_logout_from_old_device": "No"}),
        ("guest_login", {"login": "1"}),
        ("total_players", {"login": "1"}),
        ("login", {"login_type": "guest_login", "successful_login": "Yes", "login_failure_status": "No Error",
                   "otp_verified_timestamp": "No Time", "is_otp_verified": "No", "is_silent_login": "No"}),
        ("initial_deposit", {"initial_deposit": "100"}),
    ], "guest sign-in")
    roster = named(events, "tournament_roaster_screen")
    assert roster and float(roster[0]["params"]["loading_time"]) > 0, roster
    assert all("user_id" in e["params"] for e in named(events, "login")), "login without the user"


def phone_sign_in(client, server):
    client.must(cmd="type", path=LOGIN + "/PhoneField", text=PHONE)
    seen = len(server.console)
    client.tap_when_free(LOGIN + "/ContinueButton")
    client.must(cmd="wait", path=OTP + "/VerifyButton", timeout=15)
    code = code_for(server, PHONE, seen)
    wrong = "1111" if code != "1111" else "2222"
    client.must(cmd="type", path=OTP + "/OtpField", text=wrong)
    client.tap_when_free(OTP + "/VerifyButton")
    client.must(cmd="wait", path=OTP + "/ErrorText", timeout=15)

    # The resend button waits out its minute.
    client.must(cmd="advance", seconds=61)
    seen = len(server.console)
    client.tap_when_free(OTP + "/ResendButton")
    client.must(cmd="wait", path=OTP + "/NewOtpPopup/OkayButton", timeout=15)
    client.tap_when_free(OTP + "/NewOtpPopup/OkayButton")
    code = code_for(server, PHONE, seen)

    # The SMS fills the field and the code is verified two seconds later, with no tap.
    client.must(cmd="script", service="sms", message=f"<#> {code} is your one-time code")
    field = [o for o in objects(client) if o["path"] == OTP + "/OtpField"]
    assert field and field[0].get("text") == code, field
    client.must(cmd="advance", seconds=2.5)
    client.must(cmd="wait", path=HOME, timeout=15)
    welcome_pages(client)
    client.must(cmd="advance", seconds=1)
    events = take_events(client)
    assert named(events, "phone_no_input_field"), "typing the number reported no use of its field"
    expect_sequence(events, [
        ("login_attempt", {"login_type": "phone_no_login"}),
        ("otp_resend", {"is_otp_resend": "No"}),
        ("login", {"login_type": "phone_no_login", "successful_login": "No", "is_otp_verified": "No"}),
        ("otp_resend", {"is_otp_resend": "Yes"}),
        ("account_in_use", {"is_logout_from_old_device": "No"}),
        ("phone_no_login", {"login": "1"}),
        ("total_players", {"login": "1"}),
        ("login", {"login_type": "phone_no_login", "successful_login": "Yes", "is_otp_verified": "Yes",
                   "phone_login_success": None, "is_silent_login": "No"}),
    ], "phone sign-in")
    verified = named(events, "login")[-1]["params"]
    assert verified["otp_verified_timestamp"] != "No Time" and float(verified["phone_login_success"]) > 0, verified
    for event in events:
        assert PHONE not in str(event["params"]) and code not in event["params"].values(), event["name"]


def share_result(client, objs):
    """Shares the won result through the system sheet: a picture of the page and the boast text."""
    texts = " ".join(o.get("text", "") for o in objs)
    assert "You have won" in texts, f"the chosen dice did not win: {texts}"
    client.must(cmd="platform")
    client.tap_when_free(SHARE)
    client.must(cmd="advance", seconds=0.5)
    shown = [r for r in client.must(cmd="platform")["records"] if r.get("service") == "share"]
    assert len(shown) == 1 and shown[0]["call"] == "Show" and shown[0]["targetApp"] == "", shown
    boast = shown[0]["text"]
    assert boast.startswith("\nI just won ") and "coins in Ludo." in boast, shown
    assert float(boast.split("I just won ", 1)[1].split("coins", 1)[0]) > 0, f"a win without a prize: {boast}"
    with open(shown[0]["imagePath"], "rb") as picture:
        assert picture.read(8) == b"\x89PNG\r\n\x1a\n", f"{shown[0]['imagePath']} is no PNG"


def join_and_play(client, shots):
    join_first_tournament(client, lambda: take_events(client))
    objs, _, rolls, _ = play(client, shots, time.time() + 150, lambda done: WINNING_ROLLS[done % 3])
    assert rolls > 0, "the player never got to roll"
    share_result(client, objs)
    leave = [o["path"] for o in objs if o["path"].startswith("Gameplay/") and o.get("interactable")
             and o["path"].endswith("Button")]
    home = [p for p in leave if "Home" in p or "Lobby" in p or "Exit" in p] or leave
    assert any(client.send(cmd="tap", path=p).get("ok") for p in home), leave
    client.must(cmd="wait", path=HOME, timeout=30)
    client.must(cmd="advance", seconds=1)
    events = take_events(client)
    card, _, joined, _ = expect_sequence(events, [
        ("tournament_type", {}), ("most_played_tournament", {"most_played_tournament_id": None}),
        ("tournament_type", {"tournament_player_type": None, "successfully_joined": "Yes"}),
        ("most_played_tournament", {"most_played_tournament_id": None}),
    ], "join")
    assert set(card["params"]) & {"two_player_rupee_value", "four_player_rupee_value"}, card["params"]
    players = "2" if "two_player_rupee_value" in card["params"] else "4"
    assert joined["params"]["tournament_player_type"] == players, joined["params"]
    start = "two_player_game_start" if players == "2" else "four_player_game_start"
    expect_sequence(events, [
        ("gameboard_reveal", {"gameboard_reveal_screen": "1"}),
        ("game_start", {"board_displayed": "Yes", "tournament_player_type": players}),
        (start, {"board_displayed": "Yes"}),
        ("win_rate", {}), ("lose_rate", {"players_count": "1"}),
        ("tournament_played", {"game_completed": "Yes", "tournament_player_type": players}),
        ("link_share_download", {"link_shared": "1"}),
        ("go_to_lobby", {"go_to_lobby_clicked": "1"}),
    ], "match")
    assert not named(events, "drop_off"), "a match played to its end reports no drop-off"
    assert named(events, "tournament_roaster_screen"), "back in the lobby without its event"


def main():
    ludo, server_binary = sys.argv[1], sys.argv[2]
    work = work_dir()
    shots = os.environ.get("LUDO_E2E_SHOTS", work)
    server = Server(server_binary, "--fill-with-bots", "1", "--registration-time", "6", "--turn-time", "4",
                    "--match-time", "45", "--bot-delay", "0.2", "--seed", "2", "--allow-debug-dice",
                    "--state", os.path.join(work, "state.json"))
    client = None
    try:
        client = Client(ludo, server, os.path.join(work, "data"), os.path.join(work, "client.log"))
        first_start(client)
        guest_sign_in(client)
        logout(client)
        take_events(client)
        phone_sign_in(client, server)
        join_and_play(client, shots)
        print("analytics journey passed")
    finally:
        try:
            if client:
                client.quit()
        finally:
            server.stop()
        if sys.exc_info()[0] is not None:
            with open(os.path.join(work, "client.log")) as log:
                print(log.read()[-4000:], file=sys.stderr)


if __name__ == "__main__":
    main()
