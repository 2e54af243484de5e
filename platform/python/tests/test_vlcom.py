"""vlcom driving the test server library (VlTestServer.so), registered with regsvr into a
private registry store."""
import os
import subprocess
import sys
import tempfile
import threading
import time
import unittest

import vlcom

REGSVR = os.environ["VL_REGSVR"]
SERVER = os.environ["VL_TEST_SERVER"]
CLSID = "{6C1B8A52-3F0D-4C11-9B7E-2D5A90E4C7A1}"

OBJECT_NOT_FOUND = -2147446536          # 0x800090F8
DISP_E_BADPARAMCOUNT = -2147352562
DISP_E_TYPEMISMATCH = -2147352571
DISP_E_OVERFLOW = -2147352566
CO_E_CLASSSTRING = -2147221005
REGDB_E_CLASSNOTREG = -2147221164


def regsvr(*args):
    return subprocess.run([REGSVR, *args], capture_output=True, text=True)


class RegisteredServer(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.folder = tempfile.TemporaryDirectory()
        os.environ["VL_REGISTRY_FILE"] = os.path.join(cls.folder.name, "registry.json")
        done = regsvr(SERVER)
        if done.returncode != 0:
            raise RuntimeError(done.stderr)

    @classmethod
    def tearDownClass(cls):
        cls.folder.cleanup()

    def setUp(self):
        self.calc = vlcom.Dispatch("VlTest.Calculator")

    def test_methods_with_optional_arguments_left_out(self):
        self.assertEqual(self.calc.Add(2, 3), 5)
        self.assertEqual(self.calc.add(2), 12)  # b has the default 10
        self.assertEqual(self.calc.Join("a"), "a|<null>|<missing>")
        self.assertEqual(self.calc.Join("a", "b"), "a|b|<missing>")
        self.assertEqual(self.calc.Join("a", None, 2.5), "a|<null>|2.5")
        self.assertEqual(self.calc.Divide(17, 5), 3)

    def test_properties_and_chained_objects(self):
        self.calc.Total = 41
        self.assertEqual(self.calc.Total, 41)
        self.assertEqual(self.calc.Child("a").Child("b").Name, "a/b")
        self.assertEqual(vlcom.Dispatch(CLSID).Name, "")
        self.assertIs(vlcom.Dispatch(self.calc), self.calc)
        with self.assertRaises(AttributeError):
            self.calc.NoSuchMember
        self.assertFalse(hasattr(self.calc, "NoSuchMember"))

    def test_values_convert_both_ways(self):
        echo = self.calc.Echo
        for value in ["", "text 中文 😀", 0, -7, 2**31 - 1, 2**31, -2**40, 2**63 - 1, 1.5, True, False, None,
                      b"\x00\xff", (1, "a", (2.5, None))]:
            self.assertEqual(echo(value), value, repr(value))
            self.assertIs(type(echo(value)), type(value), repr(value))
        self.assertEqual(echo([1, 2]), (1, 2))
        self.assertEqual(echo(bytearray(b"ab")), b"ab")
        self.assertEqual(echo(self.calc), self.calc)
        self.assertIs(self.calc.IsPositive(0.5), True)
        self.assertEqual(self.calc.Add("40", 2.0), 42)
        with self.assertRaises(OverflowError):
            echo(2**64)
        with self.assertRaises(TypeError):
            echo(object())

    def test_self_containing_and_too_deep_lists_raise_type_error(self):
        def nested(depth, kind=list):
            value = 0
            for _ in range(depth):
                value = kind((value,))
            return value

        cyclic = [1, "a"]
        cyclic.append(cyclic)
        indirect = [1]
        indirect.append((2, [indirect]))
        for name, value in [("cyclic", cyclic), ("cyclic inside", [0, (cyclic,)]), ("indirect", indirect),
                            ("100,000 deep", nested(100000)), ("65 deep", nested(65))]:
            with self.subTest(name), self.assertRaises(TypeError):
                self.calc.Echo(value)
            with self.subTest(name + " as a property"), self.assertRaises(TypeError):
                self.calc.Total = value
        # The limit leaves real nesting alone, and one list twice side by side is no cycle.
        self.assertEqual(self.calc.Echo(nested(64)), nested(64, tuple))
        shared = [1]
        self.assertEqual(self.calc.Echo([shared, shared]), ((1,), (1,)))
        # Shared sub-lists count each time they are converted: 24 doublings would be 2**24 leaves.
        doubled = [1]
        for _ in range(24):
            doubled = [doubled, doubled]
        with self.assertRaises(TypeError):
            self.calc.Echo(doubled)
        self.assertEqual(len(self.calc.Echo(list(range(500000)))), 500000)
        self.assertEqual(self.calc.Add(2, 3), 5)

    def test_failures_raise_com_error(self):
        with self.assertRaises(vlcom.COMError) as caught:
            self.calc.Fail("ObjectNotFound")
        self.assertEqual(caught.exception.args, (OBJECT_NOT_FOUND, None, ("ObjectNotFound", "Error", None, 0, None)))
        self.assertEqual(caught.exception.hresult, OBJECT_NOT_FOUND)
        self.assertEqual(type(caught.exception).__module__, "_ctypes")
        self.assertEqual(type(caught.exception).__name__, "COMError")

        cases = [(lambda: self.calc.Add(), DISP_E_BADPARAMCOUNT),
                 (lambda: self.calc.Add(1, 2, 3), DISP_E_BADPARAMCOUNT),
                 (lambda: self.calc.Add("x", 1), DISP_E_TYPEMISMATCH),
                 (lambda: self.calc.Add(2**40, 1), DISP_E_OVERFLOW),
                 (lambda: vlcom.LoadServer("VlTest.NoSuchClass"), CO_E_CLASSSTRING),
                 (lambda: vlcom.LoadServer("{6C1B8A52-3F0D-4C11-9B7E-000000000000}"), REGDB_E_CLASSNOTREG),
                 (lambda: vlcom.Dispatch("VlTest.NoSuchClass"), CO_E_CLASSSTRING)]
        for call, hresult in cases:
            with self.assertRaises(vlcom.COMError) as caught:
                call()
            self.assertEqual(caught.exception.args[0], hresult)
        self.assertEqual(caught.exception.args[1], "Invalid class string")
        self.assertIn("VlTest.NoSuchClass", caught.exception.args[2][0])

    def test_unhandled_error_prints_what_the_runner_looks_for(self):
        script = "import vlcom\nvlcom.Dispatch('VlTest.Calculator').Fail('ObjectNotFound')\n"
        done = subprocess.run([sys.executable, "-c", script], capture_output=True, text=True)
        self.assertNotEqual(done.returncode, 0)
        self.assertEqual(done.stderr.strip().splitlines()[-1],
                         "_ctypes.COMError: (-2147446536, None, ('ObjectNotFound', 'Error', None, 0, None))")

    def test_load_server_maps_the_library_ahead_of_its_first_object(self):
        probe = ("import vlcom, sys\n%s\n"
                 "print(any(sys.argv[1] in line for line in open('/proc/self/maps')))\n"
                 "print(vlcom.Dispatch('VlTest.Calculator').Add(2, 3))\n")
        for load, mapped in (("", "False"), ("vlcom.LoadServer('VlTest.Calculator')", "True")):
            done = subprocess.run([sys.executable, "-B", "-c", probe % load, os.path.realpath(SERVER)],
                                  capture_output=True, text=True, timeout=60)
            self.assertEqual(done.stdout.split(), [mapped, "5"], done.stderr)

    def test_interpreter_exit_shuts_the_loaded_server_down_once(self):
        with tempfile.TemporaryDirectory() as folder:
            log = os.path.join(folder, "shutdown.log")
            env = dict(os.environ, VL_TEST_SHUTDOWN_FILE=log)
            for script, expected in (
                    ("import vlcom\n", ""),  # no server loaded
                    ("import vlcom\nkept = vlcom.Dispatch('VlTest.Calculator')\nkept.Add(1, 2)\n", "shutdown\n"),
                    ("import vlcom\nvlcom.Dispatch('VlTest.Calculator').Fail('ObjectNotFound')\n", "shutdown\n")):
                if os.path.exists(log):
                    os.remove(log)
                subprocess.run([sys.executable, "-B", "-c", script], env=env, capture_output=True, timeout=60)
                shut = open(log).read() if os.path.exists(log) else ""
                self.assertEqual(shut, expected, script)

    def test_long_calls_release_the_gil(self):
        ticks = []
        caller = threading.Thread(target=self.calc.Wait, args=(400,))
        caller.start()
        while caller.is_alive():
            ticks.append(1)
            time.sleep(0.01)
        caller.join()
        self.assertGreater(len(ticks), 5)


class Unregistered(unittest.TestCase):
    def test_unregistering_makes_creation_fail(self):
        with tempfile.TemporaryDirectory() as folder:
            os.environ["VL_REGISTRY_FILE"] = os.path.join(folder, "registry.json")
            self.assertEqual(regsvr(SERVER).returncode, 0)
            self.assertEqual(vlcom.Dispatch("VlTest.Calculator").Add(1, 1), 2)
            self.assertEqual(regsvr("-u", SERVER).returncode, 0)
            with self.assertRaises(vlcom.COMError) as caught:
                vlcom.Dispatch(CLSID)
            self.assertEqual(caught.exception.args[0], REGDB_E_CLASSNOTREG)
            self.assertEqual(caught.exception.args[1], "Class not registered")
            with self.assertRaises(vlcom.COMError) as caught:
                vlcom.Dispatch("VlTest.Calculator")
            self.assertEqual(caught.exception.args[0], CO_E_CLASSSTRING)


if __name__ == "__main__":
    unittest.main()
