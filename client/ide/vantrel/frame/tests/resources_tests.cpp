// The IDE's language libraries: every template, menu, toolbar and picture builds in every
// language, and the dialogs the frame opens show their texts (screenshots in build/screenshots).
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <thread>

#include <wx/thread.h>

#include "client/common/controls/markuplistctrl.h"
#include "client/ide/vantrel/frame/sizeclass.h"
#include "client/ide/vantrel/frame/testreportdlg.h"
#include "client/ide/vantrel/frame/waitdlg.h"
#include "platform/imaging/bitmap.h"
#include "platform/imaging/codec.h"
#include "platform/ui/app.h"
#include "platform/ui/dialogwx.h"
#include "platform/ui/module.h"
#include "platform/ui/reslib.h"
#include "platform/ui/resourcewx.h"
#include "platform/ui/tests/uitest.h"

namespace {

TEST(VantrelResources, EveryResourceBuildsInEveryLanguage) {
  ASSERT_TRUE(UiEnsureApp());
  for (const char* language : {"en", "jp", "ch"}) {
    HINSTANCE library = LoadLanguageLibrary(VL_STAGE_DIR, "Vantrel", language);
    ASSERT_NE(library, nullptr) << language;
    for (const auto& [kind, id] : EnumResourceIds(library)) {
      SCOPED_TRACE(std::string(language) + " kind " + std::to_string(kind) + " id " + std::to_string(id));
      if (kind == RT_DIALOG) {
        CDialog dialog(library, id);
        EXPECT_TRUE(dialog.Create());
        dialog.Destroy();
      } else if (kind == RT_MENU) {
        MenuTemplate menu;
        ASSERT_TRUE(LoadMenuTemplate(library, id, &menu));
        std::unique_ptr<wxMenuBar> bar(BuildMenuBar(menu));
        EXPECT_TRUE(bar);
      } else if (kind == RT_ACCELERATOR) {
        AcceleratorTemplate table;
        ASSERT_TRUE(LoadAcceleratorTemplate(library, id, &table));
        EXPECT_TRUE(BuildAcceleratorTable(table).IsOk());
      } else if (kind == RT_BITMAP) {
        EXPECT_TRUE(LoadResourceImage(library, id).IsOk());
      }
    }
    // Each size class: its toolbar, and a picture for each of its eight buttons in both strips.
    for (SSizeClass size : {SelectSizeClass(1920, 1080), SelectSizeClass(1366, 768), SelectSizeClass(800, 600)}) {
      ToolbarTemplate bar;
      ASSERT_TRUE(LoadToolbarTemplate(library, size.toolbarId, &bar)) << size.toolbarId;
      EXPECT_EQ(size.buttonSize, bar.buttonWidth);
      EXPECT_EQ(8, std::count_if(bar.buttons.begin(), bar.buttons.end(), [](int b) { return b != 0; }));
      for (UINT strip : {size.normalBitmap, size.hotBitmap}) {
        wxImage image = LoadResourceImage(library, strip);
        ASSERT_TRUE(image.IsOk()) << strip;
        EXPECT_EQ(8 * image.GetHeight(), image.GetWidth()) << strip;
      }
      for (int command : bar.buttons)
        if (command) EXPECT_FALSE(LoadResString(library, command).empty()) << command;
    }
    FreeResourceLibrary(library);
  }
}

TEST(VantrelResources, ReportListAndWaitWindowShowTheirTexts) {
  ASSERT_TRUE(UiEnsureApp());
  struct {
    const char* language;
    const wchar_t* waiting;
    const wchar_t* caption;
    const wchar_t* reportsCaption;
  } cases[] = {{"en", L"Test report is generating...", L"Waiting...", L"History Report"},
               {"jp", L"テストレポートを作成中...", L"お待ちください...", L"レポート履歴"},
               {"ch", L"测试报告生成中...", L"请稍候...", L"历史报告"}};
  for (const auto& c : cases) {
    HINSTANCE library = LoadLanguageLibrary(VL_STAGE_DIR, "Vantrel", c.language);
    ASSERT_NE(library, nullptr);
    AfxSetResourceHandle(library);
    EXPECT_EQ(c.waiting, AfxLoadString(436));

    // The wait window shows while the work runs on another thread, and is gone afterwards.
    bool workerRan = false;
    BOOL result = RunWithWaitDlg(nullptr, AfxLoadString(436), [&] {
      std::this_thread::sleep_for(std::chrono::milliseconds(200));
      workerRan = !wxIsMainThread();
      return TRUE;
    });
    EXPECT_TRUE(result);
    EXPECT_TRUE(workerRan);
    UiTestPump(100);
    EXPECT_FALSE(UiTestFindWindow(wxString(c.caption)));
    CWaitDlg* wait = StartWaitDlg(nullptr, AfxLoadString(436));
    ASSERT_NE(wait, nullptr);
    UiTestPump(300);
    bool shot = UiTestScreenshot(wait, UiTestScreenshotPath(std::string("vantrel-291-") + c.language));
    EXPECT_TRUE(shot);
    EXPECT_EQ(c.waiting, wait->GetDlgItemText(247));
    EndWaitDlg(wait);

    // The report list: one markup item per report, its link the report; the report's texts
    // are shown as text, never read as markup.
    CTestReportDlg reports(nullptr, {{L"demo <b>'s", L"http://127.0.0.1:1/report/1", L"2026-12-16 10:00"},
                                     {L"演示", L"https://example.test/report/2", L"2026-12-16 11:00"}});
    std::vector<std::wstring> links;
    int parsed = 0, accent = 0;
    UiTestWhenShown(wxString(c.reportsCaption), [&](wxTopLevelWindow* w) {
      UiTestPump(400);  // painted, also on a busy machine
      const std::string shot = UiTestScreenshotPath(std::string("vantrel-405-") + c.language);
      UiTestScreenshot(w, shot);
      CPixelBitmap picture;
      if (LoadImageFile(shot, &picture))
        for (int y = 0; y < picture.Height(); ++y)
          for (int x = 0; x < picture.Width(); ++x)
            if ((picture.GetPixel(x, y) & 0xFFFFFF) == 0x0E90D2) ++accent;
      auto* list = dynamic_cast<CMarkupListCtrl*>(w->FindWindow(1261));
      for (size_t i = 0; list && i < list->GetCount(); ++i) {
        links.push_back(list->GetItem(i).link);
        if (list->GetItem(i).element) ++parsed;
      }
      reports.EndDialog(IDCANCEL);
    });
    reports.DoModal();
    EXPECT_EQ((std::vector<std::wstring>{L"http://127.0.0.1:1/report/1", L"https://example.test/report/2"}), links);
    EXPECT_EQ(2, parsed);
    EXPECT_GT(accent, 100);  // the rows' "执行报告" and "查看" in #0E90D2
    const std::wstring markup = ReportItemMarkup({L"a<b>&'\"", L"u", L"t"});
    EXPECT_NE(std::wstring::npos, markup.find(L"Text='a&lt;b&gt;&amp;&apos;&quot;           查看'"));
    EXPECT_NE(std::wstring::npos, markup.find(L"Text='t  执行报告'"));
    EXPECT_NE(std::wstring::npos, markup.find(L"<Image Source='10'/>"));
    AfxSetResourceHandle(nullptr);
    FreeResourceLibrary(library);
  }
}

}  // namespace
