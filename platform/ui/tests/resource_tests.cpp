// The resource script, the compiled section, the language library loader and the
// per-language contract check.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>

#include "platform/base/hresult.h"
#include "platform/base/wide.h"
#include "platform/ui/module.h"
#include "platform/ui/rcscript.h"
#include "platform/ui/rcsection.h"
#include "platform/ui/reslib.h"
#include "platform/ui/uilog.h"

namespace {

const std::string kData = VL_SOURCE_DIR "/platform/ui/tests/data";
const std::string kTests = VL_BINARY_DIR "/tests";

std::string ReadText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

ResourceScript ParseOrDie(const std::string& text) {
  ResourceScript script;
  std::string error;
  EXPECT_TRUE(ParseResourceScript(text, kData, &script, &error)) << error;
  return script;
}

std::vector<std::wstring> g_log;
void CaptureLog(int level, const std::wstring& text, const char*, int) {
  g_log.push_back(std::to_wstring(level) + L":" + text);
}

}  // namespace

TEST(ResourceScript, ReadsEveryKindOfTheSample) {
  ResourceScript script = ParseOrDie(ReadText(kData + "/SampleEn.vrc"));
  DialogTemplate d;
  std::string error;
  ASSERT_TRUE(ParseDialogTemplate(script.Find(RT_DIALOG, 100)->payload, &d, &error)) << error;
  EXPECT_EQ(d.caption, L"Sample");
  EXPECT_EQ(d.cx, 200);
  EXPECT_EQ(d.fontFace, L"MS Shell Dlg");
  std::vector<int> ids;
  for (const auto& c : d.controls) ids.push_back(c.id);
  EXPECT_EQ(ids, (std::vector<int>{-1, 1001, 1002, 1003, 1004, 1005, 1006, 1007, 1, 2}));
  EXPECT_EQ(d.controls[0].text, L"Name：");
  EXPECT_TRUE(d.Control(1003)->Has("group"));
  EXPECT_EQ(d.Control(1007)->windowClass, "Scintilla");
  EXPECT_EQ(d.Control(1)->x, 86);
  EXPECT_EQ(d.Control(1)->cy, 14);

  DialogTemplate child;
  ASSERT_TRUE(ParseDialogTemplate(script.Find(RT_DIALOG, 101)->payload, &child, &error));
  EXPECT_EQ(child.fontFace, L"宋体");
  EXPECT_EQ(child.charset, 134);
  EXPECT_TRUE(child.Has("child"));

  EXPECT_EQ(script.Find(RT_STRING, 2)->payload, "Line one\nLine two");
  EXPECT_EQ(script.Find(RT_STRING, 3)->payload, "引号 \"quoted\"");

  MenuTemplate m;
  ASSERT_TRUE(ParseMenuTemplate(script.Find(RT_MENU, 200)->payload, &m, &error)) << error;
  ASSERT_EQ(m.items.size(), 2u);
  EXPECT_TRUE(m.items[0].popup);
  ASSERT_EQ(m.items[0].items.size(), 3u);
  EXPECT_TRUE(m.items[0].items[1].separator);
  EXPECT_EQ(m.items[0].items[2].items[0].id, 301);
  EXPECT_FALSE(m.items[1].popup);  // "item 0" at the top is a plain item, not a pop-up
  EXPECT_EQ(m.items[1].text, L"1");

  AcceleratorTemplate a;
  ASSERT_TRUE(ParseAcceleratorTemplate(script.Find(RT_ACCELERATOR, 200)->payload, &a, &error));
  ASSERT_EQ(a.entries.size(), 4u);
  EXPECT_TRUE(a.entries[0].ctrl);
  EXPECT_EQ(a.entries[0].key, VK_F1 + 4);
  EXPECT_TRUE(a.entries[3].alt && a.entries[3].shift && !a.entries[3].ctrl);
  EXPECT_EQ(a.entries[3].key, VK_RETURN);

  ToolbarTemplate tb;
  ASSERT_TRUE(ParseToolbarTemplate(script.Find(RT_TOOLBAR, 200)->payload, &tb, &error));
  EXPECT_EQ(tb.buttons, (std::vector<int>{300, 0, 301}));
  EXPECT_EQ(script.Find(RT_PNG, 300)->filePath, kData + "/marker.png");
}

TEST(ResourceScript, ReportsFaultsWithTheirLine) {
  struct Case {
    const char* script;
    const char* message;
  } cases[] = {
      {"strings\n 1 \"a\"\n 1 \"b\"\nend\n", "line 3: string 1 defined twice"},
      {"strings\n 1 \"open\nend\n", "line 2: unterminated text"},
      {"strings\n 1 \"bad \\q\"\nend\n", "line 2: unknown escape"},
      {"strings\n 0 \"zero id\"\nend\n", "line 2: <id> \"text\" expected"},
      {"strings\n 1 \"a\"\n", "line 1: block without \"end\""},
      {"dialog 5 10 10\n slider 3 \"\" 0 0 1 1\nend\n", "line 2: unknown control kind \"slider\""},
      {"dialog 5 10 10\n edit 3 \"\" 0 0 1 1\n edit 3 \"\" 0 0 1 1\nend\n", "line 3: control id 3 used twice"},
      {"# c\n\ndialog 5 10 10\n edit 3 \"\" 0 0 1\nend\n", "line 4: x y width height expected"},
      {"dialog 5 10 10\n edit 3 \"\" 0 0 1 1 shiny\nend\n", "line 2: unknown control flag \"shiny\""},
      {"dialog 5 10 10\n custom 3 \"\" 0 0 1 1\nend\n", "line 2: a custom control needs class="},
      {"dialog 5 10\nend\n", "line 1: dialog <id> <width> <height> expected"},
      {"menu 7\n popup \"a\"\n  item 1 \"x\"\nend\n", "line 1: block without \"end\""},
      {"accelerators 9\n Ctrl+Hyper+K 5\nend\n", "line 2: <key such as Ctrl+Shift+F5>"},
      {"toolbar 3 16 16\n 1 x\nend\n", "line 2: command id or 0 expected"},
      {"bitmap 4\n", "line 1: bitmap <id or name> \"file\" expected"},
      {"bitmap 4x \"a.png\"\n", "line 1: bitmap <id or name> \"file\" expected"},
      {"sound 4 \"a.wav\"\n", "line 1: unknown resource kind \"sound\""},
      {"version 1\n fileversion 1.0.1\nend\n", "line 2: fileversion a.b.c.d"},
      {"version 1\n productversion 1.0.0.70000\nend\n", "line 2: fileversion a.b.c.d"},
      {"version 1\n value \"A\" \"x\"\n value \"A\" \"y\"\nend\n", "line 3: value \"A\" given twice"},
  };
  for (const auto& c : cases) {
    ResourceScript script;
    std::string error;
    EXPECT_FALSE(ParseResourceScript(c.script, kData, &script, &error)) << c.script;
    EXPECT_NE(error.find(c.message), std::string::npos) << c.script << " gave: " << error;
  }
}

TEST(ResourceScript, ContractComparesIdsKindsAndOrderButNotTexts) {
  const std::string base =
      "dialog 5 100 50\n caption \"A\"\n font \"X\" 8\n edit 10 \"\" 0 0 10 10\n button 1 \"Ok\" 0 20 10 10\nend\n"
      "menu 6\n popup \"P\"\n  item 11 \"x\"\n end\nend\n"
      "toolbar 7 16 16\n 11 0 12\nend\n"
      "strings\n 8 \"s\"\nend\n"
      "version 1\n fileversion 1.0.0.1\n value \"InternalName\" \"A.so\"\nend\n";
  struct Case {
    std::string from, to;
    bool same;
  } cases[] = {
      {"caption \"A\"", "caption \"Other text\"", true},
      {"edit 10 \"\" 0 0 10 10", "edit 10 \"\" 5 5 40 12", true},
      {"font \"X\" 8", "font \"MS Gothic\" 8 charset=134", true},
      {"edit 10", "edit 12", false},
      {"edit 10", "label 10", false},
      {" edit 10 \"\" 0 0 10 10\n button 1 \"Ok\" 0 20 10 10", " button 1 \"Ok\" 0 20 10 10\n edit 10 \"\" 0 0 10 10",
       false},
      {"item 11 \"x\"", "item 13 \"x\"", false},
      {"item 11 \"x\"", "item 11 \"x\"\n  separator", false},
      {" 11 0 12", " 11 12", false},
      {" 8 \"s\"", " 9 \"s\"", false},
      {"\"A.so\"", "\"Other text.so\"", true},
      {"1.0.0.1", "1.0.0.2", false},
      {"\"InternalName\"", "\"OriginalFilename\"", false},
  };
  ResourceScript a = ParseOrDie(base);
  for (const auto& c : cases) {
    std::string other = base;
    size_t at = other.find(c.from);
    ASSERT_NE(at, std::string::npos) << c.from;
    other.replace(at, c.from.size(), c.to);
    ResourceScript b = ParseOrDie(other);
    std::string differences;
    EXPECT_EQ(CompareResourceContracts(a, "A", b, "B", &differences), c.same ? TRUE : FALSE) << c.to;
    EXPECT_EQ(differences.empty(), c.same) << differences;
  }
}

TEST(ResourceSection, RoundTripsAndRejectsDamagedSections) {
  ResourceScript script = ParseOrDie(ReadText(kData + "/SampleEn.vrc"));
  std::string section, error;
  ASSERT_TRUE(BuildResourceSection(script, &section, &error)) << error;
  auto* data = reinterpret_cast<const unsigned char*>(section.data());
  std::vector<ResourceSectionEntry> index;
  ASSERT_TRUE(ReadResourceSection(data, section.size(), &index));
  ASSERT_EQ(index.size(), script.entries.size());
  for (size_t i = 1; i < index.size(); ++i)
    EXPECT_TRUE(index[i - 1].kind < index[i].kind ||
                (index[i - 1].kind == index[i].kind && index[i - 1].id < index[i].id));
  EXPECT_FALSE(ReadResourceSection(data, section.size() / 2, &index));  // payloads cut off
  EXPECT_FALSE(ReadResourceSection(data, 11, &index));                  // header cut off
  std::string badMagic = section;
  badMagic[0] = 'X';
  EXPECT_FALSE(ReadResourceSection(reinterpret_cast<const unsigned char*>(badMagic.data()), badMagic.size(), &index));

  ResourceScript missing = ParseOrDie("png 1 \"no-such-file.png\"\n");
  EXPECT_FALSE(BuildResourceSection(missing, &section, &error));
  EXPECT_NE(error.find("cannot read"), std::string::npos);
}

TEST(LanguageLibrary, ChoosesTheLibraryByExactLanguage) {
  struct Case {
    const char* language;
    const char* path;
  } cases[] = {{"ch", "/m/rc/FerrundCh.so"},
               {"en", "/m/rc/FerrundEn.so"},
               {"jp", "/m/rc/FerrundJp.so"},
               {"EN", ""},
               {"en ", ""},
               {"", ""},
               {"zh", ""}};
  for (const auto& c : cases) EXPECT_EQ(LanguageLibraryPath("/m", "Ferrund", c.language), c.path) << c.language;
}

TEST(LanguageLibrary, LoadsResourcesAndSameIdsInEveryLanguage) {
  HINSTANCE en = LoadLanguageLibrary(kTests, "Sample", "en");
  HINSTANCE jp = LoadLanguageLibrary(kTests, "Sample", "jp");
  ASSERT_TRUE(en && jp);
  EXPECT_EQ(LoadResString(en, 1), L"Sample");
  EXPECT_EQ(LoadResString(jp, 1), L"Muster");
  std::wstring text = L"left over";
  EXPECT_FALSE(LoadResString(en, 99, &text));
  EXPECT_EQ(text, L"");
  DialogTemplate d;
  ASSERT_TRUE(LoadDialogTemplate(jp, 100, &d));
  EXPECT_EQ(d.controls[0].text, L"名前：");
  EXPECT_FALSE(LoadDialogTemplate(jp, 999, &d));
  std::string png;
  ASSERT_TRUE(LoadResourceBytes(en, RT_PNG, 300, &png));
  EXPECT_EQ(png, ReadText(kData + "/marker.png"));
  EXPECT_EQ(EnumResourceIds(en), EnumResourceIds(jp));
  FreeResourceLibrary(en);
  FreeResourceLibrary(jp);
}

// A lookup the code relies on that finds nothing says which library, kind and id; a probe
// says nothing. A picture filed under a name is found by it.
TEST(LanguageLibrary, MissingResourcesAreLoggedByLibraryKindAndIdAndNamesAreFound) {
  HINSTANCE en = LoadLanguageLibrary(kTests, "Sample", "en");
  ASSERT_NE(en, nullptr);
  EXPECT_EQ(ResourceLibraryName(en), "SampleEn");
  g_log.clear();
  UiLogWriter previous = SetUiLogWriter(&CaptureLog);
  std::wstring text;
  EXPECT_FALSE(LoadResString(en, 99, &text));  // a probe
  const void* data = nullptr;
  size_t size = 0;
  EXPECT_FALSE(FindResourceData(en, RT_DIALOG, 999, &data, &size));
  EXPECT_TRUE(g_log.empty());
  EXPECT_EQ(LoadResString(en, 99), L"");
  DialogTemplate d;
  MenuTemplate m;
  std::string bytes;
  EXPECT_FALSE(LoadDialogTemplate(en, 999, &d));
  EXPECT_FALSE(LoadMenuTemplate(en, 998, &m));
  EXPECT_FALSE(LoadResourceBytes(en, RT_PNG, 301, &bytes));
  EXPECT_EQ(LoadResString(nullptr, 99), L"");  // no library: its load already said so
  SetUiLogWriter(previous);
  const std::vector<std::wstring> expected = {L"1:SampleEn: no string 99", L"1:SampleEn: no dialog 999",
                                              L"1:SampleEn: no menu 998", L"1:SampleEn: no png 301"};
  EXPECT_EQ(expected, g_log);
  for (const auto& line : g_log) EXPECT_TRUE(IsMissingResourceLine(line.substr(2))) << line;
  EXPECT_FALSE(IsMissingResourceLine(L"LoadLibrary /x/SampleCh.so Failed."));

  ASSERT_TRUE(FindResourceData(en, RT_PNG, ResourceNameId("MARKER_PICTURE"), &data, &size));
  EXPECT_EQ(std::string(static_cast<const char*>(data), size), ReadText(kData + "/marker.png"));
  EXPECT_FALSE(FindResourceData(en, RT_PNG, ResourceNameId("MARKER_PICTURES"), &data, &size));
  EXPECT_TRUE(IsNamedResourceId(ResourceNameId("A")));
  FreeResourceLibrary(en);
}

TEST(LanguageLibrary, MissingOrForeignLibraryFailsWithTheLogLines) {
  setenv("VANTREL_LOG_LEVEL", "ERROR", 1);
  g_log.clear();
  UiLogWriter previous = SetUiLogWriter(&CaptureLog);
  EXPECT_EQ(LoadLanguageLibrary(kTests, "Sample", "ch"), nullptr);  // not built
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_MOD_NOT_FOUND));
  EXPECT_EQ(LoadLanguageLibrary(kTests, "Sample", "EN"), nullptr);  // no such language: empty path
  // A shared library that is not a language library.
  std::string foreign = kTests + "/rc/ForeignEn.so";
  std::ifstream src(VL_STAGE_DIR "/libvl_ui.so", std::ios::binary);
  std::ofstream(foreign, std::ios::binary) << src.rdbuf();
  EXPECT_EQ(LoadLanguageLibrary(kTests, "Foreign", "en"), nullptr);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_DATA));
  SetUiLogWriter(previous);
  ASSERT_EQ(g_log.size(), 6u);
  EXPECT_EQ(g_log[0], L"1:LoadLibrary " + Utf8ToWide(kTests) + L"/rc/SampleCh.so Failed.");
  EXPECT_NE(g_log[1].find(L"SampleCh.so"), std::wstring::npos);  // the loader's own reason
  EXPECT_EQ(g_log[2], L"1:LoadLibrary  Failed.");                // the path is empty
  EXPECT_NE(g_log[5].find(L"not a language library"), std::wstring::npos);
}

TEST(LanguageLibrary, ModuleKeepsItsLibraryBesideItself) {
  ASSERT_TRUE(AfxLoadLanguageLibrary("Sample", "jp"));  // beside this test program
  EXPECT_EQ(AfxLoadString(1), L"Muster");
  AfxFreeLanguageLibrary();
  EXPECT_EQ(AfxGetResourceHandle(), nullptr);
  EXPECT_EQ(AfxLoadString(1), L"");
}

TEST(ResourceCompiler, CheckFailsWhenLanguagesDiffer) {
  std::string a = kTests + "/contract-a.vrc", b = kTests + "/contract-b.vrc";
  std::ofstream(a) << "strings\n 1 \"one\"\n 2 \"two\"\nend\n";
  std::ofstream(b) << "strings\n 1 \"eins\"\nend\n";
  std::string vlrc = VL_BINARY_DIR "/tools/vlrc";
  EXPECT_EQ(std::system((vlrc + " check " + a + " " + a + " 2>/dev/null").c_str()), 0);
  EXPECT_NE(std::system((vlrc + " check " + a + " " + b + " 2>/dev/null").c_str()), 0);
}

TEST(ResourceScript, VersionBlockKeepsVersionsAndValuesInOrder) {
  ResourceScript script = ParseOrDie(
      "version 1\n fileversion 1.0.0.1\n productversion 2.3.4.65535\n"
      " value \"InternalName\" \"Lumbrel.so\"\n value \"FileDescription\" \"日本語\"\nend\n");
  VersionTemplate v;
  std::string error;
  ASSERT_TRUE(ParseVersionTemplate(script.Find(RT_VERSION, 1)->payload, &v, &error)) << error;
  EXPECT_EQ(std::vector<WORD>(v.fileVersion, v.fileVersion + 4), (std::vector<WORD>{1, 0, 0, 1}));
  EXPECT_EQ(std::vector<WORD>(v.productVersion, v.productVersion + 4), (std::vector<WORD>{2, 3, 4, 65535}));
  ASSERT_EQ(v.values.size(), 2u);
  EXPECT_EQ(v.values[0].first, "InternalName");
  EXPECT_EQ(v.Value("FileDescription"), L"日本語");
  EXPECT_EQ(v.Value("ProductName"), L"");
}

namespace {

// Runs `vlrc check --require` on scripts written into the test folder; their stderr.
int RunRequire(const std::string& required, const std::vector<std::pair<std::string, std::string>>& scripts,
               std::string* messages) {
  std::string list = kTests + "/required-fixture.ids", log = kTests + "/required-fixture.log";
  std::ofstream(list) << required;
  std::string command = VL_BINARY_DIR "/tools/vlrc check --require " + list;
  for (const auto& s : scripts) {
    std::string path = kTests + "/" + s.first + ".vrc";
    std::ofstream(path) << s.second;
    command += " " + path;
  }
  int status = std::system((command + " 2>" + log).c_str());
  *messages = ReadText(log);
  return status;
}

}  // namespace

TEST(ResourceCompiler, RequireNamesLibraryKindAndIdOfEveryGap) {
  const std::string marker = kData + "/marker.png";  // 32 x 32
  const std::string full =
      "dialog 5 100 50\n edit 10 \"\" 0 0 10 10\n button 1 \"Ok\" 0 20 10 10\nend\n"
      "toolbar 7 16 16\n 11 12\nend\n"
      "strings\n 8 \"a\"\n 9 \"b\"\nend\n"
      "bitmap 4 \"" +
      marker +
      "\"\n"
      "registry 3 \"" +
      kData +
      "/SampleEn.vrc\"\n"
      "version 1\n fileversion 1.0.0.1\nend\n";
  const std::string required =
      "# comment\ndialog 5 10 1\ntoolbar 7 16x16 11 12\nstring 8-9\nbitmap 4 32x32\nregistry 3\nversion 1\n";
  std::string messages;
  EXPECT_EQ(RunRequire(required, {{"FixEn", full}, {"FixJp", full}}, &messages), 0) << messages;
  EXPECT_EQ(messages, "");

  struct Case {
    std::string requiredLine;  // appended to the list
    std::string from, to;      // changed in FixJp only, or in both when `both`
    bool both;
    std::vector<std::string> expected;
  } cases[] = {
      {"dialog 5 12", "", "", false, {"FixEn: dialog 5 lacks control 12", "FixJp: dialog 5 lacks control 12"}},
      {"string 30", "", "", false, {"FixEn: string 30 is missing", "FixJp: string 30 is missing"}},
      {"", " 9 \"b\"\n", "", true, {"FixEn: string 9 is missing", "FixJp: string 9 is missing"}},
      {"", "version 1", "version 2", false, {"FixJp: version 1 is missing"}},
      {"bitmap 4 16x32", "", "", false, {"FixEn: bitmap 4 is 32x32, 16x32 required"}},
      {"bitmap 4 32x32 100", "", "", false, {"FixEn: bitmap 4 has ", " bytes, 100 required"}},
      {"", "SampleEn.vrc", "SampleJp.vrc", false, {"FixJp: registry 3 differs from FixEn's"}},
      {"",
       "registry 3 \"" + kData + "/SampleEn.vrc",
       "bitmap 30 \"" + kData + "/SampleEn.vrc",
       true,
       {"FixEn: registry 3 is missing"}},
      {"toolbar 7 32x32", "", "", false, {"FixEn: toolbar 7 has 16x16 buttons, 32x32 required"}},
      {"", " 11 12", " 12 11", true, {"FixEn: toolbar 7 lacks the required buttons"}},
  };
  for (const auto& c : cases) {
    std::string en = full, jp = full;
    if (!c.from.empty()) {
      jp.replace(jp.find(c.from), c.from.size(), c.to);
      if (c.both) en = jp;
    }
    EXPECT_NE(RunRequire(required + c.requiredLine + "\n", {{"FixEn", en}, {"FixJp", jp}}, &messages), 0)
        << c.requiredLine << c.from;
    for (const auto& e : c.expected) EXPECT_NE(messages.find(e), std::string::npos) << e << " not in:\n" << messages;
  }

  // A malformed list fails with its line, whatever the libraries hold.
  for (const char* bad : {"dialog\n", "bitmap 4\n", "string 9-8\n", "dialog 5-6\n", "sound 1\n", "menu 3 4\n"}) {
    EXPECT_NE(RunRequire(std::string("# ok\n") + bad, {{"FixEn", full}}, &messages), 0) << bad;
    EXPECT_NE(messages.find("required-fixture.ids: line 2: "), std::string::npos) << bad << messages;
  }
}
