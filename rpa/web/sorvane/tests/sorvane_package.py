"""Sorvane.so in a folder of its own with its Config.xml, registered in a private registry
store, and a child interpreter that drives it through vlcom (the package starts once per
process, from the Config.xml beside it)."""
import os
import textwrap

from webtestkit import PackageFolder

STAGE = os.environ["VL_STAGE_DIR"]
SERVER = os.environ["VL_SORVANE"]

E_FAIL = -2147467259
E_INVALIDARG = -2147024809
OBJECT_NOT_FOUND = -2147446536  # 0x800090F8
NOT_SUPPORTED = -2147446766  # 0x80009012
DISP_E_BADPARAMCOUNT = -2147352562  # 0x8002000E
DISP_E_TYPEMISMATCH = -2147352571  # 0x80020005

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


class Package(PackageFolder):
    def __init__(self, folder, url="http://127.0.0.1:9", browser="firefox.exe", browser_path="/bin/true",
                 config=None):
        super().__init__(folder, SERVER, "Sorvane.so", config if config is not None else
                         CONFIG.format(url=url, browser=browser, browser_path=browser_path))
        with open(folder + "/shop.xml", "w") as f:
            f.write(LIBRARY)
        with open(folder + "/shop.tsl", "w") as f:
            f.write("")

    def run(self, code, root=True, timeout=120):
        """Runs `code` in a child interpreter with `vlcom` imported, FOLDER set, `call` defined
        and, unless told otherwise, the root object in `root`."""
        return self.run_script("import sys, time, vlcom\nFOLDER = %r\n" % self.folder + CALL + (ROOT if root else "")
                               + textwrap.dedent(code), timeout=timeout)


# Prints "name hresult description" for a failing call, "name ok <result>" otherwise.
CALL = '''
def call(name, f):
    try:
        print(name, "ok", f())
    except vlcom.COMError as e:
        print(name, e.hresult, e.details[0])
'''


ROOT = 'root = vlcom.Dispatch("Sorvane.SorvaneCom")\n'

# Opens a page and sets a field: what a script does first.
OPEN_AND_SET = '''
root.LoadObjectLib(FOLDER + "/shop.tsl")
b = root.Browser("Shop")
call("open", lambda: b.Open("http://127.0.0.1:9/"))
call("set", lambda: b.Page("Main").WebEdit("name").Set("x"))
'''


def results(stdout):
    """The lines that CALL printed, by name: (outcome, rest)."""
    out = {}
    for line in stdout.splitlines():
        name, _, rest = line.partition(" ")
        outcome, _, detail = rest.partition(" ")
        out[name] = (outcome, detail)
    return out
