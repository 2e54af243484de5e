"""Sorvane.so on the Internet Explorer stand-in (Chromium behind our launcher, headed under
Xvfb): the IE road finds the element, sets it or types into it, and reads the result back
through a check."""
import os
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from sorvane_package import E_FAIL, STAGE, Package, element, results  # noqa: E402
from webtestkit import PageServer, kill_all, started_with  # noqa: E402

LIBRARY = ('<?xml version="1.0" encoding="UTF-8"?><Root version="6.0">'
           '<Object type="Web" class="Browser" name="Shop"><Properties/>'
           '<Object type="Web" class="Page" name="Main"><Properties/>'
           + element("WebEdit", "name", "//INPUT[@id='name']")
           + element("WebButton", "go", "//BUTTON[@id='go']")
           + element("WebElement", "echo", "//SPAN[@id='echo']")
           + '</Object></Object></Root>')


class SorvaneIETest(unittest.TestCase):
    def test_set_on_the_ie_road(self):
        server = PageServer(os.path.join(os.path.dirname(os.path.abspath(__file__)), "pages"))
        with tempfile.TemporaryDirectory() as temp:
            try:
                package = Package(temp + "/pkg", url=server.url, browser="IEXPLORE.EXE", browser_path=STAGE + "/iexplore")
                with open(package.folder + "/shop.xml", "w") as f:
                    f.write(LIBRARY)
                package.link_stage("Varnok.so", "Brannick64")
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
                    call("keys", lambda: page.WebEdit("name").KeyInput("k 7", 0, 1))
                    page.WebButton("go").JsClick()
                    call("typed", lambda: page.WebElement("echo").CheckProperty("innertext", 0, "[k 7]", 0, 0))
                    b.CloseAll()
                    ''' % (server.url + "/shop.html"), timeout=200)
                self.assertEqual(done.returncode, 0, done.stderr)
                out = results(done.stdout)
                for name in ("open", "set", "click", "same", "keys", "typed"):
                    self.assertEqual(out[name][0], "ok", (name, done.stdout, package.log()[-3000:]))
                self.assertEqual(out["differs"], (str(E_FAIL), "CheckFailed"))
                self.assertEqual(server.posts, [])
            finally:
                kill_all(started_with(temp + "/pkg/registry.json"))
                server.stop()


if __name__ == "__main__":
    unittest.main()
