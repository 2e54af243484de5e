#pragma once
// The editor's view and GUI settings (fixed: config.xml's GUIConfigs is not interpreted)
// and the sections the store reads from config.xml, session.xml and blacklist.xml.
#include <string>
#include <vector>

enum FolderMarkStyle { kFoldSimple = 1, kFoldArrow = 2, kFoldCircle = 3, kFoldBox = 4, kFoldNone = 5 };

struct EditorViewSettings {
  bool lineNumberMargin = true;
  bool bookMarkMargin = true;
  int folderMarkStyle = kFoldBox;
  int lineWrapMethod = 1;  // 0 default, 1 aligned, 2 indent
  bool indentGuideLine = true;
  bool currentLineHilitingShow = true;
  bool wrapSymbolShow = false;
  bool Wrap = false;
  int edge = 0;  // 0 no edge marker, 1 line, 2 background
  int edgeNbColumn = 80;
  int zoom = 0;
  int zoom2 = 0;
  bool whiteSpaceShow = false;
  bool eolShow = false;
  int borderWidth = 2;
  bool disableAdvancedScrolling = false;
};

// Foreground, background, font name, font size, bold, italic, underline.
struct GlobalOverride {
  bool foreground = false, background = false, fontName = false, fontSize = false;
  bool bold = false, italic = false, underline = false;
  bool Any() const { return foreground || background || fontName || fontSize || bold || italic || underline; }
};

struct EditorGuiSettings {
  int urlMode = 0;  // 0 off, 1 hot spots, 2 hot spots underlined
  GlobalOverride globalOverride;
  bool rememberLastSession = true;
  std::string styleFilePath;
};

struct RecentFileList {
  int maximum = 10;
  int customLength = -1;
  bool inSubMenu = false;
  std::vector<std::string> files;
};

struct FindHistorySettings {
  int maxPaths = 10, maxFilters = 10, maxFinds = 10, maxReplaces = 10;
  std::vector<std::string> paths, filters, finds, replaces;
  bool matchWord = false, matchCase = false, wrap = true, directionDown = true;
  bool dotMatchesNewline = false, fifRecuisive = true, fifInHiddenFolder = false;
  int searchMode = 0, transparencyMode = 1, transparency = 150;
  bool dlgAlwaysVisible = false, fifFilterFollowsDoc = false, fifFolderFollowsDoc = false;
};

struct SessionFile {
  int firstVisibleLine = 0, startPos = 0, endPos = 0, xOffset = 0, selMode = 0, scrollWidth = 0;
  std::string fileName;
  std::string languageName;
  std::vector<int> bookmarks;
  std::vector<int> folds;
  int encoding = -1;
};

struct EditorSession {
  int activeView = 0;
  int mainActiveIndex = 0;
  int subActiveIndex = 0;
  std::vector<SessionFile> mainFiles, subFiles;
};
