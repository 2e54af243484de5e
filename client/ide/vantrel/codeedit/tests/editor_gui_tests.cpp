// The editor control and the script step dialog on a display of their own: set-up read
// back from the editor, typing and clicking through XTest, screenshots for a person.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include <wx/image.h>
#include <wx/popupwin.h>
#include <wx/stc/stc.h>

#include "client/ide/vantrel/codeedit/bracefoldassist.h"
#include "client/ide/vantrel/codeedit/candidatetip.h"
#include "client/ide/vantrel/codeedit/editorparams.h"
#include "client/ide/vantrel/codeedit/propertyapplier.h"
#include "client/ide/vantrel/codeedit/propertyset.h"
#include "client/ide/vantrel/codeedit/scriptdlg.h"
#include "platform/input/input.h"
#include "platform/input/testing/private_display.h"
#include "platform/input/vkcodes.h"
#include "platform/ui/app.h"
#include "platform/ui/filedialog.h"
#include "platform/ui/module.h"
#include "platform/ui/tests/uitest.h"

namespace fs = std::filesystem;

namespace {

enum : int { SCI_GETANCHOR_ = 2009, SCI_SETFIRSTVISIBLELINE_ = 2613, SCI_MARKERSYMBOLDEFINED_ = 2529 };

std::string ReadAll(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void Key(WORD vk, bool up) {
  INPUT in{};
  in.type = INPUT_KEYBOARD;
  in.ki.wVk = vk;
  in.ki.dwFlags = up ? KEYEVENTF_KEYUP : 0;
  SendInput(1, &in, sizeof in);
}

// Types the text through XTest; "\n" is the Enter key.
void Type(const std::wstring& text) {
  for (wchar_t c : text) {
    if (c == L'\n') {
      Key(VK_RETURN, false);
      Key(VK_RETURN, true);
    } else {
      INPUT in[2]{};
      for (int i = 0; i < 2; ++i) {
        in[i].type = INPUT_KEYBOARD;
        in[i].ki.wScan = c;
        in[i].ki.dwFlags = KEYEVENTF_UNICODE | (i ? KEYEVENTF_KEYUP : 0);
      }
      SendInput(2, in, sizeof(INPUT));
    }
    UiTestPump(15);
  }
  UiTestPump(150);
}

void ClickAt(wxPoint screen) {
  SetCursorPos(screen.x, screen.y);
  mouse_event(MOUSEEVENTF_LEFTDOWN, 0, 0, 0, 0);
  mouse_event(MOUSEEVENTF_LEFTUP, 0, 0, 0, 0);
  UiTestPump(200);
}

// Whether the window shows a pixel of that colour (0x00BBGGRR).
bool ShowsColour(wxWindow* window, const std::string& name, int colour) {
  std::string path = UiTestScreenshotPath(name);
  if (!UiTestScreenshot(window, path)) return false;
  wxImage image(path, wxBITMAP_TYPE_PNG);
  const unsigned char r = colour & 0xFF, g = (colour >> 8) & 0xFF, b = (colour >> 16) & 0xFF;
  for (int y = 0; y < image.GetHeight(); ++y)
    for (int x = 0; x < image.GetWidth(); ++x)
      if (image.GetRed(x, y) == r && image.GetGreen(x, y) == g && image.GetBlue(x, y) == b) return true;
  return false;
}

class Editor : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    static CPrivateDisplay display;  // ends its Xvfb when the program ends
    ASSERT_TRUE(display.ok());
    ASSERT_TRUE(UiEnsureApp());
    ASSERT_TRUE(AfxLoadLanguageLibrary("Vantrel", "en"));
    wxImage::AddHandler(new wxPNGHandler);
    RegisterScintillaControl();
  }

  void SetUp() override {
    m_dir = fs::temp_directory_path() / ("vl-editor-gui-" + std::to_string(::getpid()));
    fs::remove_all(m_dir);
    fs::create_directories(m_dir / "Quillmere");
    fs::create_directories(m_dir / "image");
    fs::create_directories(m_dir / "cache");
    const fs::path src = VL_SETTINGS_DIR;
    for (const char* f : {"langs.xml", "stylers.xml", "config.xml", "shortcuts.xml", "contextMenu.xml",
                          "userDefineLang.xml", "toolbarIcons.xml", "session.xml"})
      fs::copy_file(src / f, m_dir / "Quillmere" / f);
    fs::copy_file(src / ".." / "image" / "script.png", m_dir / "image" / "script.png");
    SetMessageBoxAnswerer([this](const MessageBoxRequest& r) {
      m_boxes.push_back(r);
      return m_answer;
    });
    Store().SetProgramFolder(m_dir.string());
    ASSERT_TRUE(Store().Load());
  }

  void TearDown() override {
    SetMessageBoxAnswerer(nullptr);
    EditorPropertySet.Clear();
    Store().Destroy();
    fs::remove_all(m_dir);
  }

  static EditorParameters& Store() { return *EditorParameters::Instance(); }

  // A dialog built and set up without its modal loop, for reading the editor back.
  std::unique_ptr<CScriptDlg> Open(const std::wstring& script) {
    auto dlg = std::make_unique<CScriptDlg>();
    dlg->SetProgramFolder(m_dir.string());
    dlg->SetScript(script);
    EXPECT_TRUE(dlg->Create());
    dlg->OnInitDialog();
    dlg->Show();
    UiTestPump(200);
    return dlg;
  }
  static wxStyledTextCtrl* Stc(CScriptDlg& dlg) { return dlg.GetDlgItem<wxStyledTextCtrl>(332); }

  fs::path m_dir;
  std::vector<MessageBoxRequest> m_boxes;
  int m_answer = IDYES;
};

}  // namespace

TEST_F(Editor, SetsUpPythonFromTheSettingsFiles) {
  auto dlg = Open(L"def f():\n    return [1, 'a']  # note\n");
  wxStyledTextCtrl* stc = Stc(*dlg);
  CScintillaCtrl& c = dlg->Editor().Ctrl();
  EXPECT_EQ(stc->GetLexer(), 2);
  EXPECT_EQ(stc->GetStyleAt(0), 5);                  // "def": keyword set 0
  EXPECT_EQ(c.Send(SCI_STYLEGETFORE, 5), 0xFF0000);  // stylers.xml 0000FF
  EXPECT_EQ(c.Send(SCI_STYLEGETFORE, 1), 0x008000);  // comment line
  EXPECT_EQ(stc->StyleGetFaceName(32), "DejaVu Sans Mono");
  EXPECT_EQ(stc->StyleGetFaceName(5), "DejaVu Sans Mono");  // STYLECLEARALL spread the default
  EXPECT_EQ(c.Send(SCI_GETCARETLINEBACK), 0xFFE8E8);        // "Current line background colour"
  EXPECT_EQ(c.Send(SCI_GETEDGECOLOUR), 0xFFFF80);           // "Edge colour"
  EXPECT_EQ(c.Send(SCI_INDICGETFORE, 31), 0x0000FF);        // "Find Mark Style" background
  EXPECT_EQ(c.Send(SCI_GETCARETFORE), 0xFF0080);            // style 2069
  EXPECT_EQ(stc->GetMarginWidth(2), 14);
  EXPECT_EQ(c.Send(SCI_MARKERSYMBOLDEFINED_, 31), 14);  // box minus
  EXPECT_EQ(c.Send(SCI_MARKERSYMBOLDEFINED_, 30), 12);  // box plus
  EXPECT_EQ(stc->GetCodePage(), 65001);
  EXPECT_NE(stc->GetFoldLevel(0) & SC_FOLDLEVELHEADERFLAG, 0);

  // Keyword set 0 is " " + the list: the first and the last keyword of langs.xml are keywords.
  stc->SetText("yield x\nFalse\n");
  stc->Colourise(0, -1);
  EXPECT_EQ(stc->GetStyleAt(0), 5);
  EXPECT_EQ(stc->GetStyleAt(8), 5);
  dlg.reset();

  // Style "none" hides the fold margin and keeps the box symbols; "circle" draws circles.
  Store().GetViewSettings().folderMarkStyle = kFoldNone;
  dlg = Open(L"x = 1\n");
  EXPECT_EQ(Stc(*dlg)->GetMarginWidth(2), 0);
  EXPECT_EQ(dlg->Editor().Ctrl().Send(SCI_MARKERSYMBOLDEFINED_, 31), 14);
  dlg.reset();
  Store().GetViewSettings().folderMarkStyle = kFoldCircle;
  dlg = Open(L"x = 1\n");
  EXPECT_EQ(dlg->Editor().Ctrl().Send(SCI_MARKERSYMBOLDEFINED_, 31), 20);
  dlg.reset();
}

TEST_F(Editor, LineNumberMarginFollowsTheBottomLineOfTheView) {
  Store().GetViewSettings().lineNumberMargin = false;  // shown anyway
  std::wstring text;
  for (int i = 0; i < 10100; ++i) text += L"x = " + std::to_wstring(i) + L"\n";
  auto dlg = Open(text);
  wxStyledTextCtrl* stc = Stc(*dlg);
  CScintillaCtrl& c = dlg->Editor().Ctrl();
  const int digit = stc->TextWidth(33, "8");
  auto widthAt = [&](int firstLine) {
    c.Send(SCI_SETFIRSTVISIBLELINE_, firstLine);
    c.RefitLineNumberMargin();
    return stc->GetMarginWidth(0);
  };
  EXPECT_EQ(widthAt(0), 3 * digit + 8);
  int onScreen = stc->LinesOnScreen();
  EXPECT_EQ(widthAt(999 - onScreen - 2), 3 * digit + 8);
  EXPECT_EQ(widthAt(1000 - onScreen - 1), 4 * digit + 8);
  EXPECT_EQ(widthAt(10000 - onScreen - 1), 5 * digit + 8);

  // Wrapped: the bottom document line is found through the display lines.
  stc->SetWrapMode(1);
  std::string longLine(stc->GetClientSize().x / digit * 3, 'w');
  for (int line = 900; line < 1000; ++line) {
    stc->SetTargetStart(stc->PositionFromLine(line));
    stc->SetTargetEnd(stc->GetLineEndPosition(line));
    stc->ReplaceTarget(longLine);
  }
  UiTestPump(100);
  int first = static_cast<int>(stc->VisibleFromDocLine(900));
  c.Send(SCI_SETFIRSTVISIBLELINE_, first);
  c.RefitLineNumberMargin();
  EXPECT_EQ(stc->GetMarginWidth(0), 3 * digit + 8);  // some 1/3 as many document lines fit
  dlg.reset();
}

TEST_F(Editor, FoldsByClicksInTheFoldMarginAndKeepsTypedHeadersOpen) {
  auto dlg = Open(L"def f():\n    x = 1\n    y = 2\nz = 3\n");
  wxStyledTextCtrl* stc = Stc(*dlg);
  stc->Colourise(0, -1);
  const int marginX = stc->GetMarginWidth(0) + stc->GetMarginWidth(1) + 7;
  auto lineCentre = [&](int line) {
    return stc->ClientToScreen(
        wxPoint(marginX, stc->PointFromPosition(stc->PositionFromLine(line)).y + stc->TextHeight(line) / 2));
  };
  ClickAt(lineCentre(1));  // no header: nothing
  EXPECT_TRUE(stc->GetLineVisible(2));
  ClickAt(lineCentre(0));
  EXPECT_FALSE(stc->GetLineVisible(1));
  EXPECT_FALSE(stc->GetLineVisible(2));
  EXPECT_TRUE(stc->GetLineVisible(3));
  UiTestScreenshot(dlg.get(), UiTestScreenshotPath("editor-folded"));

  // Enter at the end of the collapsed header shows the line below it.
  ClickAt(stc->ClientToScreen(stc->PointFromPosition(stc->GetLineEndPosition(0)) + wxPoint(30, 4)));
  stc->GotoPos(stc->GetLineEndPosition(0));
  Type(L"\n");
  EXPECT_TRUE(stc->GetLineVisible(1));
  ClickAt(lineCentre(0));
  EXPECT_TRUE(stc->GetLineVisible(2));

  // A newly typed header is expanded with its body.
  stc->GotoPos(stc->GetLength());
  Type(L"if z:\n    w = 2\n");
  int header = stc->GetLineCount() - 3;
  EXPECT_NE(stc->GetFoldLevel(header) & SC_FOLDLEVELHEADERFLAG, 0);
  EXPECT_TRUE(stc->GetFoldExpanded(header));
  EXPECT_TRUE(stc->GetLineVisible(header + 1));
  dlg.reset();
}

TEST_F(Editor, BracesShowInTheirStylesColours) {
  auto dlg = Open(L"call(a)\nbad]\n");
  wxStyledTextCtrl* stc = Stc(*dlg);
  const EditorStyle& good = Store().GetGlobalStyles().GetStyle(Store().GetGlobalStyles().GetIndexById(34));
  const EditorStyle& bad = Store().GetGlobalStyles().GetStyle(Store().GetGlobalStyles().GetIndexById(35));
  stc->GotoPos(7);  // after ")"
  UiTestPump(200);
  EXPECT_TRUE(ShowsColour(dlg.get(), "editor-brace", good.background));
  EXPECT_FALSE(ShowsColour(dlg.get(), "editor-brace", bad.background));
  stc->GotoPos(stc->PositionFromLine(1) + 4);  // after the unmatched "]"
  UiTestPump(200);
  EXPECT_TRUE(ShowsColour(dlg.get(), "editor-bad-brace", bad.background));
  EXPECT_EQ(stc->GetHighlightGuide(), 0);
  dlg.reset();
}

TEST_F(Editor, SelectionAndReplaceAll) {
  auto dlg = Open(L"");
  CScintillaCtrl& c = dlg->Editor().Ctrl();
  wxStyledTextCtrl* stc = Stc(*dlg);
  stc->SetText("0123456789abcdef");
  for (auto sel : {std::make_pair(10, 4), std::make_pair(4, 10)}) {
    c.SetSel(sel.first, sel.second);
    EXPECT_EQ(c.GetCurrentPos(), 4);
    EXPECT_EQ(c.Send(SCI_GETANCHOR_), 10);
  }
  // Longer replacements stay in the selection.
  stc->SetText("a a a | a a");
  c.SetSel(0, 5);
  EXPECT_EQ(c.ReplaceAll("a", "long", true), 3);
  EXPECT_EQ(stc->GetText(), "long long long | a a");
  // Empty matches end, each counted once.
  stc->SetText("xxab");
  c.SetSearchFlags(SCFIND_REGEXP);
  EXPECT_EQ(c.ReplaceAll("x*", "-", false), 3);
  EXPECT_EQ(stc->GetText(), "--a-b");  // "xx", then the empty matches before "a" and "b"
  stc->SetText("one\ntwo\nthree");
  EXPECT_EQ(c.ReplaceAll("^", "> ", false), 3);
  EXPECT_EQ(stc->GetText(), "> one\n> two\n> three");
  EXPECT_EQ(c.ReplaceAll("[unclosed", "x", false), 0);  // an invalid expression changes nothing
  EXPECT_EQ(stc->GetText(), "> one\n> two\n> three");
  // Texts far beyond any fixed buffer.
  c.SetSearchFlags(0);
  std::string find(1024, 'f'), with(1500, 'w');
  stc->SetText("<" + find + ">" + find);
  EXPECT_EQ(c.ReplaceAll(find.c_str(), with.c_str(), false), 2);
  EXPECT_EQ(stc->GetText(), "<" + with + ">" + with);
  dlg.reset();
}

namespace {
class CompletingCtrl : public CScintillaCtrl {
  void FetchCandidates(Candidates& c) override { c = {{L"alpha", L"first"}, {L" beta ", L"second"}}; }
};
}  // namespace

TEST_F(Editor, CompletionListsWhenSwitchedOn) {
  auto dlg = Open(L"");
  wxStyledTextCtrl* stc = Stc(*dlg);
  CompletingCtrl c;
  c.Attach(stc);
  EditorPropertySet.Set("autoc.separator", ";");
  EditorPropertySet.Set("autoc.type.separator", "?x");  // its first character
  PropertyApplier(c, "python").ApplyAll();
  c.SetupDocumentLanguage(kPythonLanguageId);
  stc->Bind(wxEVT_STC_CHARADDED, [&](wxStyledTextEvent& e) {
    SciNotification n;
    n.code = SCN_CHARADDED;
    n.ch = e.GetKey();
    c.HandleNotification(n);
  });
  ClickAt(stc->ClientToScreen(wxPoint(stc->GetSize().x / 2, 10)));
  Type(L"os.");
  EXPECT_FALSE(stc->AutoCompActive());  // the switch is off: nothing
  EditorPropertySet.SetInt("autoc.tips.enable", 1);
  Type(L"x.");
  EXPECT_EQ(c.GetCompletionListText(), "alpha?9;beta?9");
  EXPECT_TRUE(stc->AutoCompActive());

  // The tip of an entry sits 2 pixels above or below the list.
  auto* tip = new CCandidateTip(dlg.get());
  c.SetTipWindow(tip);
  SciNotification entry;
  entry.position = 1;
  EXPECT_TRUE(c.ShowCandidateTip(entry));
  UiTestPump(200);
  EXPECT_TRUE(tip->IsShown());
  wxRect list;
  for (wxWindow* child : stc->GetChildren())
    if (child != tip && child->IsShown() && dynamic_cast<wxPopupWindow*>(child)) list = child->GetScreenRect();
  ASSERT_FALSE(list.IsEmpty());
  const wxRect tipRect = tip->GetScreenRect();
  EXPECT_TRUE(tipRect.GetBottom() == list.GetTop() - 3 || tipRect.GetTop() == list.GetBottom() + 2)
      << tipRect.y << " " << list.y;
  EXPECT_EQ(tip->GetTitle(), " beta ");
  EXPECT_EQ(tip->GetText(), "second");
  // The tip first: a screenshot of the dialog raises it, over the lower part of the tip.
  EXPECT_TRUE(ShowsColour(tip, "editor-completion-tip", 0xFAFAFA));
  UiTestScreenshot(dlg.get(), UiTestScreenshotPath("editor-completion"));
  entry.position = 2;
  EXPECT_FALSE(c.ShowCandidateTip(entry));  // no such entry
  stc->AutoCompCancel();
  UiTestPump(300);
  SciNotification cancelled;
  cancelled.code = SCN_AUTOCCANCELLED;
  c.HandleNotification(cancelled);
  EXPECT_FALSE(tip->IsShown());

  // Keyword completion offers langs.xml's list 0 in its order.
  stc->SetText("");
  EXPECT_EQ(c.ShowKeywordCompletion(), 1);
  EXPECT_EQ(c.GetCompletionListText().rfind("False?9;None?9;True?9;and?9;as?9;", 0), 0u);
  stc->AutoCompCancel();
  stc->SetText("x = Tr");
  stc->GotoPos(6);
  EXPECT_EQ(c.ShowKeywordCompletion(), 1);
  EXPECT_EQ(c.GetCompletionListText(), "True?9");
  stc->AutoCompCancel();
  dlg.reset();
}

TEST_F(Editor, DialogTypingOkAndCancel) {
  Store().GetViewSettings().lineNumberMargin = false;
  std::vector<std::wstring> xmls, scripts;
  const std::wstring chinese = L"# 中文注释：打开页面\nprint('你好')\n";
  for (int round = 0; round < 2; ++round) {
    fs::remove(m_dir / "cache" / "script.png");
    CScriptDlg dlg;
    dlg.SetProgramFolder(m_dir.string());
    dlg.SetScript(round == 0 ? std::wstring() : chinese);
    UiTestWhenShown("Insert Script", [&](wxTopLevelWindow* top) {
      wxStyledTextCtrl* stc = dynamic_cast<wxStyledTextCtrl*>(top->FindWindow(332));
      UiTestPump(200);
      EXPECT_GT(stc->GetMarginWidth(0), 0);
      stc->Undo();
      EXPECT_EQ(stc->GetText().ToStdWstring(), round == 0 ? L"" : chinese);
      if (round == 0) {
        ClickAt(stc->ClientToScreen(wxPoint(stc->GetSize().x / 2, 10)));
        Type(L"def f():\nx = 1\ny");  // the block's indentation comes by itself
        // Escape and Enter belong to the editor: the dialog stays.
        Key(VK_ESCAPE, false);
        Key(VK_ESCAPE, true);
        UiTestPump(150);
        EXPECT_TRUE(top->IsShown());
      } else {
        UiTestScreenshot(top, UiTestScreenshotPath("script-dialog-en"));
      }
      UiTestPress(top, IDOK);
    });
    ASSERT_EQ(dlg.DoModal(), IDOK);
    xmls.push_back(dlg.GetObjectXml());
    scripts.push_back(dlg.GetScript());
    EXPECT_EQ(ReadAll(m_dir / "cache" / "script.png"), ReadAll(m_dir / "image" / "script.png"));
  }
  EXPECT_EQ(scripts[0], L"def f():\n    x = 1\n    y");
  EXPECT_EQ(scripts[1], chinese);
  const std::wstring head =
      L"<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"no\"?><Root version=\"6.0\">"
      L"<Object type=\"Web\" ObjImage=\"script.png\" class=\"Script\" name=\"{";
  for (const std::wstring& xml : xmls) {
    EXPECT_EQ(xml.rfind(head, 0), 0u) << xml;
    const std::wstring tail = L"}\"/></Root>";
    ASSERT_EQ(xml.size(), head.size() + 36 + tail.size()) << xml;
    EXPECT_EQ(xml.substr(xml.size() - tail.size()), tail);
    const std::wstring guid = xml.substr(head.size(), 36);
    EXPECT_EQ(guid.find_first_not_of(L"0123456789ABCDEF-"), std::wstring::npos) << guid;
  }
  EXPECT_NE(xmls[0], xmls[1]);
  EXPECT_TRUE(m_boxes.empty());

  // Cancel: at once when unmodified (also after undoing back); else asked, No keeps it open.
  CScriptDlg dlg;
  dlg.SetScript(L"x = 1\n");
  int asked = 0;
  UiTestWhenShown("Insert Script", [&](wxTopLevelWindow* top) {
    wxStyledTextCtrl* stc = dynamic_cast<wxStyledTextCtrl*>(top->FindWindow(332));
    stc->AddText("y");
    stc->Undo();
    UiTestPress(top, IDCANCEL);  // not modified: would close; reopen below checks no box
    asked = static_cast<int>(m_boxes.size());
  });
  EXPECT_EQ(dlg.DoModal(), IDCANCEL);
  EXPECT_EQ(asked, 0);

  CScriptDlg changed;
  changed.SetScript(L"x = 1\n");
  UiTestWhenShown("Insert Script", [&](wxTopLevelWindow* top) {
    wxStyledTextCtrl* stc = dynamic_cast<wxStyledTextCtrl*>(top->FindWindow(332));
    stc->AddText("changed");
    m_answer = IDNO;
    UiTestPress(top, IDCANCEL);
    UiTestPump(100);
    EXPECT_TRUE(top->IsShown());
    EXPECT_EQ(stc->GetText(), "changedx = 1\n");
    m_answer = IDYES;
    UiTestPress(top, IDCANCEL);
  });
  EXPECT_EQ(changed.DoModal(), IDCANCEL);
  ASSERT_EQ(m_boxes.size(), 2u);
  EXPECT_EQ(m_boxes[0].text, AfxLoadString(118));
  EXPECT_EQ(m_boxes[0].caption, L"Vantrel");
  EXPECT_EQ(m_boxes[0].type, static_cast<UINT>(MB_ICONWARNING | MB_YESNO));
  EXPECT_EQ(changed.GetScript(), L"x = 1\n");  // results untouched
}

TEST_F(Editor, ChineseDialogShowsItsTexts) {
  AfxFreeLanguageLibrary();
  ASSERT_TRUE(AfxLoadLanguageLibrary("Vantrel", "ch"));
  CScriptDlg dlg;
  dlg.SetScript(L"# 打开浏览器并登录\nfor i in range(3):\n    print(\"第%d次\" % i)\n");
  UiTestWhenShown("插入脚本", [&](wxTopLevelWindow* top) {
    UiTestPump(200);
    EXPECT_EQ(UiTestText(top, IDOK), L"确定");
    UiTestScreenshot(top, UiTestScreenshotPath("script-dialog-ch"));
    UiTestPress(top, IDCANCEL);
  });
  EXPECT_EQ(dlg.DoModal(), IDCANCEL);
  AfxFreeLanguageLibrary();
  ASSERT_TRUE(AfxLoadLanguageLibrary("Vantrel", "en"));
}

TEST_F(Editor, TextCommands) {
  auto dlg = Open(L"");
  wxStyledTextCtrl* stc = Stc(*dlg);
  CScintillaCtrl& c = dlg->Editor().Ctrl();
  stc->SetTabWidth(4);
  stc->SetText("a\tb\n");
  c.TabsToSpaces();
  EXPECT_EQ(stc->GetText(), "a   b\n");
  stc->SetText("a   b   c\n");
  c.SpacesToTabs();
  EXPECT_EQ(stc->GetText(), "a\tb\tc\n");

  stc->SetText("    x\n\n        y\nz\n");
  c.SetSel(0, stc->PositionFromLine(3));  // ends at column 0 of "z": that line stays
  c.CommentLines("# ");
  EXPECT_EQ(stc->GetText(), "    # x\n\n    #     y\nz\n");
  c.SetSel(0, stc->PositionFromLine(3));
  c.UncommentLines("# ");
  EXPECT_EQ(stc->GetText(), "    x\n\n        y\nz\n");

  stc->SetText("hello_world foo  \nbar\t\n");
  c.SetSel(0, 15);
  c.CapitaliseWords();
  EXPECT_EQ(stc->GetText(), "Hello_world Foo  \nbar\t\n");
  c.Send(SCI_SETSEL, static_cast<uintptr_t>(-1), 0);
  c.TrimTrailingBlanks();
  EXPECT_EQ(stc->GetText(), "Hello_world Foo\nbar\n");
  stc->GotoPos(0);
  c.GotoColumn(99);
  EXPECT_EQ(c.GetCurrentPos(), 15);

  // The stored anchor follows typing before it.
  stc->GotoPos(10);
  c.SwapToStoredAnchor();
  stc->GotoPos(0);
  Type(L"");  // let nothing pending arrive
  stc->AddText("12");
  EXPECT_EQ(c.GetStoredAnchor(), 12);
  stc->GotoPos(14);
  c.SwapToStoredAnchor();
  EXPECT_EQ(stc->GetAnchor(), 12);
  EXPECT_EQ(c.GetStoredAnchor(), -1);

  // Every byte of a UTF-16 file goes in, NULs included.
  const std::string utf16(
      "\xFF\xFE"
      "a\0b\0",
      6);
  std::ofstream(m_dir / "u16.txt", std::ios::binary) << utf16;
  stc->ClearAll();
  std::wstring filter;
  SetFileDialogAnswerer([&](bool open, const std::wstring& f) {
    filter = f;
    return (m_dir / "u16.txt").wstring();
  });
  EXPECT_TRUE(c.LoadFileAtCaret());
  SetFileDialogAnswerer(nullptr);
  EXPECT_EQ(filter.rfind(L"Chart Files (*.xlc)|*.xlc|", 0), 0u);
  SetUnattended(TRUE);
  EXPECT_FALSE(c.LoadFileAtCaret());  // the dialog never blocks an unattended run
  SetUnattended(FALSE);
  EXPECT_EQ(stc->GetLength(), 6);
  EXPECT_EQ(stc->GetCharAt(3), 0);
  EXPECT_FALSE(c.LoadFileAtCaret((m_dir / "missing").string()));
  EXPECT_TRUE(m_boxes.empty());

  c.ChooseCodePage("\xB5\xBC\xC8\xEB");
  EXPECT_EQ(stc->GetCodePage(), 936);
  c.ChooseCodePage("\xEF\xBB\xBFx");
  EXPECT_EQ(stc->GetCodePage(), 65001);
  dlg.reset();
}

TEST_F(Editor, LineSelectionSnippetsAndLeadingTabs) {
  auto dlg = Open(L"");
  wxStyledTextCtrl* stc = Stc(*dlg);
  CScintillaCtrl& c = dlg->Editor().Ctrl();
  stc->SetTabWidth(4);
  stc->SetText("      a\n \t b\nc\n");
  c.LeadingBlanksToTabs();
  EXPECT_EQ(stc->GetText(), "\t  a\n\t b\nc\n");  // " \t " reaches column 5
  stc->Undo();                                    // one undo step for the whole pass
  EXPECT_EQ(stc->GetText(), "      a\n \t b\nc\n");

  // A selected line inside a collapsed block is shown first.
  stc->SetText("def f():\n    x = 1\n    y = 2\nz\n");
  stc->Colourise(0, -1);
  stc->ToggleFold(0);
  ASSERT_FALSE(stc->GetLineVisible(1));
  c.SelectLines(1, 2);
  EXPECT_TRUE(stc->GetLineVisible(1));
  EXPECT_EQ(stc->GetSelectedText(), "    x = 1\n    y = 2");
  EXPECT_EQ(stc->GetCurrentPos(), stc->GetLineEndPosition(2));
  stc->GotoPos(stc->PositionFromLine(1) + 4);
  c.SelectWordAtCaret();
  EXPECT_EQ(stc->GetSelectedText(), "x");
  EXPECT_EQ(c.LineTextWide(3, 10), L"z\n");

  stc->SetText("");
  c.InsertRunActionSnippet();
  c.InsertReportEventSnippet();
  const std::string expected =
      "\r\nRunAction(\"ActionName\",OneIteration)"
      "\r\nReporter.ReportEvent(MicPass/MicFail,\"步骤名称\",\"描述\",\"截图\")";
  EXPECT_EQ(stc->GetText().ToStdString(wxConvUTF8), expected);
  EXPECT_EQ(stc->GetCurrentPos(), static_cast<int>(expected.size()));
  stc->SetReadOnly(true);
  c.InsertRunActionSnippet();
  EXPECT_EQ(stc->GetLength(), static_cast<int>(expected.size()));
  stc->SetReadOnly(false);
  dlg.reset();
}

TEST_F(Editor, PropertyApplierSendsTheSetsKeys) {
  auto dlg = Open(L"");
  wxStyledTextCtrl* stc = Stc(*dlg);
  CScintillaCtrl c;
  c.Attach(stc);
  const fs::path xpm = m_dir / "marker.xpm", broken = m_dir / "broken.xpm";
  std::ofstream(xpm) << "2 2 2 1\n. c None\n# c #FF0000\n.#\n#.\n";
  std::ofstream(broken) << "2 2 2 1\n. c None\n# c #FF0000\n.#\n#\n";
  PropertySet& p = EditorPropertySet;
  p.Set("base.colour", "#0000FF");
  p.Set("style.*.32", "font:DejaVu Sans Mono, size:13, fore:#112233");
  p.Set("style.python.5", "bold, back:$(base.colour)");
  p.Set("caret.fore", "$(base.colour)");
  p.Set("margin.1.width", "20");
  p.Set("margin.1.visible", "0");
  p.Set("margin.3.type", "1");
  p.Set("margin.3.visible", "1");
  p.Set("margin.3.width", "17");
  p.Set("indicator.9.style", "7");
  p.Set("marker.3.pixmap", xpm.string());
  p.Set("marker.4.pixmap", broken.string());
  p.Set("fold.style", "circle");
  p.Set("fold.compact", "0");
  p.Set("tab.width", "3");
  p.Set("lexer.python.language", "python");
  p.Set("keywords.python.0", "alpha beta");
  stc->MarkerDefine(4, wxSTC_MARK_ARROW);
  PropertyApplier(c, "python").ApplyAll();

  EXPECT_EQ(stc->StyleGetSize(5), 13);  // style 32 went to every style first
  EXPECT_EQ(stc->StyleGetFaceName(5), "DejaVu Sans Mono");
  EXPECT_EQ(c.Send(SCI_STYLEGETFORE, 5), 0x332211);
  EXPECT_TRUE(stc->StyleGetBold(5));
  EXPECT_EQ(c.Send(SCI_STYLEGETBACK, 5), 0xFF0000);
  EXPECT_EQ(c.Send(SCI_GETCARETFORE), 0xFF0000);
  EXPECT_EQ(stc->GetMarginWidth(1), 0);
  EXPECT_EQ(stc->GetMarginWidth(3), 17);
  EXPECT_EQ(p.Get("linenumber.view"), "1");
  EXPECT_EQ(stc->IndicatorGetStyle(9), 7);
  EXPECT_EQ(stc->IndicatorGetAlpha(9), 100);
  EXPECT_TRUE(stc->IndicatorGetUnder(9));
  EXPECT_EQ(c.Send(SCI_MARKERSYMBOLDEFINED_, 3), wxSTC_MARK_PIXMAP);
  EXPECT_EQ(c.Send(SCI_MARKERSYMBOLDEFINED_, 4), wxSTC_MARK_ARROW);  // a broken image changes nothing
  EXPECT_EQ(c.Send(SCI_MARKERSYMBOLDEFINED_, 31), wxSTC_MARK_CIRCLEMINUS);
  EXPECT_EQ(stc->GetProperty("fold.compact"), "0");
  EXPECT_EQ(p.Get("fold.fold"), "1");
  EXPECT_EQ(stc->GetTabWidth(), 3);
  EXPECT_EQ(stc->GetLexer(), 2);

  p.Clear();
  PropertyApplier(c, "python").ApplyAll();  // an empty set: no lexer key means no lexing
  EXPECT_EQ(stc->GetLexer(), 1);
  EXPECT_EQ(stc->GetTabWidth(), 3);
  dlg.reset();
}

TEST_F(Editor, CommentBlocksAndFoldUpkeepOfTheAssist) {
  auto dlg = Open(L"");
  wxStyledTextCtrl* stc = Stc(*dlg);
  CScintillaCtrl& c = dlg->Editor().Ctrl();
  CBraceFoldAssist assist(c);
  stc->SetText("x = 1\n# a  \n# b\n\n# c\ny = 2\n  #[ d\n  #) e\n");
  stc->GotoPos(5);
  EXPECT_TRUE(assist.FoldCommentBlocks());
  // Runs of two or more get their edges; a bracket already there stays alone.
  EXPECT_EQ(stc->GetText(), "x = 1\n#{ a\n#} b\n\n# c\ny = 2\n  #[ d\n  #) e\n");
  EXPECT_EQ(stc->GetCurrentPos(), 0);
  EXPECT_FALSE(assist.FoldCommentBlocks());

  // A removed header that was collapsed opens its lines again; a dropping line under a
  // collapsed parent stays hidden.
  stc->SetText("def f():\n    x = 1\n    y = 2\n");
  stc->Colourise(0, -1);
  const int header = stc->GetFoldLevel(0), body = stc->GetFoldLevel(1);
  stc->ToggleFold(0);
  ASSERT_FALSE(stc->GetLineVisible(1));
  assist.UpdateFoldDisplay(2, body - 1, body);
  EXPECT_FALSE(stc->GetLineVisible(2));
  assist.UpdateFoldDisplay(0, header & ~SC_FOLDLEVELHEADERFLAG, header);
  EXPECT_TRUE(stc->GetLineVisible(1));
  EXPECT_TRUE(stc->GetLineVisible(2));
  dlg.reset();
}

TEST_F(Editor, ExternalLexersAndUserLanguages) {
  auto dlg = Open(L"");
  wxStyledTextCtrl* stc = Stc(*dlg);
  CScintillaCtrl c;
  c.Attach(stc);
  ASSERT_TRUE(Store().AddExternalLanguageName("python"));
  EXPECT_EQ(GetLanguageIdFromName("python"), kPythonLanguageId);  // the table first
  ASSERT_TRUE(Store().AddExternalLanguageName("mylexer"));
  EXPECT_EQ(GetLanguageIdFromName("mylexer"), 58);
  c.SetupDocumentLanguage(57);  // by name, with the "python" styles
  EXPECT_EQ(stc->GetLexer(), 2);
  const LexerStyleSet* python = Store().GetLexerStyleSets().GetByName("python");
  ASSERT_NE(python, nullptr);
  const EditorStyle& first = python->GetStyle(0);
  EXPECT_EQ(c.Send(SCI_STYLEGETFORE, first.styleId), first.foreground);
  c.SetupDocumentLanguage(59);  // past the end: plain text
  EXPECT_EQ(stc->GetLexer(), 1);

  UserDefinedLanguage mine;
  mine.name = "mine";
  mine.caseIgnored = true;
  mine.prefixKeywords[7] = true;
  mine.decimalSeparator = 2;
  mine.keywordLists[0] = "\"a b\" c";
  mine.styles[3].styleId = 11;
  mine.styles[3].foreground = 0x0000FF;
  mine.styles[3].colourStyle = 1;
  mine.styles[3].nesting = 6;
  ASSERT_TRUE(Store().AddUserLanguage(mine));
  c.SetupUserLanguage("mine");
  EXPECT_EQ(stc->GetLexer(), kUserLanguageLexer);
  EXPECT_EQ(stc->GetProperty("userDefine.isCaseIgnored"), "1");
  EXPECT_EQ(stc->GetProperty("userDefine.foldCompact"), "0");
  EXPECT_EQ(stc->GetProperty("userDefine.prefixKeywords8"), "1");
  EXPECT_EQ(stc->GetProperty("userDefine.decimalSeparator"), "2");
  EXPECT_EQ(stc->GetProperty("userDefine.nesting.03"), "6");
  EXPECT_FALSE(stc->GetProperty("userDefine.udlName").empty());
  EXPECT_EQ(c.Send(SCI_STYLEGETFORE, 11), 0x0000FF);
  c.SetupUserLanguage("unknown");  // the lexer only
  EXPECT_EQ(stc->GetLexer(), kUserLanguageLexer);
  dlg.reset();
}

TEST_F(Editor, EnterKeepsTheIndentationAboveIt) {
  auto dlg = Open(L"");
  wxStyledTextCtrl* stc = Stc(*dlg);
  ClickAt(stc->ClientToScreen(wxPoint(stc->GetSize().x / 2, 10)));
  stc->SetText("        a\n");
  stc->GotoPos(stc->GetLength());
  Type(L"\nb");  // the empty line above is skipped
  EXPECT_EQ(stc->GetLineIndentation(2), 8);
  EXPECT_EQ(stc->GetLine(2).Last(), 'b');
  stc->SetText("    x\n  ");
  stc->GotoPos(stc->GetLength());
  Type(L"\nc");  // a line of blanks counts
  EXPECT_EQ(stc->GetLine(2).ToStdString(), "  c");
  // A line ending in ":" opens a block: the next one goes one unit further, in blanks; Tab is
  // four columns, as langs.xml sets Python's tabs.
  stc->SetText("    if x:  ");
  stc->GotoPos(stc->GetLength());
  Type(L"\nd");
  EXPECT_EQ(stc->GetLine(1).ToStdString(), "        d");
  EXPECT_EQ(4, stc->GetTabWidth());
  EXPECT_FALSE(stc->GetUseTabs());
  stc->SetText("");
  Type(L"\te");
  EXPECT_EQ(stc->GetLine(0).ToStdString(), "    e");
  dlg.reset();
}

TEST_F(Editor, BraceAssistMarksOnlyThePartner) {
  auto dlg = Open(L"");
  wxStyledTextCtrl* stc = Stc(*dlg);
  CScintillaCtrl& c = dlg->Editor().Ctrl();
  CBraceFoldAssist assist(c);
  stc->SetText("f(a)(b)\nx = [1\n");
  stc->Colourise(0, -1);
  int brace, opposite;
  stc->GotoPos(4);  // between ")" and "(": the one before wins
  EXPECT_FALSE(assist.FindMatchingBrace(brace, opposite));
  EXPECT_EQ(brace, 3);
  EXPECT_EQ(opposite, 1);
  assist.HighlightMatchingBrace();
  stc->SetIndicatorCurrent(8);
  EXPECT_EQ(stc->IndicatorValueAt(8, 1), 1);
  EXPECT_EQ(stc->IndicatorValueAt(8, 3), 0);
  stc->GotoPos(stc->PositionFromLine(1) + 5);  // after the unmatched "[": indicator 8 stays
  assist.HighlightMatchingBrace();
  EXPECT_EQ(stc->IndicatorValueAt(8, 1), 1);
  c.SetSel(1, 2);  // the selection starts at "(": it grows to the ")"
  EXPECT_TRUE(assist.SelectToMatchingBrace());
  EXPECT_EQ(c.GetSelection(), std::make_pair(1, 4));

  stc->SetText("def f():\n    x = 1\n    # one\n\n    # two\n    y = 2\n");
  stc->Colourise(0, -1);
  int level = 0;
  assist.GetCommentBlockFoldLevel(5, level);
  EXPECT_EQ(level, stc->GetFoldLevel(2) & SC_FOLDLEVELNUMBERMASK);
  level = 77;
  assist.GetCommentBlockFoldLevel(2, level);  // the line above is code: unchanged
  EXPECT_EQ(level, 77);
  EXPECT_EQ(AssistDatabase::GetInstance()->GetPath().substr(AssistDatabase::GetInstance()->GetPath().size() - 10),
            "/assist.db");
  dlg.reset();
}

TEST_F(Editor, UrlsInViewBecomeUnderlinedHotSpots) {
  Store().GetGuiSettings().urlMode = 2;
  std::wstring text = L"x = 1  # see http://host/a/b?q=1 ok\n";
  for (int i = 0; i < 300; ++i) text += L"y = 2\n";
  text += L"# far https://away/x\n";
  auto dlg = Open(text);
  wxStyledTextCtrl* stc = Stc(*dlg);
  CScintillaCtrl& c = dlg->Editor().Ctrl();
  stc->Colourise(0, -1);
  c.MarkUrlHotspots();
  const int url = stc->GetText().Find("http://");
  const int comment = stc->GetStyleAt(url - 2);
  EXPECT_EQ(stc->GetStyleAt(url), comment | 0x40);
  EXPECT_EQ(stc->GetStyleAt(url + 18), comment | 0x40);  // the last "1"
  EXPECT_EQ(stc->GetStyleAt(url + 19), comment);         // " ok"
  EXPECT_TRUE(stc->StyleGetUnderline(comment | 0x40));
  EXPECT_TRUE(stc->StyleGetHotSpot(comment | 0x40));
  EXPECT_EQ(stc->StyleGetForeground(comment | 0x40), stc->StyleGetForeground(comment));
  const int far = stc->GetText().Find("https://");
  EXPECT_EQ(stc->GetStyleAt(far) & 0x40, 0);  // outside the view: left alone

  // Word occurrences: whole words of the same case.
  stc->SetText("val = 1\nval2 = val + Val\n");
  stc->Colourise(0, -1);
  stc->GotoPos(1);
  c.HighlightWordOccurrences();
  EXPECT_EQ(stc->IndicatorValueAt(8, 15), 1);  // "val" after "="
  EXPECT_EQ(stc->IndicatorValueAt(8, 8), 0);   // "val2"
  EXPECT_EQ(stc->IndicatorValueAt(8, 21), 0);  // "Val"
  dlg.reset();
}

TEST_F(Editor, RubyRulesAndCompletionHelpers) {
  auto dlg = Open(L"");
  wxStyledTextCtrl* stc = Stc(*dlg);
  CompletingCtrl c;
  c.Attach(stc);
  c.SetupDocumentLanguage(36);
  stc->SetKeyWords(0, "def end if else class");
  stc->SetText("end\ndef f\n  if x\n  else\n  end\n# def\nh = {\n}\n");
  stc->Colourise(0, -1);
  EXPECT_EQ(c.RubyIndentDelta(1, 0), 0);  // the language name is not "ruby"
  c.SetLanguageName("ruby");
  struct {
    int line, mode, delta;
  } cases[] = {{0, 0, 0},  {1, 0, 1}, {2, 1, 1}, {3, 0, 1},  {3, 1, -1},
               {4, 0, -1}, {5, 0, 0}, {6, 0, 1}, {7, 1, -1}, {99, 0, 0}};
  for (const auto& k : cases) EXPECT_EQ(c.RubyIndentDelta(k.line, k.mode), k.delta) << k.line << "/" << k.mode;

  // Scope completion after "::" and the filter by a name part.
  stc->SetText("Module::");
  stc->GotoPos(8);
  EXPECT_EQ(c.ShowScopeCompletion(), 1);
  EXPECT_EQ(c.GetCompletionListText(), "first;second");
  c.FilterCandidates(L"ET");
  EXPECT_EQ(c.GetCompletionListText(), "second");
  stc->AutoCompCancel();

  // Brackets and quotes closed behind the caret.
  stc->SetText("f");
  EXPECT_EQ(c.AutoCloseAfter(1, '('), 1);
  EXPECT_EQ(stc->GetText(), "f)");
  EXPECT_EQ(stc->GetCurrentPos(), 1);

  // Call context: a dotted name before the open bracket, but no tip text from anywhere.
  stc->SetText("obj.call(a, (b)");
  stc->GotoPos(15);
  EXPECT_EQ(c.FindCallContext(9), 0);
  EXPECT_FALSE(c.DropCallTipWithoutParens());
  std::vector<std::string> names;
  EXPECT_FALSE(c.LiteralClassNames(0, names));  // switched off
  dlg.reset();
}

TEST_F(Editor, EachLanguageGetsItsLexer) {
  auto dlg = Open(L"");
  wxStyledTextCtrl* stc = Stc(*dlg);
  CScintillaCtrl c;
  c.Attach(stc);
  struct {
    int id, lexer;
  } cases[] = {{0, 1},  {1, 4},  {3, 3},   {5, 3},   {9, 5},   {11, 18}, {13, 9},
               {17, 7}, {22, 2}, {29, 25}, {36, 22}, {43, 56}, {47, 1},  {56, 102}};
  for (const auto& k : cases) {
    c.SetupDocumentLanguage(k.id);
    EXPECT_EQ(stc->GetLexer(), k.lexer) << k.id;
  }
  c.SetupDocumentLanguage(22);
  c.SetupDocumentLanguage(15);  // "udf" styles like "nfo" and keeps the lexer
  EXPECT_EQ(stc->GetLexer(), 2);
  EXPECT_EQ(stc->StyleGetFaceName(32), "Lucida Console");
  c.SetDocumentCodePage(950);
  c.SetupDocumentLanguage(0);
  EXPECT_EQ(stc->GetLexer(), 11);
  EXPECT_EQ(stc->GetCodePage(), 950);
  dlg.reset();
}
