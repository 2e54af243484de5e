"""A debug run (error handling 0) of Ferrund.so in headed Chromium whose step's stored xpath
no longer matches the page: the tester, played from another process, chooses "Cause
Diagnosis", picks the element in the live page with the spy cursor (XTest), and finishes
the wizard; the repaired step goes to the service and the run clicks the picked element."""
import os
import subprocess
import sys
import threading
import time
import unittest
import urllib.parse

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from test_ferrund import post  # noqa: E402
import service_auth  # noqa: E402  (on the path test_ferrund sets)
from test_chrome_actions import FixtureServer, element, play  # noqa: E402

DRIVER = os.environ.get("VL_DIAGNOSIS_DRIVER", "")
WIZARD = "原因诊断"

LIBRARY = ('<?xml version="1.0" encoding="UTF-8"?><Root version="6.0">'
           '<Object type="Web" class="Browser" name="Demo"><Properties/>'
           '<Object type="Web" class="Page" name="Login"><Properties/>'
           + element("WebButton", "login", "//button[@id='gone']")
           + '</Object></Object></Root>')

# Chromium fills the screen; the wizard stands in its middle, the point is outside it.
CHROMIUM = ["--window-position=0,0", "--window-size=1280,1024"]
POINT = (110, 905)


def drive(*args, check=True):
    code = subprocess.run([DRIVER, *map(str, args)], timeout=120).returncode
    if check and code != 0:
        raise AssertionError("diagnosis_driver %s failed (%d)" % (" ".join(map(str, args)), code))
    return code


class Tester(threading.Thread):
    """Plays the tester at the dialogs while the run waits for them."""

    def __init__(self, finish=True, stop=False):
        super().__init__(daemon=True)
        self.finish = finish
        self.stop = stop
        self.error = None

    def run(self):
        try:
            drive("wait", "Running Error", 90000)
            if self.stop:
                drive("command", "Running Error", 2)
                return
            drive("command", "Running Error", 1011)
            drive("wait", WIZARD, 20000)
            if not self.finish:
                drive("command", WIZARD, 2)
                return
            drive("command", WIZARD, 255)
            time.sleep(4)  # the spy hook starts
            for dx in range(0, 30, 10):
                drive("move", POINT[0] + dx, POINT[1])
                time.sleep(0.3)
            drive("click", *POINT)
            time.sleep(5)  # the pick reads the element and captures it
            drive("command", WIZARD, 12324)
            time.sleep(1)
            drive("command", WIZARD, 12325)
            drive("gone", WIZARD, 30000)
        except Exception as e:  # noqa: BLE001
            self.error = e


class DiagnosisTest(unittest.TestCase):
    def setUp(self):
        self.fixture = FixtureServer()

    def tearDown(self):
        self.fixture.stop()

    def lines(self):
        return ['Browser("Demo").Open("%s/big.html")' % self.fixture.url,
                'try:\r\n    Browser("Demo").Page("Login").WebButton("login").SimuClick()\r\n'
                'except Exception as e:\r\n    print("missing", e.args[0], e.details[0])']

    def play_with(self, tester, **options):
        """Plays the run while `tester` answers its dialogs."""
        tester.start()
        run = play(self, LIBRARY, self.lines(), chromium_flags=CHROMIUM, **options)
        tester.join(60)
        self.assertIsNone(tester.error, run.log[-6000:])
        return run

    @staticmethod
    def statuses(run):
        return [(m[1], m[2]) for m in run.messages if m[0] == 1267]

    def test_a_picked_element_repairs_the_step_and_is_clicked(self):
        run = self.play_with(Tester(), inspect=self.check_service)
        self.assertNotIn("missing", run.stdout, run.log[-6000:])
        self.assertIn("update the object xml and script succeed.", run.log)
        self.assertIn("lclick occur.", run.log)
        # The login step (4) is done: the click went to the picked element.
        self.assertIn((4, 1), self.statuses(run), run.messages)

    def check_service(self, url, package_folder):
        xml = urllib.parse.unquote(post(url, "GET_STEP_XML", {"step_id": 4})["body"]["xml"])
        self.assertIn("//button[@id='big']", xml.replace("&apos;", "'").replace("&quot;", '"'))
        self.assertIn('identtype="0"', xml)
        script = urllib.parse.unquote(post(url, "GET_STEP_SCRIPT", {"step_id": 4})["body"]["object"])
        self.assertTrue(script.endswith('WebButton("login").'), script)
        image = urllib.parse.unquote(post(url, "GET_STEP_IMAGE", {"step_id": 4})["body"]["image"])
        with service_auth.urlopen(image) as reply:
            served = reply.read()
        captures = [n for n in os.listdir(package_folder + "/cache") if n.startswith("Object")]
        self.assertEqual(len(captures), 1, captures)
        with open(package_folder + "/cache/" + captures[0], "rb") as f:
            self.assertEqual(served, f.read())

    def test_giving_up_fails_the_step_and_raises(self):
        run = self.play_with(Tester(finish=False))
        self.assertIn("missing -2147446536 ObjectNotFound", run.stdout, run.log[-6000:])
        self.assertIn("user abandons problem solving.", run.log)
        self.assertIn((4, 3), self.statuses(run), run.messages)

    def test_stop_running_raises_without_a_report(self):
        run = self.play_with(Tester(stop=True))
        self.assertIn("missing -2147446536 ObjectNotFound", run.stdout, run.log[-6000:])
        self.assertNotIn("user abandons problem solving.", run.log)
        self.assertNotIn((4, 3), self.statuses(run), run.messages)


if __name__ == "__main__":
    unittest.main()
