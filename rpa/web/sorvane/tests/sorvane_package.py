"""Sorvane.so in a folder of its own with its Config.xml, registered in a private registry
store, and a child interpreter that drives it through vlcom (the package starts once per
process, from the Config.xml beside it)."""
import os
import shutil
import subprocess
import sys
import textwrap

STAGE = os.environ["VL_STAGE_DIR"]
REGSVR = os.environ["VL_REGSVR"]
SERVER = os.environ["VL_SORVANE"]

E_FAIL = -2147467259
E_INVALIDARG = -2147024809
OBJECT_NOT_FOUND = -2147446536  # 0x800090F8
NOT_SUPPORTED = -2147446766  # 0x80009012

CONFIG = """<?xml version="1.0" encoding="UTF-8"?>
<root>
  <URL><INTERF_URL url="{url}/interf"/><UPLOAD_URL url="{url}/upload"/></URL>
  <LOG logLevel="TRACE"/>
  <BROWSER runtime="{browser}">
    <item name="{browser}" path="{browser_path}"/>
  </BROWSER>
</root>
"""


def element(kind, name, xpath):
    """An element of the library, found by its path."""
    return ('<Object type="Web" class="%s" name="%s" identtype="0"><Properties>'
            '<item name="html tag" value="" match="1" pattern="0"/>'
            '<item name="xpath" value="&quot;%s&quot;" match="0" pattern="0"/></Properties></Object>' % (kind, name, xpath))


LIBRARY = ('<?xml version="1.0" encoding="UTF-8"?><Root version="6.0">'
           '<Object type="Web" class="Browser" name="Shop"><Properties/>'
           '<Object type="Web" class="Page" name="Main"><Properties/>'
           + element("WebEdit", "name", "//input[@id='name']")
           + element("WebButton", "go", "//button[@id='go']")
           + element("WebElement", "echo", "//span[@id='echo']")
           + element("WebEdit", "pin", "//input[@id='pin']")
           + element("WebButton", "late", "//button[@id='late']")
           + element("WebButton", "missing", "//button[@id='nothing-here']")
           + '</Object></Object>'
           '<Object type="Web" class="Browser" name=\'Say "hi" &apos;now&apos; 中文\'><Properties/></Object></Root>')


class Package:
    def __init__(self, folder, url="http://127.0.0.1:9", browser="firefox.exe", browser_path="/bin/true",
                 config=None):
        self.folder = folder
        os.makedirs(folder + "/Config")
        os.makedirs(folder + "/log")
        shutil.copy(SERVER, folder + "/Sorvane.so")
        with open(folder + "/Config/Config.xml", "w") as f:
            f.write(config if config is not None else
                    CONFIG.format(url=url, browser=browser, browser_path=browser_path))
        with open(folder + "/shop.xml", "w") as f:
            f.write(LIBRARY)
        with open(folder + "/shop.tsl", "w") as f:
            f.write("")
        self.env = dict(os.environ, VL_REGISTRY_FILE=folder + "/registry.json")
        self.regsvr(folder + "/Sorvane.so")

    def regsvr(self, *args):
        done = subprocess.run([REGSVR, *args], env=self.env, capture_output=True, text=True)
        if done.returncode != 0:
            raise RuntimeError(done.stderr)

    def run(self, code, root=True, timeout=120):
        """Runs `code` in a child interpreter with `vlcom` imported, FOLDER set, `call` defined
        and, unless told otherwise, the root object in `root`."""
        path = self.folder + "/child.py"
        with open(path, "w") as f:
            f.write("import sys, time, vlcom\nFOLDER = %r\n" % self.folder + CALL
                    + (ROOT if root else "") + textwrap.dedent(code))
        return subprocess.run([sys.executable, "-B", path], env=self.env, capture_output=True, text=True,
                              timeout=timeout)

    def registry(self):
        with open(self.folder + "/registry.json") as f:
            return f.read()

    def log(self):
        text = ""
        for name in sorted(os.listdir(self.folder + "/log")):
            with open(self.folder + "/log/" + name, encoding="utf-8", errors="replace") as f:
                text += f.read()
        return text


# Prints "name hresult description" for a failing call, "name ok <result>" otherwise.
CALL = '''
def call(name, f):
    try:
        print(name, "ok", f())
    except vlcom.COMError as e:
        print(name, e.hresult, e.details[0])
'''


ROOT = 'root = vlcom.Dispatch("Sorvane.SorvaneCom")\n'


def results(stdout):
    """The lines that CALL printed, by name: (outcome, rest)."""
    out = {}
    for line in stdout.splitlines():
        name, _, rest = line.partition(" ")
        outcome, _, detail = rest.partition(" ")
        out[name] = (outcome, detail)
    return out
