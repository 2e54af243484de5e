"""A run script's interpreter started ahead of need.

The runner starts this while the node before plays, with the environment and working folder
a run script gets. It loads what every run script loads first (the binding, and the web
package's library without starting the package: its start opens the browser bridge, which the
playing node still holds), then waits for one line on descriptor 3: a JSON array of the run
script's path and its argument. It then runs that script as the interpreter would have run
it (``python3 <script> <argument>``): as ``__main__``, with the same ``sys.argv``, and an
error's traceback without this file's frames. Descriptor 3 closed without a line: the
interpreter was not needed and ends quietly.
"""
import builtins
import importlib.machinery
import json
import os
import sys
import types

CONTROL = 3


def _load_ahead():
    # A failure here is left for the script: its own import meets it and reports it as usual.
    try:
        import vlcom
        vlcom.LoadServer("Ferrund.FerrundCom")
    except Exception:
        pass


def _await_script():
    with os.fdopen(CONTROL, "rb", buffering=0) as control:
        line = b""
        while not line.endswith(b"\n"):
            part = control.read(4096)
            if not part:
                break
            line += part
    if not line.endswith(b"\n"):
        os._exit(0)
    script, argument = json.loads(line.decode("utf-8"))
    return script, argument


def _own_frames_dropped(tb):
    while tb is not None and tb.tb_frame.f_code.co_filename == __file__:
        tb = tb.tb_next
    return tb


def _run(script, argument):
    sys.argv[:] = [script, argument]
    main = types.ModuleType("__main__")
    main.__dict__.update(__file__=script, __builtins__=builtins, __cached__=None, __annotations__={},
                         __loader__=importlib.machinery.SourceFileLoader("__main__", script))
    sys.modules["__main__"] = main
    try:
        with open(script, "rb") as source:
            text = source.read()
    except OSError as error:
        sys.stderr.write("%s: can't open file %r: [Errno %d] %s\n" % (sys.executable, script, error.errno,
                                                                       error.strerror))
        sys.exit(2)
    try:
        exec(compile(text, script, "exec"), main.__dict__)
    except SystemExit:
        raise
    except BaseException as error:
        # The hook prints the traceback the error carries.
        error.__traceback__ = _own_frames_dropped(error.__traceback__)
        sys.excepthook(type(error), error, error.__traceback__)
        sys.exit(1)


_load_ahead()
_run(*_await_script())
