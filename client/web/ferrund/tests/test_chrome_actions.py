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
from test_ferrund import STAGE, OBJECT_NOT_FOUND, GOTO_NODE, Package, Receiver, Service  # noqa: E402
from test_ferrund_browser import chromium_pids  # noqa: E402

HEADER = ("#!/usr/bin/env python\r\n##### coding:utf8\r\nimport sys\r\n"
          "sys.path.append(sys.argv[1].split(',')[0])\r\nfrom run import *\r\n")


def element(kind, name, xpath):
    quoted = "&quot;%s&quot;" % xpath
    return ('<Object type="Web" class="%s" name="%s" identtype="0" ObjImage="" BgImage="">'
            '<Properties><item name="html tag" value="" match="1" pattern="0"/>'
            '<item name="xpath" value="%s" match="0" pattern="0"/></Properties></Object>' % (kind, name, quoted))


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


class ChromeActionsTest(unittest.TestCase):
    def test_login_steps_act_in_the_page_and_are_reported(self):
        with tempfile.TemporaryDirectory() as temp:
            service = Service(temp)
            receiver = Receiver("--ide")
            profile = temp + "/profile"
            try:
                package = Package(temp + "/pkg", service.url, browser="CHROME.EXE", browser_path="/usr/bin/chromium",
                                  server=os.path.join(STAGE, "Ferrund.so"))
                for name in ("Calvor.so", "vl_chrome_extention", "Brannick64"):
                    os.symlink(os.path.join(STAGE, name), os.path.join(package.folder, name))
                package.env.update(VL_CHROME_USER_DATA_DIR=profile, TMPDIR=temp)
                package.env.pop("VL_CHROME_HEADLESS", None)
                with open(package.folder + "/vl_1A2B.xml", "w") as f:
                    f.write(LIBRARY)
                steps = "\r\n".join([
                    'Browser("Demo").Open("%s/demo/login.html")' % service.url,
                    'Browser("Demo").Page("Login").WebEdit("username").Set("tester")',
                    'Browser("Demo").Page("Login").WebEdit("password").KeyInput("old")',
                    'Browser("Demo").Page("Login").WebEdit("password").KeyInput("Se\\u4e2dB!")',
                    'Browser("Demo").Page("Login").WebButton("login").MoveMouse()',
                    'Browser("Demo").Page("Login").WebButton("login").SimuClick()',
                    'print("exist", Browser("Demo").Page("Welcome").WebElement("greeting").CheckExist(5))',
                    'Browser("Demo").Page("Welcome").WebElement("greeting check")'
                    '.CheckProperty("outertext", 0, "  welcome, TESTER ", 0, 0)',
                    'Browser("Demo").Page("Welcome").WebElement("greeting text").Output("outertext", 0, 0)',
                    'try:\r\n    Browser("Demo").Page("Welcome").WebElement("greeting check")'
                    '.CheckProperty("outertext", 0, "^Welcome, t.*r$", 0, 1)\r\n'
                    'except Exception as e:\r\n    print("jump", e.args[0])',
                    'try:\r\n    Browser("Demo").Page("Login").WebButton("missing").JsClick()\r\n'
                    'except Exception as e:\r\n    print("missing", e.args[0])',
                    ""])
                script = package.folder + "/vl_1A2B.py"
                with open(script, "w", newline="") as f:
                    f.write(HEADER + steps)
                # A short synchronisation time-out keeps the missing element's wait small.
                with sqlite3.connect(temp + "/service.db") as db:
                    db.execute("UPDATE run_configs SET synctime_out = 3")
                # Output goes to files: the hook host that the package starts inherits them and
                # outlives the script while the IDE's window is there.
                with open(temp + "/out", "w+") as out, open(temp + "/err", "w+") as err:
                    try:
                        code = subprocess.run([sys.executable, script, "%s/script,%d,1,1,1" % (STAGE, receiver.hwnd)],
                                              env=package.env, stdout=out, stderr=err, timeout=240).returncode
                    except subprocess.TimeoutExpired:
                        self.fail("the run hangs:\n" + package.log()[-5000:])
                    out.seek(0)
                    err.seek(0)
                    stdout, stderr = out.read(), err.read()
                db = sqlite3.connect(temp + "/service.db")
                rows = db.execute("SELECT step_id, status, shot FROM step_statuses ORDER BY id").fetchall()
                checks = db.execute("SELECT step_id, value FROM check_values ORDER BY id").fetchall()
            finally:
                for pid in chromium_pids(profile) + chromium_pids(temp + "/pkg/"):
                    try:
                        os.kill(pid, 9)
                    except OSError:
                        pass
                service.stop()
            messages = receiver.messages()
            log = package.log()
            self.assertEqual(code, 0, stderr + log[-4000:])
            out = stdout.split("\n")
            self.assertIn("exist -1", out)
            self.assertTrue(any(line.startswith("missing %d" % OBJECT_NOT_FOUND) for line in out), stdout)
            # Each line starts its Browser's step (1, 0); then Open, Set, two key inputs, the
            # move and the click are done, the checks pass, the output is done; the missing
            # button reports nothing (error handling 0: it raises).
            statuses = [(m[1], m[2]) for m in messages if m[0] == 1267 and m[1:] != (1, 0)]
            self.assertEqual(statuses, [(1, 1), (2, 1), (3, 1), (3, 1), (4, 1), (4, 1), (5, 2), (6, 2), (7, 1), (6, 2)],
                             (messages, log[-3000:]))
            self.assertIn("lclick occur.", log)
            # The typed text never reaches the log.
            self.assertNotIn("Se中B!", log)
            # The page saw the typed user name and the real click: the welcome page greets.
            self.assertIn((6, "Welcome, tester"), [(s, v) for s, v in checks])
            shots = [shot for step, status, shot in rows if status == 1 and step in (2, 3, 4)]
            self.assertTrue(shots and all(shots), rows)
            self.assertEqual(os.listdir(temp) and [n for n in os.listdir(temp) if n.endswith(".jpg")], [])


if __name__ == "__main__":
    unittest.main()
