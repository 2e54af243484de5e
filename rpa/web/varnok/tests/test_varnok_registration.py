"""Varnok.so registered with regsvr into a private registry store, then created by its ProgID
from python3 through vlcom and called by name; unregistered again."""
import json
import os
import subprocess
import tempfile
import unittest

import vlcom

REGSVR = os.environ["VL_REGSVR"]
SERVER = os.environ["VL_VARNOK"]
CLSID = "{440F9F7A-30CE-425E-A342-A0F5AE88D3E5}"
APPID = "{45B0940E-0FC9-4C93-9FFA-710DD4CA4BD9}"
E_FAIL = -2147467259
E_VARNOK_NO_ELEMENT = -2147446565  # 0x800090DB


def regsvr(*args):
    return subprocess.run([REGSVR, *args], capture_output=True, text=True)


class Registration(unittest.TestCase):
    def setUp(self):
        self.folder = tempfile.TemporaryDirectory()
        self.registry = os.path.join(self.folder.name, "registry.json")
        os.environ["VL_REGISTRY_FILE"] = self.registry

    def tearDown(self):
        self.folder.cleanup()

    def test_both_ways_and_by_name(self):
        done = regsvr(SERVER)
        self.assertEqual(done.returncode, 0, done.stderr)
        with open(self.registry, encoding="utf-8") as f:
            text = json.dumps(json.load(f))
        for key in ("Varnok.VarnokCom.1", "Programmable", APPID, "Varnok.so", "Apartment"):
            self.assertIn(key, text)

        proxy = vlcom.Dispatch("Varnok.VarnokCom")
        # No browser, document or element handed in: failures, not texts.
        for call, hresult in ((lambda: proxy.GetBrowserAttr(None, "title"), E_FAIL),
                              (lambda: proxy.GetPageName(None), E_FAIL),
                              (lambda: proxy.GetElementAttrs(None, 0), E_VARNOK_NO_ELEMENT)):
            with self.assertRaises(vlcom.COMError) as caught:
                call()
            self.assertEqual(caught.exception.hresult, hresult)
        del proxy

        self.assertEqual(regsvr("-u", SERVER).returncode, 0)
        with self.assertRaises(vlcom.COMError):
            vlcom.Dispatch("Varnok.VarnokCom")
        with self.assertRaises(vlcom.COMError):
            vlcom.Dispatch(CLSID)


if __name__ == "__main__":
    unittest.main()
