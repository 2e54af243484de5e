// The IDE's language libraries: every template, menu, toolbar and picture builds in every
// language, and the dialogs the frame opens show their texts (screenshots in build/screenshots).
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <functional>
#include <memory>
#include <thread>

#include <wx/aui/auibook.h>
#include <wx/dcmemory.h>
#include <wx/frame.h>
#include <wx/panel.h>
#include <wx/thread.h>

#include "client/common/controls/markuplistctrl.h"
#include "client/ide/vantrel/frame/sizeclass.h"
#include "client/ide/vantrel/frame/testreportdlg.h"
#include "client/ide/vantrel/frame/waitdlg.h"
#include "client/ide/vantrel/resourceids.h"
#include "platform/imaging/bitmap.h"
#include "platform/imaging/codec.h"
#include "platform/input/testing/private_display.h"
#include "platform/ui/app.h"
#include "platform/ui/dialogwx.h"
#include "platform/ui/mdi.h"
#include "platform/ui/module.h"
#include "platform/ui/reslib.h"
#include "platform/ui/resourcewx.h"
#include "platform/ui/tests/uitest.h"

// netwmicon.cpp
std::vector<int> NetWmIconSizes(const std::string& title);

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

// Every template of every language as a window: each control with an id stands inside it,
// and each control the template gives a text shows one. Each is saved as
// build/screenshots/ide-<id>-<lang>.png, and all of a language on one sheet
// (ide-templates-<lang>.png) to look at together.
TEST(VantrelResources, EveryTemplateShowsItsControlsInsideWithTheirTexts) {
  static CPrivateDisplay display;  // its many windows cover no other test's
  ASSERT_TRUE(display.ok());
  ASSERT_TRUE(UiEnsureApp());
  for (const char* language : {"en", "jp", "ch"}) {
    HINSTANCE library = LoadLanguageLibrary(VL_STAGE_DIR, "Vantrel", language);
    ASSERT_NE(library, nullptr) << language;
    AfxSetResourceHandle(library);
    std::vector<std::pair<UINT, wxImage>> shots;
    for (const auto& [kind, id] : EnumResourceIds(library)) {
      if (kind != RT_DIALOG) continue;
      SCOPED_TRACE(std::string(language) + " dialog " + std::to_string(id));
      CDialog dialog(library, id);
      ASSERT_TRUE(dialog.Create());
      if (dialog.Template().caption.empty()) dialog.SetTitle(wxString::Format("%u", id));
      dialog.Show();
      UiTestPump(120);
      const wxRect inside(wxPoint(0, 0), dialog.GetClientSize());
      for (const DialogControlTemplate& c : dialog.Template().controls) {
        if (c.id == -1) continue;
        wxWindow* control = dialog.GetDlgItem(c.id);
        ASSERT_NE(control, nullptr) << "control " << c.id;
        EXPECT_TRUE(inside.Contains(control->GetRect())) << "control " << c.id << " outside its window";
        const bool showsText = c.kind == "label" || c.kind == "button" || c.kind == "checkbox" || c.kind == "radio" ||
                               c.kind == "groupbox";
        if (showsText && !c.text.empty()) {
          EXPECT_FALSE(GetControlText(control).empty()) << "control " << c.id;
        }
      }
      const std::string path = UiTestScreenshotPath("ide-" + std::to_string(id) + "-" + language);
      if (UiTestScreenshot(&dialog, path)) shots.emplace_back(id, wxImage(wxString::FromUTF8(path), wxBITMAP_TYPE_PNG));
      dialog.Destroy();
    }
    // The sheet: the windows in rows, each under its id.
    const int columns = 6, cell = 330;
    const int rows = static_cast<int>((shots.size() + columns - 1) / columns);
    wxBitmap sheet(columns * cell, rows * (cell + 16), 24);
    {
      wxMemoryDC dc(sheet);
      dc.SetBackground(*wxLIGHT_GREY_BRUSH);
      dc.Clear();
      for (size_t i = 0; i < shots.size(); ++i) {
        wxImage image = shots[i].second;
        if (!image.IsOk()) continue;
        const double scale =
            std::min(1.0, std::min(double(cell - 4) / image.GetWidth(), double(cell - 4) / image.GetHeight()));
        if (scale < 1.0)
          image.Rescale(int(image.GetWidth() * scale), int(image.GetHeight() * scale), wxIMAGE_QUALITY_HIGH);
        const int x = int(i % columns) * cell, y = int(i / columns) * (cell + 16);
        dc.DrawText(wxString::Format("%u", shots[i].first), x + 2, y);
        dc.DrawBitmap(wxBitmap(image), x + 2, y + 16);
      }
    }
    sheet.SaveFile(wxString::FromUTF8(UiTestScreenshotPath(std::string("ide-templates-") + language)),
                   wxBITMAP_TYPE_PNG);
    AfxSetResourceHandle(nullptr);
    FreeResourceLibrary(library);
  }
}

// The frame's icon holds every size of group 115; the document templates' tabs show icons
// 379 (cases) and 380 (actions).
TEST(VantrelResources, FrameIconSizesAndDocumentTabIcons) {
  static CPrivateDisplay display;
  ASSERT_TRUE(display.ok());
  ASSERT_TRUE(UiEnsureApp());
  HINSTANCE library = LoadLanguageLibrary(VL_STAGE_DIR, "Vantrel", "en");
  ASSERT_NE(library, nullptr);
  AfxSetResourceHandle(library);
  wxIconBundle icons = LoadResourceIcons(library, IDI_MAINFRAME);
  std::vector<int> sizes;
  for (size_t i = 0; i < icons.GetIconCount(); ++i) sizes.push_back(icons.GetIconByIndex(i).GetWidth());
  std::sort(sizes.begin(), sizes.end());
  EXPECT_EQ((std::vector<int>{32, 48, 64, 128, 256}), sizes);

  auto* frame = new wxFrame(nullptr, wxID_ANY, L"vantrel-icon-probe");
  frame->SetIcons(icons);
  auto* tabs = new wxAuiNotebook(frame);
  auto client = std::make_unique<CMdiClient>(tabs);
  auto view = [](CDocument*, wxWindow* parent) -> wxWindow* { return new wxPanel(parent); };
  CDocTemplate cases(
      IDI_CASE_DOC, [] { return new CDocument; }, view);
  CDocTemplate actions(
      IDI_ACTION_DOC, [] { return new CDocument; }, view);
  client->AddTemplate(&cases);
  client->AddTemplate(&actions);
  frame->Show();
  ASSERT_NE(cases.OpenDocument(L"1", L"Case"), nullptr);
  ASSERT_NE(actions.OpenDocument(L"2", L"Action"), nullptr);
  UiTestPump(300);
  UiTestScreenshot(frame, UiTestScreenshotPath("ide-tabs-en"));
  for (const auto& [page, id] : {std::pair<size_t, UINT>{0, IDI_CASE_DOC}, {1, IDI_ACTION_DOC}}) {
    const wxImage shown = tabs->GetPageBitmap(page).ConvertToImage();
    const wxImage expected = LoadResourceImage(library, id);
    ASSERT_TRUE(shown.IsOk()) << id;
    ASSERT_EQ(expected.GetSize(), shown.GetSize()) << id;
    EXPECT_EQ(0, memcmp(expected.GetData(), shown.GetData(), expected.GetWidth() * expected.GetHeight() * 3)) << id;
  }
  std::vector<int> offered = NetWmIconSizes("vantrel-icon-probe");
  std::sort(offered.begin(), offered.end());
  EXPECT_EQ((std::vector<int>{32, 48, 64, 128, 256}), offered);
  cases.CloseAllDocuments();
  actions.CloseAllDocuments();
  client.reset();  // before its notebook goes
  frame->Destroy();
  UiTestPump(50);
  AfxSetResourceHandle(nullptr);
  FreeResourceLibrary(library);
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
      // Looked at until the rows are painted (a busy machine paints them late), for 5 s at most.
      const std::string shot = UiTestScreenshotPath(std::string("vantrel-405-") + c.language);
      for (int look = 0; look < 25 && accent <= 100; ++look) {
        UiTestPump(200);
        UiTestScreenshot(w, shot);
        CPixelBitmap picture;
        accent = 0;
        if (LoadImageFile(shot, &picture))
          for (int y = 0; y < picture.Height(); ++y)
            for (int x = 0; x < picture.Width(); ++x)
              if ((picture.GetPixel(x, y) & 0xFFFFFF) == 0x0E90D2) ++accent;
      }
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
