"""Chrome steps in harder settings: a page zoomed to 150 %, two browser windows, and the
service going away in the middle of a run. Ferrund.so in headed Chromium with our
extension, as in test_chrome_actions."""
import os
import sys
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from test_ferrund import E_FAIL  # noqa: E402
from test_chrome_actions import FIXTURE_LIBRARY, LIBRARY, FixtureServer, element, play  # noqa: E402

PAGE = 'Browser("Demo").Page("Form")'
FORM_PAGE = '<Object type="Web" class="Page" name="Form"><Properties/>'
# The form's objects and the zoom read-out of zoom.html.
ZOOM_LIBRARY = FIXTURE_LIBRARY.replace(FORM_PAGE, FORM_PAGE + element("WebElement", "zoom", "//span[@id='zoom']"))
BUMP_AND_CHECK = [PAGE + '.Frame("inner").WebButton("bump").SimuClick()',
                  PAGE + '.Frame("inner").WebElement("bumped").CheckProperty("outertext", 0, "1", 0, 0)']


def step_zero_statuses(run):
    return [m[2] for m in run.messages if m[0] == 1267 and m[1] == 0]


class ChromeScenariosTest(unittest.TestCase):
    def play_fixture(self, lines, page="form.html", library=FIXTURE_LIBRARY, **options):
        """Plays `lines` after opening a fixture page; "{fixture}" in them is its server."""
        fixture = FixtureServer()
        try:
            lines = ['Browser("Demo").Open("{fixture}/%s")' % page] + lines
            return play(self, library, [line.replace("{fixture}", fixture.url) for line in lines], **options)
        finally:
            fixture.stop()

    def test_real_click_hits_a_nested_frame_of_a_page_zoomed_to_150_percent(self):
        # Ctrl and "=" three times: 110 %, 125 %, 150 %; the page shows its zoom.
        run = self.play_fixture(['Browser("Demo").Key("spec", "17+187")'] * 3 + [
            PAGE + '.WebElement("zoom").CheckProperty("outertext", 0, "150", 0, 0)'] + BUMP_AND_CHECK,
            page="zoom.html", library=ZOOM_LIBRARY)
        self.assertEqual(step_zero_statuses(run), [2, 1, 2], (run.messages, run.log[-3000:]))

    def test_real_click_lands_in_the_driven_one_of_two_browser_windows(self):
        # Every start opens a window of its own; the second shows the form again.
        second = ['import time', 'Browser("Demo").Open("{fixture}/form.html")', 'time.sleep(3)']
        run = self.play_fixture(second + BUMP_AND_CHECK, chromium_flags=["--new-window"])
        self.assertEqual(step_zero_statuses(run), [1, 2], (run.messages, run.log[-3000:]))

    def test_key_normal_types_into_the_field_a_real_click_focused_with_caps_lock_on_or_off(self):
        field = 'Browser("Demo").Page("Login").WebEdit("username")'
        run = play(self, LIBRARY, [
            'Browser("Demo").Open("{service}/demo/login.html")',
            field + '.SimuClick()',
            'Browser("Demo").Key("normal", "Ab\\u4e2d !")',
            field + '.CheckProperty("value", 0, "^Ab\\u4e2d !$", 0, 1)',
            field + '.Set("")',
            'Browser("Demo").Key("spec", "20")',  # Caps Lock on: the typing turns it off first
            field + '.SimuClick()',
            'Browser("Demo").Key("normal", "Ab\\u4e2d !")',
            field + '.CheckProperty("value", 0, "^Ab\\u4e2d !$", 0, 1)',
            'Browser("Demo").Key("normal", "")',  # types nothing
            field + '.CheckProperty("value", 0, "^Ab\\u4e2d !$", 0, 1)',
        ])
        checks = [m[2] for m in run.messages if m[0] == 1267 and m[2] in (2, 3)]
        self.assertEqual(checks, [2, 2, 2], (run.messages, run.log[-3000:]))
        # The key step never logs what it typed (the check logs what it read).
        self.assertEqual([line for line in run.log.splitlines() if "browser.cpp" in line and "Ab\u4e2d" in line], [])

    def test_a_step_that_needs_the_stopped_service_fails_with_its_reason(self):
        run = play(self, LIBRARY, [
            'import os, time',
            'Browser("Demo").Open("{service}/demo/login.html")',
            'Browser("Demo").Page("Login").WebEdit("username").Set("tester")',
            'os.kill({service_pid}, 15)\r\ntime.sleep(1)',
            # The password's value is a run-time value that only the service has.
            'try:\r\n    Browser("Demo").Page("Login").WebEdit("password").Set("1", "2")\r\n'
            'except Exception as e:\r\n    print("value", e.args[0], e.details[0])',
        ])
        out = [line for line in run.stdout.split("\n") if line.startswith("value ")]
        self.assertEqual(out, ["value %d the step's value cannot be had." % E_FAIL], run.stdout + run.log[-3000:])
        # Open and the user name were done; once the service is gone the step cannot even
        # learn its id (0) and fails: nothing after the stop reports success.
        statuses = [(m[1], m[2]) for m in run.messages if m[0] == 1267 and m[2] != 0]
        self.assertEqual(statuses, [(1, 1), (2, 1), (0, 3)], (run.messages, run.log[-3000:]))
        self.assertIn("the service did not answer", run.log)


if __name__ == "__main__":
    unittest.main()
