"""The web package's classes in FerrundTest.so (element actions and step reporter replaced by
a stand-in that records each call), driven from python3 through vlcom against the local
service, with a receiver window in another process. Each run is a child interpreter, since
the package starts once per process from the Config.xml beside it."""
import json
import os
import re
import shutil
import sqlite3
import subprocess
import sys
import tempfile
import textwrap
import time
import unittest
import urllib.parse
from xml.etree import ElementTree

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
SCRIPTS_LIB = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "..", "..", "scripts", "lib")
sys.path.insert(0, SCRIPTS_LIB)
# REGSVR is taken from here by the desktop package's tests.
import service_auth  # noqa: E402
from webtestkit import REGSVR, PackageFolder, WindowProcess  # noqa: E402,F401

STAGE = os.environ["VL_STAGE_DIR"]
SERVER = os.environ["VL_FERRUND_TEST"]
SERVICE = os.environ["VL_SERVICE"]
RECEIVER = os.environ["VL_RECEIVER"]

E_FAIL = -2147467259
OBJECT_NOT_FOUND = -2147446536
GOTO_NODE = -2147446507
NOT_SUPPORTED = -2147446766  # 0x80009012

CONFIG = """<?xml version="1.0" encoding="UTF-8"?>
<root>
  <URL><INTERF_URL url="{url}/interf"/><UPLOAD_URL url="{url}/upload"/></URL>
  <RC language="{language}"/>
  <LOG logLevel="TRACE"/>
  <RUN error_handling="0"/>
  <BROWSER runtime="{browser}">
    <item name="{browser}" path="{browser_path}"/>
  </BROWSER>
</root>
"""

LIBRARY = """<?xml version="1.0" encoding="UTF-8"?>
<Root version = "6.0">
  <Object type="Web" class="Browser" name="Demo">
    <Object type="Web" class="Page" name="Login">
      <Object type="Web" class="WebEdit" name="username" identtype="0" BgImage="bg-user.png">
        <Properties>
          <item name="html tag" value="INPUT" match="1" pattern="0"/>
          <item name="xpath" value="//input[@id='username']" match="0" pattern="0"/>
          <item name="outertext" value="" match="0" pattern="0"/>
          <item name="index" value="3" match="0" pattern="0"/>
        </Properties>
      </Object>
      <Object type="Web" class="Frame" name="inner">
        <Properties/>
        <Object type="Web" class="WebButton" name="login"><Properties/></Object>
      </Object>
    </Object>
  </Object>
  <Object type="Web" class="Browser" name='Say "hi" &apos;now&apos; 中文'>
    <Object type="Web" class="Page" name="p"/>
  </Object>
  <Object type="Web" class="WebDialog" name="confirm">
    <Properties><item name="accept" value="true"/><item name="promptText" value=""/></Properties>
  </Object>
</Root>
"""


def post(url, code, body):
    request = json.dumps({"head": {"application": code}, "body": body}).encode()
    with service_auth.urlopen(url + "/interf", data=request) as reply:
        return json.loads(reply.read().decode())


class Service:
    """vantrel-service with the demo project on a free loopback port. Its client key signs the
    requests of this process and of the programs it starts."""

    def __init__(self, folder):
        os.environ["VL_CLIENT_KEY_FILE"] = folder + "/client.key"
        self.process = subprocess.Popen(
            [SERVICE, "--port", "0", "--db", folder + "/service.db", "--files-dir", folder + "/files",
             "--key-file", folder + "/client.key", "--log", folder + "/service.log", "--seed", "demo"],
            stdout=subprocess.PIPE, text=True)
        marker = "listening on "
        for line in self.process.stdout:
            if marker in line:
                self.url = line.split(marker)[1].strip()
                return
        raise RuntimeError("the service did not come up")

    def stop(self):
        self.process.terminate()
        self.process.wait()
        self.process.stdout.close()


class Receiver(WindowProcess):
    """The runner's window in a process of its own."""

    def __init__(self, *args):
        super().__init__(RECEIVER, *args)

    def messages(self):
        return [tuple(int(x) for x in line.split()[1:]) for line in self.finish().splitlines()
                if line.startswith("MSG")]


class Package(PackageFolder):
    """FerrundTest.so in a folder of its own with its Config.xml and language libraries,
    registered in a private registry store."""

    def __init__(self, folder, url, language="en", browser="firefox.exe", browser_path="/bin/true", rc=True,
                 server=SERVER):
        os.makedirs(folder)
        if rc:
            os.symlink(STAGE + "/rc", folder + "/rc")
        super().__init__(folder, server, "FerrundTest.so",
                         CONFIG.format(url=url, language=language, browser=browser, browser_path=browser_path),
                         env=dict(VL_FERRUND_STANDIN_LOG=folder + "/calls.jsonl",
                                  VL_FERRUND_STANDIN_SCRIPT=folder + "/script.json"))
        with open(folder + "/steps.xml", "w") as f:
            f.write(LIBRARY)
        with open(folder + "/steps.py", "w") as f:
            f.write("")

    def script(self, answers):
        with open(self.folder + "/script.json", "w") as f:
            json.dump(answers, f)

    def run(self, code, args=()):
        """Runs `code` in a child interpreter; `root` is ready unless the code makes its own."""
        if os.path.exists(self.folder + "/calls.jsonl"):
            os.remove(self.folder + "/calls.jsonl")
        return self.run_script("import sys, vlcom\n" + textwrap.dedent(code), args)

    def calls(self):
        try:
            with open(self.folder + "/calls.jsonl") as f:
                return [json.loads(line) for line in f]
        except FileNotFoundError:
            return []


ROOT = """
root = vlcom.Dispatch("Ferrund.FerrundCom")
root.SetProjectID("1"); root.SetUserID("1"); root.SetNodeID("1")
root.LoadObjectLib(sys.argv[1])
"""


class WithService(unittest.TestCase):
    """One service and one package for the tests of a class."""

    @classmethod
    def setUpClass(cls):
        cls.temp = tempfile.TemporaryDirectory()
        cls.service = Service(cls.temp.name)
        cls.package = Package(cls.temp.name + "/pkg", cls.service.url)

    @classmethod
    def tearDownClass(cls):
        cls.service.stop()
        cls.temp.cleanup()


class FerrundTest(WithService):
    def setUp(self):
        self.package.script({})

    def run_ok(self, code):
        done = self.package.run(ROOT + textwrap.dedent(code), [self.package.folder + "/steps.py"])
        self.assertEqual(done.returncode, 0, done.stderr)
        return done

    def test_registration_writes_and_removes_every_class(self):
        with open(self.package.folder + "/registry.json") as f:
            text = f.read()
        for progid in ("Ferrund.FerrundCom", "Ferrund.Browser", "Ferrund.Page", "Ferrund.Frame"):
            self.assertIn('"%s"' % progid, text)
            self.assertIn('"%s.1"' % progid, text)
        for clsid in ("{6ABFF605-F9FB-476C-A147-10019424A45E}", "{8F661654-BB25-420B-B3A2-EEADB736F725}",
                      "{0DC8680F-6AAF-469A-BFC2-B90A5A948B8A}", "{5AA9404A-64E0-41D1-8EFB-59E7CA4FA148}"):
            self.assertIn(clsid, text)
        self.assertNotIn("Ferrund.WebEditVl", text)
        # The classes without a ProgID carry Version "1.0"; the four with one do not.
        classes = json.loads(text)["HKEY_CLASSES_ROOT"]["CLSID"]
        self.assertEqual(classes["{06D202D8-031C-45BF-8CBC-362763BA32E0}"]["Version"], {"": "1.0"})
        self.assertIn("Programmable", classes["{06D202D8-031C-45BF-8CBC-362763BA32E0}"])
        self.assertNotIn("Version", classes["{6AAF512C-591D-4390-AD7C-F780CCA7D801}"])
        with tempfile.TemporaryDirectory() as other:
            package = Package(other + "/pkg", self.service.url)
            package.regsvr("-u", package.folder + "/FerrundTest.so")
            with open(package.folder + "/registry.json") as f:
                text = f.read()
            self.assertNotIn("Ferrund", text)
            self.assertNotIn("6ABFF605", text)

    def test_step_chain_binds_descriptions_steps_and_parents(self):
        self.run_ok("""
            root.Browser("Demo").Page("Login").WebEdit("username").Set("x")
            page = root.Browser("Demo").Page("Login")
            frame = page.Frame("inner")
            frame.WebButton("login").SimuClick()
            """)
        calls = self.package.calls()
        # The Browser heading these lines is the Open step's (1): the lines start no step of it.
        self.assertEqual([c for c in calls if c["call"] == "SetObjectResult"], [])
        set_call = next(c for c in calls if c["call"] == "Set")
        self.assertEqual((set_call["class"], set_call["name"], set_call["step"], set_call["node"]),
                         ("WebEdit", "username", "2", "1"))
        self.assertEqual(set_call["args"], ["x", ""])
        self.assertIn('class="WebEdit"', set_call["xml"])
        self.assertIn('micclass="WebEdit"', set_call["xml"])
        self.assertEqual([p.split(":")[:2] for p in set_call["parents"]], [["Page", "Login"], ["Browser", ""]])
        click = next(c for c in calls if c["call"] == "SimuClick")
        self.assertEqual((click["class"], click["name"], click["step"]), ("WebButton", "login", "4"))
        self.assertEqual([p.split(":")[:2] for p in click["parents"]],
                         [["Frame", "inner"], ["Page", "Login"], ["Browser", ""]])

    def test_running_library_with_one_chain_per_step_binds_every_step(self):
        # The running XML as the run thread writes it for the demo seed's "Log in" module: the
        # top Object of each step's description under Root, so "Demo" first appears without a
        # page (the Open step) and the pages sit in later copies of it.
        module = post(self.service.url, "GET_MODULE_ID", {"id": "1"})["body"]["module_id"]
        steps = post(self.service.url, "GET_MODULE_STEPS", {"module_id": module})["body"]
        running = ElementTree.Element("Root", version="6.0")
        lines = []
        arguments = {"Open": '("http://127.0.0.1/")', "Set": '("x")', "SimuClick": "()", "CheckExist": "(1)",
                     "CheckProperty": '("outertext", 0, "Welcome", 0, 1)', "Output": '("outertext", 1, 2)'}
        for step in steps:
            xml = urllib.parse.unquote_plus(post(self.service.url, "GET_STEP_XML", {"step_id": step["id"]})["body"]["xml"])
            running.append(ElementTree.fromstring(xml.encode()).find("Object"))
            script = post(self.service.url, "GET_STEP_SCRIPT", {"step_id": step["id"]})["body"]
            lines.append(urllib.parse.unquote_plus(script["object"]) + step["method_en"] + arguments[step["method_en"]])
        self.assertEqual(len(steps), 8)
        self.assertEqual(running[0].find("Object"), None)
        ElementTree.ElementTree(running).write(self.package.folder + "/running.xml", encoding="UTF-8")
        with open(self.package.folder + "/running.py", "w") as f:
            f.write("")
        code = "".join("try:\n    root.%s\nexcept vlcom.COMError as e:\n    print(e.hresult)\n" % line for line in lines)
        done = self.package.run(ROOT + code, [self.package.folder + "/running.py"])
        self.assertEqual(done.returncode, 0, done.stderr)
        self.assertEqual(done.stdout.split(), [str(NOT_SUPPORTED)])  # Open, on this package's browser
        acted = [c for c in self.package.calls() if c["call"] != "SetObjectResult"]
        self.assertEqual([(c["class"], c["name"]) for c in acted], [(s["class"], s["name"]) for s in steps[1:]])
        for call in acted:
            self.assertIn('name="%s"' % call["name"], call["xml"])
            self.assertTrue(all(int(p.split(":")[2]) > 0 for p in call["parents"]), call["parents"])

    def test_frame_temporary_released_before_the_element_acts(self):
        # The Frame object is gone when Set runs; its description must still serve the element.
        self.run_ok("""
            import gc
            edit = root.Browser("Demo").Page("Login").Frame("inner").WebButton("login")
            gc.collect()
            edit.JsClick(); edit.JsClick(5, 6)
            """)
        clicks = [c for c in self.package.calls() if c["call"] == "Click"]
        self.assertEqual([c["args"] for c in clicks], [[0, 0], [5, 6]])
        for c in clicks:
            self.assertIn('name="login"', c["xml"])
            self.assertTrue(all(int(p.split(":")[2]) > 0 for p in c["parents"][:2]), c["parents"])

    def test_element_arguments_and_results(self):
        self.package.script({"CheckExist": {"result": -1}})
        done = self.run_ok("""
            page = root.Browser("Demo").Page("Login")
            print(page.WebEdit("username").CheckExist(10))
            page.WebEdit("username").Set()
            page.WebEdit("username").KeyInput("1", "2")
            for value in ("yes", "Yes", "", "1"):
                page.WebCheckBox("box").Set(value)
            page.WebList("l").Select("apple")
            page.WebRadio("r").Select()
            page.WebElement("e").CheckProperty("outertext", 0, "Welcome", 0, 1)
            page.WebElement("e").Output("outertext", 1, 2)
            print(root.WebDialog("confirm").JsClick())
            print(hasattr(page.WebElement("e"), "KeyInput"))  # the script host's form only
            """)
        self.assertEqual(done.stdout.split(), ["-1", "None", "False"])
        calls = [(c["call"], c["args"]) for c in self.package.calls() if c["call"] != "SetObjectResult"]
        self.assertEqual(calls, [
            ("CheckExist", [10]), ("Set", ["", ""]), ("KeyInput", ["1", "2"]),
            ("SetChecked", [1]), ("SetChecked", [0]), ("SetChecked", [0]), ("SetChecked", [0]),
            ("Select", ["apple", ""]), ("SelectRadio", []),
            ("CheckProperty", ["outertext", 0, "Welcome", 0, 1]), ("Output", ["outertext", 1, 2]),
            ("HandleDialog", [])])
        dialog = self.package.calls()[-1]
        self.assertEqual(dialog["class"], "WebDialog")
        self.assertIn('name="accept"', dialog["xml"])

    def test_names_unbound_quoted_and_empty(self):
        self.run_ok("""
            for name in ("", None):
                try:
                    root.Browser(name)
                except vlcom.COMError as e:
                    print(e.hresult, e.details[0])
            page = root.Browser('Say "hi" \\'now\\' 中文').Page("p")
            page.WebEdit("absent").Set("v")
            try:
                page.WebEdit("")
            except vlcom.COMError as e:
                print(e.hresult, e.details[0])
            vlcom.Dispatch("Ferrund.Page").WebEdit("x").SimuClick()
            """)
        edits = [c for c in self.package.calls() if c["call"] in ("Set", "SimuClick")]
        self.assertEqual([c["xml"] for c in edits], ["", ""])
        self.assertEqual(edits[0]["parents"][0].split(":")[:2], ["Page", "p"])
        self.assertGreater(int(edits[0]["parents"][0].split(":")[2]), 0)  # the quoted browser was found
        self.assertIn("input params error.", self.package.log())

    def test_library_reload_and_unloading(self):
        with open(self.package.folder + "/broken.xml", "w") as f:
            f.write("<Root><Object")
        with open(self.package.folder + "/broken.py", "w") as f:
            f.write("")
        # Only the file name's extension is replaced: "v1.d/steps" reads "v1.d/steps.xml".
        os.makedirs(self.package.folder + "/v1.d", exist_ok=True)
        shutil.copy(self.package.folder + "/steps.py", self.package.folder + "/v1.d/steps")
        shutil.copy(self.package.folder + "/steps.xml", self.package.folder + "/v1.d/steps.xml")
        done = self.run_ok("""
            import ctypes, gc
            root.LoadObjectLib(%r)
            try:
                root.LoadObjectLib(%r)
            except vlcom.COMError as e:
                print(e.hresult)
            root.Browser("Demo").Page("Login").WebEdit("username").Set("x")
            server = ctypes.CDLL(%r)
            print(server.DllCanUnloadNow())
            del root
            gc.collect()
            print(server.DllCanUnloadNow())
            """ % (self.package.folder + "/v1.d/steps", self.package.folder + "/broken.py",
                   self.package.folder + "/FerrundTest.so"))
        self.assertEqual(done.stdout.split(), [str(E_FAIL), "1", "0"])
        set_call = next(c for c in self.package.calls() if c["call"] == "Set")
        self.assertIn('name="username"', set_call["xml"])  # the library loaded before stays

    def test_not_found_and_jump_end_the_interpreter_with_the_com_error(self):
        for method, answer, expected in (
                ("SimuClick", {"hr": OBJECT_NOT_FOUND, "source": "ChromeElementAction", "description": "ObjectNotFound"},
                 ["_ctypes.COMError: (-2147446536", "ObjectNotFound"]),
                ("CheckExist", {"hr": GOTO_NODE, "source": "Error", "description": "GotoNode:42:"},
                 ["_ctypes.COMError: (-2147446507", "GotoNode:42:"])):
            self.package.script({method: answer})
            done = self.package.run(ROOT + 'root.Browser("Demo").Page("Login").WebEdit("username").%s()\n' % method,
                                    [self.package.folder + "/steps.py"])
            self.assertNotEqual(done.returncode, 0)
            for text in expected:
                self.assertIn(text, done.stderr)

    def test_step_answers_kept_for_a_run_context_are_asked_again_in_a_new_one(self):
        # The step of "username" changes on the service while the process runs: the lines of
        # one context keep what they were told, a context set anew (same node id, as when a
        # process meets a fresh service) asks again.
        db = self.temp.name + "/service.db"
        try:
            self.run_ok("""
                import sqlite3
                chain = lambda: root.Browser("Demo").Page("Login").WebEdit("username")
                chain().Set("before")
                with sqlite3.connect(%r) as db:
                    db.execute("UPDATE steps SET name = 'renamed' WHERE id = 2")
                db.close()
                chain().Set("same context")
                root.SetNodeID("1")
                chain().Set("new context")
                """ % db)
        finally:
            with sqlite3.connect(db) as connection:
                connection.execute("UPDATE steps SET name = 'username' WHERE id = 2")
            connection.close()
        self.assertEqual([(c["args"][0], c["step"]) for c in self.package.calls() if c["call"] == "Set"],
                         [("before", "2"), ("same context", "2"), ("new context", "")])

        # The same for the step's identification by text.
        try:
            self.run_ok("""
                import json
                sys.path.insert(0, %r)
                import service_auth
                chain = lambda: root.Browser("Demo").Page("Login").WebEdit("username")
                chain().Set("before")
                body = {"node_id": "1", "step_id": "2", "identif_from": "1", "identif_smart": "0"}
                request = json.dumps({"head": {"application": "UPDATE_STEP_IDENT_CONFIG"}, "body": body})
                service_auth.urlopen(%r + "/interf", data=request.encode()).close()
                chain().Set("same context")
                root.SetNodeID("1")
                chain().Set("new context")
                """ % (SCRIPTS_LIB, self.service.url))
        finally:
            post(self.service.url, "UPDATE_STEP_IDENT_CONFIG",
                 {"node_id": "1", "step_id": "2", "identif_from": "-1", "identif_smart": "0"})
        self.assertEqual([(c["args"][0], 'identtype="1"' in c["xml"]) for c in self.package.calls() if c["call"] == "Set"],
                         [("before", False), ("same context", False), ("new context", True)])

    def test_identification_by_text_rewrites_the_description(self):
        post(self.service.url, "UPDATE_STEP_IDENT_CONFIG",
             {"node_id": "1", "step_id": "2", "identif_from": "1", "identif_smart": "0"})
        try:
            self.run_ok('root.Browser("Demo").Page("Login").WebEdit("username").Set("x")\n')
        finally:
            post(self.service.url, "UPDATE_STEP_IDENT_CONFIG",
                 {"node_id": "1", "step_id": "2", "identif_from": "-1", "identif_smart": "0"})
        xml = next(c for c in self.package.calls() if c["call"] == "Set")["xml"]
        self.assertIn('identtype="1"', xml)
        self.assertIn('<item name="html tag" value="INPUT" match="1"', xml)
        self.assertIn('<item name="xpath" value="//input[@id=\'username\']" match="0"', xml)
        self.assertIn('<item name="outertext" value="tester" match="1"', xml)
        self.assertIn('<item name="index" value="0" match="0"', xml)

    def test_flow_data_read_and_written_on_the_service(self):
        value = 'say "hi" \\ 中文'
        done = self.run_ok("""
            print(repr(root.GetData("main FLOW", "USERNAME")))
            print(repr(root.GetData("Main flow", "no such key")))
            print(repr(root.GetData("no such flow", "username")))
            root.SetData("Main flow", "greeting", %r)
            print(repr(root.GetData("Main flow", "greeting")))
            for args in (("", "k"), ("Main flow", "")):
                try:
                    root.GetData(*args)
                except vlcom.COMError as e:
                    print(e.hresult)
            for args in (("Main flow", "greeting", ""), ("no such flow", "greeting", "v")):
                try:
                    root.SetData(*args)
                except vlcom.COMError as e:
                    print(e.hresult)
            """ % value)
        self.assertEqual(done.stdout.splitlines(),
                         ["'tester'", "''", "''", repr(value)] + [str(E_FAIL)] * 4)

    def test_callback_window_gets_one_notice_per_call(self):
        receiver = Receiver()
        self.run_ok("""
            root.SetCallBackWnd(%d)
            try:
                root.SetCallBackWnd(0)
            except vlcom.COMError as e:
                print(e.hresult)
            """ % receiver.hwnd)
        self.assertEqual(receiver.messages(), [(1282, 0, 0)])

    def test_browser_open_close_sleep_and_key(self):
        done = self.run_ok("""
            import time
            b = root.Browser("Demo")
            for call in (lambda: b.Open("http://127.0.0.1/"), lambda: b.Close("title", 0, " x ", 0, 0)):
                try:
                    call()
                except vlcom.COMError as e:
                    print(e.hresult)
            start = time.monotonic(); b.Sleep("1"); print(round(time.monotonic() - start))
            start = time.monotonic(); b.Sleep("-5"); b.Sleep("abc"); print(round(time.monotonic() - start))
            b.Key("Normal", "x")
            print(b.CheckExist(), b.GetROProperty("x"), b.Page("Login").CheckExist())
            """)
        # vlcom gives a null text back as "".
        self.assertEqual(done.stdout.splitlines()[-1], "0  0")
        self.assertEqual(done.stdout.split()[:4], [str(NOT_SUPPORTED)] * 2 + ["1", "0"])
        statuses = [c["args"][0] for c in self.package.calls() if c["call"] == "SetObjectResult"]
        # Each action starts its step, then ends it; making the object starts nothing.
        self.assertEqual(statuses, [0, 3, 0, 3, 0, 1, 0, 1, 0, 1, 0, 1])
        log = self.package.log()
        self.assertIn("Property:title Expect Value :x", log)
        self.assertIn("held to 0 s", log)


class StartUpTest(unittest.TestCase):
    def test_failed_start_refuses_every_creation_with_its_cause(self):
        with tempfile.TemporaryDirectory() as temp:
            for name, options, cause in (("upper", {"language": "EN"}, "LoadLibrary  Failed."),
                                         ("norc", {"rc": False}, "FerrundEn.so")):
                package = Package(temp + "/" + name, "http://127.0.0.1:9", **options)
                done = package.run("""
                    for progid in ("Ferrund.FerrundCom", "Ferrund.Browser"):
                        try:
                            vlcom.Dispatch(progid)
                        except vlcom.COMError as e:
                            print(e.hresult, e.details[0])
                    """)
                lines = done.stdout.splitlines()
                self.assertEqual(len(lines), 2, done.stderr)
                for line in lines:
                    self.assertTrue(line.startswith(str(E_FAIL)), line)
                    self.assertIn(cause, line)

    def test_open_fails_for_a_missing_browser_file_and_for_a_browser_that_never_comes(self):
        # Internet Explorer, so that no bridge server starts on the shared port; /bin/true
        # starts and ends without a browser window.
        with tempfile.TemporaryDirectory() as temp:
            service = Service(temp)
            try:
                results = []
                for name, path in (("missing", temp + "/none"), ("present", "/bin/true")):
                    package = Package(temp + "/" + name, service.url, browser="iexplore.exe", browser_path=path)
                    done = package.run("""
                        try:
                            vlcom.Dispatch("Ferrund.FerrundCom").Browser("b").Open("x")
                        except vlcom.COMError as e:
                            print(e.hresult, e.details[0])
                        """)
                    statuses = [c["args"][0] for c in package.calls() if c["call"] == "SetObjectResult"]
                    results.append((done.stdout.strip(), statuses))
            finally:
                service.stop()
        self.assertEqual(results, [
            ("%d can not find browser file : %s/none" % (E_FAIL, temp), [0]),
            ("%d the browser cannot be started: /bin/true" % E_FAIL, [0, 3])])


class StoppedServiceTest(unittest.TestCase):
    def test_steps_go_on_unbound_to_steps_and_data_calls_fail_with_the_cause(self):
        with tempfile.TemporaryDirectory() as temp:
            package = Package(temp + "/pkg", "http://127.0.0.1:9")
            done = package.run("""
                root = vlcom.Dispatch("Ferrund.FerrundCom")
                root.SetNodeID("1")
                root.Browser("b").Page("p").WebEdit("e").Set("x")
                for call in (lambda: root.GetData("f", "k"), lambda: root.SetData("f", "k", "v")):
                    try:
                        call()
                    except vlcom.COMError as e:
                        print(e.hresult, e.details[0])
                """)
            calls = package.calls()
        self.assertEqual(done.returncode, 0, done.stderr)
        self.assertEqual(done.stdout.splitlines(),
                         ["%d the service did not answer GET_CASE_FLOWS_BY_NODE_ID." % E_FAIL] * 2)
        self.assertEqual([(c["call"], c["step"]) for c in calls], [("Set", "")])


class ReleasedPackageTest(unittest.TestCase):
    """Ferrund.so itself: its step reporter, and the refusal of a browser it cannot drive."""

    def test_statuses_reach_the_runner_and_an_unsupported_browser_fails_the_step(self):
        with tempfile.TemporaryDirectory() as temp:
            service = Service(temp)
            receiver = Receiver()
            try:
                package = Package(temp + "/pkg", service.url, server=os.path.join(STAGE, "Ferrund.so"))
                done = package.run("""
                    root = vlcom.Dispatch("Ferrund.FerrundCom")
                    root.SetCallBackWnd(%d); root.SetUserID("1"); root.SetNodeID("1")
                    root.LoadObjectLib(%r)
                    b = root.Browser("Demo")
                    b.Sleep("0")
                    try:
                        b.Page("Login").WebEdit("username").Set("x")
                    except vlcom.COMError as e:
                        print(e.hresult, e.details[1], e.details[0])
                    """ % (receiver.hwnd, temp + "/pkg/steps.py"))
            finally:
                service.stop()
        self.assertEqual(done.returncode, 0, done.stderr)
        self.assertEqual(done.stdout.strip(),
                         "%d ElementAction the browser type of the package is not supported." % NOT_SUPPORTED)
        self.assertEqual(receiver.messages(), [(1282, 0, 0), (1267, 1, 0), (1267, 1, 1), (1267, 2, 3)])


class UsageEventTest(unittest.TestCase):
    """Ferrund.so's log lines of level WARN and worse reach the statistics address."""

    def test_each_error_line_posts_one_event_with_its_module_and_info_lines_none(self):
        with tempfile.TemporaryDirectory() as temp:
            service = Service(temp)
            try:
                package = Package(temp + "/pkg", service.url, server=os.path.join(STAGE, "Ferrund.so"))
                # The addresses are read in order up to the first one missing: all of them,
                # on this service.
                with open(STAGE + "/Config/Config.xml") as f:
                    urls = re.search(r"<URL>.*</URL>", f.read(), re.S).group(0)
                urls = re.sub(r"http://127\.0\.0\.1:\d+", service.url, urls)
                config = package.folder + "/Config/Config.xml"
                with open(config) as f:
                    text = re.sub(r"<URL>.*</URL>", lambda _: urls, f.read(), flags=re.S)
                with open(config, "w") as f:
                    f.write(text)
                done = package.run("""
                    root = vlcom.Dispatch("Ferrund.FerrundCom")
                    root.SetUserID("1"); root.SetNodeID("1")
                    try:
                        root.Browser("Demo").Page("Login").WebEdit("username").Set("x")
                    except vlcom.COMError as e:
                        print(e.details[0])
                    """)
                with sqlite3.connect(temp + "/service.db") as db:
                    events = list(db.execute("SELECT module_id, event_id, event_info FROM usage_events ORDER BY id"))
                log = package.log().splitlines()
            finally:
                service.stop()
        self.assertEqual(done.stdout.strip(), "the browser type of the package is not supported.", done.stderr)
        errors = [line for line in log if line.startswith(("E-", "W-", "F-"))]
        self.assertTrue(errors and len(errors) < len(log), log)
        # One event per line (threads may post in another order than they wrote), each with
        # the module, the level and the line's place and text.
        posted = sorted((module, level[0], info) for module, level, info in events)
        written = sorted(("Ferrund", line[0], "(" + line.split("(Ferrund-", 1)[1]) for line in errors)
        self.assertEqual(posted, written)


class RunModuleTest(WithService):
    """A run script as the runner writes it, importing run.py from the script folder."""

    HEADER = ("#!/usr/bin/env python\r\n##### coding:utf8\r\nimport sys\r\n"
              "sys.path.append(sys.argv[1].split(',')[0])\r\nfrom run import *\r\n")

    def play(self, steps, fields):
        script = self.package.folder + "/vl_1A2B.py"
        with open(script, "w", newline="") as f:
            f.write(self.HEADER + steps)
        with open(self.package.folder + "/vl_1A2B.xml", "w") as f:
            f.write(LIBRARY)
        return subprocess.run([sys.executable, script, fields], env=self.package.env, capture_output=True, text=True,
                              timeout=120)

    def test_script_plays_its_steps_and_ends_cleanly(self):
        receiver = Receiver()
        steps = ('Browser("Demo").Page("Login").WebEdit("username").Set("abc")\r\n'
                 '\r\nScript("s").BeginRun("s")\r\nx = GetData("Main flow", "password")\r\nprint(x)\r\n'
                 'Script("s").EndRun("s")\r\n')
        done = self.play(steps, "%s/script,%d,1,1,1" % (STAGE, receiver.hwnd))
        self.assertEqual(done.returncode, 0, done.stderr)
        self.assertEqual(done.stdout.strip(), "secret")
        self.assertEqual(receiver.messages(), [(1282, 0, 0)])
        calls = [(c["call"], c["args"]) for c in self.package.calls()]
        self.assertIn(("Set", ["abc", ""]), calls)
        # "s" is no step of the node's module: nothing is reported for it.
        self.assertEqual([a for c, a in calls if c in ("SetStepResult", "SetStepObjectResult")], [])

    def test_end_script_ends_after_the_threads_and_the_exit_handlers(self):
        # What a normal exit waits for and runs still happens, in its order; nothing after the
        # call does, and the package shuts down before the process ends.
        steps = ('\r\nScript("s").BeginRun("s")\r\nimport atexit, threading, time\r\n'
                 'atexit.register(print, "exit handler")\r\n'
                 'threading.Thread(target=lambda: (time.sleep(0.3), print("thread"))).start()\r\n'
                 'Script("s").EndRun("s")\r\n\r\nEndScript()\r\nprint("after the end")\r\n')
        logged = len(self.package.log())
        done = self.play(steps, "%s/script,0,1,1,1" % STAGE)
        self.assertEqual(done.returncode, 0, done.stderr)
        self.assertEqual(done.stdout.split("\n"), ["thread", "exit handler", ""])
        self.assertIn("Entering CFerrundApp::ExitInstance", self.package.log()[logged:])

    def test_bad_arguments_and_direct_containers_raise_com_errors(self):
        for fields, text in (("a,b", "5 comma-separated fields"), ("%s/script,x1,1,1,1" % STAGE, "window field")):
            done = self.play("", fields)
            self.assertNotEqual(done.returncode, 0)
            self.assertIn("_ctypes.COMError: (-2147467259", done.stderr)
            self.assertIn(text, done.stderr)
        done = self.play('Page("Login").WebEdit("x").Set("1")\r\n', "%s/script,0,1,1,1" % STAGE)
        self.assertIn("Page must be reached through Browser(...)", done.stderr)
        os.remove(self.package.folder + "/vl_1A2B.xml")
        script = self.package.folder + "/vl_1A2B.py"
        done = subprocess.run([sys.executable, script, "%s/script,0,1,1,1" % STAGE], env=self.package.env,
                              capture_output=True, text=True, timeout=120)
        self.assertIn("vl_1A2B.xml", done.stderr)


if __name__ == "__main__":
    unittest.main()
