"""Mestrel.so driving the desktop fixture in another process from a run script (python3,
``from run import *``): the object library is recorded through Osprel as the recorder does,
steps are reported to a receiver window and the local service. Needs a display."""
import os
import shutil
import sqlite3
import subprocess
import sys
import tempfile
import unittest
from xml.etree import ElementTree

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "../../../web/ferrund/tests"))
from test_ferrund import OBJECT_NOT_FOUND, REGSVR, STAGE, Package, Receiver, Service, post  # noqa: E402
from webtestkit import private_display_state, use_private_display  # noqa: E402

FIXTURE = os.environ["VL_DESKTOP_FIXTURE"]
BAD_INPUT = -2147446778  # 0x80009006
WINDOW_NOT_FOUND = -2147446763  # 0x80009015
EDIT_NOT_FOUND = -2147446749  # 0x80009023

# Controls of the fixture's dialog: library name, kind, window id.
CONTROLS = [("Name", "WinEdit", 1001), ("OK", "WinButton", 1003), ("Second OK", "WinButton", 1004),
            ("Inner OK", "WinButton", 1005), ("Remember", "WinCheckBox", 1006), ("Number", "WinComboBox", 1011),
            ("Red", "WinRadioButton", 1007), ("Blue", "WinRadioButton", 1008), ("Fruits", "WinList", 1010),
            ("Tabs", "WinTab", 1015)]
NOT_IMPLEMENTED = -2147446643  # 0x8000908D
# Points inside the fixture's controls, from their top left: the list view's second row ("y"),
# the tree's "Music" row, the toolbar's "Print" tool, the spin's up half and the scroll bar's
# trough.
LIST_VIEW_SECOND_ROW_Y = 50
TREE_MUSIC_ROW_Y = 75
TOOLBAR_PRINT_POINT = (70, 12)
SPIN_UP_POINT = (42, 12)  # the spin button's "+"
SCROLL_TROUGH_POINT = (150, 10)  # right of the thumb
NO_PROPERTY = -2147446776  # 0x80009008


class Fixture:
    def __init__(self, folder):
        handles = folder + "/handles"
        with open(folder + "/fixture.err", "w+", encoding="utf-8", errors="replace") as errors:
            self.process = subprocess.Popen([FIXTURE], stdout=subprocess.PIPE, stderr=errors, text=True,
                                            env=dict(os.environ, VL_FIXTURE_HANDLES=handles))
            early = []  # what its handlers said while the windows came up
            for line in self.process.stdout:
                if line.strip() == "ready":
                    break
                early.append(line.strip())
            else:
                self.process.wait()
                errors.seek(0)
                raise RuntimeError("the fixture did not come up (exit %s) after %r: %s\n%s" %
                                   (self.process.returncode, early, errors.read()[-2000:], private_display_state()))
        with open(handles, encoding="utf-8") as f:
            self.handles = {int(k): int(v) for k, v in (line.split() for line in f)}

    def lines(self):
        """What the fixture's handlers printed, once it has been stopped."""
        if self.process.returncode is None:
            self.process.kill()
            self.out = self.process.stdout.read().splitlines()
            self.process.stdout.close()
            self.process.wait()
        return self.out


def record_library(env, handles):
    """The library the recorder would write: each object's identification through Osprel."""
    code = ("import sys, vlcom\n"
            "w = vlcom.Dispatch('Osprel.StandardWindows')\n"
            "for line in sys.stdin:\n"
            "    parent, wnd = (int(x) for x in line.split())\n"
            "    print(w.GetObjectIdentAttrs(parent, wnd, w.GetObjectAttrs(wnd)).replace('\\n', ' '))\n")
    pairs = [(0, handles[0])] + [(handles[0], handles[i]) for _, _, i in CONTROLS]
    done = subprocess.run([sys.executable, "-c", code], input="".join("%d %d\n" % p for p in pairs), env=env,
                          capture_output=True, text=True, timeout=60)
    if done.returncode != 0:
        raise RuntimeError(done.stderr)
    described = [ElementTree.fromstring(line) for line in done.stdout.splitlines()]
    dialog = described[0]
    dialog.set("class", "Dialog")
    dialog.set("name", "Login")
    for (name, kind, _), element in zip(CONTROLS, described[1:]):
        element.set("class", kind)
        element.set("name", name)
        dialog.append(element)
    root = ElementTree.Element("Root")
    root.append(dialog)
    return ElementTree.tostring(root, encoding="unicode")


class MestrelRun(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.temp = tempfile.TemporaryDirectory(ignore_cleanup_errors=True)
        runtime = cls.temp.name + "/rt"
        os.mkdir(runtime, 0o700)
        os.environ["VL_RUNTIME_DIR"] = runtime
        os.environ["VL_WINSYSD_IDLE_MS"] = "500"
        cls.addClassCleanup(cls.temp.cleanup)
        cls.service = Service(cls.temp.name)
        cls.addClassCleanup(cls.service.stop)
        cls.package = Package(cls.temp.name + "/pkg", cls.service.url)
        for name in ("Mestrel.so", "Osprel.so"):
            shutil.copy(os.path.join(STAGE, name), cls.package.folder)
            done = subprocess.run([REGSVR, cls.package.folder + "/" + name], env=cls.package.env, capture_output=True,
                                  text=True)
            assert done.returncode == 0, done.stderr
        os.symlink(os.path.join(STAGE, "ObjectIdentification.xml"), cls.package.folder + "/ObjectIdentification.xml")
        module = post(cls.service.url, "GET_MODULE_ID", {"id": "1"})["body"]["module_id"]
        cls.steps = {}
        for name in ["Login", "Gone edit", "Status"] + [c[0] for c in CONTROLS]:
            reply = post(cls.service.url, "ADD_STEP", dict(
                {k: "" for k in ("class", "text", "method_en", "method_zh", "params", "bg_image", "image", "object",
                                 "xml")}, module_id=module, object_type="0", name=name))
            cls.steps[name] = int(reply["body"]["id"])
        with sqlite3.connect(cls.temp.name + "/service.db") as db:
            db.execute("UPDATE run_configs SET synctime_out = 2")
            cls.data_item = db.execute("INSERT INTO flow_data (flow_id, key, value, pos) VALUES (1, 'who', ?, 0)",
                                       ('数据 "x"',)).lastrowid

    def setUp(self):
        self.fixture = Fixture(self.temp.name)
        self.addCleanup(self.fixture.lines)
        self.library = record_library(self.package.env, self.fixture.handles)

    def play(self, lines):
        """Runs the lines as a run script; the receiver's messages, the script's output."""
        folder = self.package.folder
        with open(folder + "/vl_desk.xml", "w", encoding="utf-8") as f:
            f.write(self.library)
        with open(folder + "/vl_desk.py", "w", encoding="utf-8") as f:
            f.write("from run import *\n" + "\n".join(lines) + "\n")
        receiver = Receiver()
        done = subprocess.run([sys.executable, "-B", folder + "/vl_desk.py",
                               "%s/script,%d,1,1,1" % (STAGE, receiver.hwnd)],
                              env=self.package.env, capture_output=True, text=True, timeout=120)
        return done, receiver.messages()

    def statuses(self):
        with sqlite3.connect(self.temp.name + "/service.db") as db:
            return db.execute("SELECT step_id, status FROM step_statuses ORDER BY id").fetchall()

    def test_registration_is_written_and_removed(self):
        env = dict(self.package.env, VL_REGISTRY_FILE=self.temp.name + "/own-registry.json")
        server = self.package.folder + "/Mestrel.so"
        self.assertEqual(subprocess.run([REGSVR, server], env=env, capture_output=True).returncode, 0)
        with open(env["VL_REGISTRY_FILE"], encoding="utf-8") as f:
            text = f.read()
        for key in ("Mestrel.CMestrelCom.1", "Mestrel.DialogEx", "Mestrel.WindowEx.1", "Mestrel.WinEditEx",
                    "Mestrel.WinTreeViewExEx.1", "Mestrel.OsprelEx", "Mestrel.SystemUtilEx.1",
                    "{10D1C62D-AF17-44C7-8869-27BC0645B98B}",
                    "{9F632536-2A4E-45C7-8FD4-DB40B56E841C}", "{6C69F856-7283-47BF-9D4A-EB1636DE68F7}", "Apartment"):
            self.assertIn(key, text)
        self.assertEqual(subprocess.run([REGSVR, "-u", server], env=env, capture_output=True).returncode, 0)
        with open(env["VL_REGISTRY_FILE"], encoding="utf-8") as f:
            self.assertNotIn("Mestrel.", f.read())

    def test_steps_act_on_the_fixture_and_are_reported(self):
        before = len(self.statuses())
        logged = len(self.package.log())
        done, messages = self.play([
            'Dialog("Login").WinEdit("Name").Set("hello")',
            'Dialog("Login").WinButton("OK").Click()',
            'Dialog("Login").WinButton("Second OK").Click()',
            'Dialog("Login").WinButton("Inner OK").Click()',
            'Dialog("Login").WinCheckBox("Remember").Set(True)',
            # A real click: the three-state box goes on from checked to its third state.
            'Dialog("Login").WinCheckBox("Remember").Click()',
            'Dialog("Login").WinComboBox("Number").Select("THREE")',
            'Dialog("Login").WinComboBox("Number").Select(0)',
            'Dialog("Login").WinRadioButton("Blue").Set(True)',
            'Dialog("nativeclass:=#32770", "regexpwndtitle:=Fixture dialog")'
            '.WinButton("nativeclass:=Button", "text:=OK", "Index:=1").Click()',
            'import vlcom',
            'print(vlcom.Dispatch("Osprel.StandardWindows").GetObjectAttr(%d, "text"))' % self.fixture.handles[1001],
            'print(Dialog("Login").WinEditor("window id:=1018").ToString())',
            'print(Dialog("Login").WinButton("OK").ToString())',
        ])
        self.assertEqual(done.returncode, 0, done.stderr + self.package.log()[-3000:])
        self.assertEqual(done.stdout, "hello\n WinEditor\nOK WinButton\n")
        # The test's Config.xml names only the service and upload addresses: the first missing one is told once.
        self.assertEqual(self.package.log()[logged:].count("REPORT_URL  未设置."), 1)
        lines = self.fixture.lines()
        for expected in ("text 1001", "button 1003", "button 1004", "button 1005", "checkbox 1006 1", "checkbox 1006 2", "combobox 1011 2",
                         "combobox 1011 0", "radio 1008"):
            self.assertIn(expected, lines)
        self.assertEqual([l for l in lines if l.startswith("button")][-1], "button 1004")
        login, ok = self.steps["Login"], self.steps["OK"]
        self.assertIn((1267, login, 0), messages)
        self.assertIn((1267, ok, 1), messages)
        self.assertIn((1267, self.steps["Name"], 1), messages)
        # ToString reads the button, then its dialog: status 2 for each, in that order.
        self.assertEqual(messages[-2:], [(1267, ok, 2), (1267, login, 2)])
        rows = self.statuses()[before:]
        self.assertIn((str(ok), "1"), [(str(s), str(v)) for s, v in rows])

    def test_recorded_click_names_play_as_the_clicks(self):
        # What the recorder and the step dialog store: SimuClick() and its kin.
        done, messages = self.play([
            'Dialog("Login").WinButton("OK").SimuClick()',
            'Dialog("Login").WinList("Fruits").SimuDoubleClick()',
            'Dialog("Login").WinButton("Second OK").SimuRightClick()',
        ])
        self.assertEqual(done.returncode, 0, done.stderr + self.package.log()[-3000:])
        lines = self.fixture.lines()
        self.assertIn("button 1003", lines)
        self.assertTrue([l for l in lines if l.startswith("listbox 1010")], lines)
        self.assertIn((1267, self.steps["OK"], 1), messages)

    def test_errors_reach_the_script(self):
        gone = ('<Object class="WinEdit" name="Gone edit"><Identify><Mandatory>'
                '<item name="window id" value="4242" match="0"/></Mandatory></Identify></Object>')
        self.library = self.library.replace("</Object></Root>", gone + "</Object></Root>")
        done, messages = self.play([
            'import vlcom',
            'Dialog("Login").WinEdit("Name").Set("1", "%d")' % self.data_item,
            'print(vlcom.Dispatch("Osprel.StandardWindows").GetObjectAttr(%d, "text"))' % self.fixture.handles[1001],
            'steps = [',
            '    lambda: Dialog("Login").WinEdit("Name").Set("1", "99999"),',
            '    lambda: Dialog("Login").WinEdit("Gone edit").Set("x"),',
            '    lambda: Dialog("Login").WinButton("Gone").Click(),',
            '    lambda: Dialog("Login").WinButton("nativeclass:=Button", "text:=Nowhere").Click(),',
            '    lambda: Window("regexpwndtitle:=No such window").WinEdit("nativeclass:=Edit").Set("x"),',
            '    lambda: Dialog("Login").WinComboBox("Number").Select(None),',
            '    lambda: Dialog("Login").WinComboBox("Number").Select("nothing like it"),',
            '    lambda: Dialog("text:=").Click(),',
            '    lambda: Dialog()]',
            'for step in steps:',
            '    try:',
            '        step()',
            '        print("ok")',
            '    except vlcom.COMError as e:',
            '        print(e.hresult, e.details[1])',
        ])
        self.assertEqual(done.returncode, 0, done.stderr + self.package.log()[-3000:])
        out = done.stdout.splitlines()
        self.assertEqual(out, [
            '数据 "x"',
            "%d Error" % -2147446783,  # no input value: nothing typed (0x80009001)
            "%d Error" % EDIT_NOT_FOUND,
            "%d Error" % -2147446718,  # not in the library (0x80009042)
            "%d Error" % OBJECT_NOT_FOUND,
            "%d Error" % WINDOW_NOT_FOUND,
            "%d Error" % BAD_INPUT,
            "%d Error" % BAD_INPUT,
            "%d Error" % BAD_INPUT,
            "%d Error" % BAD_INPUT,
        ], done.stderr)
        # The missing edit's step: started with its dialog, then not found; nothing was typed.
        self.assertEqual([m for m in messages if m[0] == 1267 and m[1] == self.steps["Gone edit"]],
                         [(1267, self.steps["Gone edit"], 3)])
        self.assertEqual(self.fixture.lines().count("text 1001"), 1)

    def test_common_members_and_list_kinds(self):
        done, _ = self.play([
            'import vlcom',
            'd = Dialog("Login")',
            'd.WinList("Fruits").DoubleClick()',
            'd.WinList("Fruits").Select("CHERRY")',
            'd.WinList("Fruits").Select(3)',
            'print(d.WinEdit("Name").GetROProperty("text"), d.WinEdit("Name").GetROProperty("MICCLASS"))',
            'print(d.WinTab("Tabs").GetROProperty("micclass"))',
            'print(d.WinEdit("Name").WaitProperty("text", "Alice", 1), d.WinEdit("Name").WaitProperty("text", "alice"))',
            'props = d.WinButton("OK").GetTOProperties()',
            'print(dict((props.Item(i).Name(), props.Item(i).Value()) for i in range(props.Count()))["text"])',
            'd.WinButton("OK").SetTOProperty("text", "Renamed")',
            'print(d.WinButton("OK").GetTOProperty("text"))',
            'for step in (lambda: d.WinButton("OK").GetTOProperty("no such"), lambda: d.WinButton("OK").ChildObjects()):',
            '    try:',
            '        step()',
            '    except vlcom.COMError as e:',
            '        print(e.hresult)',
        ])
        self.assertEqual(done.returncode, 0, done.stderr + self.package.log()[-3000:])
        self.assertEqual(done.stdout.splitlines(), [
            "Alice WinEdit", "", "True False", "OK", "Renamed", str(NO_PROPERTY), str(NOT_IMPLEMENTED)])
        lists = [l for l in self.fixture.lines() if l.startswith("listbox 1010")]
        self.assertEqual(lists[-2:], ["listbox 1010 2", "listbox 1010 3"])
        self.assertGreater(len(lists), 2)  # the double click chose an item first
        # The changed property reached the library file beside the script; the button is not found by it any more.
        with open(self.package.folder + "/vl_desk.xml", encoding="utf-8") as f:
            self.assertIn('value="Renamed"', f.read())

    def test_each_kind_acts_on_its_control(self):
        # The frame's bars, found by their class, under names of their own with steps on the service.
        def item(name, value):
            return '<item name="%s" value="%s" match="0"/>' % (name, value)

        frame = ('<Object class="Window" name="Frame"><Identify><Mandatory>%s</Mandatory></Identify>'
                 '<Object class="WinStatusBar" name="Status"><Identify><Mandatory>%s</Mandatory></Identify></Object>'
                 '<Object class="WinToolbar" name="Tools"><Identify><Mandatory>%s</Mandatory></Identify></Object>'
                 '<Object class="WinMenu" name="File"><Identify><Mandatory>%s</Mandatory></Identify></Object>'
                 '</Object>' % (item("regexpwndtitle", "Fixture frame"), item("nativeclass", "msctls_statusbar32"),
                                item("nativeclass", "ToolbarWindow32"), item("label", "File")))
        self.library = self.library.replace("</Root>", frame + "</Root>")
        dialog = 'Dialog("nativeclass:=#32770", "regexpwndtitle:=Fixture dialog")'
        cases = [  # (what the script does, what it prints)
            ('v = %s.WinListView("window id:=1013")\nv.Click(30, %d)\nprint(v.GetROProperty("selection"))'
             % (dialog, LIST_VIEW_SECOND_ROW_Y), "y"),
            ('t = %s.WinTreeView("window id:=1014")\nt.Click(40, %d)\nprint(t.WaitProperty("selection", "Disk;Music", 3))'
             % (dialog, TREE_MUSIC_ROW_Y), "True"),
            ('%s.WinSpin("window id:=1019").Click(%d, %d)' % ((dialog,) + SPIN_UP_POINT), ""),
            ('%s.WinScrollBar("window id:=1020").Click(%d, %d)' % ((dialog,) + SCROLL_TROUGH_POINT), ""),
            # The frame lies under the dialog: brought to the front first.
            ('Window("Frame").Activate()\nWindow("Frame").WinToolbar("Tools").Click(%d, %d)\nprint("tool")'
             % TOOLBAR_PRINT_POINT, "tool"),
            ('Window("Frame").WinStatusBar("Status").Click()\nprint("status")', "status"),
            ('m = Window("Frame").WinMenu("File")\n'
             'print(m.ToString())\nprint(hasattr(m, "Click"))\n'
             'try:\n    m.ChildObjects()\nexcept vlcom.COMError as e:\n    print(e.hresult)',
             "File WinMenu\nFalse\n%d" % NOT_IMPLEMENTED),
            ('print(%s.Osprel("window id:=1009").GetROProperty("text"))' % dialog, "Group"),
        ]
        for script, printed in cases:
            with self.subTest(script.splitlines()[0]):
                done, messages = self.play(["import vlcom"] + script.splitlines())
                self.assertEqual(done.returncode, 0, done.stderr + self.package.log()[-3000:])
                self.assertEqual(done.stdout.strip(), printed)
                if "WinStatusBar" in script:
                    self.assertIn((1267, self.steps["Status"], 1), messages)
        lines = self.fixture.lines()
        self.assertIn("menu 502", lines)
        self.assertTrue([l for l in lines if l.startswith("spin 1019 ")], lines)
        self.assertTrue([l for l in lines if l.startswith("scroll 1020 ")], lines)

    def test_finder_modes_stages_and_ordinals(self):
        def button(name, mandatory=(), smart=(), ordinal=None):
            items = lambda pairs: "".join('<item name="%s" value="%s" match="%d"/>' % p for p in pairs)
            ident = "<Mandatory>%s</Mandatory><Smart>%s</Smart>" % (items(mandatory), items(smart))
            if ordinal is not None:
                ident += '<Ordinal value="%s"/>' % ordinal
            return '<Object class="WinButton" name="%s"><Identify>%s</Identify></Object>' % (name, ident)

        self.library = ('<Root><Object class="Dialog" name="Login"><Identify><Mandatory>'
                        '<item name="regexpwndtitle" value="Fixture dialog" match="0"/></Mandatory></Identify>' + "".join([
                            button("partial", [("text", "K", 1), ("window id", "1004", 0)]),  # not a prefix
                            button("regex third", [("nativeclass", "Butt", 1), ("text", "^O.$", 2)], ordinal="2"),
                            button("ordinal out of range", [("text", "OK", 0)], ordinal="3"),
                            button("mode 9", [("text", "OK", 9)]),
                            button("case counts", [("text", "ok", 0)]),
                            button("smart after early stop", [("text", "nothing", 0), ("window id", "1004", 0)],
                                   [("window id", "1003", 0)]),
                            button("runaway pattern", [("text", "(", 2)]),
                            button("names nothing"),
                            button("Say &quot;hi&quot; &apos;now&apos; 中文", [("window id", "1003", 0)]),
                        ]) + '</Object></Root>')
        names = ["partial", "regex third", "ordinal out of range", "mode 9", "case counts", "smart after early stop",
                 "runaway pattern", "names nothing", r'Say \"hi\" \'now\' 中文']
        done, _ = self.play(['import vlcom'] + [
            'try:\n    Dialog("Login").WinButton("%s").Click()\n    print("ok")\n'
            'except vlcom.COMError as e:\n    print(e.hresult)' % name for name in names])
        self.assertEqual(done.returncode, 0, done.stderr)
        self.assertEqual(done.stdout.splitlines(), ["ok", "ok"] + [str(OBJECT_NOT_FOUND)] * 3 + ["ok"]
                         + [str(OBJECT_NOT_FOUND)] * 2 + ["ok"])
        self.assertEqual([l for l in self.fixture.lines() if l.startswith("button")],
                         ["button 1004", "button 1005", "button 1003", "button 1003"])


if __name__ == "__main__":
    use_private_display()  # real clicks on the fixture
    unittest.main()
