// The delivered language libraries: chosen by Config.xml, one set of ids per deliverable,
// and the sample dialog in every language (screenshots in build/screenshots).
#include <gtest/gtest.h>

#include <wx/dialog.h>

#include <fstream>

#include "client/common/config/config.h"
#include "client/common/imagestatic/imagestatic.h"
#include "platform/base/wide.h"
#include "platform/imaging/bitmap.h"
#include "platform/ui/app.h"
#include "platform/ui/dialogwx.h"
#include "platform/ui/rcscript.h"
#include "platform/ui/reslib.h"
#include "platform/ui/resourcewx.h"
#include "platform/ui/tests/uitest.h"

namespace {

const std::string kStage = VL_STAGE_DIR;

// Loads a deliverable's library as its start-up does: the language from Config.xml.
HINSTANCE LoadConfigured(const std::string& configXml, const char* deliverable) {
  std::wstring language;
  CConfig config(Utf8ToWide(configXml));
  if (!config.GetLanguage(language)) return nullptr;
  return LoadLanguageLibrary(kStage, deliverable, WideToUtf8(language));
}

void WriteConfig(const std::string& path, const char* language) {
  std::ofstream(path) << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<root>\n  <RC language=\"" << language
                      << "\"/>\n</root>\n";
}

}  // namespace

TEST(LanguageLibraries, EveryDeliverableHasTheSameIdsInEveryLanguage) {
  for (const char* deliverable : {"Vantrel", "Lumbrel", "Ferrund"}) {
    HINSTANCE en = LoadLanguageLibrary(kStage, deliverable, "en");
    ASSERT_NE(en, nullptr) << deliverable;
    for (const char* language : {"jp", "ch"}) {
      HINSTANCE other = LoadLanguageLibrary(kStage, deliverable, language);
      ASSERT_NE(other, nullptr) << deliverable << " " << language;
      EXPECT_EQ(EnumResourceIds(other), EnumResourceIds(en)) << deliverable << " " << language;
      FreeResourceLibrary(other);
    }
    FreeResourceLibrary(en);
  }
}

TEST(LanguageLibraries, ConfigXmlChoosesTheLibraryAtStartOnly) {
  std::string config = VL_BINARY_DIR "/tests/rc-Config.xml";
  WriteConfig(config, "en");
  HINSTANCE running = LoadConfigured(config, "Ferrund");
  ASSERT_NE(running, nullptr);
  EXPECT_EQ(LoadResString(running, 1020), L"Failed Verification!");
  WriteConfig(config, "jp");  // changed while the deliverable runs: its library stays
  EXPECT_EQ(LoadResString(running, 1020), L"Failed Verification!");
  HINSTANCE next = LoadConfigured(config, "Ferrund");  // the next start
  EXPECT_EQ(LoadResString(next, 1021), L"検証に合格しました！");
  WriteConfig(config, "ch");
  HINSTANCE chinese = LoadConfigured(config, "Ferrund");
  EXPECT_EQ(LoadResString(chinese, 1021), L"验证成功！");
  WriteConfig(config, "EN");
  EXPECT_EQ(LoadConfigured(config, "Ferrund"), nullptr);
  FreeResourceLibrary(running);
  FreeResourceLibrary(next);
  FreeResourceLibrary(chinese);
}

TEST(LanguageLibraries, SampleDialogInEveryLanguage) {
  ASSERT_TRUE(UiEnsureApp());
  // A "captured" object: a blue button-like picture wider than the frame.
  CPixelBitmap capture(160, 60, MakeArgb(255, 40, 90, 200));
  capture.FillRectangle(RECT{10, 10, 150, 50}, MakeArgb(255, 240, 240, 240));
  struct Case {
    const char* language;
    const wchar_t* caption;
    const wchar_t* ignore;
    const wchar_t* label;
  } cases[] = {{"en", L"Error Prompt", L"Ignore and Continue", L"Error: the object is not found"},
               {"jp", L"エラーメッセージ", L"無視して続行", L"エラー：対象が見つかりません"},
               {"ch", L"错误提示", L"忽略并继续", L"错误：未找到对象"}};
  for (const auto& c : cases) {
    HINSTANCE library = LoadLanguageLibrary(kStage, "Ferrund", c.language);
    ASSERT_NE(library, nullptr);
    CDialog dlg(library, 1001);
    ImageStatic picture;
    dlg.OnCommand(IDOK, [&dlg] { dlg.EndDialog(IDOK); });
    ASSERT_TRUE(dlg.Create());
    picture.SetShowMode(1);
    ASSERT_TRUE(picture.SubclassWindow(dlg.GetDlgItem(1018)));
    picture.SetBitmap(capture);
    bool saved = false;
    std::wstring label;
    UiTestWhenShown(wxString(c.caption), [&](wxTopLevelWindow* w) {
      saved = UiTestScreenshot(w, UiTestScreenshotPath(std::string("ferrund-1001-") + c.language));
      label = dlg.GetDlgItemText(IDOK);
      UiTestPress(w, IDOK);
    });
    EXPECT_EQ(dlg.DoModal(), IDOK) << c.language;
    EXPECT_TRUE(saved);
    EXPECT_EQ(label, c.ignore);
    EXPECT_EQ(dlg.GetTitle().ToStdWstring(), c.caption);
    picture.Detach();
    FreeResourceLibrary(library);
  }
}

TEST(LanguageLibraries, PluginLibrariesCarryMenusToolbarsScriptsAndVersion) {
  ASSERT_TRUE(UiEnsureApp());  // the picture decoders
  std::string appid;
  for (const char* language : {"en", "jp", "ch"}) {
    HINSTANCE library = LoadLanguageLibrary(kStage, "Lumbrel", language);
    ASSERT_NE(library, nullptr) << language;
    MenuTemplate menu;
    ASSERT_TRUE(LoadMenuTemplate(library, 182, &menu)) << language;
    ASSERT_EQ(menu.items.size(), 3u);
    ASSERT_EQ(menu.items[2].items.size(), 2u);  // Event: the "Add" sub-menu and Delete
    ASSERT_EQ(menu.items[2].items[0].items.size(), 12u);
    EXPECT_EQ(menu.items[2].items[0].items[11].text, L"onpropertychange");
    EXPECT_EQ(menu.items[2].items[1].id, 32855);
    ToolbarTemplate record, run;
    ASSERT_TRUE(LoadToolbarTemplate(library, 1001, &record) && LoadToolbarTemplate(library, 1002, &run));
    EXPECT_EQ(record.buttons, (std::vector<int>{32772, 32783, 32778, 32780}));
    EXPECT_EQ(run.buttons, (std::vector<int>{32775, 32773, 32782}));
    EXPECT_EQ(LoadResourceImage(library, 1001).GetWidth(), 128);  // one 32-pixel image per button
    EXPECT_EQ(LoadResourceImage(library, 1002).GetWidth(), 96);

    std::string gif, script;
    ASSERT_TRUE(LoadResourceBytes(library, RT_GIF, 1023, &gif));
    EXPECT_EQ(gif.size(), 24054u);
    EXPECT_EQ(gif.compare(0, 2, "BM"), 0);
    wxImage picture = LoadResourceImage(library, 1023);
    EXPECT_EQ(picture.GetWidth(), 80);
    EXPECT_EQ(picture.GetHeight(), 75);
    ASSERT_TRUE(LoadResourceBytes(library, RT_REGISTRY, 1007, &script));
    EXPECT_NE(script.find("'%APPID%' = s 'Lumbrel'"), std::string::npos);
    if (appid.empty()) appid = script;
    EXPECT_EQ(script, appid) << language;  // the same bytes in every library

    VersionTemplate version;
    ASSERT_TRUE(LoadVersionTemplate(library, 1, &version));
    EXPECT_EQ(std::vector<WORD>(version.fileVersion, version.fileVersion + 4), (std::vector<WORD>{1, 0, 0, 1}));
    EXPECT_EQ(version.Value("OriginalFilename"), L"Lumbrel.so");
    FreeResourceLibrary(library);
  }

  HINSTANCE jp = LoadLanguageLibrary(kStage, "Lumbrel", "jp");
  MenuTemplate menu;
  ASSERT_TRUE(LoadMenuTemplate(jp, 182, &menu));
  EXPECT_EQ(menu.items[0].text, L"文件(&F)");  // kept as the Japanese library has it
  EXPECT_EQ(menu.items[2].text, L"Event(&E)");
  EXPECT_EQ(LoadResString(jp, 32782), L"ウィンドウを縮小(Alt+F10)");
  DialogTemplate page, running;
  ASSERT_TRUE(LoadDialogTemplate(jp, 1009, &page) && LoadDialogTemplate(jp, 400, &running));
  EXPECT_EQ(page.fontFace, L"MS Gothic");
  EXPECT_EQ(page.charset, 134);
  EXPECT_EQ(running.cx, 342);
  EXPECT_EQ(running.cy, 150);
  FreeResourceLibrary(jp);

  HINSTANCE ferrund = LoadLanguageLibrary(kStage, "Ferrund", "ch");
  VersionTemplate version;
  ASSERT_TRUE(LoadVersionTemplate(ferrund, 1, &version));
  EXPECT_EQ(version.Value("InternalName"), L"Ferrund.so");
  ToolbarTemplate small;
  ASSERT_TRUE(LoadToolbarTemplate(ferrund, 4001, &small));
  EXPECT_EQ(small.buttons, (std::vector<int>{10704, 10706}));
  EXPECT_EQ(LoadResourceImage(ferrund, 4001).GetWidth(), 32);
  FreeResourceLibrary(ferrund);
}

// The plug-in's kept dialogs in every language, each control there by its id
// (build/screenshots/rc-lumbrel-<id>-<language>.png).
TEST(LanguageLibraries, PluginDialogsInEveryLanguage) {
  ASSERT_TRUE(UiEnsureApp());
  for (const char* language : {"en", "jp", "ch"}) {
    HINSTANCE library = LoadLanguageLibrary(kStage, "Lumbrel", language);
    ASSERT_NE(library, nullptr);
    for (UINT id : {220u, 400u, 1027u, 193u}) {
      DialogTemplate t;
      ASSERT_TRUE(LoadDialogTemplate(library, id, &t));
      CDialog dlg(library, id);
      ASSERT_TRUE(dlg.Create()) << id << " " << language;
      std::vector<int> missing;
      for (const auto& c : t.controls)
        if (c.id != -1 && !dlg.GetDlgItem(c.id)) missing.push_back(c.id);
      EXPECT_TRUE(missing.empty()) << id << " " << language << " lacks " << (missing.empty() ? 0 : missing[0]);
      bool saved = false;
      UiTestWhenShown(wxString(t.caption), [&](wxTopLevelWindow* w) {
        saved = UiTestScreenshot(w, UiTestScreenshotPath("rc-lumbrel-" + std::to_string(id) + "-" + language));
        dlg.EndDialog(IDCANCEL);
      });
      dlg.DoModal();
      EXPECT_TRUE(saved) << id << " " << language;
    }
    for (UINT id : {1009u, 1019u}) {  // capturing pages, shown in a host as their frames show them
      wxString title = wxString::Format("rc page %u %s", id, language);
      wxDialog host(nullptr, wxID_ANY, title);
      CChildDialog page(library, id);
      ASSERT_TRUE(page.Create(&host)) << id << " " << language;
      for (int control : {255, 1013, 1024, 1025})
        EXPECT_NE(page.GetDlgItem(control), nullptr) << id << " " << language << " " << control;
      host.SetClientSize(page.GetSize());
      bool saved = false;
      UiTestWhenShown(title, [&](wxTopLevelWindow* w) {
        saved = UiTestScreenshot(w, UiTestScreenshotPath("rc-lumbrel-" + std::to_string(id) + "-" + language));
        host.EndModal(wxID_CANCEL);
      });
      host.ShowModal();
      EXPECT_TRUE(saved) << id << " " << language;
    }
    FreeResourceLibrary(library);
  }
}
