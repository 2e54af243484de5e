"""Sorvane.so without a browser: its registration beside the web package's, the root's four
members, the object library beside a script, and start-up from a bad Config.xml."""
import http.server
import os
import re
import sys
import tempfile
import threading
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from sorvane_package import (DISP_E_BADPARAMCOUNT, DISP_E_TYPEMISMATCH, E_FAIL, NOT_SUPPORTED,  # noqa: E402
                             OBJECT_NOT_FOUND, OPEN_AND_SET, STAGE, Package, results)

class SorvaneTest(unittest.TestCase):
    def setUp(self):
        self.temp = tempfile.TemporaryDirectory()
        self.addCleanup(self.temp.cleanup)

    def package(self, **kwargs):
        return Package(self.temp.name + "/pkg", **kwargs)

    def test_root_has_four_members_and_takes_names(self):
        package = self.package()
        done = package.run('''
            try:
                root.SetCallBackWnd(1)
            except AttributeError:
                print("callback unknown")
            call("noname", lambda: root.Browser(""))
            call("omitted", lambda: root.Browser())
            call("script", lambda: root.Script().BeginRun("x"))
            call("dialog", lambda: root.WebDialog("d") is not None)
            call("unbound", lambda: root.Browser("Shop", "ignored", "too") is not None)
            ''')
        self.assertEqual(done.returncode, 0, done.stderr)
        out = results(done.stdout)
        self.assertEqual(out["callback"], ("unknown", ""))
        for name in ("noname", "omitted"):
            self.assertEqual(out[name], (str(E_FAIL), "input params error."))
        self.assertEqual(out["script"][0], "ok")
        self.assertEqual(out["dialog"], ("ok", "True"))
        self.assertEqual(out["unbound"], ("ok", "True"))
        log = package.log()
        self.assertIn("Browser Failed Get Xml Node.", log)  # no library loaded yet
        self.assertIn("LOG-LEVEL：TRACE", log)

    def test_object_library_beside_the_script(self):
        package = self.package()
        folder = package.folder
        os.makedirs(folder + "/old.lib")
        for name in ("old.lib/shop", "old.lib/shop.xml", "bare.tsl"):
            with open(folder + "/" + name, "w") as f:
                f.write('<Root><Object class="Browser" name="Old"/></Root>' if name.endswith(".xml") else "")
        with open(folder + "/damaged.tsl", "w") as f:
            f.write("")
        with open(folder + "/damaged.xml", "w") as f:
            f.write("<Root><Object")
        done = package.run('''
            call("tsl", lambda: root.LoadObjectLib(FOLDER + "/shop.tsl"))
            call("missing", lambda: root.LoadObjectLib(FOLDER + "/none.tsl"))
            call("folder", lambda: root.LoadObjectLib(FOLDER + "/old.lib"))
            call("nolib", lambda: root.LoadObjectLib(FOLDER + "/bare.tsl"))
            call("damaged", lambda: root.LoadObjectLib(FOLDER + "/damaged.tsl"))
            root.Browser("Shop")
            root.Browser('Say "hi" ' + "'now' 中文")
            call("dotted", lambda: root.LoadObjectLib(FOLDER + "/old.lib/shop"))
            root.Browser("Old")
            ''')
        self.assertEqual(done.returncode, 0, done.stderr)
        out = results(done.stdout)
        self.assertEqual(out["tsl"][0], "ok")
        self.assertEqual(out["dotted"][0], "ok")
        for name in ("missing", "folder", "nolib", "damaged"):
            self.assertEqual(out[name][0], str(E_FAIL), name)
        self.assertTrue(out["nolib"][1].endswith("/bare.xml"), out["nolib"])
        # The damaged library left the one before in place: every name bound, quotes and all.
        self.assertEqual(package.log().count("Browser Failed Get Xml Node."), 0)

    def test_bad_config_fails_every_creation(self):
        cases = {
            "missing": None,
            "damaged": "<root><BROWSER",
            "no browser": '<?xml version="1.0"?><root><LOG logLevel="TRACE"/></root>',
        }
        for case, config in cases.items():
            with self.subTest(case):
                folder = self.temp.name + "/" + case.replace(" ", "-")
                package = Package(folder, config=config or "")
                if config is None:
                    os.remove(folder + "/Config/Config.xml")
                done = package.run('''
                    call("first", lambda: vlcom.Dispatch("Sorvane.SorvaneCom"))
                    call("again", lambda: vlcom.Dispatch("Sorvane.Browser"))
                    ''', root=False)
                self.assertEqual(done.returncode, 0, done.stderr)
                out = results(done.stdout)
                for name in ("first", "again"):
                    self.assertEqual(out[name][0], str(E_FAIL), done.stdout)
                    self.assertIn("failed to get webbrowser file", out[name][1])

    def test_open_by_browser_type(self):
        # A name that is no known browser is Internet Explorer; a path naming no file fails
        # before anything starts. Firefox is not driven.
        for browser, path, expected in (("msedge.exe", "/nonexistent/msedge", (str(E_FAIL), "can not find browser file : /nonexistent/msedge")),
                                        ("FIREFOX.EXE", "/bin/true", (str(NOT_SUPPORTED), None))):
            with self.subTest(browser):
                package = Package(self.temp.name + "/" + browser, browser=browser, browser_path=path)
                done = package.run('''
                    root.LoadObjectLib(FOLDER + "/shop.tsl")
                    b = root.Browser("Shop")
                    call("open", lambda: b.Open("http://127.0.0.1:9/"))
                    start = time.monotonic()
                    call("sleep", lambda: b.Sleep("abc"))
                    print("slept", round(time.monotonic() - start))
                    call("set", lambda: b.Page("Main").WebEdit("name").Set("x"))
                    ''')
                self.assertEqual(done.returncode, 0, done.stderr)
                out = results(done.stdout)
                self.assertEqual(out["open"][0], expected[0])
                if expected[1]:
                    self.assertEqual(out["open"][1], expected[1])
                self.assertEqual(out["sleep"][0], "ok")
                self.assertEqual(out["slept"][0], "0")
                # No Internet Explorer is open: the search of the IE road ends after 5 s.
                self.assertEqual(out["set"][0], str(NOT_SUPPORTED if browser == "FIREFOX.EXE" else OBJECT_NOT_FOUND))

    def test_script_host_forms(self):
        # The values are the arguments themselves: Set, Select and Open take one text, Sleep
        # needs its time, and KeyInput (WebElement's too) takes a flag and a count. Firefox
        # is not driven, so an accepted call ends in NOT_SUPPORTED at once.
        package = self.package(browser="firefox.exe")
        done = package.run('''
            root.LoadObjectLib(FOLDER + "/shop.tsl")
            b = root.Browser("Shop")
            page = b.Page("Main")
            edit = page.WebEdit("name")
            call("keys", lambda: edit.KeyInput("ab", 1, 3))
            call("keysdefault", lambda: edit.KeyInput("ab"))
            call("elementkeys", lambda: page.WebElement("echo").KeyInput("ab", 0, 1))
            call("set", lambda: edit.Set())
            call("settwo", lambda: edit.Set("1", "2"))
            call("keystext", lambda: edit.KeyInput("ab", "x"))
            call("opentwo", lambda: b.Open("http://127.0.0.1:9/", "1"))
            call("sleepnone", lambda: b.Sleep())
            call("sleep", lambda: b.Sleep("0"))
            ''')
        self.assertEqual(done.returncode, 0, done.stderr)
        out = results(done.stdout)
        for name in ("keys", "keysdefault", "elementkeys", "set"):
            self.assertEqual(out[name][0], str(NOT_SUPPORTED), (name, done.stdout))
        for name in ("settwo", "opentwo", "sleepnone"):
            self.assertEqual(out[name][0], str(DISP_E_BADPARAMCOUNT), (name, done.stdout))
        self.assertEqual(out["keystext"][0], str(DISP_E_TYPEMISMATCH), done.stdout)
        self.assertEqual(out["sleep"][0], "ok")
        self.assertIn("KeyInput flag 1, count 3.", package.log())

    def test_chrome_without_its_bridge_fails_each_call(self):
        package = self.package(browser="chrome.exe", browser_path="/usr/bin/chromium")  # no Calvor.so beside it
        done = package.run(OPEN_AND_SET)
        self.assertEqual(done.returncode, 0, done.stderr)
        out = results(done.stdout)
        for name in ("open", "set"):
            self.assertEqual(out[name], (str(E_FAIL), "the Chrome bridge (Calvor.so beside the package) cannot be loaded."))

    def test_registered_beside_the_web_package(self):
        package = self.package()
        ferrund = os.path.join(STAGE, "Ferrund.so")
        package.regsvr(ferrund)
        text = package.registry()
        for progid in ("Sorvane.SorvaneCom", "Sorvane.Browser", "Sorvane.Page", "Sorvane.Frame", "Ferrund.Browser"):
            self.assertIn('"%s"' % progid, text)
        # Removing either package leaves the other's classes and application in place.
        package.regsvr("-u", package.folder + "/Sorvane.so")
        text = package.registry()
        self.assertNotIn("Sorvane.Browser", text)
        self.assertIn("Ferrund.Browser", text)
        self.assertIn("{E17EFD20-5611-493A-A177-5AF1DA46E1C8}", text.upper())
        package.regsvr(package.folder + "/Sorvane.so")
        package.regsvr("-u", ferrund)
        text = package.registry()
        self.assertNotIn("Ferrund.Browser", text)
        done = package.run('call("browser", lambda: vlcom.Dispatch("Sorvane.Browser") is not None)\n')
        self.assertEqual(done.returncode, 0, done.stderr)
        self.assertEqual(results(done.stdout)["browser"], ("ok", "True"))

    def test_error_lines_post_no_usage_events(self):
        # Every address set (they are read in order up to the first missing), all on a
        # loopback server that records what is posted to it.
        posted = []

        class Recorder(http.server.BaseHTTPRequestHandler):
            def do_POST(self):
                posted.append(self.path)
                self.rfile.read(int(self.headers.get("Content-Length") or 0))
                self.send_response(200)
                self.end_headers()

            def log_message(self, *args):
                pass

        server = http.server.HTTPServer(("127.0.0.1", 0), Recorder)
        threading.Thread(target=server.serve_forever, daemon=True).start()
        try:
            with open(STAGE + "/Config/Config.xml") as f:
                config = re.sub(r"http://127\.0\.0\.1:\d+", "http://127.0.0.1:%d" % server.server_port, f.read())
            package = self.package(config=config)
            done = package.run('call("unbound", lambda: root.Browser("Shop").Page("Main") is not None)')
        finally:
            server.shutdown()
            server.server_close()
        self.assertEqual(done.returncode, 0, done.stderr)
        self.assertIn("Browser Failed Get Xml Node.", package.log())  # an ERROR line
        self.assertEqual([path for path in posted if "statistics" in path], [])


if __name__ == "__main__":
    unittest.main()
