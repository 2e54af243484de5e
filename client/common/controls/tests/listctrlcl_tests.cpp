// The step grid on its own: rows moved with every cell, picture and data, hit tests, and the
// in-place editors handing their text back to the grid.
#include <gtest/gtest.h>

#include <wx/frame.h>
#include <wx/listctrl.h>
#include <wx/odcombo.h>
#include <wx/textctrl.h>
#include <wx/tooltip.h>

#include <algorithm>
#include <numeric>
#include <vector>

#include "client/common/controls/inplaceeditors.h"
#include "client/common/controls/listctrlcl.h"
#include "client/common/controls/testing/cellpixels.h"
#include "platform/imaging/bitmap.h"
#include "platform/imaging/codec.h"
#include "platform/input/testing/private_display.h"
#include "platform/ui/app.h"
#include "platform/ui/module.h"
#include "platform/ui/reslib.h"
// After reslib.h: its accelerator key names are macros in input.h.
#include "platform/input/input.h"
#include "platform/ui/tests/uitest.h"

namespace {

struct Host : IListCtrlClHost {
  void OnListRightClick(const wxPoint&) override { ++rightClicks; }
  void OnListCommand(int id) override { commands.push_back(id); }
  void OnListClick(int) override {}
  void OnListDoubleClick(int) override {}
  void OnListRowsMoved() override { ++moves; }
  void OnListLabelEdited(int row, int column, const std::wstring& text) override {
    edits.push_back(std::to_wstring(row) + L":" + std::to_wstring(column) + L":" + text);
  }
  std::vector<int> commands;
  std::vector<std::wstring> edits;
  int moves = 0;
  int rightClicks = 0;
};

class Grid : public ::testing::Test {
 protected:
  void SetUp() override {
    static CPrivateDisplay display;  // its pixels are read off the screen: no other window may cover them
    ASSERT_TRUE(display.ok());
    ASSERT_TRUE(UiEnsureApp());
    m_frame = new wxFrame(nullptr, wxID_ANY, "grid", wxPoint(0, 0), wxSize(500, 400));
    m_grid = new CListCtrlCl(m_frame, 1201, &m_host);
    m_grid->SetRowHeight(50);
    for (int c = 0; c < 3; ++c) m_grid->InsertColumn(c, L"c" + std::to_wstring(c), wxALIGN_CENTER, 150);
    for (int r = 0; r < 5; ++r) {
      int row = m_grid->InsertItem(r, L"m" + std::to_wstring(r));
      m_grid->SetItemText(row, 1, L"p" + std::to_wstring(r));
      m_grid->SetItemData(row, &m_data[r]);
      m_grid->SetItemPicture(row, CPixelBitmap(10 + r, 10, MakeArgb(255, 0, 0, 200)));
    }
    m_frame->Show();
    UiTestPump(100);
  }
  void TearDown() override {
    CInPlaceEditor::DeleteInstance();
    CInPlaceCombo::DeleteInstance();
    m_frame->Destroy();
    UiTestPump(20);
  }
  std::wstring Column0() const {
    std::wstring out;
    for (int r = 0; r < m_grid->GetItemCount(); ++r) out += m_grid->GetItemText(r, 0);
    return out;
  }

  wxFrame* m_frame = nullptr;
  CListCtrlCl* m_grid = nullptr;
  Host m_host;
  int m_data[5] = {0, 1, 2, 3, 4};
};

TEST_F(Grid, MovedRowsTakeEveryCellPictureAndRecordWithThem) {
  m_grid->SetItemSelected(3, true);
  m_grid->SetItemSelected(4, true);
  ASSERT_TRUE(m_grid->MoveSelectedRows(1));
  EXPECT_EQ(L"m0m3m4m1m2", Column0());
  EXPECT_EQ(L"p3", m_grid->GetItemText(1, 1));
  EXPECT_EQ(&m_data[4], m_grid->GetItemData(2));
  EXPECT_TRUE(m_grid->IsItemSelected(1) && m_grid->IsItemSelected(2) && !m_grid->IsItemSelected(3));
  EXPECT_FALSE(m_grid->MoveSelectedRows(1));  // already there
  m_grid->ClearSelection();
  EXPECT_FALSE(m_grid->MoveSelectedRows(0));  // nothing selected
  EXPECT_EQ(L"m0m3m4m1m2", Column0());
  m_grid->SetItemSelected(0, true);
  ASSERT_TRUE(m_grid->MoveSelectedRows(m_grid->GetItemCount()));
  EXPECT_EQ(L"m3m4m1m2m0", Column0());
  EXPECT_TRUE(m_grid->HasItemPicture(4));
}

TEST_F(Grid, HitTestsFindRowsAndNothingBelowThem) {
  EXPECT_EQ(0, m_grid->HitTestRow(wxPoint(5, 5)));
  EXPECT_EQ(2, m_grid->HitTestRow(wxPoint(5, 120)));
  EXPECT_EQ(-1, m_grid->HitTestRow(wxPoint(5, 5 * 50 + 3)));
  EXPECT_EQ(-1, m_grid->HitTestRow(wxPoint(-1, 5)));
  EXPECT_EQ(wxRect(150, 100, 150, 50), m_grid->GetCellRect(2, 1));
  EXPECT_TRUE(m_grid->DeleteItem(0));
  EXPECT_FALSE(m_grid->DeleteItem(7));
  EXPECT_EQ(L"m1m2m3m4", Column0());
}

// A real drag with the pointer: press, moves in steps, release; each point in body coordinates.
void Drag(CListCtrlCl* grid, const std::vector<wxPoint>& points) {
  auto to = [&](const wxPoint& body) {
    const wxPoint at = grid->GetBody()->ClientToScreen(body);
    SetCursorPos(at.x, at.y);
    UiTestPump(60);
  };
  UiTestPump(600);  // no double click with the last drag's press
  to(points.front());
  mouse_event(MOUSEEVENTF_LEFTDOWN, 0, 0, 0, 0);
  UiTestPump(60);
  for (size_t i = 1; i < points.size(); ++i) to(points[i]);
  mouse_event(MOUSEEVENTF_LEFTUP, 0, 0, 0, 0);
  UiTestPump(100);
}

TEST_F(Grid, DraggedRowsLandAfterTheLastRowAndSidewaysMovesReorderNothing) {
  Drag(m_grid, {{20, 75}, {20, 120}, {20, 180}, {20, 240}});  // row 1 onto the last row's lower half
  EXPECT_EQ(L"m0m2m3m4m1", Column0());
  EXPECT_EQ(1, m_host.moves);
  Drag(m_grid, {{20, 160}, {70, 150}, {120, 140}});  // row 3 released 100 px sideways, 20 px up
  EXPECT_EQ(L"m0m2m3m4m1", Column0());
  Drag(m_grid, {{20, 160}, {20, 130}, {20, 110}});  // the upper half of another row: before it
  EXPECT_EQ(L"m0m2m4m3m1", Column0());
  EXPECT_EQ(2, m_host.moves);
}

TEST_F(Grid, APointerHeldAtTheListsBottomEdgeScrollsItARowAMove) {
  for (int r = 5; r < 40; ++r) m_grid->InsertItem(r, L"m" + std::to_wstring(r));
  UiTestPump(50);
  ASSERT_EQ(0, m_grid->HitTestRow(wxPoint(5, 5)));
  const int bottom = m_grid->GetBody()->ScreenToClient(m_grid->GetScreenRect().GetBottomLeft()).y;
  std::vector<wxPoint> points = {{20, 25}, {20, 60}};
  for (int i = 0; i < 6; ++i) points.push_back({20 + i, bottom - 10});  // six moves in the bottom zone
  const wxPoint press = m_grid->GetBody()->ClientToScreen(points[0]);
  SetCursorPos(press.x, press.y);
  UiTestPump(60);
  mouse_event(MOUSEEVENTF_LEFTDOWN, 0, 0, 0, 0);
  UiTestPump(60);
  for (size_t i = 1; i < points.size(); ++i) {
    const wxPoint at = m_grid->GetBody()->ClientToScreen(points[i]);
    SetCursorPos(at.x, at.y);
    UiTestPump(60);
  }
  const int top = m_grid->HitTestRow(wxPoint(5, 5));
  std::string shot = UiTestScreenshotPath("grid_drag_scrolled");
  ASSERT_TRUE(UiTestScreenshot(m_grid, shot));
  mouse_event(MOUSEEVENTF_LEFTUP, 0, 0, 0, 0);
  UiTestPump(100);
  EXPECT_EQ(6, top);
  // In the zone no insertion line is drawn.
  CPixelBitmap picture;
  ASSERT_TRUE(LoadImageFile(shot, &picture));
  int red = 0;
  for (int y = 0; y < picture.Height(); ++y)
    for (int x = 0; x < picture.Width(); ++x) {
      ARGB c = picture.GetPixel(x, y);
      if (ArgbR(c) > 200 && ArgbG(c) < 60 && ArgbB(c) < 60) ++red;
    }
  EXPECT_EQ(0, red);
}

// After a move back onto the press point the pointer is no longer followed: held at the bottom
// edge it scrolls nothing; the release still moves the row that was pressed.
TEST_F(Grid, AMoveBackOntoThePressPointStopsFollowingThePointer) {
  for (int r = 5; r < 40; ++r) m_grid->InsertItem(r, L"m" + std::to_wstring(r));
  UiTestPump(50);
  const int bottom = m_grid->GetBody()->ScreenToClient(m_grid->GetScreenRect().GetBottomLeft()).y;
  std::vector<wxPoint> points = {{20, 25}, {20, 60}, {20, 25}};
  for (int i = 0; i < 6; ++i) points.push_back({20 + i, bottom - 10});
  Drag(m_grid, points);
  EXPECT_EQ(0, m_grid->HitTestRow(wxPoint(5, 5)));  // not scrolled
  EXPECT_EQ(L"m1", m_grid->GetItemText(0, 0));      // m0 went where it was released
  EXPECT_EQ(1, m_host.moves);
}

// A dialog's report list without a column header is replaced by a list without one.
TEST_F(Grid, AListReplacedKeepsItsPlaceIdAndHeaderlessness) {
  for (long style : {long(wxLC_REPORT | wxLC_NO_HEADER), long(wxLC_REPORT)}) {
    auto* control = new wxListCtrl(m_frame, 1005, wxPoint(10, 20), wxSize(300, 200), style);
    CListCtrlCl* list = CListCtrlCl::ReplaceDlgItem(control, nullptr, CListCtrlCl::kPluginList);
    ASSERT_NE(nullptr, list);
    UiTestPump(50);
    EXPECT_EQ(1005, list->GetId());
    EXPECT_EQ(wxRect(10, 20, 300, 200), list->GetRect());
    EXPECT_EQ(list, m_frame->FindWindow(1005));
    if (style & wxLC_NO_HEADER) {
      EXPECT_EQ(0, list->GetHeaderHeight());
      EXPECT_EQ(0, list->ScreenToClient(list->GetBody()->GetScreenPosition()).y);
    } else {
      EXPECT_GT(list->GetHeaderHeight(), 10);
    }
    list->Destroy();
  }
}

TEST_F(Grid, WithTheFlagOffTheListNeitherDragsNorDeletesNorCallsTheRightClick) {
  m_grid->SetFlag(0);
  Drag(m_grid, {{20, 75}, {20, 120}, {20, 180}, {20, 240}});
  EXPECT_EQ(L"m0m1m2m3m4", Column0());
  EXPECT_EQ(0, m_host.moves);
  EXPECT_EQ(std::vector<int>{1}, m_grid->GetSelectedItems());  // the press still selects
  wxKeyEvent key(wxEVT_KEY_DOWN);
  key.m_keyCode = WXK_DELETE;
  key.SetEventObject(m_grid->GetBody());
  m_grid->GetBody()->GetEventHandler()->ProcessEvent(key);
  EXPECT_TRUE(m_host.commands.empty());
  wxMouseEvent right(wxEVT_RIGHT_DOWN);
  right.SetPosition(wxPoint(20, 75));
  right.SetEventObject(m_grid->GetBody());
  m_grid->GetBody()->GetEventHandler()->ProcessEvent(right);
  EXPECT_EQ(0, m_host.rightClicks);
}

// The web plug-in's list: a blue header with black titles, its texts in their colours and
// alignment, status 0 the running frame, 1 and 2 the check mark, 3 the cross; no dragging.
TEST_F(Grid, ThePluginListShowsItsHeaderStatusesAndFrame) {
  AfxSetResourceHandle(LoadLanguageLibrary(VL_STAGE_DIR, "Vantrel", "en"));
  auto* list = new CListCtrlCl(m_frame, 1000, &m_host, CListCtrlCl::kPluginList);
  list->SetSize(0, 0, 500, 400);
  list->Raise();
  list->SetRowHeight(40);
  for (int c = 0; c < 4; ++c) list->InsertColumn(c, L"t" + std::to_wstring(c), wxALIGN_LEFT, c == 3 ? 60 : 100);
  for (const wchar_t* status : {L"0", L"2", L"3", L"", L"7", L"x"})
    list->SetItemText(list->InsertItem(99, L"step"), 3, status);
  list->SetColumnTextColor(0, wxColour(200, 0, 200));
  wxImage frame(12, 12);
  frame.SetRGB(wxRect(0, 0, 12, 12), 0, 0, 255);
  list->SetRunningFrame(wxBitmap(frame));
  UiTestPump(200);
  const std::string shot = UiTestScreenshotPath("grid_plugin_list");
  ASSERT_TRUE(UiTestScreenshot(list, shot));
  CPixelBitmap picture;
  ASSERT_TRUE(LoadImageFile(shot, &picture));
  const wxPoint body = list->ScreenToClient(list->GetBody()->GetScreenPosition());
  const wxPoint header = list->ScreenToClient(list->GetChildren().front()->GetScreenPosition());
  EXPECT_EQ(MakeArgb(255, 171, 199, 235), picture.GetPixel(header.x + 50, header.y));
  auto count = [&](int row, auto match) {
    int n = 0;
    for (int y = body.y + row * 40; y < body.y + row * 40 + 40; ++y)
      for (int x = body.x + 300; x < body.x + 360; ++x)
        if (match(picture.GetPixel(x, y))) ++n;
    return n;
  };
  auto blue = [](ARGB c) { return ArgbB(c) > 200 && ArgbR(c) < 60 && ArgbG(c) < 60; };
  auto green = [](ARGB c) { return ArgbG(c) > 120 && ArgbR(c) < 100 && ArgbB(c) < 120; };
  auto red = [](ARGB c) { return ArgbR(c) > 180 && ArgbG(c) < 90 && ArgbB(c) < 90; };
  EXPECT_EQ(144, count(0, blue));  // the 12 x 12 frame
  EXPECT_GT(count(1, green), 10);
  EXPECT_GT(count(2, red), 10);
  EXPECT_EQ(0, count(3, green) + count(3, red) + count(3, blue));
  EXPECT_EQ(0, count(4, green) + count(4, red) + count(4, blue));  // a status it does not know
  EXPECT_EQ(144, count(5, blue));                                  // no number: running
  int magenta = 0;                                                 // column 0's own text colour
  for (int y = body.y; y < body.y + 40; ++y)
    for (int x = body.x; x < body.x + 100; ++x)
      if (picture.GetPixel(x, y) == MakeArgb(255, 200, 0, 200)) ++magenta;
  EXPECT_GT(magenta, 5);
  list->SetItemSelected(0, true);
  Drag(list, {{20, 20}, {20, 60}, {20, 100}, {20, 140}});
  EXPECT_EQ(L"0", list->GetItemText(0, 3));
  EXPECT_EQ(0, m_host.moves);
}

TEST_F(Grid, TheEditFiltersItsCharactersAndHandsItsTextBack) {
  CInPlaceEditor* editor = CInPlaceEditor::GetInstance();
  ASSERT_TRUE(editor->Show(0, m_grid->GetCellRect(1, 0), m_grid, 0, 1, 0, L"0123456789", L"m1"));
  struct {
    wchar_t c;
    bool accepted;
  } chars[] = {{L'5', true}, {L'a', false}, {8, true}, {3, true}, {22, true}, {24, true}, {L' ', false}};
  for (auto& c : chars) EXPECT_EQ(c.accepted, editor->AcceptsChar(c.c)) << int(c.c);
  EXPECT_FALSE(editor->AcceptsPaste(L"12a"));
  EXPECT_TRUE(editor->AcceptsPaste(L"123"));
  editor->GetWindow()->SetValue("42");
  editor->EndEdit(false);  // Enter
  EXPECT_EQ(nullptr, editor->GetWindow());
  EXPECT_EQ(L"42", m_grid->GetItemText(1, 0));
  ASSERT_EQ(1u, m_host.edits.size());
  EXPECT_EQ(L"1:0:42", m_host.edits[0]);

  // Esc reports the starting text: the cell stays, the host hears nothing.
  ASSERT_TRUE(editor->Show(0, m_grid->GetCellRect(2, 0), m_grid, 0, 2, 0, L"", L"m2"));
  EXPECT_TRUE(editor->AcceptsChar(L'a'));
  EXPECT_TRUE(editor->AcceptsPaste(L"anything"));  // no allowed set: pasting is free
  editor->GetWindow()->SetValue("typed");
  editor->EndEdit(true);
  EXPECT_EQ(L"m2", m_grid->GetItemText(2, 0));
  EXPECT_EQ(1u, m_host.edits.size());
}

TEST_F(Grid, TheComboReportsTheChoiceOrItsStartingText) {
  CInPlaceCombo* combo = CInPlaceCombo::GetInstance();
  std::vector<std::wstring> choices = {L"Js点击", L"模拟点击", L"模拟右击"};
  ASSERT_TRUE(combo->Show(0, 50, m_grid->GetCellRect(0, 0), m_grid, 0, 0, 0, choices, L"m0", -1));
  combo->EndEdit(false);  // nothing chosen
  EXPECT_EQ(L"m0", m_grid->GetItemText(0, 0));
  EXPECT_TRUE(m_host.edits.empty());
  ASSERT_TRUE(combo->Show(0, 50, m_grid->GetCellRect(0, 0), m_grid, 0, 0, 0, choices, L"m0", -1));
  combo->GetWindow()->SetSelection(1);
  combo->EndEdit(false);
  EXPECT_EQ(L"模拟点击", m_grid->GetItemText(0, 0));
  ASSERT_EQ(1u, m_host.edits.size());
  EXPECT_EQ(L"0:0:模拟点击", m_host.edits[0]);
}

TEST_F(Grid, TheDeleteKeyIsACommandToTheHost) {
  wxKeyEvent key(wxEVT_KEY_DOWN);
  key.m_keyCode = WXK_DELETE;
  key.SetEventObject(m_grid->GetBody());
  m_grid->GetBody()->GetEventHandler()->ProcessEvent(key);
  ASSERT_EQ(1u, m_host.commands.size());
  EXPECT_EQ(18209, m_host.commands[0]);
}

TEST_F(Grid, TheHeaderDarkensLineByLineAndStatusAndColoursFollowTheirRows) {
  AfxSetResourceHandle(LoadLanguageLibrary(VL_STAGE_DIR, "Vantrel", "en"));
  m_grid->InsertColumn(3, L"status", wxALIGN_CENTER, 40);
  m_grid->SetItemText(0, 3, L"2");  // passed: the green check mark
  m_grid->SetItemText(1, 3, L"0");  // nothing
  m_grid->SetCellBkColor(2, 1, wxColour(250, 200, 0));
  m_grid->SetCellBkColor(2, 1, wxColour(0, 0, 250));  // the first colour stays
  m_grid->SetItemSelected(1, true);
  ASSERT_TRUE(m_grid->MoveSelectedRows(0));
  wxColour colour;
  ASSERT_TRUE(m_grid->GetCellBkColor(2, 0, &colour));
  EXPECT_EQ(wxColour(250, 200, 0), colour);
  EXPECT_FALSE(m_grid->GetCellBkColor(2, 1, &colour));
  m_grid->ClearSelection();
  UiTestPump(200);

  std::string shot = UiTestScreenshotPath("grid_header_status");
  ASSERT_TRUE(UiTestScreenshot(m_grid, shot));
  CPixelBitmap picture;
  ASSERT_TRUE(LoadImageFile(shot, &picture));
  wxPoint header = m_grid->ScreenToClient(m_grid->GetChildren().front()->GetScreenPosition());
  wxPoint body = m_grid->ScreenToClient(m_grid->GetBody()->GetScreenPosition());
  // Defaults (32, 32, 32) darkened by 8 a line: the fourth line is (8, 8, 8), the fifth black.
  EXPECT_EQ(MakeArgb(255, 8, 8, 8), picture.GetPixel(header.x + 5, header.y + 3));
  EXPECT_EQ(MakeArgb(255, 0, 0, 0), picture.GetPixel(header.x + 5, header.y + 4));
  EXPECT_EQ(MakeArgb(255, 250, 200, 0), picture.GetPixel(body.x + 310, body.y + 5));  // the cell's colour
  auto greenIn = [&](int row) {
    int green = 0;
    for (int y = body.y + row * 50; y < body.y + row * 50 + 50; ++y)
      for (int x = body.x + 450; x < body.x + 490; ++x) {
        ARGB c = picture.GetPixel(x, y);
        if (ArgbG(c) > 120 && ArgbR(c) < 100 && ArgbB(c) < 120) ++green;
      }
    return green;
  };
  EXPECT_GT(greenIn(1), 10);  // row 0 moved to row 1 with its "2"
  EXPECT_EQ(0, greenIn(0));
}

// A text too long for its cell starts at the cell's left edge and ends in "…" before the
// cell's right edge (no glyph cut by the grid line), and the pointer over it shows the whole
// text; a long description wraps over two lines. A text that fits stays centred, no tooltip.
TEST_F(Grid, LongTextsEndInAnEllipsisInsideTheirCellWithTheWholeTextAsTooltip) {
  std::wstring url = L"http://127.0.0.1:18893/demo/login?";
  while (url.size() < 200) url += L"field=value&";
  url.resize(200);
  m_grid->SetItemText(0, 1, url);
  m_grid->SetItemText(1, 0, L"Click the button that sends the whole form to the server");
  m_grid->SetItemPicture(0, CPixelBitmap());
  m_grid->SetItemPicture(1, CPixelBitmap());
  UiTestPump(100);
  const std::string shot = UiTestScreenshotPath("grid_long_texts");
  ASSERT_TRUE(UiTestScreenshot(m_grid, shot));
  CPixelBitmap picture;
  ASSERT_TRUE(LoadImageFile(shot, &picture));
  const wxPoint body = m_grid->ScreenToClient(m_grid->GetBody()->GetScreenPosition());

  const wxRect urlCell = m_grid->GetCellRect(0, 1).Deflate(0, 1);
  std::vector<int> dark = DarkColumns(picture, Shifted(wxRect(urlCell), body));
  auto first = std::find_if(dark.begin(), dark.end(), [](int n) { return n > 0; });
  auto last = std::find_if(dark.rbegin(), dark.rend(), [](int n) { return n > 0; });
  ASSERT_NE(dark.end(), first);
  EXPECT_LE(first - dark.begin(), 6);  // left-aligned: from the cell's padding
  EXPECT_GE(last - dark.rbegin(), 4);  // the "…" ends inside the padding before the line
  // The ellipsis: its three dots are the last dark columns, each a short run.
  EXPECT_LE(*last, 3);

  const wxRect shortCell = Shifted(wxRect(m_grid->GetCellRect(1, 1)).Deflate(0, 1), body);
  dark = DarkColumns(picture, shortCell);
  EXPECT_EQ(0, std::accumulate(dark.begin(), dark.begin() + 40, 0));  // "p1" stays centred
  EXPECT_GT(std::accumulate(dark.begin() + 40, dark.end(), 0), 0);

  // The wrapped description: two bands of text lines in its cell.
  const wxRect description = Shifted(wxRect(m_grid->GetCellRect(1, 0)).Deflate(0, 1), body);
  int bands = 0;
  bool inText = false;
  for (int y = description.y; y < description.GetBottom(); ++y) {
    bool any = false;
    for (int x = description.x; x < description.GetRight() && !any; ++x) {
      const ARGB c = picture.GetPixel(x, y);
      any = ArgbR(c) < 100 && ArgbG(c) < 100 && ArgbB(c) < 100;
    }
    if (any && !inText) ++bands;
    inText = any;
  }
  EXPECT_EQ(2, bands);

  auto tipAt = [&](const wxRect& cell) {
    const wxPoint at = m_grid->GetBody()->ClientToScreen(wxPoint(cell.x + cell.width / 2, cell.y + cell.height / 2));
    for (int step : {0, 1}) {  // the pointer's entry into the window may come without a move
      SetCursorPos(at.x + step, at.y);
      UiTestPump(100);
    }
    wxToolTip* tip = m_grid->GetBody()->GetToolTip();
    return tip ? tip->GetTip().ToStdWstring() : std::wstring();
  };
  EXPECT_EQ(url, tipAt(m_grid->GetCellRect(0, 1)));
  EXPECT_EQ(L"", tipAt(m_grid->GetCellRect(2, 1)));
  EXPECT_EQ(L"Click the button that sends the whole form to the server", tipAt(m_grid->GetCellRect(1, 0)));
}

// Pictures smaller than their cell, with transparent parts (a picture's own, and one read
// through the toolkit with an alpha channel): no black shows in the cell, the opaque part does,
// and around it the cell's own background (the selection's colour on a selected row).
TEST_F(Grid, TransparentPartsOfAPictureShowTheCellsBackgroundNeverBlack) {
  CPixelBitmap own(40, 20, MakeArgb(0, 0, 0, 0));
  for (int y = 5; y < 15; ++y)
    for (int x = 10; x < 30; ++x) own.SetPixel(x, y, MakeArgb(255, 220, 0, 0));
  m_grid->SetItemPicture(0, own);
  wxImage read(40, 20);
  read.InitAlpha();
  for (int y = 0; y < 20; ++y)
    for (int x = 0; x < 40; ++x) {
      const bool inside = x >= 10 && x < 30 && y >= 5 && y < 15;
      read.SetRGB(x, y, inside ? 220 : 0, 0, 0);
      read.SetAlpha(x, y, inside ? 255 : 0);
    }
  m_grid->SetItemPicture(1, read);
  m_grid->SetItemSelected(1, true);
  UiTestPump(100);
  const std::string shot = UiTestScreenshotPath("grid_transparent_pictures");
  ASSERT_TRUE(UiTestScreenshot(m_grid, shot));
  CPixelBitmap picture;
  ASSERT_TRUE(LoadImageFile(shot, &picture));
  const wxPoint body = m_grid->ScreenToClient(m_grid->GetBody()->GetScreenPosition());
  for (int row : {0, 1}) {
    const wxRect cell = Shifted(wxRect(m_grid->GetCellRect(row, 2)).Deflate(1), body);
    int black = 0, red = 0, white = 0;
    for (int y = cell.y; y < cell.GetBottom(); ++y)
      for (int x = cell.x; x < cell.GetRight(); ++x) {
        const ARGB c = picture.GetPixel(x, y);
        if (ArgbR(c) < 60 && ArgbG(c) < 60 && ArgbB(c) < 60) ++black;
        if (ArgbR(c) > 200 && ArgbG(c) < 40 && ArgbB(c) < 40) ++red;
        if ((c & 0xFFFFFF) == 0xFFFFFF) ++white;
      }
    EXPECT_EQ(0, black) << row;
    if (row == 1) EXPECT_EQ(0, white);  // selected: blue all round the picture
    EXPECT_EQ(200, red) << row;         // the opaque 20 x 10 at its natural size
  }
}

}  // namespace
