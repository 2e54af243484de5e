#include "client/ide/vantrel/codeedit/scriptdlg.h"
#include "client/ide/vantrel/resourceids.h"

#include <wx/stc/stc.h>
#include <wx/timer.h>

#include "client/common/file/filecreator.h"
#include "client/common/log/log.h"
#include "client/common/text/codepage.h"
#include "client/ide/vantrel/codeedit/candidatetip.h"
#include "client/ide/vantrel/codeedit/editorparams.h"
#include "client/ide/vantrel/codeedit/markerimages.h"
#include "platform/base/guid.h"
#include "platform/base/module.h"
#include "platform/base/wide.h"
#include "platform/ui/module.h"

namespace {

const int kEditorId = 332;
const int kScriptDialog = IDD_SCRIPT;
// The object XML of a script step, with its name.
std::wstring ScriptObjectXml(const std::wstring& name) {
  return L"<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"no\"?><Root version=\"6.0\"><Object type=\"Web\" "
         L"ObjImage=\"script.png\" class=\"Script\" name=\"" +
         name + L"\"/></Root>";
}

SciNotification FromEvent(const wxStyledTextEvent& e) {
  SciNotification n;
  const wxEventType t = e.GetEventType();
  n.code = t == wxEVT_STC_CHARADDED            ? SCN_CHARADDED
           : t == wxEVT_STC_UPDATEUI           ? SCN_UPDATEUI
           : t == wxEVT_STC_MODIFIED           ? SCN_MODIFIED
           : t == wxEVT_STC_MARGINCLICK        ? SCN_MARGINCLICK
           : t == wxEVT_STC_DWELLSTART         ? SCN_DWELLSTART
           : t == wxEVT_STC_DWELLEND           ? SCN_DWELLEND
           : t == wxEVT_STC_ZOOM               ? SCN_ZOOM
           : t == wxEVT_STC_CALLTIP_CLICK      ? SCN_CALLTIPCLICK
           : t == wxEVT_STC_AUTOCOMP_SELECTION ? SCN_AUTOCSELECTION
           : t == wxEVT_STC_AUTOCOMP_CANCELLED ? SCN_AUTOCCANCELLED
                                               : SCN_AUTOCCHARDELETED;
  n.position = e.GetPosition();
  n.ch = e.GetKey();
  n.modificationType = e.GetModificationType();
  n.length = e.GetLength();
  n.linesAdded = e.GetLinesAdded();
  n.line = e.GetLine();
  n.foldLevelNow = e.GetFoldLevelNow();
  n.foldLevelPrev = e.GetFoldLevelPrev();
  n.margin = e.GetMargin();
  n.updated = e.GetUpdated();
  return n;
}

}  // namespace

void RegisterScintillaControl() {
  RegisterCustomControl("Scintilla", [](wxWindow* parent, const DialogControlTemplate& c, const wxRect& rect) {
    return new wxStyledTextCtrl(parent, c.id, rect.GetPosition(), rect.GetSize(), wxWANTS_CHARS | wxBORDER_SUNKEN);
  });
}

void CScintillaWnd::InitEditor(wxWindow* tipOwner) {
  CScintillaCtrl& c = m_ctrl;
  if (tipOwner) {
    c.SetTipWindow(new CCandidateTip(tipOwner));
  }
  // The change handler reads insertions, deletions and fold changes only; the other kinds
  // (the checks before an insertion among them) would each carry a copy of the text.
  c.Send(SCI_SETMODEVENTMASK, SC_MOD_INSERTTEXT | SC_MOD_DELETETEXT | SC_MOD_CHANGEFOLD);
  c.Send(SCI_SETTABINDENTS, 0);
  c.Send(SCI_SETBACKSPACEUNINDENTS, 0);
  c.Send(SCI_SETMARGINMASKN, 2, static_cast<intptr_t>(SC_MASK_FOLDERS));
  c.ShowMargin(2, true);
  c.Send(SCI_SETMARGINMASKN, 1, 0x01C00000);
  c.Send(SCI_MARKERSETALPHA, 22, 256);
  c.Send(SCI_MARKERDEFINEPIXMAP, 22, reinterpret_cast<intptr_t>(kMarkerNoteXpm));
  c.Send(SCI_MARKERDEFINEPIXMAP, 23, reinterpret_cast<intptr_t>(kMarkerBreakXpm));
  c.Send(SCI_MARKERDEFINEPIXMAP, 24, reinterpret_cast<intptr_t>(kMarkerArrowXpm));
  c.Send(SCI_SETMARGINSENSITIVEN, 2, 1);
  c.Send(SCI_SETMARGINSENSITIVEN, 1, 1);
  c.Send(SCI_SETFOLDFLAGS, 16);
  c.Send(SCI_SETSCROLLWIDTHTRACKING, 1);
  c.Send(SCI_SETSCROLLWIDTH, 1);
  static const int kIndicators[] = {29, 31, 28, 27, 26, 25, 24, 23, 22, 21};
  for (int i : kIndicators) c.Send(SCI_INDICSETSTYLE, i, 7);
  for (int i : kIndicators) c.Send(SCI_INDICSETALPHA, i, 100);
  for (int i : kIndicators) c.Send(SCI_INDICSETUNDER, i, 1);

  const EditorViewSettings& view = EditorParameters::Instance()->GetViewSettings();
  c.ShowMargin(0, view.lineNumberMargin);
  c.ShowMargin(1, view.bookMarkMargin);
  c.SetIndentGuides(view.indentGuideLine);
  SetFoldMarkerStyle(view.folderMarkStyle);
  c.SetupDocumentLanguage(kPythonLanguageId);
  // The language's tab settings (langs.xml): Tab and the indent unit take its width, in blanks
  // when it says so.
  if (const EditorLanguage* python = EditorParameters::Instance()->FindLanguage(kPythonLanguageId);
      python && python->tabSize > 0) {
    c.Send(SCI_SETTABWIDTH, python->tabSize);
    c.Send(SCI_SETINDENT, python->tabSize);
    c.Send(SCI_SETUSETABS, python->tabsAsSpaces ? 0 : 1);
  }
  c.SetWrapIndentMode(view.lineWrapMethod);
  c.Send(SCI_SETCARETLINEVISIBLE, view.currentLineHilitingShow);
  c.Send(SCI_SETCARETLINEVISIBLEALWAYS, 1);
  c.SetWrapMode(view.Wrap);
  c.Send(SCI_SETEDGECOLUMN, view.edgeNbColumn);
  c.Send(SCI_SETEDGEMODE, view.edge);
  c.SetViewEol(view.eolShow);
  c.SetViewWhiteSpace(view.whiteSpaceShow);
  c.SetWrapSymbol(view.wrapSymbolShow);
  c.ApplyWidgetStyles();
  c.Send(SCI_SETADDITIONALSELECTIONTYPING, 1);
  c.Send(SCI_SETVIRTUALSPACEOPTIONS, 1);
  c.Send(SCI_SETMULTIPASTE, 1);
  c.CallDirect(SCI_SETCODEPAGE, CP_UTF8);
  c.RunHiddenLines(true, 0, true, false);
  c.CallDirect(SCI_COLOURISE, 0, -1);
  c.ShowMargin(0, true);
  c.CallDirect(SCI_GRABFOCUS);
}

void CScintillaWnd::SetFoldMarkerStyle(int folderMarkStyle) {
  const int* symbols = CScintillaCtrl::FoldMarkerSymbols(folderMarkStyle);
  for (int i = 0; i < 7; ++i)
    m_ctrl.DefineFoldMarker(CScintillaCtrl::kFoldMarkers[i], symbols[i], 0xFFFFFF, 0x808080, 0xFFFFFF);
  m_ctrl.ShowMargin(2, folderMarkStyle != kFoldNone);
}

void CScintillaWnd::SetText(const std::wstring& text) {
  std::string bytes =
      CCodePageConverter::GetInstance().ToMultiByte(text.c_str(), CP_UTF8, static_cast<int>(text.size()));
  m_ctrl.Send(SCI_APPENDTEXT, bytes.size(), reinterpret_cast<intptr_t>(bytes.data()));
  m_ctrl.Send(SCI_SETSAVEPOINT);
  m_ctrl.Send(SCI_EMPTYUNDOBUFFER);
}

std::wstring CScintillaWnd::GetText() const {
  std::string bytes = m_ctrl.GetAllText();
  return CCodePageConverter::GetInstance().ToWideN(bytes.data(), CP_UTF8, static_cast<int>(bytes.size()));
}

CScriptDlg::CScriptDlg(wxWindow* parent)
    : CDialog(AfxGetResourceHandle(), kScriptDialog, parent), m_programFolder(ThisModuleFolder()) {}

CScriptDlg::~CScriptDlg() { delete m_timer; }

BOOL CScriptDlg::OnInitDialog() {
  wxStyledTextCtrl* editor = GetDlgItem<wxStyledTextCtrl>(kEditorId);
  if (!editor) {
    VL_LOG_ERROR(L"the script dialog has no editor control (is RegisterScintillaControl called?)");
    return TRUE;
  }
  m_scintilla.Attach(editor);
  // Every notification of the editor goes to its control, from the set-up on.
  for (wxEventType type : {wxEVT_STC_CHARADDED, wxEVT_STC_UPDATEUI, wxEVT_STC_MODIFIED, wxEVT_STC_MARGINCLICK,
                           wxEVT_STC_DWELLSTART, wxEVT_STC_DWELLEND, wxEVT_STC_ZOOM, wxEVT_STC_CALLTIP_CLICK,
                           wxEVT_STC_AUTOCOMP_SELECTION, wxEVT_STC_AUTOCOMP_CANCELLED, wxEVT_STC_AUTOCOMP_CHAR_DELETED})
    editor->Bind(wxEventTypeTag<wxStyledTextEvent>(type), &CScriptDlg::OnEditorEvent, this);
  m_scintilla.InitEditor(this);
  m_scintilla.SetText(m_script);
  // The editor takes every key (Enter, Tab, Escape); Ctrl+S is swallowed.
  Bind(wxEVT_CHAR_HOOK, [this, editor](wxKeyEvent& e) {
    if (e.GetKeyCode() == 'S' && e.ControlDown()) return;
    if (e.GetKeyCode() == WXK_ESCAPE && FindFocus() == editor) {
      e.DoAllowNextEvent();  // to the editor, not to the dialog's Cancel
      return;
    }
    e.Skip();
  });
  m_timer = new wxTimer(this);
  Bind(wxEVT_TIMER, [this](wxTimerEvent&) {
    m_timer->Stop();
    m_scintilla.ClearSelection();
  });
  m_timer->StartOnce(50);
  return TRUE;
}

void CScriptDlg::OnEditorEvent(wxStyledTextEvent& e) {
  m_scintilla.ForwardNotify(FromEvent(e));
  e.Skip();
}

void CScriptDlg::OnOK() {
  const std::wstring folder = Utf8ToWide(m_programFolder);
  if (!CFileCreator::GetInstance()->CopyFiles(folder + L"/image", folder + L"/cache", L"script.png", FALSE))
    VL_LOG_WARN(L"the script step's picture could not be copied into " + folder + L"/cache");
  m_objectXml = ScriptObjectXml(CreateGuidString());
  m_script = m_scintilla.GetText();
  CDialog::OnOK();
}

void CScriptDlg::OnCancel() {
  if (m_scintilla.IsModified() && MessageBox(GetSafeHwnd(), AfxLoadString(IDS_SCRIPT_MODIFIED),
                                             AfxLoadString(IDS_PRODUCT_NAME), MB_ICONWARNING | MB_YESNO) != IDYES)
    return;
  CDialog::OnCancel();
}
