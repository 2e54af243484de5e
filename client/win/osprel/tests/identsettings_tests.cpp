// The identification entries: each kind read on its own from the file's win entries.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <string>

#include "client/win/osprel/identsettings.h"
#include "platform/base/wide.h"

namespace {

const char* const kKinds[] = {"Dialog",      "Static",     "WinButton",      "WinCalendar",  "WinCheckBox",
                              "WinComboBox", "WinEdit",    "WinEditor",      "WinList",      "WinListView",
                              "WinMenu",     "Osprel",     "WinRadioButton", "WinScrollBar", "WinStatusBar",
                              "WinTab",      "WinToolbar", "WinTreeView",    "Window",       "WinSpin"};

// A settings file with every kind but `left` and with `renamed` spelled as given.
std::wstring WriteSettings(const std::string& left, const std::string& from = "", const std::string& to = "") {
  char pattern[] = "/tmp/vl-osprel-settingsXXXXXX";
  std::string folder = mkdtemp(pattern);
  std::string path = folder + "/ObjectIdentification.xml";
  std::ofstream out(path);
  out << "<root><user><Env name=\"web\"><Object name=\"Page\"/></Env><Env name=\"win\">";
  for (const char* kind : kKinds) {
    if (kind == left) continue;
    out << "<Object name=\"" << (kind == from ? to : std::string(kind)) << "\"><Properties/></Object>";
  }
  out << "</Env></user></root>";
  return Utf8ToWide(path);
}

int IdOf(const std::string& name) {
  for (int id = 0; id < kWindowsKinds; ++id)
    if (WideToUtf8(KindName(id)) == name) return id;
  return -1;
}

}  // namespace

TEST(IdentSettings, AMissingOrMisspeltEntryEmptiesOnlyItself) {
  struct Case {
    std::string left, from, to;
    std::string empty;
  };
  const Case cases[] = {
      {"Window", "", "", "Window"},
      {"", "WinToolbar", "WinToolBar", "WinToolbar"},
      {"Dialog", "", "", "Dialog"},
  };
  for (const Case& c : cases) {
    CIdentSettings settings;
    settings.Read(WriteSettings(c.left, c.from, c.to));
    for (const char* kind : kKinds) {
      const std::wstring& entry = settings.EntryOf(IdOf(kind));
      if (kind == c.empty)
        EXPECT_TRUE(entry.empty()) << kind;
      else
        EXPECT_NE(entry.find(L"name=\"" + Utf8ToWide(kind) + L"\""), std::wstring::npos)
            << kind << " without " << c.empty;
    }
  }
}

TEST(IdentSettings, AMissingOrBrokenFileLeavesEveryEntryEmpty) {
  CIdentSettings settings;
  settings.Read(L"/nonexistent/ObjectIdentification.xml");
  for (int id = 0; id < kWindowsKinds; ++id) EXPECT_TRUE(settings.EntryOf(id).empty());
  settings.Read(L"/tmp");  // a folder
  for (int id = 0; id < kWindowsKinds; ++id) EXPECT_TRUE(settings.EntryOf(id).empty());
  EXPECT_TRUE(settings.EntryOf(-1).empty());
  EXPECT_TRUE(settings.EntryOf(kWindowsKinds).empty());
}
