"""A debug run (error handling 0) of Ferrund.so whose step's stored xpath no longer matches
the page: the tester, played from another process, chooses "Cause Diagnosis", picks the
element in the live page with the spy cursor (XTest), and finishes the wizard; the repaired
step goes to the service and the run clicks the picked element. In headed Chromium, and on
the Internet Explorer stand-in with the button's Frame the one that is missing."""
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
import test_ie_actions  # noqa: E402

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
    if args[0] != "move":  # the tester's steps, for a run that hangs
        print("%s diagnosis_driver %s" % (time.strftime("%H:%M:%S"), " ".join(map(str, args))), file=sys.stderr,
              flush=True)
    code = subprocess.run([DRIVER, *map(str, args)], timeout=120).returncode
    if check and code != 0:
        raise AssertionError("diagnosis_driver %s failed (%d)" % (" ".join(map(str, args)), code))
    return code


def answer(*args):
    """What the driver prints."""
    done = subprocess.run([DRIVER, *map(str, args)], timeout=60, capture_output=True, text=True)
    if done.returncode != 0:
        raise AssertionError("diagnosis_driver %s failed (%d): %s"
                             % (" ".join(map(str, args)), done.returncode, done.stderr))
    return done.stdout.strip()


SCREENSHOTS = os.path.join(os.path.dirname(os.environ.get("VL_STAGE_DIR", ".")), "screenshots")


def marked_pixels(name, rect):
    """Saves the screen as build/screenshots/<name>.png; the red mark's pixels in `rect`."""
    os.makedirs(SCREENSHOTS, exist_ok=True)
    return int(answer("shot", os.path.join(SCREENSHOTS, name + ".png"), *rect))


class Tester(threading.Thread):
    """Plays the tester at the dialogs while the run waits for them."""

    def __init__(self, finish=True, stop=False, point=lambda: POINT):
        super().__init__(daemon=True)
        self.finish = finish
        self.stop = stop
        self.point = point
        self.error = None
        self.title = None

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
            self.title = answer("text", WIZARD, 1008)
            drive("command", WIZARD, 255)
            time.sleep(4)  # the spy hook starts
            point = self.point()
            # The pick is ready once the element under the pointer is marked (on a busy machine
            # the hook may take longer); after 20 s the click is tried anyway.
            area = (point[0] - 150, point[1] - 150, point[0] + 150, point[1] + 150)
            deadline = time.monotonic() + 20
            while True:
                for dx in range(0, 30, 10):
                    drive("move", point[0] + dx, point[1])
                    time.sleep(0.3)
                if time.monotonic() > deadline or marked_pixels("pick-waiting", area) > 0:
                    break
            drive("click", *point)
            time.sleep(5)  # the pick reads the element and captures it
            drive("command", WIZARD, 12324)
            time.sleep(1)
            drive("command", WIZARD, 12325)
            drive("gone", WIZARD, 30000)
        except Exception as e:  # noqa: BLE001
            print("tester: %r" % e, file=sys.stderr, flush=True)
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
        # Reported failed once, by the wizard's end; the action does not report it again.
        self.assertEqual(self.statuses(run).count((4, 3)), 1, run.messages)

    def test_the_element_under_the_pointer_is_marked_while_picking_and_not_after(self):
        # pick.html: a field at the bottom left, the button on the right third; the wizard
        # stands in the middle of the screen, clear of both.
        field_area, button_area = (0, 760, 420, 1024), (1000, 150, 1280, 1024)
        seen = {}

        class MarkWatcher(Tester):
            def run(self):
                try:
                    drive("wait", "Running Error", 90000)
                    drive("command", "Running Error", 1011)
                    drive("wait", WIZARD, 20000)
                    drive("command", WIZARD, 255)
                    time.sleep(4)  # the spy hook starts
                    for x in (180, 190, 200):
                        drive("move", x, 930)
                        time.sleep(0.3)
                    time.sleep(1.5)
                    seen["field while picking"] = marked_pixels("chrome-pick-mark", field_area)
                    for y in (580, 590, 600):
                        drive("move", 1150, y)
                        time.sleep(0.3)
                    time.sleep(1.5)
                    seen["field after leaving it"] = marked_pixels("chrome-pick-moved", field_area)
                    seen["button while picking"] = marked_pixels("chrome-pick-moved", button_area)
                    drive("click", 1150, 600)
                    time.sleep(5)  # the pick reads the element and captures it
                    seen["field after the pick"] = marked_pixels("chrome-pick-after", field_area)
                    seen["button after the pick"] = marked_pixels("chrome-pick-after", button_area)
                    drive("command", WIZARD, 12324)
                    time.sleep(1)
                    drive("command", WIZARD, 12325)
                    drive("gone", WIZARD, 30000)
                except Exception as e:  # noqa: BLE001
                    self.error = e

        tester = MarkWatcher()
        tester.start()
        run = play(self, LIBRARY, ['Browser("Demo").Open("%s/pick.html")' % self.fixture.url,
                                   'Browser("Demo").Page("Login").WebButton("login").SimuClick()'],
                   chromium_flags=CHROMIUM)
        tester.join(60)
        self.assertIsNone(tester.error, run.log[-6000:])
        trace = [line[-160:] for line in run.log.splitlines()
                 if "pointClient" in line or "GetElementInfoByPos" in line or "MouseMove" in line or "bridge" in line]
        self.assertGreater(seen["field while picking"], 100, (seen, trace[:40]))
        self.assertGreater(seen["button while picking"], 100, seen)
        for after in ("field after leaving it", "field after the pick", "button after the pick"):
            self.assertEqual(seen[after], 0, (after, seen))
        self.assertIn((4, 1), self.statuses(run), run.messages)

    def test_stop_running_raises_and_the_step_shows_failed(self):
        run = self.play_with(Tester(stop=True))
        self.assertIn("missing -2147446536 ObjectNotFound", run.stdout, run.log[-6000:])
        self.assertNotIn("user abandons problem solving.", run.log)
        self.assertEqual(self.statuses(run).count((4, 3)), 1, run.messages)


# On the stand-in the button's Frame is the one whose xpath is broken; a second Frame
# object, described rightly, reads the page's count after the click.
IE_LIBRARY = ('<?xml version="1.0" encoding="UTF-8"?><Root version="6.0">'
              '<Object type="Web" class="Browser" name="Demo"><Properties/>'
              '<Object type="Web" class="Page" name="Outer"><Properties/>'
              + element("Frame", "inner", "//iframe[@id='gone']",
                        extra=element("WebButton", "bump", "//BUTTON[@id='bump']"))
              + element("Frame", "kept", "//iframe[@id='inner']",
                        extra=element("WebElement", "bumped", "//SPAN[@id='bumped']"))
              + '</Object></Object></Root>')

# The stored step of the broken Frame: its chain down to the Frame.
FRAME_STEP_XML = ('<?xml version="1.0" encoding="UTF-8"?><Root version="6.0">'
                  '<Object type="Web" class="Browser" name="Demo"><Properties/>'
                  '<Object type="Web" class="Page" name="Outer"><Properties/>'
                  + element("Frame", "inner", "//iframe[@id='gone']") + '</Object></Object></Root>')


def frame_point():
    """A screen point inside the frame of outer.html (30 px margin, 400 x 160), clear of its
    button (the pick's click reaches the page too) and left of the wizard."""
    left, top = map(int, answer("origin", "Internet Explorer_Server").split())
    return left + 200, top + 150


class IEDiagnosisTest(unittest.TestCase):
    def setUp(self):
        self.fixture = FixtureServer()
        self.frame_step = None

    def tearDown(self):
        self.fixture.stop()

    def add_frame_step(self, url):
        module = post(url, "GET_MODULE_ID", {"id": "1"})["body"]["module_id"]
        reply = post(url, "ADD_STEP", {"module_id": module, "object_type": "0", "name": "inner", "class": "Frame",
                                       "text": "", "method_en": "", "method_zh": "", "params": "",
                                       "bg_image": "", "image": "", "object": 'Browser("Demo").Page("Outer").Frame("inner").',
                                       "xml": urllib.parse.quote(FRAME_STEP_XML)})
        self.frame_step = int(reply["body"]["id"])

    def check_frame_step(self, url, package_folder):
        xml = urllib.parse.unquote(post(url, "GET_STEP_XML", {"step_id": self.frame_step})["body"]["xml"])
        xml = xml.replace("&apos;", "'").replace("&quot;", '"')
        self.assertNotIn("gone", xml)
        self.assertIn("iframe", xml.lower())

    def test_a_missing_frame_is_repaired_under_its_own_step_and_the_button_clicked(self):
        tester = Tester(point=frame_point)
        tester.start()
        run = test_ie_actions.play(self, IE_LIBRARY, [
            'Browser("Demo").Open("%s/outer.html")' % self.fixture.url,
            'p = Browser("Demo").Page("Outer")',
            'try:\r\n    p.Frame("inner").WebButton("bump").SimuClick()\r\n'
            'except Exception as e:\r\n    print("missing", e.args[0], e.details[0])',
            'p.Frame("kept").WebElement("bumped").CheckProperty("innertext", 0, "1", 0, 0)'],
            setup=self.add_frame_step, unattended=False, inspect=self.check_frame_step)
        tester.join(60)
        self.assertIsNone(tester.error, run.log[-6000:])
        self.assertEqual(tester.title, "对象所在的Frame未找到")
        self.assertNotIn("missing", run.stdout, run.log[-6000:])
        self.assertIn("update the object xml and script succeed.", run.log)
        # The button (no step of the demo: 0) was clicked for real, and the count read back.
        statuses = [m[2] for m in run.messages if m[0] == 1267 and m[1] == 0]
        trace = [line[-200:] for line in run.log.splitlines()
                 if any(word in line for word in ("lclick", "ActiveWebBrowser", "GetEleClientRect", "SimuClick",
                                                  "ActureValue", "point", "E-20", "W-20"))]
        self.assertEqual(statuses, [1, 2], (run.messages, trace[-60:]))


if __name__ == "__main__":
    unittest.main()
