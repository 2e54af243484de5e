"""bench_sorvane: Browser("b").Page("p").WebEdit("e").Set("x") through the process-automation
package (Sorvane.so) against the same step through the web package (Ferrund.so) as a run plays
it (run module, local service, a receiver window for the step statuses). One headless Chromium
with our extension holds the page; python3 processes of the two packages take turns, since
each starts the bridge on its one port. Each process sets once to warm up (its bridge and the
extension's connection), then times SETS sets; the medians of all timed sets are compared.
Ends with: RATIO sorvane_set <measured> goal 1.2"""
import fcntl
import os
import statistics
import subprocess
import sys
import tempfile
import time

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
BUILD = os.environ.get("VL_BUILD_DIR", os.path.join(ROOT, "build"))
STAGE = os.path.join(BUILD, "stage")
os.environ.update(VL_STAGE_DIR=STAGE, VL_REGSVR=os.path.join(STAGE, "regsvr"),
                  VL_SORVANE=os.path.join(STAGE, "Sorvane.so"), VL_FERRUND_TEST=os.path.join(STAGE, "FerrundTest.so"),
                  VL_SERVICE=os.path.join(STAGE, "vantrel-service"),
                  VL_RECEIVER=os.path.join(BUILD, "tests", "ferrund_msgreceiver"))
sys.path[:0] = [os.path.join(ROOT, "client/web/ferrund/tests"), os.path.join(ROOT, "rpa/web/sorvane/tests")]
import sorvane_package  # noqa: E402
import test_ferrund  # noqa: E402
from webtestkit import PageServer, chromium_pids, kill_all  # noqa: E402

ROUNDS = 5  # turns of each package
SETS = 4  # timed sets per turn: 20 per package
BRIDGE_LOCK = "/tmp/vl-bridge-30755.lock"
PAGE = "<html><head><title>Bench</title></head><body><input id='e'></body></html>"
LIBRARY = ('<?xml version="1.0" encoding="UTF-8"?><Root version="6.0">'
           '<Object type="Web" class="Browser" name="b"><Properties/>'
           '<Object type="Web" class="Page" name="p"><Properties/>'
           '<Object type="Web" class="WebEdit" name="e" identtype="0" ObjImage="" BgImage=""><Properties>'
           '<item name="html tag" value="" match="1" pattern="0"/>'
           '<item name="xpath" value="&quot;//input[@id=\'e\']&quot;" match="0" pattern="0"/>'
           '</Properties></Object></Object></Object></Root>')
# The body of both scripts: a warm-up set, then the timed ones, each printed in ms.
TIMED = """
import time as _t
Browser("b").Page("p").WebEdit("e").Set("warm")
for _i in range(%d):
    _s = _t.monotonic()
    Browser("b").Page("p").WebEdit("e").Set("x")
    print("set_ms", (_t.monotonic() - _s) * 1000)
""" % SETS


def timings(stdout):
    return [float(line.split()[1]) for line in stdout.splitlines() if line.startswith("set_ms ")]


def main():
    lock = open(BRIDGE_LOCK, "w")
    fcntl.flock(lock, fcntl.LOCK_EX)
    with tempfile.TemporaryDirectory() as temp:
        os.makedirs(temp + "/pages")
        with open(temp + "/pages/bench.html", "w") as f:
            f.write(PAGE)
        pages = PageServer(temp + "/pages")
        url = pages.url + "/bench.html"
        service = test_ferrund.Service(temp)
        receiver = test_ferrund.Receiver("--ide")
        profile = temp + "/profile"
        try:
            sorvane = sorvane_package.Package(temp + "/sorvane", url=service.url, browser="chrome.exe",
                                              browser_path="/usr/bin/chromium")
            sorvane.link_stage("Calvor.so", "vl_chrome_extention")
            with open(sorvane.folder + "/shop.xml", "w") as f:
                f.write(LIBRARY)
            ferrund = test_ferrund.Package(temp + "/ferrund", service.url, browser="CHROME.EXE",
                                           browser_path="/usr/bin/chromium", server=os.path.join(STAGE, "Ferrund.so"))
            ferrund.link_stage("Calvor.so", "vl_chrome_extention", "Brannick64")
            # The edit is a step of the played node's module, as the recorder leaves it.
            module = test_ferrund.post(service.url, "GET_MODULE_ID", {"id": "1"})["body"]["module_id"]
            test_ferrund.post(service.url, "ADD_STEP", dict(
                {k: "" for k in ("class", "text", "method_en", "method_zh", "params", "bg_image", "image", "object",
                                 "xml")}, module_id=module, object_type="0", name="e"))
            with open(ferrund.folder + "/vl_bench.xml", "w") as f:
                f.write(LIBRARY)
            with open(ferrund.folder + "/vl_bench.py", "w") as f:
                f.write("import sys\nsys.path.append(sys.argv[1].split(',')[0])\nfrom run import *\n" + TIMED)
            for package in (sorvane, ferrund):
                package.env.update(VL_CHROME_HEADLESS="1", VL_CHROME_USER_DATA_DIR=profile, VL_UNATTENDED="1",
                                   TMPDIR=temp)

            # The one browser and page, opened by the first process.
            opened = sorvane.run('root.LoadObjectLib(FOLDER + "/shop.tsl")\nroot.Browser("b").Open(%r)\n' % url)
            if opened.returncode != 0:
                raise SystemExit("bench_sorvane: the page did not open: " + opened.stderr[-2000:])

            times = {"sorvane": [], "ferrund": []}
            for _ in range(ROUNDS):
                done = sorvane.run('root.LoadObjectLib(FOLDER + "/shop.tsl")\nBrowser = root.Browser\n' + TIMED)
                if done.returncode != 0:
                    raise SystemExit("bench_sorvane: Sorvane's set failed: " + done.stderr[-2000:])
                times["sorvane"] += timings(done.stdout)
                done = subprocess.run([sys.executable, ferrund.folder + "/vl_bench.py",
                                       "%s/script,%d,1,1,1" % (STAGE, receiver.hwnd)], env=ferrund.env,
                                      capture_output=True, text=True, timeout=300)
                if done.returncode != 0:
                    raise SystemExit("bench_sorvane: Ferrund's set failed: " + done.stderr[-2000:])
                times["ferrund"] += timings(done.stdout)
        finally:
            kill_all(chromium_pids(profile))
            receiver.finish()
            service.stop()
            pages.stop()
    s, f = statistics.median(times["sorvane"]), statistics.median(times["ferrund"])
    print("Set through Sorvane: median %.1f ms of %d" % (s, len(times["sorvane"])))
    print("Set through Ferrund: median %.1f ms of %d" % (f, len(times["ferrund"])))
    print("RATIO sorvane_set %.2f goal 1.2" % (s / f))


if __name__ == "__main__":
    main()
