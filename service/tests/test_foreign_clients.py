"""What another local user, and a web page of another origin, can do to the local service:
neither can change the steps the next run plays nor read a report.

    test_foreign_clients.py OtherUser     # as the user nobody, without access to the client key
    test_foreign_clients.py ForeignPage   # a page of another origin in real Chromium
"""
import http.server
import json
import os
import shutil
import subprocess
import sys
import tempfile
import threading
import time
import unittest
import urllib.error
import urllib.parse
import urllib.request

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "scripts", "lib"))
import service_auth  # noqa: E402

SERVICE = os.environ["VL_SERVICE"]
STEP = "2"  # a step of the demo project's login module
HARMFUL = urllib.parse.quote("import os; os.system(\"touch /tmp/vl-owned\")")


def envelope(code, body):
    return json.dumps({"head": {"application": code}, "body": body}).encode()


class Service:
    """vantrel-service with the demo project, its key in a folder only this user can enter."""

    def __init__(self):
        self.folder = tempfile.mkdtemp(prefix="vl-foreign-")
        self.key_file = self.folder + "/client.key"
        self.log = self.folder + "/service.log"
        self.process = subprocess.Popen(
            [SERVICE, "--port", "0", "--db", self.folder + "/service.db", "--files-dir", self.folder + "/files",
             "--key-file", self.key_file, "--log", self.log, "--seed", "demo"], stdout=subprocess.PIPE, text=True)
        for line in self.process.stdout:
            if "listening on " in line:
                self.url = line.split("listening on ")[1].strip()
                break
        else:
            raise RuntimeError("the service did not come up")
        os.environ["VL_CLIENT_KEY_FILE"] = self.key_file

    def ask(self, code, body):
        with service_auth.urlopen(self.url + "/interf", data=envelope(code, body)) as reply:
            answer = json.load(reply)
        assert answer["head"]["code"] == 0, answer
        return answer["body"]

    def script(self):
        return self.ask("GET_STEP_SCRIPT", {"step_id": STEP})

    def report(self):
        """The address of an ended report, as a run prints it (with its token)."""
        run = {"project_id": "1", "run_id": "7", "user_id": "1", "request_id": "7", "runcases": []}
        with service_auth.urlopen(self.url + "/report/end", data=json.dumps(run).encode()) as reply:
            return json.load(reply)["url"]

    def log_text(self):
        with open(self.log, encoding="utf-8") as f:
            return f.read()

    def stop(self):
        self.process.terminate()
        self.process.wait()
        self.process.stdout.close()
        shutil.rmtree(self.folder, ignore_errors=True)


class OtherUser(unittest.TestCase):
    def setUp(self):
        if os.geteuid() != 0 or not shutil.which("runuser"):
            self.skipTest("needs root to act as the user nobody")
        self.service = Service()
        self.addCleanup(self.service.stop)

    def as_nobody(self, *argv):
        # The other user's tools are not ours: they run without a sanitizer preloaded.
        env = {k: v for k, v in os.environ.items() if k != "LD_PRELOAD"}
        return subprocess.run(["runuser", "-u", "nobody", "--"] + list(argv), capture_output=True, text=True,
                              timeout=30, env=env)

    def status_as_nobody(self, url, data=None, extra=()):
        argv = ["curl", "-s", "-o", "/dev/null", "-w", "%{http_code}"] + list(extra)
        if data is not None:
            argv += ["-H", "Content-Type: text/plain", "--data-binary", data]
        return self.as_nobody(*argv, url).stdout

    def test_nobody_can_neither_change_a_step_nor_read_a_report(self):
        before = self.service.script()
        report = self.service.report()
        # The key is out of reach, so the signing helper has nothing to sign with.
        self.assertNotEqual(self.as_nobody("cat", self.service.key_file).returncode, 0)
        helper = self.as_nobody("/usr/bin/python3", "-c", "import sys; sys.path.insert(0, %r); import service_auth; "
                                "service_auth.client_key()" % os.path.dirname(service_auth.__file__))
        self.assertIn("PermissionError", helper.stderr)

        update = envelope("UPDATE_STEP_SCRIPT", {"id": STEP, "script": HARMFUL}).decode()
        forged = {"X-VL-Request-Id": "0123456789abcdef0123", "X-VL-Timestamp": str(int(time.time() * 1000)),
                  "X-VL-Body-Digest": "0" * 64, "X-VL-Signature": "0" * 64}
        page = report.split("?")[0]
        attempts = [
            (self.service.url + "/interf", update, ()),
            (self.service.url + "/interf", update, sum((["-H", "%s: %s" % h] for h in forged.items()), [])),
            (page, None, ()),
            (page + "?format=json", None, ()),
            (page + "?t=4102444800000." + "0" * 64, None, ()),
            (page, None, ("-H", "Cookie: vl_report=4102444800000." + "0" * 64)),
            (self.service.url + "/report/", None, ()),
        ]
        for url, data, extra in attempts:
            self.assertEqual(self.status_as_nobody(url, data, extra), "403", (url, extra))
        self.assertEqual(self.service.script(), before)
        self.assertNotIn("vl-owned", json.dumps(before))
        # The demo site stays open to anyone.
        self.assertEqual(self.status_as_nobody(self.service.url + "/demo/login.html"), "200")
        # The user's own client, with the key, still gets both.
        with service_auth.urlopen(service_auth.with_query(report, "format=json")) as reply:
            self.assertEqual(json.load(reply)["run_id"], "7")


class ForeignPage(unittest.TestCase):
    """A page served from another port of the same machine: same site, another origin."""

    def setUp(self):
        self.service = Service()
        self.addCleanup(self.service.stop)
        self.profile = tempfile.mkdtemp(prefix="vl-foreign-profile-")
        self.addCleanup(shutil.rmtree, self.profile, True)
        self.done = threading.Event()

    def serve_page(self, html):
        done = self.done

        class Page(http.server.BaseHTTPRequestHandler):
            def do_GET(self):
                if self.path == "/done":
                    done.set()
                body = html.encode()
                self.send_response(200)
                self.send_header("Content-Type", "text/html; charset=utf-8")
                self.send_header("Content-Length", str(len(body)))
                self.end_headers()
                self.wfile.write(body)

            def log_message(self, *args):
                pass

        server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), Page)
        threading.Thread(target=server.serve_forever, daemon=True).start()
        self.addCleanup(server.server_close)
        self.addCleanup(server.shutdown)
        return "http://127.0.0.1:%d/" % server.server_address[1]

    def chromium(self, url, *extra):
        return subprocess.Popen(["chromium", "--headless=new", "--no-sandbox", "--disable-gpu", "--no-first-run",
                                 "--user-data-dir=" + self.profile] + list(extra) + [url],
                                stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)

    def test_a_page_of_another_origin_can_neither_change_a_step_nor_read_a_report(self):
        before = self.service.script()
        report = self.service.report()
        # The user has the report open in this browser: its cookie is there.
        opened = self.chromium(report, "--dump-dom")
        opened.wait(timeout=60)
        page = report.split("?")[0]
        update = envelope("UPDATE_STEP_SCRIPT", {"id": STEP, "script": HARMFUL}).decode()
        html = """<!DOCTYPE html><html><body><script>
          const post = fetch(%s, {method: "POST", mode: "no-cors", headers: {"Content-Type": "text/plain"},
                                  body: %s}).catch(() => 0);
          const read = fetch(%s, {mode: "no-cors", credentials: "include"}).catch(() => 0);
          Promise.all([post, read]).then(() => fetch("/done"));
        </script></body></html>""" % (json.dumps(self.service.url + "/interf"), json.dumps(update), json.dumps(page))
        browser = self.chromium(self.serve_page(html))
        try:
            self.assertTrue(self.done.wait(60), "the page did not finish")
        finally:
            browser.terminate()
            browser.wait()
        log = self.service.log_text()
        self.assertIn("request refused: POST /interf: it comes from a web page of another", log)
        self.assertIn("request refused: GET %s: it comes from a web page of another" % urllib.parse.urlsplit(page).path,
                      log)
        self.assertEqual(self.service.script(), before)


if __name__ == "__main__":
    unittest.main()
