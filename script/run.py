"""The module every run script imports (``from run import *``).

The interpreter's first argument holds five comma-separated fields: the script folder, the
running dialog's window (decimal; 0 for none), the project, the user and the node. Importing
this module creates the web package's root object with them and loads the run's object
library, the XML file beside the script. Each step line then walks ``Browser`` -> ``Page`` ->
``Frame`` -> element; an error of a package ends the interpreter with its ``COMError``.
Desktop steps walk ``Window``/``Dialog`` -> control; the desktop package's root object is made
with the same context at the first of them.
"""
import atexit
import os
import sys

import vlcom

E_FAIL = -2147467259

# Desktop test objects that a step reaches only through its Window or Dialog, by object-type id.
DESKTOP_CONTAINED_KINDS = {
    1: "Static", 2: "WinButton", 3: "WinCalendar", 4: "WinCheckBox", 5: "WinComboBox", 7: "WinEdit",
    8: "WinEditor", 9: "WinList", 10: "WinListView", 11: "WinMenu", 12: "Osprel", 13: "WinRadioButton",
    14: "WinScrollBar", 15: "WinSpin", 16: "WinStatusBar", 17: "WinTab", 18: "WinToolbar", 19: "WinTreeView",
}

# Test objects that a step reaches only through its Browser, by object-type id.
CONTAINED_KINDS = {
    21: "Page", 22: "Frame", 23: "Image", 24: "Link", 25: "ViewLink", 26: "WebArea", 27: "WebButton",
    28: "WebCheckBox", 29: "WebEdit", 30: "WebElement", 31: "WebFile", 32: "WebList", 33: "WebRadio",
    34: "WebTable", 35: "WebXML",
}


def _fail(text):
    raise vlcom.COMError(E_FAIL, text, (text, "run", None, 0, None))


def _run_fields(argv):
    if len(argv) < 2:
        _fail("run: sys.argv[1] is missing (script folder,window,project,user,node)")
    fields = argv[1].split(",")
    if len(fields) != 5:
        _fail("run: sys.argv[1] must hold 5 comma-separated fields, not %d: %r" % (len(fields), argv[1]))
    folder, window, project, user, node = fields
    try:
        window = int(window, 10)
    except ValueError:
        _fail("run: the window field of sys.argv[1] is not a decimal number: %r" % window)
    if not -2**31 <= window < 2**32:
        _fail("run: the window field of sys.argv[1] is out of range: %d" % window)
    if window >= 2**31:
        window -= 2**32
    return folder, window, project, user, node


_objects = {}


def _give_context(root):
    folder, window, project, user, node = _run_fields(sys.argv)
    if window != 0:
        root.SetCallBackWnd(window)
    root.SetProjectID(project)
    root.SetUserID(user)
    root.SetNodeID(node)
    root.LoadObjectLib(os.path.abspath(sys.argv[0]))
    return root


def _start():
    _run_fields(sys.argv)
    _objects["root"] = _give_context(vlcom.Dispatch("Ferrund.FerrundCom"))


def _desktop():
    if "desktop" not in _objects:
        _objects["desktop"] = _give_context(vlcom.Dispatch("Mestrel.CMestrelCom"))
    return _objects["desktop"]


def Window(*strings):
    return _desktop().Window(*strings)


def Dialog(*strings):
    return _desktop().Dialog(*strings)


def _drop_objects():
    _objects.clear()


def Browser(name, *ignored):
    return _objects["root"].Browser(name)


def WebDialog(name):
    return _objects["root"].WebDialog(name)


def Script(name=None):
    return _objects["root"].Script(name)


def GetData(flow, key):
    return _objects["root"].GetData(flow, key)


def SetData(flow, key, value):
    return _objects["root"].SetData(flow, key, value)


def EndScript():
    """The last line of a run script: the interpreter ends as a normal exit would end it, less
    the tearing down of every module and library one by one. The script's threads are waited
    for and the exit handlers run (the test objects go, the packages shut down and free the
    bridge's port), the output is flushed, and the process ends with status 0."""
    threading = sys.modules.get("threading")
    if threading is not None:
        threading._shutdown()
    atexit._run_exitfuncs()
    for stream in (sys.stdout, sys.stderr):
        try:
            stream.flush()
        except (OSError, ValueError):
            pass
    os._exit(0)


def _contained(kind, containers):
    def reach(*ignored):
        _fail("%s must be reached through %s" % (kind, containers))
    reach.__name__ = kind
    return reach


for _kind in CONTAINED_KINDS.values():
    globals()[_kind] = _contained(_kind, "Browser(...)")
for _kind in DESKTOP_CONTAINED_KINDS.values():
    globals()[_kind] = _contained(_kind, "Window(...) or Dialog(...)")

__all__ = (["Browser", "WebDialog", "Script", "GetData", "SetData", "Window", "Dialog", "EndScript"] + list(CONTAINED_KINDS.values())
           + list(DESKTOP_CONTAINED_KINDS.values()))

# Registered after vlcom's own handler, so it runs first: no test object outlives the binding.
atexit.register(_drop_objects)
_start()
