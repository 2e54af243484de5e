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
#include "platform/ui/reslib.h"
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
