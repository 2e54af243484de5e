"""Osprel.so registered into a private registry store, created by its ProgID from python3
through vlcom, and asked about the desktop fixture's windows in another process; then
unregistered. Needs a display."""
import json
import os
import subprocess
import tempfile
import unittest

import vlcom

REGSVR = os.environ["VL_REGSVR"]
SERVER = os.environ["VL_OSPREL"]
FIXTURE = os.environ["VL_DESKTOP_FIXTURE"]
CLSID = "{9435E087-071D-4EF5-BA69-7E5233E3D274}"
E_INVALIDARG = -2147024809


def regsvr(*args):
    return subprocess.run([REGSVR, *args], capture_output=True, text=True)


class Osprel(unittest.TestCase):
    def setUp(self):
        # The broker of the private runtime folder may still be leaving it at the end.
        self.folder = tempfile.TemporaryDirectory(ignore_cleanup_errors=True)
        os.environ["VL_REGISTRY_FILE"] = os.path.join(self.folder.name, "registry.json")
        runtime = os.path.join(self.folder.name, "rt")
        os.mkdir(runtime, 0o700)
        os.environ["VL_RUNTIME_DIR"] = runtime
        os.environ["VL_WINSYSD_IDLE_MS"] = "500"
        handles = os.path.join(self.folder.name, "handles")
        self.fixture = subprocess.Popen([FIXTURE], stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True,
                                        env=dict(os.environ, VL_FIXTURE_HANDLES=handles))
        self.assertEqual(self.fixture.stdout.readline().strip(), "ready")
        with open(handles, encoding="utf-8") as f:
            self.handles = {int(k): int(v) for k, v in (line.split() for line in f)}

    def tearDown(self):
        self.fixture.kill()
        self.fixture.wait()
        self.folder.cleanup()

    def test_registered_by_name_then_removed(self):
        done = regsvr(SERVER)
        self.assertEqual(done.returncode, 0, done.stderr)
        with open(os.environ["VL_REGISTRY_FILE"], encoding="utf-8") as f:
            text = json.dumps(json.load(f))
        for key in ("Osprel.StandardWindows.1", "Osprel.StandardWindows", "Apartment", CLSID):
            self.assertIn(key, text)

        windows = vlcom.Dispatch("Osprel.StandardWindows")
        edit, ok = self.handles[1001], self.handles[1003]
        self.assertEqual(windows.GetObjectAttr(edit, "text"), "Alice")
        self.assertEqual(windows.GetObjectAttr(edit, "Class_Name"), "Edit")
        self.assertEqual(windows.GetObjectAttr(edit, "attached_text"), "Name:")
        self.assertEqual(windows.GetObjectAttr(self.handles[1002], "text"), "")
        self.assertEqual(windows.GetObjectAttr(ok, "nope"), "未实现")
        self.assertEqual(windows.GetObjectAttr(-1, "text"), "")
        self.assertEqual(windows.GetObjectName(ok), "OK")
        description = windows.GetObjectAttrs(edit)
        self.assertIn('class="WinEdit"', description)
        ident = windows.GetObjectIdentAttrs(self.handles[0], edit, description)
        self.assertIn('<Ordinal value="0"', ident)
        with self.assertRaises(vlcom.COMError) as caught:
            windows.GetObjectAttrs(0x7FFFFFF0)
        self.assertEqual(caught.exception.hresult, E_INVALIDARG)
        del windows

        self.assertEqual(regsvr("-u", SERVER).returncode, 0)
        with self.assertRaises(vlcom.COMError):
            vlcom.Dispatch("Osprel.StandardWindows")


if __name__ == "__main__":
    unittest.main()
