// The recording settings with a 200-character start address, in every language: the window
// keeps the layout it has with a short address, each control inside it, and the address box
// shows the address's start (build/screenshots/lumbrel-220-url-<lang>.png).
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <wx/combobox.h>

#include <fstream>
#include <map>
#include <string>

#include "client/web/lumbrel/record/recordconfigwebdlg.h"
#include "platform/base/module.h"
#include "platform/base/wide.h"
#include "platform/input/testing/private_display.h"
#include "platform/ui/app.h"
#include "platform/ui/module.h"
#include "platform/ui/tests/uitest.h"

namespace {

std::string LongUrl() {
  std::string url = "http://127.0.0.1:18893/demo/login?";
  while (url.size() < 200) url += "field=value&";
  url.resize(200);
  return url;
}

std::string XmlAttribute(std::string text) {
  for (size_t at = 0; (at = text.find('&', at)) != std::string::npos; at += 5) text.replace(at, 1, "&amp;");
  return text;
}

// Record.xml beside the program, the address as the current one and in the history.
void WriteAddress(const std::string& url) {
  const std::string folder = ThisModuleFolder() + "/Config";
  mkdir(folder.c_str(), 0755);
  std::ofstream(folder + "/Record.xml") << "<?xml version=\"1.0\" encoding=\"UTF-8\"?><root><web record_on_any=\"0\">"
                                        << "<webedit click_record=\"0\"/><current_url url=\"" << XmlAttribute(url)
                                        << "\"/><history><item url=\"" << XmlAttribute(url)
                                        << "\"/></history></web></root>";
}

struct SShown {
  wxSize client;
  std::map<int, wxRect> controls;
  std::wstring address;
};

// The dialog as shown: its size, each control's place, and the address box's text.
SShown ShowSettings(const std::string& shot) {
  SShown shown;
  UiTestWhenShown("", [&](wxTopLevelWindow* top) {
    UiTestPump(200);
    shown.client = top->GetClientSize();
    for (wxWindow* child : top->GetChildren())
      if (child->GetId() > 0) shown.controls[child->GetId()] = child->GetRect();
    if (auto* box = dynamic_cast<wxComboBox*>(top->FindWindow(IDC_RECORD_URL)))
      shown.address = box->GetValue().ToStdWstring();
    if (!shot.empty()) UiTestScreenshot(top, UiTestScreenshotPath(shot));
    top->Close();
  });
  CRecordConfigWebDlg settings;
  settings.DoModal();
  return shown;
}

TEST(RecordSettings, ALongAddressKeepsTheWindowsLayoutInEveryLanguage) {
  static CPrivateDisplay display;
  ASSERT_TRUE(display.ok());
  ASSERT_TRUE(UiEnsureApp());
  for (const char* language : {"en", "jp", "ch"}) {
    SCOPED_TRACE(language);
    ASSERT_TRUE(AfxLoadLanguageLibrary("Lumbrel", language));
    WriteAddress("http://h/");
    const SShown plain = ShowSettings("");
    WriteAddress(LongUrl());
    const SShown longer = ShowSettings(std::string("lumbrel-220-url-") + language);
    AfxFreeLanguageLibrary();
    EXPECT_EQ(Utf8ToWide(LongUrl()), longer.address);
    EXPECT_EQ(plain.client, longer.client);
    ASSERT_FALSE(longer.controls.empty());
    EXPECT_EQ(plain.controls, longer.controls);
    const wxRect inside(wxPoint(0, 0), longer.client);
    for (const auto& [id, place] : longer.controls) EXPECT_TRUE(inside.Contains(place)) << id;
  }
}

}  // namespace
