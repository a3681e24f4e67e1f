"""Drives the ludo client through its automation interface against a real ludo-server."""
import json
import os
import subprocess
import tempfile
import threading


class Server:
    def __init__(self, binary, *flags):
        self.proc = subprocess.Popen([binary, "--port", "0", *flags], stdout=subprocess.PIPE,
                                     stderr=subprocess.PIPE, text=True)
        line = self.proc.stdout.readline().strip()
        if "listening on" not in line:
            raise RuntimeError("server did not start: " + line)
        self.port = int(line.rsplit(":", 1)[1])
        self.console = []
        threading.Thread(target=self._drain, args=(self.proc.stderr,), daemon=True).start()
        threading.Thread(target=self._drain, args=(self.proc.stdout,), daemon=True).start()

    def _drain(self, stream):
        for line in stream:
            self.console.append(line.rstrip("\n"))

    def stop(self):
        self.proc.terminate()
        self.proc.wait(timeout=10)


def dummy_window_env():
    """A window on SDL's dummy video driver: every frame drawn, nothing shown."""
    return dict(os.environ, SDL_VIDEODRIVER="dummy", DISPLAY=os.environ.get("DISPLAY") or ":0")


class Client:
    def __init__(self, binary, server, data_dir, log_path, window_env=None):
        """With window_env the client opens its window in that environment instead of running headless."""
        self.log = open(log_path, "a")
        api = f"http://127.0.0.1:{server.port}/api/"
        socket = f"ws://127.0.0.1:{server.port}/ws"
        mode = [] if window_env else ["--headless"]
        self.proc = subprocess.Popen(
            [binary, *mode, "--automation", "--data-dir", data_dir, "--server", api, "--socket", socket],
            stdin=subprocess.PIPE, stdout=subprocess.PIPE, stderr=self.log, text=True, env=window_env)

    def send(self, **command):
        self.proc.stdin.write(json.dumps(command) + "\n")
        self.proc.stdin.flush()
        answer = json.loads(self.proc.stdout.readline())
        return answer

    def must(self, **command):
        answer = self.send(**command)
        if not answer.get("ok"):
            raise AssertionError(f"{command} failed: {answer}")
        return answer

    def tap_when_free(self, path, seconds=10.0):
        """Taps path once nothing covers it any more, letting game time pass in between."""
        waited = 0.0
        while True:
            answer = self.send(cmd="tap", path=path)
            if answer.get("ok"):
                return answer
            if waited >= seconds:
                raise AssertionError(f"tap {path}: {answer}")
            self.must(cmd="advance", seconds=0.25)
            waited += 0.25

    def texts(self):
        return [o.get("text", "") for o in self.must(cmd="tree")["objects"]]

    def quit(self):
        self.send(cmd="quit")
        self.proc.wait(timeout=20)
        self.log.close()


def accept_first_pages(client, on_page=lambda name: None):
    """A start without accepted terms or a chosen language shows them before the login page."""
    client.must(cmd="wait", path="MainMenu/PrivacyAndTermsScreen/AcceptButton", timeout=15)
    on_page("terms")
    client.tap_when_free("MainMenu/PrivacyAndTermsScreen/AcceptButton")
    accept_language(client, on_page)


def accept_language(client, on_page=lambda name: None):
    client.must(cmd="wait", path="MainMenu/LanguagePage/LanguageScreen/ContinueButton", timeout=15)
    on_page("language")
    client.tap_when_free("MainMenu/LanguagePage/LanguageScreen/ContinueButton")
    client.must(cmd="wait", path="MainMenu/LoginPage/GuestLoginButton", timeout=15)


def welcome_pages(client):
    """A new player's first arrival in the lobby shows the bonus note, then the tournament tutorial."""
    bonus = "MainMenu/BonusPage/Popup/Panel/BackButton"
    tutorial = "MainMenu/TournamentTutorial/Panel/"
    client.must(cmd="wait", path=bonus, timeout=15)
    client.tap_when_free(bonus)
    client.must(cmd="wait", path=tutorial + "NextButton", timeout=15)
    for button in ("NextButton", "NextButton", "FinishButton"):
        client.tap_when_free(tutorial + button)


def work_dir():
    return tempfile.mkdtemp(prefix="ludo-e2e-")


def log_lines(path):
    with open(path) as f:
        return f.read()
