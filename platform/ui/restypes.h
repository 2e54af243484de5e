#pragma once
// The resources a language library carries, in the form the code reads them:
// dialog templates, menus, accelerator tables, toolbars, strings and binary pictures.
// No toolkit headers here: this is included by code that only asks for texts and ids.
#include <string>
#include <vector>

#include "platform/base/types.h"

// Resource kinds, numbered as the system numbers them; the custom picture and text
// kinds get numbers of their own.
enum VlResourceKind : WORD {
  RT_CURSOR = 1,
  RT_BITMAP = 2,
  RT_MENU = 4,
  RT_DIALOG = 5,
  RT_STRING = 6,
  RT_ACCELERATOR = 9,
  RT_GROUP_ICON = 14,
  RT_HTML = 23,
  RT_TOOLBAR = 241,
  RT_GIF = 1001,
  RT_PNG = 1002,
  RT_TEXTFILE = 1003,
  RT_REGISTRY = 1004,
};

// A resource filed under a name ("IDB_BITMAP_HANDPOINTER") in place of a number: its
// index id, above the numbered range (1-65535) so that the two never meet.
constexpr UINT ResourceNameId(const char* name) {
  UINT hash = 2166136261u;  // FNV-1a
  for (; *name; ++name) hash = (hash ^ static_cast<unsigned char>(*name)) * 16777619u;
  return 0x80000000u | (hash & 0x7fffffffu);
}
constexpr bool IsNamedResourceId(UINT id) { return id > 0xFFFFu; }

// One control of a dialog template. `kind` is one of the kinds in controlkinds.def
// (label, edit, button ... custom). Positions and sizes are in dialog units.
struct DialogControlTemplate {
  std::string kind;
  int id = -1;
  std::wstring text;
  int x = 0, y = 0, cx = 0, cy = 0;
  std::vector<std::string> flags;  // default, center, readonly, dropdownlist, group ...
  std::string windowClass;         // custom controls: the window class ("Scintilla")
  int imageId = 0;                 // pictures and bitmap buttons: the bitmap resource shown

  bool Has(const char* flag) const;
};

struct DialogTemplate {
  UINT id = 0;
  std::wstring caption;
  int cx = 0, cy = 0;
  std::vector<std::string> styles;  // popup, child, caption, sysmenu, modalframe, resizable ...
  std::wstring fontFace;
  int pointSize = 8;
  int weight = 400;
  bool italic = false;
  int charset = 1;  // 134: Chinese (GB2312), 128: Japanese
  std::vector<DialogControlTemplate> controls;

  bool Has(const char* style) const;
  const DialogControlTemplate* Control(int id) const;
};

struct MenuItemTemplate {
  int id = 0;  // command id; 0 for pop-ups and separators
  std::wstring text;
  bool separator = false;
  bool popup = false;
  std::vector<MenuItemTemplate> items;  // a pop-up's items
};

struct MenuTemplate {
  UINT id = 0;
  std::vector<MenuItemTemplate> items;  // the top-level entries (usually pop-ups)
};

// Virtual keys of the accelerator tables: letters and digits are their ASCII codes.
enum : WORD {
  VK_BACK = 0x08,
  VK_TAB = 0x09,
  VK_RETURN = 0x0D,
  VK_ESCAPE = 0x1B,
  VK_SPACE = 0x20,
  VK_PRIOR = 0x21,
  VK_NEXT = 0x22,
  VK_END = 0x23,
  VK_HOME = 0x24,
  VK_LEFT = 0x25,
  VK_UP = 0x26,
  VK_RIGHT = 0x27,
  VK_DOWN = 0x28,
  VK_INSERT = 0x2D,
  VK_DELETE = 0x2E,
  VK_F1 = 0x70,  // VK_F1 + n - 1 for Fn, up to F24
};

struct AcceleratorEntry {
  bool ctrl = false, shift = false, alt = false;
  WORD key = 0;  // virtual key
  int command = 0;
};

struct AcceleratorTemplate {
  UINT id = 0;
  std::vector<AcceleratorEntry> entries;  // in table order; the first binding of a key wins
};

struct ToolbarTemplate {
  UINT id = 0;
  int buttonWidth = 16, buttonHeight = 16;
  std::vector<int> buttons;  // command ids, 0 for a separator
};
