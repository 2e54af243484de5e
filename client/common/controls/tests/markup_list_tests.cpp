// Markup items: parsing, layout at a width, and the list that shows them and opens links.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <wx/dcmemory.h>
#include <wx/frame.h>
#include <wx/image.h>
#include <wx/settings.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include "client/common/controls/markuplistctrl.h"
#include "platform/input/input.h"
#include "platform/input/testing/private_display.h"
#include "platform/ui/app.h"
#include "platform/ui/tests/uitest.h"
#include "platform/xml/tests/test_files.h"

namespace {

std::wstring Nested(int depth) {
  std::wstring text;
  for (int i = 0; i < depth - 1; ++i) text += L"<StackPanel>";
  text += L"<TextBlock>deep</TextBlock>";
  for (int i = 0; i < depth - 1; ++i) text += L"</StackPanel>";
  return text;
}

// A report entry as the history list writes it: picture, name and a wrapping description.
std::wstring ReportItem(const std::wstring& name, const std::wstring& description) {
  return L"<Border BorderBrush='#808080' BorderThickness='1' Padding='4' Margin='2'><Grid>"
         L"<Grid.ColumnDefinitions><ColumnDefinition Width='Auto'/><ColumnDefinition "
         L"Width='*'/></Grid.ColumnDefinitions>"
         L"<Image Source='1' Margin='0,0,6,0' VerticalAlignment='Top'/>"
         L"<StackPanel Grid.Column='1'><TextBlock FontWeight='Bold' FontSize='14'>" +
         name +
         L"</TextBlock>"
         L"<TextBlock TextWrapping='Wrap' Foreground='#404040'>" +
         description +
         L"</TextBlock></StackPanel>"
         L"</Grid></Border>";
}

struct MarkupTest : ::testing::Test {
  void SetUp() override {
    static CPrivateDisplay display;  // its pixels are read off the screen: no other window may cover them
    ASSERT_TRUE(display.ok());
    ASSERT_TRUE(UiEnsureApp());
    pictures.Set(L"1", wxBitmap(wxImage(32, 32)));  // black
  }
  MarkupPictures pictures;
};

TEST_F(MarkupTest, RefusesWhatItCannotLayOut) {
  const std::wstring cases[] = {L"<Border>",
                                L"plain text",
                                L"<Canvas/>",
                                L"<Border><TextBlock/><TextBlock/></Border>",
                                L"<Border Margin='x'/>",
                                L"<TextBlock Foreground='nocolour'/>",
                                Nested(kMarkupMaxDepth + 1)};
  for (const std::wstring& text : cases) {
    std::wstring error;
    EXPECT_EQ(ParseMarkup(text, &pictures, &error), nullptr) << text;
    EXPECT_FALSE(error.empty()) << text;
  }
  EXPECT_NE(ParseMarkup(Nested(kMarkupMaxDepth), &pictures), nullptr);
}

TEST_F(MarkupTest, GridGivesAutoColumnsTheirContentAndWrapsTheRest) {
  std::unique_ptr<MarkupElement> item =
      ParseMarkup(ReportItem(L"Report 7", L"a description long enough to need several lines when narrow"), &pictures);
  ASSERT_NE(item, nullptr);
  wxBitmap canvas(10, 10);
  wxMemoryDC dc(canvas);
  const int wide = item->Measure(dc, 1000).GetHeight();
  const int narrow = item->Measure(dc, 160).GetHeight();
  EXPECT_GT(narrow, wide);
  item->Arrange(wxRect(0, 0, 160, narrow));
  // Margin 2, border 1, padding 4: the picture at (7, 7), the texts after its 32 + 6 pixels.
  EXPECT_EQ(item->Bounds(), wxRect(2, 2, 156, narrow - 4));
  EXPECT_GE(wide, 32 + 2 * 7);  // at least the picture's height
}

TEST_F(MarkupTest, WrappingTextBreaksAtBlanksCjkOrInsideOneLongWord) {
  wxBitmap canvas(10, 10);
  wxMemoryDC dc(canvas);
  for (const std::wstring text : {L"words of a sentence that needs lines", L"测试报告的说明文字很长需要换行显示",
                                  L"OneVeryLongWordWithoutAnyPlaceToBreakAtAll"}) {
    std::unique_ptr<MarkupElement> block =
        ParseMarkup(L"<TextBlock TextWrapping='Wrap'>" + text + L"</TextBlock>", &pictures);
    ASSERT_NE(block, nullptr);
    const wxSize wide = block->Measure(dc, 2000), narrow = block->Measure(dc, 90);
    EXPECT_GT(narrow.y, wide.y) << text;
    EXPECT_LE(narrow.x, 90) << text;
  }
}

class MarkupList : public MarkupTest {
 protected:
  void SetUp() override {
    MarkupTest::SetUp();
    // Screenshots read the screen: a place of its own, clear of other tests' windows.
    m_frame = new wxFrame(nullptr, wxID_ANY, "History Report", wxPoint(820, 20), wxDefaultSize);
    m_frame->SetClientSize(420, 320);
    m_frame->Show();
  }
  void TearDown() override {
    if (m_frame) m_frame->Destroy();
    UiTestPump(50);
  }
  CMarkupListCtrl* MakeList(CMarkupListCtrl::Build build = CMarkupListCtrl::Build::kIde) {
    auto* list = new CMarkupListCtrl(m_frame, 1261, wxPoint(0, 0), wxSize(400, 300), 0, build);
    list->Pictures().Set(L"1", wxBitmap(wxImage(32, 32)));
    list->AddItem(ReportItem(L"Report 1", L"login case, 3 passed"), L"http://127.0.0.1:1/report?id=1&x=a b");
    list->AddItem(ReportItem(L"测试报告 2", L"a longer description that wraps when the dialog gets narrow"),
                  L"file:///etc/passwd");
    list->AddItem(L"<Broken", L"http://127.0.0.1:1/broken");
    list->AddItem(ReportItem(L"Report 3", L"no address"), L"nopoint");
    return list;
  }
  static wxColour Pixel(const wxImage& shot, int x, int y) {
    return wxColour(shot.GetRed(x, y), shot.GetGreen(x, y), shot.GetBlue(x, y));
  }
  wxFrame* m_frame = nullptr;
};

TEST_F(MarkupList, DrawsTheSelectionAndGrowsWrappingItemsWhenNarrowed) {
  CMarkupListCtrl* list = MakeList();
  list->SetSelection(1);
  UiTestPump(100);
  const wxRect first = list->GetItemRect(0), second = list->GetItemRect(1);
  EXPECT_EQ(list->GetItemRect(2).GetHeight(), list->GetCharHeight() + 4);  // unparsable: the line height
  std::string path = UiTestScreenshotPath("markup-list");
  ASSERT_TRUE(UiTestScreenshot(list, path));
  wxImage shot(wxString::FromUTF8(path), wxBITMAP_TYPE_PNG);
  // Just inside the item, outside its border (margin 2).
  EXPECT_EQ(Pixel(shot, second.x + 1, second.y + 1), CMarkupListCtrl::kSelectedColour);
  EXPECT_EQ(Pixel(shot, first.x + 1, first.y + 1), wxSystemSettings::GetColour(wxSYS_COLOUR_WINDOW));
  EXPECT_EQ(Pixel(shot, second.x + 2, second.y + 2 + second.height / 2), wxColour(128, 128, 128));  // border

  list->SetSize(180, 300);
  UiTestPump(100);
  EXPECT_GT(list->GetItemRect(1).GetHeight(), second.GetHeight());
  EXPECT_TRUE(UiTestScreenshot(list, UiTestScreenshotPath("markup-list-narrow")));
}

TEST_F(MarkupList, HoverSelectsOnlyInAListOfSeveralSelections) {
  for (long style : {0L, long(wxLB_MULTIPLE)}) {
    auto* list = new CMarkupListCtrl(m_frame, 1262, wxPoint(0, 0), wxSize(400, 300), style);
    list->AddItem(ReportItem(L"Report 1", L"one"), L"");
    list->AddItem(ReportItem(L"Report 2", L"two"), L"");
    UiTestPump(100);
    wxPoint over = list->ClientToScreen(wxPoint(60, list->GetItemRect(1).GetY() + 10));
    SetCursorPos(over.x, over.y - 3);
    UiTestPump(50);
    SetCursorPos(over.x, over.y);
    UiTestPump(150);
    EXPECT_EQ(list->IsSelected(1), style == wxLB_MULTIPLE) << style;
    list->Destroy();
  }
}

class MarkupLinks : public MarkupList {
 protected:
  void SetUp() override {
    MarkupList::SetUp();
    m_opened = m_bin.File("opened");
    WriteBytes(m_bin.File("xdg-open"), "#!/bin/sh\necho \"$#|$1\" >> '" + m_opened + "'\n");
    std::filesystem::permissions(m_bin.File("xdg-open"), std::filesystem::perms::owner_all);
    m_oldPath = getenv("PATH");
    setenv("PATH", (m_bin.Path() + ":" + m_oldPath).c_str(), 1);
  }
  void TearDown() override {
    setenv("PATH", m_oldPath.c_str(), 1);
    MarkupList::TearDown();
  }
  // A real click (XTest) at y of the list's client area.
  static void Click(CMarkupListCtrl* list, int y) {
    wxPoint at = list->ClientToScreen(wxPoint(50, y));
    SetCursorPos(at.x, at.y);
    mouse_event(MOUSEEVENTF_LEFTDOWN, 0, 0, 0, 0);
    mouse_event(MOUSEEVENTF_LEFTUP, 0, 0, 0, 0);
    UiTestPump(150);
  }
  std::string WaitOpened() {
    for (int i = 0; i < 100 && !std::filesystem::exists(m_opened); ++i) UiTestPump(50);
    UiTestPump(300);
    return ReadBytes(m_opened);
  }
  TempFolder m_bin;
  std::string m_opened, m_oldPath;
};

TEST_F(MarkupLinks, OnlyWebAddressesAreOpenedAndOnlyByTheIdeBuild) {
  CMarkupListCtrl* plugin = MakeList(CMarkupListCtrl::Build::kPlugin);
  UiTestPump(50);
  Click(plugin, plugin->GetItemRect(0).GetY() + 5);
  EXPECT_EQ(plugin->GetSelection(), 0);  // the click reached the list
  plugin->Destroy();

  CMarkupListCtrl* list = MakeList();
  UiTestPump(50);
  Click(list, list->GetItemRect(1).GetY() + 5);  // file:
  Click(list, list->GetItemRect(3).GetY() + 5);  // no point
  Click(list, 295);                              // below the rows
  Click(list, list->GetItemRect(0).GetY() + 5);
  EXPECT_EQ(list->GetSelection(), 0);
  EXPECT_EQ(WaitOpened(), "1|http://127.0.0.1:1/report?id=1&x=a b\n");
}

}  // namespace
