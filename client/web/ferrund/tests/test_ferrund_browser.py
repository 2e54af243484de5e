"""The Browser test object with headless Chromium and our extension ("CHROME.EXE" in any
letter case selects it and starts the bridge): Open reaches the page
through the bridge that the package started, Close by a padded title closes its tab; with the
bridge's port held by another program the package refuses to start, saying why."""
import os
import socket
import sys
import tempfile
import time
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from test_ferrund import Package, Service  # noqa: E402
from webtestkit import chromium_pids, kill_all  # noqa: E402


class ChromiumBrowserTest(unittest.TestCase):
    def test_open_close_by_padded_title_and_sleep(self):
        with tempfile.TemporaryDirectory() as temp:
            service = Service(temp)
            profile = temp + "/profile"
            try:
                package = Package(temp + "/pkg", service.url, browser="CHROME.EXE", browser_path="/usr/bin/chromium")
                package.link_stage("Calvor.so", "vl_chrome_extention")
                package.env.update(VL_CHROME_HEADLESS="1", VL_CHROME_USER_DATA_DIR=profile)
                done = package.run("""
                    import time
                    root = vlcom.Dispatch("Ferrund.FerrundCom")
                    b = root.Browser("Demo")
                    start = time.monotonic()
                    b.Open(%r)
                    print(round(time.monotonic() - start))
                    b.Close("title", 0, "  Demo login  ", 0, 0)
                    b.Close("title", 0, "Demo login", 0, 0)
                    b.Sleep("1")
                    """ % (service.url + "/demo/login.html"))
                self.assertEqual(done.returncode, 0, done.stderr)
                self.assertLess(int(done.stdout.split()[0]), 30, "the page never became ready")
                statuses = [c["args"][0] for c in package.calls() if c["call"] == "SetObjectResult"]
                # Each action starts its step, then ends it.
                self.assertEqual(statuses, [0, 1] * 4)
                log = package.log()
                self.assertIn('"status":"complete"', log)
                self.assertEqual(log.count('"resp":{"closed":1}'), 1, log[-3000:])
                # That was its only tab: the browser ends.
                deadline = time.monotonic() + 15
                while chromium_pids(profile) and time.monotonic() < deadline:
                    time.sleep(0.2)
                self.assertEqual(chromium_pids(profile), [])
            finally:
                kill_all(chromium_pids(profile))
                service.stop()

    def test_a_held_bridge_port_ends_the_run_at_its_start_with_the_reason(self):
        with tempfile.TemporaryDirectory() as temp, socket.socket() as squatter:
            squatter.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
            squatter.bind(("127.0.0.1", 30755))
            squatter.listen()
            service = Service(temp)
            try:
                package = Package(temp + "/pkg", service.url, browser="chrome.exe", browser_path="/usr/bin/chromium")
                package.link_stage("Calvor.so", "vl_chrome_extention")
                start = time.monotonic()
                done = package.run("""
                    root = vlcom.Dispatch("Ferrund.FerrundCom")
                    root.Browser("Demo").Open("about:blank")
                    """)
                took = time.monotonic() - start
                self.assertNotEqual(done.returncode, 0, done.stdout)
                self.assertIn("the Chrome bridge cannot start: 127.0.0.1:30755 is in use by another program",
                              done.stderr)
                self.assertIn("_ctypes.COMError", done.stderr)  # what the run loop reads as the node's failure
                self.assertLess(took, 10, "the run waited for the bridge instead of ending")
                self.assertEqual(package.calls(), [])  # no step was started
            finally:
                service.stop()


if __name__ == "__main__":
    unittest.main()
