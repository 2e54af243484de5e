"""bench_case: the demo case (5 nodes, 24 steps) played through the web plug-in's RunCase by
vl-run-case, against demo_selenium.py doing the same steps with Python+Selenium, on the same
pages of a local service and on the same display (a private Xvfb when there is none). Each
run is timed from its start to its end, its browser start included; the medians of 5 runs
are compared. From the plug-in's time only the waits the web actions must make are taken
off: the 1000 ms pause after the picture of each real click, and the 100 ms glide of the
pointer onto the element of each action (ten moves 10 ms apart).
Ends with: RATIO case_vs_selenium <measured> goal 0.9"""
import fcntl
import os
import shutil
import signal
import socket
import statistics
import subprocess
import sys
import tempfile
import time
import urllib.request

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
BUILD = os.environ.get("VL_BUILD_DIR", os.path.join(ROOT, "build"))
STAGE = os.path.join(BUILD, "stage")
HERE = os.path.dirname(os.path.abspath(__file__))
ROUNDS = 5
CLICKS = 8  # SimuClick steps of the demo case
CLICK_PAUSE_S = 1.0
GLIDES = 12  # steps of the demo case that act on an element (Set, Select, SimuClick)
GLIDE_S = 0.1
# The Chrome bridge listens on a fixed port: one user of it at a time on this machine.
BRIDGE_LOCK = "/tmp/vl-bridge-30755.lock"


def free_port():
    with socket.socket() as s:
        s.bind(("127.0.0.1", 0))
        return s.getsockname()[1]


def wait_for(url, seconds=20):
    deadline = time.monotonic() + seconds
    while time.monotonic() < deadline:
        try:
            urllib.request.urlopen(url, timeout=1).close()
            return True
        except OSError:
            time.sleep(0.1)
    return False


def start_display(folder):
    """A private Xvfb that does not reset when its last client leaves; its DISPLAY value."""
    read_end, write_end = os.pipe()
    xvfb = subprocess.Popen(["Xvfb", "-displayfd", str(write_end), "-screen", "0", "1280x1024x24", "-nolisten", "tcp",
                             "-noreset"],
                            pass_fds=(write_end,), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    os.close(write_end)
    # The number and the line's end come in two writes; the server dies if the second finds
    # the pipe closed.
    with os.fdopen(read_end, "rb") as pipe:
        number = pipe.readline().decode().strip()
    if not number:
        raise SystemExit("bench_case: Xvfb did not start")
    return xvfb, ":" + number


def install_folder(folder, service):
    """The staged install with its own Config.xml pointing at the bench's service, and its
    own log and cache folders. Files are hard links into the stage."""
    install = os.path.join(folder, "install")
    subprocess.run(["cp", "-al", STAGE, install], check=True)
    for own in ("log", "cache", "Config"):
        shutil.rmtree(os.path.join(install, own), ignore_errors=True)
        os.makedirs(os.path.join(install, own))
    for name in os.listdir(os.path.join(STAGE, "Config")):
        with open(os.path.join(STAGE, "Config", name), encoding="utf-8") as f:
            text = f.read()
        with open(os.path.join(install, "Config", name), "w", encoding="utf-8") as f:
            f.write(text.replace("http://127.0.0.1:18765", service))
    for server in ("Ferrund.so", "Mestrel.so"):
        subprocess.run([os.path.join(install, "regsvr"), "-s", os.path.join(install, server)], check=True,
                       capture_output=True)
    return install


def demo_case_id(service):
    listing = subprocess.run(["/usr/bin/python3", os.path.join(ROOT, "scripts", "lib", "demo_case.py"), service],
                             check=True, capture_output=True, text=True).stdout
    for line in listing.splitlines():
        if line.startswith("CASE\t"):
            return line.split("\t")[1]
    raise SystemExit("bench_case: the service holds no demo case")


def timed(argv, cwd, env):
    start = time.monotonic()
    done = subprocess.run(argv, cwd=cwd, env=env, capture_output=True, text=True, timeout=300)
    seconds = time.monotonic() - start
    if done.returncode != 0:
        raise SystemExit("bench_case: %s ended with %d\n%s%s" % (argv[0], done.returncode, done.stdout, done.stderr))
    return seconds


def main():
    # A terminated bench still stops its service, display and browsers.
    signal.signal(signal.SIGTERM, lambda *_: sys.exit("bench_case: terminated"))
    folder = tempfile.mkdtemp(prefix="bench-case-")
    processes = []
    try:
        # The bench's own registry and window broker; every child inherits them.
        os.environ.update(VL_REGISTRY_FILE=os.path.join(folder, "registry.json"),
                          VL_RUNTIME_DIR=os.path.join(folder, "run"),
                          VL_CLIENT_KEY_FILE=os.path.join(folder, "client.key"))
        os.environ.pop("VL_CHROME_HEADLESS", None)
        os.makedirs(os.environ["VL_RUNTIME_DIR"], mode=0o700)
        env = dict(os.environ)
        if not env.get("DISPLAY"):
            xvfb, os.environ["DISPLAY"] = start_display(folder)
            env["DISPLAY"] = os.environ["DISPLAY"]
            processes.append(xvfb)
        port = free_port()
        service = "http://127.0.0.1:%d" % port
        processes.append(subprocess.Popen(
            [os.path.join(STAGE, "vantrel-service"), "--port", str(port), "--seed", "demo",
             "--db", os.path.join(folder, "service.db"), "--files-dir", os.path.join(folder, "files"),
             "--key-file", os.environ["VL_CLIENT_KEY_FILE"]],
            cwd=folder, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL))
        if not wait_for(service + "/version"):
            raise SystemExit("bench_case: the local service did not start")
        install = install_folder(folder, service)
        case_id = demo_case_id(service)

        plugin, selenium = [], []
        with open(BRIDGE_LOCK, "a") as lock:
            fcntl.flock(lock, fcntl.LOCK_EX)
            for round_number in range(ROUNDS):
                # A fresh profile each time: both browsers start from nothing.
                run_env = dict(env, VL_CHROME_USER_DATA_DIR=tempfile.mkdtemp(dir=folder, prefix="profile-"))
                plugin.append(timed(["./vl-run-case", "-p", "1", "-c", case_id, "-r", str(900 + round_number), "-u", "1"],
                                    install, run_env))
                selenium.append(timed(["/usr/bin/python3", os.path.join(HERE, "demo_selenium.py"), service], folder, env))
        plugin_median, selenium_median = statistics.median(plugin), statistics.median(selenium)
        pauses = CLICKS * CLICK_PAUSE_S + GLIDES * GLIDE_S
        print("plug-in runs (s): " + " ".join("%.2f" % s for s in plugin))
        print("selenium runs (s): " + " ".join("%.2f" % s for s in selenium))
        print("taken off the plug-in's median: %d clicks x %.0f ms pause after the click's picture + %d glides x "
              "%.0f ms = %.1f s" % (CLICKS, CLICK_PAUSE_S * 1000, GLIDES, GLIDE_S * 1000, pauses))
        print("plug-in %.2f s (%.2f s without the pauses), selenium %.2f s"
              % (plugin_median, plugin_median - pauses, selenium_median))
        print("RATIO case_vs_selenium %.2f goal 0.9" % ((plugin_median - pauses) / selenium_median))
    finally:
        for process in reversed(processes):
            process.terminate()
            process.wait()
        shutil.rmtree(folder, ignore_errors=True)
    return 0


if __name__ == "__main__":
    sys.exit(main())
