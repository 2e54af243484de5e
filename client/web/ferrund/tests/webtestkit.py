"""What the python tests of both web packages share: a package in a folder of its own,
registered in a private registry store; a window program in a process of its own; static
pages on loopback; a display of its own; and finding and ending the processes a test started."""
import atexit
import functools
import http.server
import os
import shutil
import subprocess
import sys
import threading
import time

REGSVR = os.environ["VL_REGSVR"]
STAGE = os.environ["VL_STAGE_DIR"]


class PackageFolder:
    """The package's file `name` copied into `folder` with Config/Config.xml and log/, and
    registered in a private registry store; `env` is the environment of its scripts."""

    def __init__(self, folder, server, name, config, env=None):
        self.folder = folder
        os.makedirs(folder + "/Config")
        os.makedirs(folder + "/log")
        shutil.copy(server, folder + "/" + name)
        with open(folder + "/Config/Config.xml", "w") as f:
            f.write(config)
        self.env = dict(os.environ, VL_REGISTRY_FILE=folder + "/registry.json", **(env or {}))
        self.regsvr(folder + "/" + name)

    def regsvr(self, *args):
        done = subprocess.run([REGSVR, *args], env=self.env, capture_output=True, text=True)
        if done.returncode != 0:
            raise RuntimeError(done.stderr)

    def link_stage(self, *names):
        """Puts the built files `names` (the bridge, the extension, helpers) beside the package."""
        for name in names:
            os.symlink(os.path.join(STAGE, name), os.path.join(self.folder, name))

    def run_script(self, text, args=(), timeout=120):
        """Runs `text` as child.py in a child interpreter (the package starts once per
        process, from the Config.xml beside it)."""
        path = self.folder + "/child.py"
        with open(path, "w") as f:
            f.write(text)
        try:
            return subprocess.run([sys.executable, "-B", path, *args], env=self.env, capture_output=True, text=True,
                                  timeout=timeout)
        except subprocess.TimeoutExpired as e:
            # A hung child: what it printed and the package's last log lines say where it stopped.
            raise AssertionError("the script hung; output: %r %r\nlog: %s" %
                                 (e.stdout, e.stderr, self.log()[-4000:])) from None

    def registry(self):
        with open(self.folder + "/registry.json") as f:
            return f.read()

    def log(self):
        text = ""
        for name in sorted(os.listdir(self.folder + "/log")):
            with open(self.folder + "/log/" + name, encoding="utf-8", errors="replace") as f:
                text += f.read()
        return text


class WindowProcess:
    """A program that makes a window, prints "HWND <n>" and runs until its stdin closes."""

    def __init__(self, program, *args):
        self.process = subprocess.Popen([program, *args], stdin=subprocess.PIPE, stdout=subprocess.PIPE, text=True)
        self.hwnd = int(self.process.stdout.readline().split()[1])

    def finish(self):
        """Closes its stdin and returns what it printed after the handle."""
        self.process.stdin.close()
        out = self.process.stdout.read()
        self.process.wait()
        self.process.stdout.close()
        return out

    def kill(self):
        if self.process.poll() is None:
            self.process.kill()
        self.process.wait()


class PageServer:
    """The pages of `folder` over HTTP on loopback; `posts` holds the paths posted to it."""

    def __init__(self, folder):
        posts = self.posts = []

        class Handler(http.server.SimpleHTTPRequestHandler):
            def log_message(self, *args):
                pass

            def do_POST(self):
                posts.append(self.path)
                self.send_response(200)
                self.end_headers()

        self.server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), functools.partial(Handler, directory=folder))
        self.url = "http://127.0.0.1:%d" % self.server.server_address[1]
        threading.Thread(target=self.server.serve_forever, daemon=True).start()

    def stop(self):
        self.server.shutdown()
        self.server.server_close()


def processes_with(marker, where):
    """Our processes but this one whose /proc/<pid>/<where> ("cmdline" or "environ") holds
    `marker`."""
    pids = []
    for entry in os.listdir("/proc"):
        if not entry.isdigit() or int(entry) == os.getpid():
            continue
        try:
            with open("/proc/%s/%s" % (entry, where), "rb") as f:
                if marker.encode() in f.read():
                    pids.append(int(entry))
        except OSError:
            pass
    return pids


def chromium_pids(profile):
    """The Chromium processes on the profile folder `profile`."""
    return processes_with(profile, "cmdline")


def started_with(marker):
    """The processes whose environment holds `marker` (an IE launcher a package started, and
    its Chromium)."""
    return processes_with(marker, "environ")


def kill_all(pids):
    for pid in pids:
        try:
            os.kill(pid, 9)
        except OSError:
            pass


def _display_answers(name, seconds):
    """Whether an X client can open the display within the time."""
    import ctypes
    import ctypes.util
    x11 = ctypes.CDLL(ctypes.util.find_library("X11"))
    x11.XOpenDisplay.restype = ctypes.c_void_p
    x11.XOpenDisplay.argtypes = [ctypes.c_char_p]
    x11.XCloseDisplay.argtypes = [ctypes.c_void_p]
    end = time.monotonic() + seconds
    while True:
        display = x11.XOpenDisplay(name.encode())
        if display:
            x11.XCloseDisplay(display)
            return True
        if time.monotonic() > end:
            return False
        time.sleep(0.1)


def use_private_display():
    """Starts an Xvfb of this test's own and points DISPLAY at it, for this process and what
    it starts: real pointer input and windows that no other test's window can cover. The
    server ends with this process. A server that names its display but then takes no client
    is replaced by another."""
    import tempfile
    failures = []
    for _ in range(3):
        read_end, write_end = os.pipe()
        errors = tempfile.TemporaryFile("w+")
        xvfb = subprocess.Popen(["Xvfb", "-displayfd", str(write_end), "-screen", "0", "1280x1024x24", "-nolisten",
                                 "tcp", "-noreset"], pass_fds=(write_end,), stdout=subprocess.DEVNULL, stderr=errors)
        os.close(write_end)
        # The server writes the number and the line's end apart, and dies if the second
        # write finds the pipe closed: read the whole line.
        with os.fdopen(read_end, "rb") as pipe:
            number = pipe.readline().decode().strip()
        if number and _display_answers(":" + number, 10):
            break
        xvfb.kill()
        xvfb.wait()
        errors.seek(0)
        failures.append("display %r: %s" % (number, errors.read()[-500:]))
    else:
        raise RuntimeError("Xvfb did not start: " + " | ".join(failures))
    if failures:
        print("private display: started again after " + " | ".join(failures), file=sys.stderr)
    atexit.register(lambda: (xvfb.terminate(), xvfb.wait()))
    os.environ["DISPLAY"] = ":" + number
    _private_display.update(process=xvfb, errors=errors)


_private_display = {}


def private_display_state():
    """For a test's failure message: whether this process's private display still runs, and
    what its server said."""
    xvfb = _private_display.get("process")
    if not xvfb:
        return "no private display"
    errors = _private_display["errors"]
    errors.seek(0)
    said = errors.read()[-1500:]
    errors.seek(0, 2)
    state = "running" if xvfb.poll() is None else "ended with %s" % xvfb.returncode
    return "display %s %s; it said: %s" % (os.environ.get("DISPLAY"), state, said)
