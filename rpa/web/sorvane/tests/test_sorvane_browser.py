"""Sorvane.so in Chromium with our extension, as a script host drives it: the object library
beside the script, Open, Set and click read back through checks, an element that appears
late, a missing one, and not one request to the service (headless); KeyInput with real keys
(headed). The browser path is a
wrapper that starts a window like Chromium's developer-mode notice in Chromium's process
group before it becomes Chromium: Open closes that one, never another program's."""
import os
import socket
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from sorvane_package import (E_FAIL, E_INVALIDARG, OBJECT_NOT_FOUND, OPEN_AND_SET, Package,  # noqa: E402
                             results)
from webtestkit import PageServer, WindowProcess, chromium_pids, kill_all  # noqa: E402

PAGES = os.path.join(os.path.dirname(os.path.abspath(__file__)), "pages")
NOTICE = os.environ["VL_NOTICE"]
WRAPPER = """#!/bin/sh
"{notice}" --detached > "{folder}/inner-notice.txt" 2>&1 < /dev/null &
echo $! > "{folder}/inner-notice.pid"
exec /usr/bin/chromium "$@"
"""


class SorvaneBrowserTest(unittest.TestCase):
    def test_steps_in_chromium(self):
        server = PageServer(PAGES)
        with tempfile.TemporaryDirectory() as temp:
            profile = temp + "/profile"
            wrapper = temp + "/chromium"
            with open(wrapper, "w") as f:
                f.write(WRAPPER.format(notice=NOTICE, folder=temp))
            os.chmod(wrapper, 0o755)
            outer = WindowProcess(NOTICE)
            try:
                package = Package(temp + "/pkg", url=server.url, browser="chrome.exe", browser_path=wrapper)
                package.link_stage("Calvor.so", "vl_chrome_extention")
                package.env.update(VL_CHROME_HEADLESS="1", VL_CHROME_USER_DATA_DIR=profile)
                done = package.run('''
                    root.LoadObjectLib(FOLDER + "/shop.tsl")
                    b = root.Browser("Shop")
                    call("open", lambda: b.Open(%r))
                    page = b.Page("Main")
                    edit = page.WebEdit("name")
                    echo = page.WebElement("echo")
                    call("set", lambda: edit.Set('say "hi" 中文'))
                    call("click", lambda: page.WebButton("go").JsClick())
                    call("same", lambda: echo.CheckProperty("outertext", 0, '[say "hi" 中文]', 0, 0))
                    call("differs", lambda: echo.CheckProperty("outertext", 0, "[other]", 0, 0))
                    call("fromservice", lambda: echo.CheckProperty("outertext", 1, "", 1, 0))
                    call("empty", lambda: edit.Set(""))
                    page.WebButton("go").JsClick()
                    call("cleared", lambda: echo.CheckProperty("outertext", 0, "[]", 0, 0))
                    call("output", lambda: page.WebEdit("pin").Output("value", 0, 0))
                    call("late", lambda: page.WebButton("late").JsClick())
                    call("exists", lambda: page.WebButton("late").CheckExist(1))
                    start = time.monotonic()
                    call("missing", lambda: page.WebButton("missing").JsClick())
                    print("searched", round(time.monotonic() - start, 1))
                    call("absent", lambda: page.WebButton("missing").CheckExist(1))
                    call("absentcheck", lambda: page.WebButton("missing").CheckProperty("outertext", 0, "x", 0, 0))
                    ''' % (server.url + "/shop.html"), timeout=200)
                self.assertEqual(done.returncode, 0, done.stderr)
                out = results(done.stdout)
                for name in ("open", "set", "click", "same", "empty", "cleared", "output", "late"):
                    self.assertEqual(out[name][0], "ok", (name, done.stdout))
                self.assertEqual(out["differs"], (str(E_FAIL), "CheckFailed"))
                self.assertEqual(out["absentcheck"], (str(E_FAIL), "CheckFailed"))
                self.assertEqual(out["fromservice"][0], str(E_INVALIDARG))
                self.assertEqual(out["exists"], ("ok", "-1"))
                self.assertEqual(out["absent"], ("ok", "0"))
                self.assertEqual(out["missing"], (str(OBJECT_NOT_FOUND), "ObjectNotFound"))
                self.assertGreaterEqual(float(out["searched"][0]), 4.9)
                self.assertLess(float(out["searched"][0]), 8)
                self.assertEqual(server.posts, [])
                log = package.log()
                self.assertIn("the value of element property(value) is ******.", log)
                self.assertNotIn("s3cret-pin", log)
                with open(temp + "/inner-notice.txt") as f:
                    self.assertIn("CLOSED", f.read())
                self.assertNotIn("CLOSED", outer.finish())
            finally:
                outer.kill()
                try:
                    with open(temp + "/inner-notice.pid") as f:
                        os.kill(int(f.read()), 9)
                except (OSError, ValueError):
                    pass
                kill_all(chromium_pids(profile))
                server.stop()

    def test_key_input_in_headed_chromium(self):
        # KeyInput types through real keys, so Chromium is headed on the test's display; the
        # flag and the count are taken and logged.
        server = PageServer(PAGES)
        with tempfile.TemporaryDirectory() as temp:
            profile = temp + "/profile"
            try:
                package = Package(temp + "/pkg", url=server.url, browser="chrome.exe",
                                  browser_path="/usr/bin/chromium")
                package.link_stage("Calvor.so", "vl_chrome_extention")
                package.env.pop("VL_CHROME_HEADLESS", None)
                package.env.update(VL_CHROME_USER_DATA_DIR=profile)
                done = package.run('''
                    root.LoadObjectLib(FOLDER + "/shop.tsl")
                    b = root.Browser("Shop")
                    call("open", lambda: b.Open(%r))
                    page = b.Page("Main")
                    call("keys", lambda: page.WebEdit("name").KeyInput("typed 12", 1, 2))
                    page.WebButton("go").JsClick()
                    call("typed", lambda: page.WebElement("echo").CheckProperty("outertext", 0, "[typed 12]", 0, 0))
                    page.WebEdit("name").Set("")
                    page.WebEdit("name").SimuClick()
                    call("normal", lambda: b.Key("normal", "Ab中 !"))
                    page.WebButton("go").JsClick()
                    call("read", lambda: page.WebElement("echo").CheckProperty("outertext", 0, r"^\[Ab中 !\]$", 0, 1))
                    ''' % (server.url + "/shop.html"), timeout=200)
                self.assertEqual(done.returncode, 0, done.stderr)
                out = results(done.stdout)
                for name in ("open", "keys", "typed", "normal", "read"):
                    self.assertEqual(out[name][0], "ok", (name, done.stdout, package.log()[-3000:]))
                self.assertIn("KeyInput flag 1, count 2.", package.log())
            finally:
                kill_all(chromium_pids(profile))
                server.stop()

    def test_bridge_port_taken(self):
        with tempfile.TemporaryDirectory() as temp, socket.socket() as taken:
            taken.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
            taken.bind(("127.0.0.1", 30755))
            taken.listen()
            package = Package(temp + "/pkg", browser="chrome.exe", browser_path="/usr/bin/chromium")
            package.link_stage("Calvor.so")
            done = package.run(OPEN_AND_SET, timeout=60)
            self.assertEqual(done.returncode, 0, done.stderr)
            out = results(done.stdout)
            for name in ("open", "set"):
                self.assertEqual(out[name][0], str(E_FAIL), done.stdout)
                self.assertIn("the Chrome bridge cannot start: 127.0.0.1:30755 is in use by another program",
                              out[name][1])


if __name__ == "__main__":
    unittest.main()
