"""Sorvane.so on the Internet Explorer stand-in (Chromium behind our launcher, headed under
Xvfb): the IE road finds the element, sets it and reads the result back through a check."""
import os
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from sorvane_package import E_FAIL, STAGE, Package, element, results  # noqa: E402
from test_sorvane_browser import Server  # noqa: E402

LIBRARY = ('<?xml version="1.0" encoding="UTF-8"?><Root version="6.0">'
           '<Object type="Web" class="Browser" name="Shop"><Properties/>'
           '<Object type="Web" class="Page" name="Main"><Properties/>'
           + element("WebEdit", "name", "//INPUT[@id='name']")
           + element("WebButton", "go", "//BUTTON[@id='go']")
           + element("WebElement", "echo", "//SPAN[@id='echo']")
           + '</Object></Object></Root>')


def started_with(marker):
    """Our processes whose environment holds `marker` (the launcher and its Chromium)."""
    pids = []
    for entry in os.listdir("/proc"):
        try:
            with open("/proc/%s/environ" % entry, "rb") as f:
                if entry.isdigit() and int(entry) != os.getpid() and marker.encode() in f.read():
                    pids.append(int(entry))
        except OSError:
            pass
    return pids


class SorvaneIETest(unittest.TestCase):
    def test_set_on_the_ie_road(self):
        server = Server(os.path.join(os.path.dirname(os.path.abspath(__file__)), "pages"))
        with tempfile.TemporaryDirectory() as temp:
            try:
                package = Package(temp + "/pkg", url=server.url, browser="IEXPLORE.EXE", browser_path=STAGE + "/iexplore")
                with open(package.folder + "/shop.xml", "w") as f:
                    f.write(LIBRARY)
                for name in ("Varnok.so", "Brannick64"):
                    os.symlink(os.path.join(STAGE, name), os.path.join(package.folder, name))
                package.env.pop("VL_IE_HEADLESS", None)
                package.env.update(TMPDIR=temp)
                done = package.run('''
                    root.LoadObjectLib(FOLDER + "/shop.tsl")
                    b = root.Browser("Shop")
                    call("open", lambda: b.Open(%r))
                    page = b.Page("Main")
                    call("set", lambda: page.WebEdit("name").Set("x 中文"))
                    call("click", lambda: page.WebButton("go").JsClick())
                    call("same", lambda: page.WebElement("echo").CheckProperty("innertext", 0, "[x 中文]", 0, 0))
                    call("differs", lambda: page.WebElement("echo").CheckProperty("innertext", 0, "[y]", 0, 0))
                    b.CloseAll()
                    ''' % (server.url + "/shop.html"), timeout=200)
                self.assertEqual(done.returncode, 0, done.stderr)
                out = results(done.stdout)
                for name in ("open", "set", "click", "same"):
                    self.assertEqual(out[name][0], "ok", (name, done.stdout, package.log()[-3000:]))
                self.assertEqual(out["differs"], (str(E_FAIL), "CheckFailed"))
                self.assertEqual(server.posts, [])
            finally:
                for pid in started_with(temp + "/pkg/registry.json"):
                    try:
                        os.kill(pid, 9)
                    except OSError:
                        pass
                server.stop()


if __name__ == "__main__":
    unittest.main()
