// Editing aids of the editor control: notifications, kept indentation, brace highlight,
// upkeep after changes, the stored anchor.
#include <cstring>

#include <wx/stc/stc.h>

#include "client/ide/vantrel/codeedit/bracefoldassist.h"
#include "client/ide/vantrel/codeedit/candidatetip.h"
#include "client/ide/vantrel/codeedit/editorparams.h"
#include "client/ide/vantrel/codeedit/propertyset.h"
#include "client/ide/vantrel/codeedit/scintillactrl.h"

namespace {
// One flag for all editor controls: a text change whose fold-level change follows.
bool g_foldChangePending = false;
}  // namespace

int CScintillaCtrl::HandleNotification(const SciNotification& n) {
  switch (n.code) {
    case SCN_CHARADDED: OnCharAdded(n); break;
    case SCN_UPDATEUI: OnUpdateUi(n); break;
    case SCN_MODIFIED: OnTextModified(n); break;
    case SCN_MARGINCLICK: OnMarginClick(n); break;
    case SCN_DWELLSTART: OnDwellStart(n); break;
    case SCN_DWELLEND:
      if (m_callTipShown) {
        Send(SCI_CALLTIPCANCEL);
        m_callTipShown = false;
      }
      break;
    case SCN_CALLTIPCLICK: Send(SCI_CALLTIPCANCEL); break;
    case SCN_AUTOCCANCELLED:
      if (m_tipWindow) m_tipWindow->Hide();
      break;
    default: break;
  }
  return 1;
}

void CScintillaCtrl::OnCharAdded(const SciNotification& n) {
  if (n.ch < -127 || n.ch > 256) return;
  const char c = static_cast<char>(n.ch & 0xFF);
  const char eol = Send(SCI_GETEOLMODE) == 1 ? '\r' : '\n';
  const int p = GetCurrentPos();
  if (c == eol) {
    int line = LineFromPosition(p);
    if ((Send(SCI_GETFOLDLEVEL, line) & SC_FOLDLEVELHEADERFLAG) && !IsExpanded(line))
      Send(SCI_ENSUREVISIBLEENFORCEPOLICY, line + 1);
    if (TryKeywordTemplate(p - 3)) return;
    KeepIndentation(c);
  }
  if (EditorPropertySet.GetInt("autoc.tips.enable") != 0 && TipsAllowedAt(p - 2)) OnCompletionTrigger(c);
}

bool CScintillaCtrl::OpensBlock(const std::string& line) {
  size_t end = line.find_last_not_of(" \t\r\n");
  return end != std::string::npos && line[end] == ':';
}

void CScintillaCtrl::KeepIndentation(int ch) {
  const int mode = static_cast<int>(Send(SCI_GETEOLMODE));
  if (!((ch == '\n' && (mode == 0 || mode == 2)) || (ch == '\r' && mode == 1))) return;
  const int current = GetCaretLine();
  int indentation = 0;
  for (int line = current - 1; line >= 0; --line) {
    if (GetLineEndPosition(line) != PositionFromLine(line)) {
      indentation = static_cast<int>(Send(SCI_GETLINEINDENTATION, line));
      // A line that opens a block (Python's ":" at its end) indents the next one by a unit.
      if (OpensBlock(GetLine(line))) {
        const int unit = static_cast<int>(Send(SCI_GETINDENT));
        indentation += unit > 0 ? unit : static_cast<int>(Send(SCI_GETTABWIDTH));
      }
      break;
    }
  }
  if (indentation <= 0) return;
  int s = GetSelectionStart(), e = GetSelectionEnd();
  int before = static_cast<int>(Send(SCI_GETLINEINDENTPOSITION, current));
  SetLineIndentation(current, indentation);
  int after = static_cast<int>(Send(SCI_GETLINEINDENTPOSITION, current));
  int d = after - before;
  auto move = [&](int& pos) {
    if (after > before) {
      if (pos >= before) pos += d;
    } else if (after < before && pos >= after) {
      pos = pos < before ? after : pos + d;
    }
  };
  move(s);
  move(e);
  SetSel(s, e);
}

void CScintillaCtrl::OnTextModified(const SciNotification& n) {
  std::lock_guard<std::recursive_mutex> lock(m_changeLock);
  if (m_tipWindow && m_tipWindow->IsShown() && Send(SCI_AUTOCACTIVE) == 0) m_tipWindow->Hide();
  const bool inserted = (n.modificationType & SC_MOD_INSERTTEXT) != 0;
  const bool deleted = (n.modificationType & SC_MOD_DELETETEXT) != 0;
  if (inserted || deleted) {
    ShiftStoredAnchor(inserted, n.position, n.length);
    g_foldChangePending = true;
    if (n.linesAdded != 0) {
      RefitLineNumberMargin();
      if (n.linesAdded < 0) Send(SCI_MARKERDELETE, LineFromPosition(n.position), -1);
    }
    if (GetWindow()) GetWindow()->Refresh(true);
  }
  if (n.modificationType & SC_MOD_CHANGEFOLD) {
    if (g_foldChangePending) {
      OnFoldLevelChanged(n.line, n.foldLevelNow, n.foldLevelPrev);
      g_foldChangePending = false;
    }
  } else if (!inserted && !deleted) {
    g_foldChangePending = false;
  }
}

void CScintillaCtrl::OnUpdateUi(const SciNotification& n) {
  const int urlMode = EditorParameters::Instance()->GetGuiSettings().urlMode;
  if ((n.updated & SC_UPDATE_V_SCROLL) && (urlMode == 1 || urlMode == 2)) MarkUrlHotspots();
  HighlightBraces();
}

void CScintillaCtrl::MarkUrlHotspots() {
  static const char kUrl[] = "[A-Za-z]+://[A-Za-z0-9_\\-\\+~.:?&@=/%#,;\\{\\}\\(\\)\\[\\]\\|\\*\\!\\\\]+";
  const int urlMode = EditorParameters::Instance()->GetGuiSettings().urlMode;
  const int savedEnd = static_cast<int>(Send(SCI_GETENDSTYLED));
  const int firstVisible = static_cast<int>(Send(SCI_GETFIRSTVISIBLELINE));
  const int onScreen = static_cast<int>(Send(SCI_LINESONSCREEN)), lines = GetLineCount();
  const int start = PositionFromLine(static_cast<int>(Send(SCI_DOCLINEFROMVISIBLE, firstVisible)));
  int end = PositionFromLine(
      static_cast<int>(Send(SCI_DOCLINEFROMVISIBLE, firstVisible + (onScreen < lines ? onScreen : lines))));
  if (end == -1) end = GetTextLength();
  Send(SCI_SETSEARCHFLAGS, SCFIND_REGEXP | SCFIND_POSIX);
  SetTargetStart(start);
  SetTargetEnd(end);
  bool defined[256] = {};
  int p;
  while ((p = static_cast<int>(Send(SCI_SEARCHINTARGET, std::strlen(kUrl), reinterpret_cast<intptr_t>(kUrl)))) >= 0) {
    const int matchEnd = static_cast<int>(Send(SCI_GETTARGETEND));
    const int base = GetStyleAt(p) & ~0x40, hot = base | 0x40;
    if (!defined[base & 0xFF]) {
      defined[base & 0xFF] = true;
      char font[128] = {};
      Send(SCI_STYLEGETFONT, base, reinterpret_cast<intptr_t>(font));
      Send(SCI_STYLESETFONT, hot, reinterpret_cast<intptr_t>(font));
      for (int m : {SCI_STYLESETFORE, SCI_STYLESETBACK, SCI_STYLESETSIZE, SCI_STYLESETBOLD, SCI_STYLESETITALIC}) {
        const int get = m == SCI_STYLESETFORE   ? SCI_STYLEGETFORE
                        : m == SCI_STYLESETBACK ? SCI_STYLEGETBACK
                        : m == SCI_STYLESETSIZE ? SCI_STYLEGETSIZE
                        : m == SCI_STYLESETBOLD ? SCI_STYLEGETBOLD
                                                : SCI_STYLEGETITALIC;
        Send(m, hot, Send(get, base));
      }
      Send(SCI_STYLESETUNDERLINE, hot, urlMode == 2 ? 1 : Send(SCI_STYLEGETUNDERLINE, base));
      Send(SCI_STYLESETHOTSPOT, hot, 1);
    }
    Send(SCI_STARTSTYLING, p, 0xFF);
    Send(SCI_SETSTYLING, matchEnd - p, hot);
    if (matchEnd >= end) break;
    SetTargetStart(matchEnd);
    SetTargetEnd(end);
  }
  Send(SCI_STARTSTYLING, savedEnd, 0xFF);
  Send(SCI_SETSTYLING, 0, 0);
}

void CScintillaCtrl::HighlightWordOccurrences() {
  const int caret = GetCurrentPos();
  if (GetStyleAt(caret) == 2) return;
  ClearIndicator(8);
  CBraceFoldAssist(*this).HighlightMatchingBrace();
  const std::string word = GetTextRangeString(WordStartPosition(caret), WordEndPosition(caret));
  if (word.empty()) return;
  const int length = static_cast<int>(Send(SCI_GETLENGTH));
  for (int from = 1;;) {
    SciTextToFind find{{from, length}, word.c_str(), {-1, -1}};
    if (Send(SCI_FINDTEXT, SCFIND_WHOLEWORD | SCFIND_MATCHCASE, reinterpret_cast<intptr_t>(&find)) < 0) break;
    FillIndicator(8, static_cast<int>(find.chrgText.cpMin),
                  static_cast<int>(find.chrgText.cpMax - find.chrgText.cpMin));
    from = static_cast<int>(find.chrgText.cpMin) + 1;
  }
}

bool CScintillaCtrl::HighlightBraces() {
  static const char kBraces[] = "[](){}";
  const int caret = GetCurrentPos(), length = GetTextLength();
  auto isBrace = [](int ch) { return ch != 0 && std::strchr(kBraces, ch) != nullptr; };
  int brace = -1;
  if (length > 0 && caret > 0 && isBrace(GetCharAt(caret - 1)))
    brace = caret - 1;
  else if (length > 0 && isBrace(GetCharAt(caret)))
    brace = caret;
  int partner = brace >= 0 ? static_cast<int>(Send(SCI_BRACEMATCH, brace, 0)) : -1;
  if (brace >= 0 && partner < 0) {
    Send(SCI_BRACEBADLIGHT, brace);
    Send(SCI_SETHIGHLIGHTGUIDE, 0);
  } else {
    Send(SCI_BRACEHIGHLIGHT, brace, partner);
    if (brace >= 0 && Send(SCI_GETINDENTATIONGUIDES) != 0) {
      int a = GetColumn(brace), b = GetColumn(partner);
      Send(SCI_SETHIGHLIGHTGUIDE, a < b ? a : b);
    }
  }
  return brace >= 0;
}

void CScintillaCtrl::OnMarginClick(const SciNotification& n) {
  if (Send(SCI_GETMARGINTYPEN, n.margin) != 0) return;
  if (static_cast<unsigned>(Send(SCI_GETMARGINMASKN, n.margin)) == SC_MASK_FOLDERS) ToggleFoldAt(n.position);
}

void CScintillaCtrl::SwapToStoredAnchor() {
  if (m_storedAnchor == -1) {
    m_storedAnchor = GetCurrentPos();
  } else {
    Send(SCI_SETANCHOR, m_storedAnchor);
    m_storedAnchor = -1;
  }
}

void CScintillaCtrl::ShiftStoredAnchor(bool insertion, int position, int length) {
  if (m_storedAnchor != -1 && position < m_storedAnchor - 1) m_storedAnchor += insertion ? length : -length;
}
