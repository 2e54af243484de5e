// Folding and hidden-line blocks of the editor control.
#include "client/ide/vantrel/codeedit/bracefoldassist.h"
#include "client/ide/vantrel/codeedit/scintillactrl.h"

namespace {
constexpr unsigned kHiddenBegin = 0x00100000u;  // marker 20
constexpr unsigned kHiddenEnd = 0x00200000u;    // marker 21
}  // namespace

void CScintillaCtrl::ToggleFoldAt(int position) {
  int line = LineFromPosition(position);
  if (Send(SCI_GETFOLDLEVEL, line) & SC_FOLDLEVELHEADERFLAG) ToggleFold(line);
}

void CScintillaCtrl::OnFoldLevelChanged(int line, int now, int before) {
  if (now & SC_FOLDLEVELHEADERFLAG) {
    if (!(before & SC_FOLDLEVELHEADERFLAG)) {
      Send(SCI_SETFOLDEXPANDED, line, 1);
      int l = line;
      ExpandBlock(l, true, false, 0, before);
    }
  } else if (before & SC_FOLDLEVELHEADERFLAG) {
    if (IsExpanded(line)) {
      Send(SCI_SETFOLDEXPANDED, line, 1);
      int l = line;
      ExpandBlock(l, true, false, 0, before);
    }
  } else if (!(now & SC_FOLDLEVELWHITEFLAG) && (now & SC_FOLDLEVELNUMBERMASK) < (before & SC_FOLDLEVELNUMBERMASK)) {
    CBraceFoldAssist(*this).ShowWhenParentOpen(line);
  }
}

void CScintillaCtrl::ExpandBlock(int& line, bool expand, bool force, int visibleLevels, int level) {
  ++m_expandDepth;
  int last = static_cast<int>(Send(SCI_GETLASTCHILD, line, level & SC_FOLDLEVELNUMBERMASK));
  ++line;
  while (line <= last) {
    if (force)
      Send(visibleLevels > 0 ? SCI_SHOWLINES : SCI_HIDELINES, line, line);
    else if (expand)
      Send(SCI_SHOWLINES, line, line);
    int lineLevel = level == -1 ? static_cast<int>(Send(SCI_GETFOLDLEVEL, line)) : level;
    if (lineLevel & SC_FOLDLEVELHEADERFLAG) {
      if (force) {
        Send(SCI_SETFOLDEXPANDED, line, visibleLevels > 1);
        ExpandBlock(line, expand, force, visibleLevels - 1, -1);
      } else if (expand) {
        if (!IsExpanded(line)) Send(SCI_SETFOLDEXPANDED, line, 1);
        ExpandBlock(line, true, false, visibleLevels, -1);
      } else {
        ExpandBlock(line, false, false, visibleLevels, -1);
      }
    } else {
      ++line;
    }
  }
  // Nested calls leave the hidden-line pass to the outermost one: the end state is the same.
  if (--m_expandDepth == 0) RunHiddenLines(true, 0, true, false);
}

int CScintillaCtrl::SetFoldState(int line, bool expand) {
  if (Send(SCI_GETENDSTYLED) < GetTextLength()) Send(SCI_COLOURISE, 0, -1);
  int header = line;
  if (!(Send(SCI_GETFOLDLEVEL, line) & SC_FOLDLEVELHEADERFLAG)) {
    header = static_cast<int>(Send(SCI_GETFOLDPARENT, line));
    if (header == -1) return -1;
  }
  if (IsExpanded(header) == expand) return expand;
  ToggleFold(header);
  return IsExpanded(header);
}

void CScintillaCtrl::SetAllFolds(bool expand) {
  const int count = GetLineCount();
  for (int line = 0; line < count; ++line)
    if ((Send(SCI_GETFOLDLEVEL, line) & SC_FOLDLEVELHEADERFLAG) && IsExpanded(line) != expand)
      SetFoldState(line, expand);
}

void CScintillaCtrl::SetFoldsOfLevel(int level, bool expand) {
  Send(SCI_COLOURISE, 0, -1);
  const int count = GetLineCount();
  for (int line = 0; line < count; ++line) {
    int v = static_cast<int>(Send(SCI_GETFOLDLEVEL, line));
    if ((v & SC_FOLDLEVELHEADERFLAG) && ((v - SC_FOLDLEVELBASE) & SC_FOLDLEVELNUMBERMASK) == level &&
        IsExpanded(line) != expand)
      SetFoldState(line, expand);
  }
  RunHiddenLines(true, 0, true, false);
}

void CScintillaCtrl::RunHiddenLines(bool hide, int first, bool toEnd, bool deleteMarkers) {
  const int count = GetLineCount();
  bool inside = false;
  int from = first;
  for (int line = first; line < count; ++line) {
    unsigned markers = static_cast<unsigned>(Send(SCI_MARKERGET, line));
    if (hide) {
      if ((markers & kHiddenEnd) && inside) {
        Send(SCI_HIDELINES, from, line - 1);
        if (!toEnd) return;
      }
      if (markers & kHiddenEnd) inside = false;
      if (markers & kHiddenBegin) {
        inside = true;
        from = line + 1;
      }
      continue;
    }
    if (markers & kHiddenEnd) {
      if (deleteMarkers) {
        Send(SCI_MARKERDELETE, line, 21);
      } else if (inside) {
        if (line <= from) {
          if (!toEnd) return;
          continue;
        }
        Send(SCI_SHOWLINES, from, line - 1);
        if (!toEnd) return;
        inside = false;
      }
    }
    if (markers & kHiddenBegin) {
      if (deleteMarkers) {
        Send(SCI_MARKERDELETE, line, 20);
      } else {
        inside = true;
        from = line + 1;
      }
    }
    int level = static_cast<int>(Send(SCI_GETFOLDLEVEL, line));
    if ((level & SC_FOLDLEVELHEADERFLAG) && inside && !IsExpanded(line)) {
      Send(SCI_SHOWLINES, from, line);
      from = static_cast<int>(Send(SCI_GETLASTCHILD, line, level & SC_FOLDLEVELNUMBERMASK));
    }
  }
}
