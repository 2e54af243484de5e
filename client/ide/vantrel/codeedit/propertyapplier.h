#pragma once
// PropertyApplier: sends the editor keys of EditorPropertySet (styles, caret, selection,
// margins, markers, indicators, completion, folding, wrapping, edge, lexer ...) to an
// editor control. Keys that are absent change nothing.
#include <string>
#include <vector>

class CScintillaBase;

class PropertyApplier {
 public:
  // `language` names the language-specific keys ("style.<language>.N", "lexer.<language>...").
  PropertyApplier(CScintillaBase& editor, std::string language) : m_editor(editor), m_language(std::move(language)) {}

  void ApplyAll();
  // Whether the lines form an XPM image of one character per pixel: "width height colours 1",
  // the colour lines ("<char> c <colour>"), then rows of exactly width known characters.
  static bool IsValidXpm(const std::vector<std::string>& lines);

 private:
  void ApplyText();
  void ApplyScrolling();
  void ApplyWhiteSpace();
  void ApplyLineEnds();
  void ApplyStyles();
  void ApplyStyle(int style, const std::string& key);
  void ApplyCaret();
  void ApplySelection();
  void ApplyHotspots();
  void ApplyMargins();
  void ApplyWindow();
  void ApplyIndentation();
  void ApplyMarkers();
  void ApplyIndicators();
  void ApplyCompletion();
  void ApplyCallTips();
  void ApplyPrinting();
  void ApplyFolding();
  void ApplyWrapping();
  void ApplyEdge();
  void ApplyLexer();

  // The message with the key's number (GetInt) when the key exists; true when it did.
  bool SendInt(const std::string& key, int message, int wParam = -1);
  bool SendColour(const std::string& key, int message, int wParam = -1);
  // "fore"/"back" items of the key's style list, each to its message with the given first argument.
  void SendColourPair(const std::string& key, int foreMessage, int backMessage, int wParam);
  // The image of an XPM file for a marker or a completion image; nothing when it is no valid one.
  void SendXpm(const std::string& key, int message, int number);

  CScintillaBase& m_editor;
  std::string m_language;
};
