"""A run script (``from run import *``) played by Ferrund.so in headed Chromium with our
extension against the local service's demo site: each step finds its element through the
extension, acts for real (commands, XTest pointer and keys) and reports its status to a
receiver window in another process and, with a picture, to the service."""
import os
import sqlite3
import subprocess
import sys
import tempfile
import time
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from test_ferrund import E_FAIL, GOTO_NODE, OBJECT_NOT_FOUND, STAGE, Package, Receiver, Service, post  # noqa: E402
from webtestkit import PageServer, chromium_pids, kill_all  # noqa: E402

HEADER = ("#!/usr/bin/env python\r\n##### coding:utf8\r\nimport sys\r\n"
          "sys.path.append(sys.argv[1].split(',')[0])\r\nfrom run import *\r\n")


def element(kind, name, *layers, extra=""):
    quoted = ",".join("&quot;%s&quot;" % xpath for xpath in layers)
    return ('<Object type="Web" class="%s" name="%s" identtype="0" ObjImage="" BgImage="">'
            '<Properties><item name="html tag" value="" match="1" pattern="0"/>'
            '<item name="xpath" value="%s" match="0" pattern="0"/></Properties>%s</Object>' % (kind, name, quoted, extra))


# One Browser holding every page, each element once, so that every step's chain binds.
LIBRARY = ('<?xml version="1.0" encoding="UTF-8"?><Root version="6.0">'
           '<Object type="Web" class="Browser" name="Demo"><Properties/>'
           '<Object type="Web" class="Page" name="Login"><Properties/>'
           + element("WebEdit", "username", "//input[@id='username']")
           + element("WebEdit", "password", "//input[@id='password']")
           + element("WebButton", "login", "//button[@id='login']")
           + element("WebButton", "missing", "//button[@id='nothing-here']")
           + '</Object><Object type="Web" class="Page" name="Welcome"><Properties/>'
           + element("WebElement", "greeting", "//h1[@id='greeting']")
           + element("WebElement", "greeting check", "//h1[@id='greeting']")
           + element("WebElement", "greeting text", "//h1[@id='greeting']")
           + '</Object></Object></Root>')


# The fixture pages: check box, radio, list, a text with quotes, "|", a backslash and
# and Chinese, a confirm dialog, and a button two frames deep that counts trusted clicks.
OUTER, INNER = "//iframe[@id='outer']", "//iframe[@id='inner']"
FIXTURE_LIBRARY = ('<?xml version="1.0" encoding="UTF-8"?><Root version="6.0">'
                   '<Object type="Web" class="Browser" name="Demo"><Properties/>'
                   '<Object type="Web" class="Page" name="Form"><Properties/>'
                   + element("WebCheckBox", "agree", "//input[@id='agree']")
                   + element("WebRadio", "blue", "//input[@id='blue']")
                   + element("WebList", "fruit", "//select[@id='fruit']")
                   + element("WebElement", "quoted", "//p[@id='quoted']")
                   + element("WebButton", "ask", "//button[@id='ask']")
                   + element("WebElement", "answer", "//span[@id='answer']")
                   + element("WebButton", "missing", "//button[@id='nothing-here']")
                   + element("Frame", "inner", OUTER, INNER,
                             extra=element("WebButton", "bump", OUTER, INNER, "//button[@id='bump']")
                             + element("WebElement", "bumped", OUTER, INNER, "//span[@id='bumped']"))
                   + '</Object></Object>'
                   '<Object type="Web" class="WebDialog" name="confirm"><Properties>'
                   '<item name="accept" value="true"/><item name="promptText" value=""/></Properties></Object>'
                   '</Root>')


class FixtureServer(PageServer):
    """The fixture pages over HTTP on loopback."""

    def __init__(self):
        super().__init__(os.path.join(os.path.dirname(os.path.abspath(__file__)), "pages"))


class Run:
    """What a played run script left: its exit code and output, the receiver's messages, the
    package's log, the service's step statuses and check values."""


def play_script(test, package, url, receiver, temp, library, lines, run):
    """Writes the library and the run script into the package, shortens the synchronisation
    time-out and plays the script against the service at `url`: its exit code, output, the
    service's step statuses and check values and the pictures left go to `run`."""
    with open(package.folder + "/vl_1A2B.xml", "w") as f:
        f.write(library)
    script = package.folder + "/vl_1A2B.py"
    with open(script, "w", newline="") as f:
        f.write(HEADER + "\r\n".join(lines + [""]).replace("{service}", url))
    # A short synchronisation time-out keeps a missing element's wait small.
    with sqlite3.connect(temp + "/service.db") as db:
        db.execute("UPDATE run_configs SET synctime_out = 3")
    # Output goes to files: the hook host that the package starts inherits them and
    # outlives the script while the IDE's window is there.
    with open(temp + "/out", "w+") as out, open(temp + "/err", "w+") as err:
        try:
            run.code = subprocess.run([sys.executable, script, "%s/script,%d,1,1,1" % (STAGE, receiver.hwnd)],
                                      env=package.env, stdout=out, stderr=err, timeout=240).returncode
        except subprocess.TimeoutExpired:
            test.fail("the run hangs:\n" + package.log()[-5000:])
        out.seek(0)
        err.seek(0)
        run.stdout, run.stderr = out.read(), err.read()
    db = sqlite3.connect(temp + "/service.db")
    run.rows = db.execute("SELECT step_id, status, shot FROM step_statuses ORDER BY id").fetchall()
    run.checks = db.execute("SELECT step_id, value FROM check_values ORDER BY id").fetchall()
    run.used = db.execute("SELECT step_id, used_value FROM step_statuses WHERE used_value IS NOT NULL ORDER BY id").fetchall()
    db.close()
    run.pictures_left = [n for n in os.listdir(temp) if n.endswith(".jpg")]


def end_run(run, pids, service, receiver, package):
    """Kills what the run left running, stops the service and keeps the receiver's messages
    and the package's log in `run`."""
    kill_all(pids)
    service.stop()
    run.messages = receiver.messages()
    run.log = package.log()


def play(test, library, lines, error_handling=0, chromium_flags=(), setup=None, unattended=False, inspect=None):
    """Plays `lines` as a run script (``from run import *``) with Ferrund.so in headed
    Chromium against a fresh service seeded with the demo project, node 1. An unattended
    run asks nobody; `inspect(service URL, package folder)` looks at both after the run."""
    run = Run()
    with tempfile.TemporaryDirectory() as temp:
        service = Service(temp)
        if setup:
            setup(service.url)
        receiver = Receiver("--ide")
        profile = temp + "/profile"
        try:
            browser = "/usr/bin/chromium"
            if chromium_flags:
                browser = temp + "/chromium"
                with open(browser, "w") as f:
                    f.write('#!/bin/sh\nexec /usr/bin/chromium %s "$@"\n' % " ".join(chromium_flags))
                os.chmod(browser, 0o755)
            package = Package(temp + "/pkg", service.url, browser="CHROME.EXE", browser_path=browser,
                              server=os.path.join(STAGE, "Ferrund.so"))
            package.link_stage("Calvor.so", "vl_chrome_extention", "Brannick64")
            config = package.folder + "/Config/Config.xml"
            with open(config) as f:
                text = f.read().replace('error_handling="0"', 'error_handling="%d"' % error_handling)
            with open(config, "w") as f:
                f.write(text)
            package.env.update(VL_CHROME_USER_DATA_DIR=profile, TMPDIR=temp)
            package.env.pop("VL_CHROME_HEADLESS", None)
            if unattended:
                package.env["VL_UNATTENDED"] = "1"
            lines = [line.replace("{service_pid}", str(service.process.pid)) for line in lines]
            play_script(test, package, service.url, receiver, temp, library, lines, run)
            if inspect:
                inspect(service.url, package.folder)
        finally:
            end_run(run, chromium_pids(profile) + chromium_pids(temp + "/pkg/"), service, receiver, package)
    test.assertEqual(run.code, 0, run.stderr + run.log[-4000:])
    return run


class ChromeActionsTest(unittest.TestCase):
    def test_login_steps_act_in_the_page_and_are_reported(self):
        def failed_check_goes_to_node_3(url):
            reply = post(url, "UPDATE_STEP_CHECK_FAILED_JUMP", {"node_id": "1", "step_id": "6", "check_failed_jump": "3"})
            self.assertEqual(reply["head"]["code"], 0, reply)

        run = play(self, LIBRARY, [
            'Browser("Demo").Open("{service}/demo/login.html")',
            'Browser("Demo").Page("Login").WebEdit("username").Set("tester")',
            'Browser("Demo").Page("Login").WebEdit("password").KeyInput("old")',
            'Browser("Demo").Page("Login").WebEdit("password").KeyInput("Se\\u4e2dB!")',
            'Browser("Demo").Page("Login").WebButton("login").MoveMouse()',
            'Browser("Demo").Page("Login").WebButton("login").SimuClick()',
            'print("exist", Browser("Demo").Page("Welcome").WebElement("greeting").CheckExist(5))',
            'Browser("Demo").Page("Welcome").WebElement("greeting check")'
            '.CheckProperty("outertext", 0, "  welcome, TESTER ", 0, 0)',
            'Browser("Demo").Page("Welcome").WebElement("greeting text").Output("outertext", 0, 0)',
            'Browser("Demo").Page("Welcome").WebElement("greeting check").CheckProperty("outertext", 0, "^Welcome, t.*r$", 0, 1)',
            'try:\r\n    Browser("Demo").Page("Welcome").WebElement("greeting check")'
            '.CheckProperty("outertext", 0, "Welcome", 0, 0)\r\n'
            'except Exception as e:\r\n    print("jump", e.hresult, e.details[0])',
            'try:\r\n    Browser("Demo").Page("Login").WebButton("missing").JsClick()\r\n'
            'except Exception as e:\r\n    print("missing", e.args[0])'], setup=failed_check_goes_to_node_3,
            unattended=True)
        out = run.stdout.split("\n")
        self.assertIn("exist -1", out)
        self.assertIn("missing %d" % OBJECT_NOT_FOUND, out)
        self.assertIn("jump %d GotoNode:3:" % GOTO_NODE, out)
        # Open starts its step (1, 0), and no later line starts it again; then Open, Set, two key inputs, the
        # move and the click are done, the checks pass, the output is done; the missing
        # button (no step of the demo: 0) raises (error handling 0) and shows failed.
        self.assertEqual([m for m in run.messages if m[0] == 1267 and m[1:] == (1, 0)], [(1267, 1, 0)])
        statuses = [(m[1], m[2]) for m in run.messages if m[0] == 1267 and m[1:] != (1, 0)]
        self.assertEqual(statuses, [(1, 1), (2, 1), (3, 1), (3, 1), (4, 1), (4, 1), (5, 2), (6, 2), (7, 1), (6, 2), (6, 3),
                                    (0, 3)],
                         (run.messages, run.log[-3000:]))
        self.assertIn("lclick occur.", run.log)
        # The typed text never reaches the log.
        self.assertNotIn("Se中B!", run.log)
        # The page saw the typed user name and the real click: the welcome page greets.
        self.assertIn((6, "Welcome, tester"), run.checks)
        shots = [shot for step, status, shot in run.rows if status == 1 and step in (2, 3, 4)]
        self.assertTrue(shots and all(shots), run.rows)
        self.assertEqual(run.pictures_left, [])

    def test_fixture_controls_frames_dialog_and_missing_elements(self):
        fixture = FixtureServer()
        try:
            page = 'Browser("Demo").Page("Form")'
            run = play(self, FIXTURE_LIBRARY, [
                'Browser("Demo").Open("%s/form.html")' % fixture.url,
                page + '.WebCheckBox("agree").Set("yes")',
                page + '.WebCheckBox("agree").CheckProperty("checked", 0, "yes", 0, 0)',
                page + '.WebRadio("blue").Select()',
                page + '.WebRadio("blue").CheckProperty("checked", 0, "YES", 0, 0)',
                page + '.WebList("fruit").Select("Banana")',
                page + '.WebList("fruit").CheckProperty("value", 0, "banana", 0, 0)',
                page + '.WebElement("quoted").CheckProperty("outertext", 0, \'say "A|B" \\\\ c 中文\', 0, 0)',
                page + '.Frame("inner").WebButton("bump").SimuClick()',
                page + '.Frame("inner").WebElement("bumped").CheckProperty("outertext", 0, "1", 0, 0)',
                page + '.WebButton("ask").SimuClick()',
                'WebDialog("confirm").JsClick()',
                page + '.WebElement("answer").CheckProperty("outertext", 0, "yes", 0, 0)',
                page + '.WebButton("missing").JsClick()',
                'print("exist", %s.WebButton("missing").CheckExist(1))' % page,
                'try:\r\n    %s.WebList("fruit").Select("x", "1")\r\n'
                'except Exception as e:\r\n    print("selector", e.args[0])' % page,
                # An option is chosen by its whole text: a part of one chooses nothing, and the
                # failed choice is reported failed, not done.
                page + '.WebList("fruit").Select("Ban")',
                page + '.WebList("fruit").CheckProperty("value", 0, "banana", 0, 0)',
            ], error_handling=1)
        finally:
            fixture.stop()
        out = run.stdout.split("\n")
        self.assertIn("exist 0", out)
        self.assertIn("selector %d" % E_FAIL, out)
        # None of these objects is a step of the demo project: their reports carry step 0.
        # Check box, radio and list set and read back; the quoted text compared as read; the
        # trusted click two frames deep counted; the dialog (a top-level object: started,
        # then done) answered and its answer seen; the missing button (error handling 1),
        # the missing check, the bad value selector and the part of an option's text failed;
        # the list kept its choice.
        statuses = [m[2] for m in run.messages if m[0] == 1267 and m[1] == 0]
        self.assertEqual(statuses, [1, 2, 1, 2, 1, 2, 2, 1, 2, 1, 0, 1, 2, 3, 3, 3, 3, 2],
                         (run.messages, run.log[-3000:]))
        self.assertIn("lclick occur.", run.log)
        self.assertEqual(run.pictures_left, [])

    def test_real_click_hits_a_nested_frame_at_two_device_pixels_per_css_pixel(self):
        fixture = FixtureServer()
        try:
            page = 'Browser("Demo").Page("Form")'
            run = play(self, FIXTURE_LIBRARY, [
                'Browser("Demo").Open("%s/form.html")' % fixture.url,
                page + '.Frame("inner").WebButton("bump").SimuClick()',
                page + '.Frame("inner").WebElement("bumped").CheckProperty("outertext", 0, "1", 0, 0)',
            ], chromium_flags=["--force-device-scale-factor=2"])
        finally:
            fixture.stop()
        statuses = [m[2] for m in run.messages if m[0] == 1267 and m[1] == 0]
        self.assertEqual(statuses, [1, 2], (run.messages, run.log[-3000:]))
        self.assertIn('"devicePixelRatio":2', run.log)


if __name__ == "__main__":
    unittest.main()
