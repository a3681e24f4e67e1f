#!/usr/bin/env python3
"""Sign-in journey against a real ludo-server: first start, guest, silent sign-in, phone with the
one-time code from the server console, logout. Usage: signin_journey.py LUDO LUDO_SERVER"""
import os
import re
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from journey import Client, Server, accept_first_pages, accept_language, log_lines, welcome_pages, work_dir  # noqa: E402

LOGIN = "MainMenu/LoginPage"
HOME = "MainMenu/HomeScreen"
SESSION_KEYS = ("access_token", "userId", "LoginType", "isLoggedin")
PHONE = "9812345678"


def wait(client, path, seconds=15):
    client.must(cmd="wait", path=path, timeout=seconds)


def shot(client, name):
    client.must(cmd="advance", seconds=0.5)
    client.must(cmd="screenshot", file=os.path.join(os.environ.get("LUDO_E2E_SHOTS", "/tmp"), f"signin-{name}.png"))


def secured(client):
    return client.must(cmd="prefs")["secured"]


def code_for(server, phone, after):
    deadline = time.time() + 10
    pattern = re.compile(r"one-time code for \+91" + phone + r": (\d{4})")
    while time.time() < deadline:
        codes = [m.group(1) for line in server.console[after:] if (m := pattern.search(line))]
        if codes:
            return codes[-1]
        time.sleep(0.05)
    raise AssertionError("the server printed no code")


def first_pages(client):
    accept_first_pages(client, on_page=lambda name: shot(client, name))


def choose_language(client):
    accept_language(client, on_page=lambda name: shot(client, name))


def objects(client):
    return {o["path"]: o for o in client.must(cmd="tree")["objects"]}


def inside(inner, outer):
    return (inner["y"] >= outer["y"] and inner["y"] + inner["height"] <= outer["y"] + outer["height"]
            and inner["x"] >= outer["x"] and inner["x"] + inner["width"] <= outer["x"] + outer["width"])


def scroll_lobby(client):
    """The last card and the last filter chip lie beyond their views; drag and wheel bring them in."""
    listing = HOME + "/TournamentList"
    client.must(cmd="wait", path=listing + "/Content/TournamentItem4", timeout=15)
    seen = objects(client)
    join = [p for p in seen if p.startswith(listing + "/Content/") and p.endswith("/JoinButton")][-1]
    assert not client.send(cmd="tap", path=join)["ok"], "a card below the list took a tap"
    client.must(cmd="drag", path=listing + "/Content/TournamentItem2/Main/JoinButton", dy=-700)
    assert "MainMenu/JoinLeagueConfirmationPopup/Popup/Panel/ConfirmButton" not in objects(client), \
        "the drag joined the card it started on"
    client.must(cmd="wheel", path=listing, dy=-100)
    client.must(cmd="advance", seconds=1)
    shot(client, "lobby-bottom")
    seen = objects(client)
    assert inside(seen[join]["rect"], seen[listing]["rect"]), seen[join]["rect"]
    client.tap_when_free(join)
    wait(client, "MainMenu/JoinLeagueConfirmationPopup/Popup/Panel/ConfirmButton")
    client.tap_when_free("MainMenu/JoinLeagueConfirmationPopup/Popup/Panel/BackButton")
    client.must(cmd="wheel", path=listing, dy=100)

    chips = HOME + "/FilterChips"
    last = chips + "/Content/Above100Button"
    assert not inside(objects(client)[last]["rect"], objects(client)[chips]["rect"])
    client.must(cmd="drag", path=chips + "/Content/TwoPlayerButton", dx=-600)
    client.must(cmd="advance", seconds=1)
    seen = objects(client)
    assert inside(seen[last]["rect"], seen[chips]["rect"]), seen[last]["rect"]
    shown = [o.get("text", "") for p, o in seen.items() if p.startswith(listing)]
    assert any(t.startswith("4 Players") for t in shown), "the drag chose the two-player chip it started on"
    shot(client, "lobby-chips")


def logout(client):
    client.tap_when_free("MainMenu/AccountEntry/AccountButton")
    wait(client, "MainMenu/LogoutPanel/LogoutPanel/Panel/YesButton")
    client.tap_when_free("MainMenu/LogoutPanel/LogoutPanel/Panel/YesButton")
    choose_language(client)
    left = secured(client)
    for key in SESSION_KEYS:
        assert key not in left, f"{key} left after logout: {left}"


def main():
    ludo, ludo_server = sys.argv[1], sys.argv[2]
    folder = work_dir()
    data = os.path.join(folder, "data")
    log = os.path.join(folder, "client.log")
    server = Server(ludo_server, "--seed", "7")
    tokens = set()
    codes = []
    try:
        client = Client(ludo, server, data, log)
        first_pages(client)
        shot(client, "login")
        client.tap_when_free(LOGIN + "/GuestLoginButton")
        wait(client, HOME)
        welcome_pages(client)
        stored = secured(client)
        assert stored.get("LoginType") == "4" and stored.get("isLoggedin") == "True", stored
        tokens.add(stored["access_token"])
        scroll_lobby(client)
        client.quit()

        client = Client(ludo, server, data, log)
        wait(client, HOME)
        assert secured(client).get("LoginType") == "4"
        tokens.add(secured(client)["access_token"])
        client.tap_when_free("MainMenu/AccountEntry/AccountButton")
        wait(client, "MainMenu/LogoutPanel/LogoutPanel/Panel/YesButton")
        shot(client, "account")
        client.tap_when_free("MainMenu/LogoutPanel/LogoutPanel/Panel/CloseButton")
        logout(client)

        client.must(cmd="type", path=LOGIN + "/PhoneField", text=PHONE)
        seen = len(server.console)
        client.tap_when_free(LOGIN + "/ContinueButton")
        wait(client, "MainMenu/EnterOtpPopup/Popup/Panel/VerifyButton")
        code = code_for(server, PHONE, seen)
        codes.append(code)
        client.must(cmd="type", path="MainMenu/EnterOtpPopup/Popup/Panel/OtpField", text=code)
        shot(client, "otp")
        client.tap_when_free("MainMenu/EnterOtpPopup/Popup/Panel/VerifyButton")
        wait(client, HOME)
        welcome_pages(client)
        stored = secured(client)
        assert stored.get("LoginType") == "3", stored
        tokens.add(stored["access_token"])
        logout(client)
        shot(client, "after-logout")
        client.quit()
    finally:
        server.stop()

    for path in (log, os.path.join(data, "analytics.jsonl")):
        text = log_lines(path)
        for secret in tokens | set(codes) | {PHONE}:
            # A number counts only on its own: a four-digit code also occurs inside "10000" or a time.
            leak = re.search(r"(?<!\d)" + re.escape(secret) + r"(?!\d)", text) if secret.isdigit() else secret in text
            assert not leak, f"{os.path.basename(path)} holds a secret ({len(secret)} characters)"
    print("signin journey passed")


if __name__ == "__main__":
    main()
