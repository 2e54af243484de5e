"""A run script played by Ferrund.so on the Internet Explorer stand-in (Chromium behind our
launcher, headed under Xvfb): each step finds its element through the IE finders, acts
through the IE action core with real input where a user would, and reports its status to a
receiver window and the service."""
import os
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from test_ferrund import OBJECT_NOT_FOUND, STAGE, Package, Receiver, Service, post  # noqa: E402
from test_chrome_actions import LIBRARY, FixtureServer, Run, element, end_run, play_script  # noqa: E402
from webtestkit import started_with  # noqa: E402

FIXTURE_LIBRARY = ('<?xml version="1.0" encoding="UTF-8"?><Root version="6.0">'
                   '<Object type="Web" class="Browser" name="Demo"><Properties/>'
                   '<Object type="Web" class="Page" name="Fixture"><Properties/>'
                   + element("WebEdit", "name", "//INPUT[@id='name']")
                   + element("WebEdit", "notes", "//TEXTAREA[@id='notes']")
                   + element("WebEdit", "box", "//DIV[@id='box']")
                   + element("WebList", "fruit", "//SELECT[@id='fruit']")
                   + element("WebCheckBox", "agree", "//INPUT[@id='agree']")
                   + element("WebButton", "hit", "/HTML[1]/BODY[1]/BUTTON[1]")
                   + element("WebElement", "log", "//SPAN[@id='log']")
                   + element("WebElement", "clicks", "//SPAN[@id='clicks']")
                   + element("WebElement", "kinds", "//SPAN[@id='kinds']")
                   + '</Object></Object></Root>')

# A button in a framed page (the frame with its border), found through its Frame object.
FRAME_LIBRARY = ('<?xml version="1.0" encoding="UTF-8"?><Root version="6.0">'
                 '<Object type="Web" class="Browser" name="Demo"><Properties/>'
                 '<Object type="Web" class="Page" name="Outer"><Properties/>'
                 + element("Frame", "inner", "//iframe[@id='inner']",
                           extra=element("WebButton", "bump", "//BUTTON[@id='bump']")
                           + element("WebElement", "bumped", "//SPAN[@id='bumped']"))
                 + '</Object></Object></Root>')


def play(test, library, lines, error_handling=0, setup=None, unattended=True, inspect=None, close=True):
    """Plays `lines` as a run script with Ferrund.so and the IE stand-in, headed, against a
    fresh service seeded with the demo project, node 1, with the error handling given. An
    attended run asks the tester; `inspect(service URL, package folder)` looks at both after
    the run. The script ends by closing the browsers, unless told not to."""
    run = Run()
    with tempfile.TemporaryDirectory() as temp:
        service = Service(temp)
        if setup:
            setup(service.url)
        receiver = Receiver("--ide")
        try:
            package = Package(temp + "/pkg", service.url, browser="IEXPLORE.EXE", browser_path=STAGE + "/iexplore",
                              server=os.path.join(STAGE, "Ferrund.so"))
            package.link_stage("Varnok.so", "Brannick64")
            config = package.folder + "/Config/Config.xml"
            with open(config) as f:
                text = f.read().replace('error_handling="0"', 'error_handling="%d"' % error_handling)
            with open(config, "w") as f:
                f.write(text)
            package.env.pop("VL_IE_HEADLESS", None)
            package.env["TMPDIR"] = temp
            # A missing element of a debug run asks the tester, when one sits here.
            if unattended:
                package.env["VL_UNATTENDED"] = "1"
            ending = ['Browser("Demo").CloseAll()'] if close else []
            play_script(test, package, service.url, receiver, temp, library, lines + ending, run)
            if inspect:
                inspect(service.url, package.folder)
        finally:
            end_run(run, started_with(temp + "/pkg/registry.json"), service, receiver, package)
    test.assertEqual(run.code, 0, run.stderr + run.log[-4000:])
    return run


class IEActionsTest(unittest.TestCase):
    def test_login_steps_play_in_the_stand_in(self):
        run = play(self, LIBRARY, [
            'Browser("Demo").Open("{service}/demo/login.html")',
            'Browser("Demo").Page("Login").WebEdit("username").Set("tester")',
            'Browser("Demo").Page("Login").WebEdit("password").KeyInput("Se\\u4e2dB!")',
            'Browser("Demo").Page("Login").WebButton("login").SimuClick()',
            'print("exist", Browser("Demo").Page("Welcome").WebElement("greeting").CheckExist(5))',
            'Browser("Demo").Page("Welcome").WebElement("greeting check").CheckProperty("innertext", 0, " welcome, TESTER ", 0, 0)',
            'try:\r\n    Browser("Demo").Page("Login").WebButton("missing").JsClick()\r\n'
            'except Exception as e:\r\n    print("missing", e.args[0], e.details[1])'])
        out = run.stdout.split("\n")
        self.assertIn("exist -1", out, run.log[-4000:])
        self.assertIn("missing %d IEElementAction" % OBJECT_NOT_FOUND, out)
        statuses = [(m[1], m[2]) for m in run.messages if m[0] == 1267 and m[1:] != (1, 0)]
        # The missing button (no step of the demo: 0) raised and shows failed.
        self.assertEqual(statuses, [(1, 1), (2, 1), (3, 1), (4, 1), (5, 2), (6, 2), (0, 3)],
                         (run.messages, run.log[-3000:]))
        self.assertIn("lclick occur.", run.log)
        self.assertNotIn("Se中B!", run.log)
        # The page saw the typed name and the real click: the welcome page greets.
        self.assertIn((6, "Welcome, tester"), run.checks)
        shots = [shot for step, status, shot in run.rows if status == 1 and step in (2, 3, 4)]
        self.assertTrue(shots and all(shots), run.rows)

    def test_a_missing_element_fails_its_step_and_the_script_goes_on_when_told(self):
        # Error handling 1; the synchronisation time-out is 3 s, CheckExist waits its own.
        run = play(self, LIBRARY, [
            'import time',
            'Browser("Demo").Open("{service}/demo/login.html")',
            'Browser("Demo").Page("Login").WebButton("missing").JsClick()',
            'Browser("Demo").Page("Login").WebEdit("username").Set("mallory")',
            '_t = time.time()',
            'print("long", Browser("Demo").Page("Login").WebButton("missing").CheckExist(7), time.time() - _t >= 6.5)',
            '_t = time.time()',
            'print("short", Browser("Demo").Page("Login").WebButton("missing").CheckExist(0), time.time() - _t < 2.5)',
        ], error_handling=1)
        out = run.stdout.split("\n")
        self.assertIn("long 0 True", out, run.log[-4000:])
        self.assertIn("short 0 True", out)
        statuses = [(m[1], m[2]) for m in run.messages if m[0] == 1267 and m[2] != 0]
        # The missing button's step (no step of the demo: 0) failed, the script went on.
        self.assertEqual(statuses[:3], [(1, 1), (0, 3), (2, 1)], run.messages)
        # The report of step 2 carries the value typed, not the recorded "tester".
        self.assertIn((2, "mallory"), run.used)

    def test_the_failing_step_shows_failed_in_the_report_under_settings_0_and_2(self):
        # The login button's description broken: the run stops there (0: nobody to ask, 2: the
        # runner goes to the next case), and its step is reported failed, with a picture.
        broken = LIBRARY.replace("//button[@id='login']", "//button[@id='log-in']")
        for setting in (0, 2):
            with self.subTest(setting=setting):
                run = play(self, broken, [
                    'Browser("Demo").Open("{service}/demo/login.html")',
                    'Browser("Demo").Page("Login").WebEdit("username").Set("tester")',
                    'try:\r\n    Browser("Demo").Page("Login").WebButton("login").SimuClick()\r\n'
                    'except Exception as e:\r\n    print("raised", e.args[0])'], error_handling=setting)
                self.assertIn("raised %d" % OBJECT_NOT_FOUND, run.stdout.split("\n"), run.log[-3000:])
                statuses = [(m[1], m[2]) for m in run.messages if m[0] == 1267 and m[1] == 4]
                self.assertEqual(statuses, [(4, 3)], run.messages)
                self.assertTrue([shot for step, status, shot in run.rows if (step, status) == (4, 3) and shot], run.rows)

    def test_after_the_last_com_shut_down_varnok_can_be_unloaded(self):
        # The interpreter's exit handlers end COM; the package frees its Varnok object there.
        run = play(self, LIBRARY, [
            'Browser("Demo").Open("{service}/demo/login.html")',
            'Browser("Demo").Page("Login").WebEdit("username").Set("tester")',
            'Browser("Demo").CloseAll()',
            'import atexit, ctypes',
            '_varnok = ctypes.CDLL("%s/Varnok.so")' % STAGE,
            'print("held", _varnok.DllCanUnloadNow())',
            'atexit._run_exitfuncs()',
            'print("after", _varnok.DllCanUnloadNow())'], close=False)
        out = run.stdout.split("\n")
        self.assertIn("held 1", out, run.log[-3000:])  # S_FALSE while the package holds it
        self.assertIn("after 0", out, run.log[-3000:])  # S_OK

    def test_key_normal_types_into_the_field_a_real_click_focused_with_caps_lock_on_or_off(self):
        field = 'Browser("Demo").Page("Login").WebEdit("username")'
        typed = [field + '.SimuClick()', 'Browser("Demo").Key("normal", "Ab\\u4e2d !")',
                 field + '.CheckProperty("value", 0, "^Ab\\u4e2d !$", 0, 1)']
        run = play(self, LIBRARY, ['Browser("Demo").Open("{service}/demo/login.html")'] + typed + [
            field + '.Set("")',
            'Browser("Demo").Key("spec", "20")'] + typed)  # Caps Lock on: the typing turns it off first
        checks = [m[2] for m in run.messages if m[0] == 1267 and m[2] in (2, 3)]
        self.assertEqual(checks, [2, 2], (run.messages, [l for l in run.log.splitlines() if "ActureValue" in l or "Keying" in l or "current window" in l or "lclick" in l or "CapsLock" in l or "PlayWebEle" in l]))
        # The key step never logs what it typed (the check logs what it read).
        self.assertEqual([line for line in run.log.splitlines() if "browser.cpp" in line and "Ab\u4e2d" in line], [])

    def test_a_real_click_inside_a_frame_lands_on_its_button(self):
        fixture = FixtureServer()
        try:
            run = play(self, FRAME_LIBRARY, [
                'Browser("Demo").Open("%s/outer.html")' % fixture.url,
                'f = Browser("Demo").Page("Outer").Frame("inner")',
                'f.WebButton("bump").SimuClick()',
                # Only a trusted click counts on the page.
                'f.WebElement("bumped").CheckProperty("innertext", 0, "1", 0, 0)'])
        finally:
            fixture.stop()
        statuses = [m[2] for m in run.messages if m[0] == 1267 and m[1] == 0]
        self.assertEqual(statuses, [1, 2], (run.messages, run.log[-3000:]))

    def test_a_script_block_reports_its_step_started_then_passed_with_a_picture(self):
        added = {}

        def add_script_step(url):
            module = post(url, "GET_MODULE_ID", {"id": "1"})["body"]["module_id"]
            reply = post(url, "ADD_STEP", {"module_id": module, "object_type": "0", "name": "s", "class": "Script",
                                           "text": "", "method_en": "Script", "method_zh": "", "params": "",
                                           "bg_image": "", "image": "", "object": "print", "xml": ""})
            added["id"] = int(reply["body"]["id"])

        run = play(self, LIBRARY, ['Script("s").BeginRun("s")', 'print("inside")', 'Script("s").EndRun("s")',
                                   'Script("no such step").EndRun("no such step")'], setup=add_script_step)
        step = added["id"]
        # The step that is no step of the module is not reported (no row 0).
        self.assertEqual([(m[1], m[2]) for m in run.messages if m[0] == 1267 and m[1] in (step, 0)],
                         [(step, 0), (step, 1)], run.messages)
        rows = [(status, bool(shot)) for s, status, shot in run.rows if s == step]
        self.assertEqual(rows, [(0, False), (1, True)], run.rows)

    def test_values_lists_and_trusted_pointer_input_at_the_centre(self):
        fixture = FixtureServer()
        log = 'p.WebElement("log").CheckProperty("innertext", 0, "%s", 0, 1)'
        try:
            run = play(self, FIXTURE_LIBRARY, [
                'Browser("Demo").Open("%s/ie.html")' % fixture.url,
                'p = Browser("Demo").Page("Fixture")',
                'p.WebEdit("name").Set("Ann")',
                'p.WebEdit("notes").Set("line")',
                'p.WebEdit("box").Set("new")',
                'p.WebList("fruit").Select("Two")',
                'p.WebList("fruit").Select("TWO")',
                'p.WebCheckBox("agree").Set("yes")',
                'p.WebCheckBox("agree").Set("yes")',  # already checked: stays checked
                'p.WebButton("hit").SimuClick()',
                'p.WebButton("hit").SimuRightClick()',
                'p.WebButton("hit").SimuDoubleClick()',
                'p.WebButton("hit").MoveMouse()',
                # Each set fires its events around the change, in order (the focus changes
                # that the steps make come in between); the absent entry changes nothing.
                log % "name:focus name:keydown name:keypress name:keyup name:change name:blur",
                log % "notes:select notes:keypress notes:keydown notes:keypress notes:keyup notes:change notes:blur",
                log % "box:change",
                log % "^(?!.*fruit:change.*fruit:change).*fruit:change",
                'p.WebElement("clicks").CheckProperty("innertext", 0, "clicked trusted at centre", 0, 0)',
                'p.WebElement("kinds").CheckProperty("innertext", 0, "^(?=.*mouseover)(?=.*contextmenu)(?=.*dblclick)", 0, 1)',
                'p.WebList("fruit").CheckProperty("value", 0, "Two", 0, 0)',
                'p.WebCheckBox("agree").CheckProperty("checked", 0, "yes", 0, 0)',
                'p.WebEdit("notes").KeyInput("Ab\\u4e2d")',
                'p.WebEdit("notes").CheckProperty("value", 0, "Ab\\u4e2d", 0, 0)'])
        finally:
            fixture.stop()
        # None of these objects is a step of the demo project: their reports carry step 0.
        statuses = [m[2] for m in run.messages if m[0] == 1267 and m[1] == 0]
        self.assertEqual(statuses, [1, 1, 1, 1, 3, 1, 1, 1, 1, 1, 1, 2, 2, 2, 2, 2, 2, 2, 2, 1, 2], (run.messages, run.log[-3000:]))
        self.assertIn("lclick occur.", run.log)


if __name__ == "__main__":
    unittest.main()
