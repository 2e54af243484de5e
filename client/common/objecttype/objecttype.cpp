#include "client/common/objecttype/objecttype.h"

#include "client/common/text/textutil.h"

namespace {

const ObjectTypeEntry kTable[kObjectTypeCount] = {
    {0, L"Dialog", 1},        {1, L"Static", 1},          {2, L"WinButton", 1},     {3, L"WinCalendar", 1},
    {4, L"WinCheckBox", 1},   {5, L"WinComboBox", 1},     {6, L"Window", 1},        {7, L"WinEdit", 1},
    {8, L"WinEditor", 1},     {9, L"WinList", 1},         {10, L"WinListView", 1},  {11, L"WinMenu", 1},
    {12, L"Osprel", 1},       {13, L"WinRadioButton", 1}, {14, L"WinScrollBar", 1}, {15, L"WinSpin", 1},
    {16, L"WinStatusBar", 1}, {17, L"WinTab", 1},         {18, L"WinToolBar", 1},   {19, L"WinTreeView", 1},
    {20, L"Browser", 0},      {21, L"Page", 0},           {22, L"Frame", 1},        {23, L"Image", 1},
    {24, L"Link", 1},         {25, L"ViewLink", 1},       {26, L"WebArea", 1},      {27, L"WebButton", 1},
    {28, L"WebCheckBox", 1},  {29, L"WebEdit", 1},        {30, L"WebElement", 1},   {31, L"WebFile", 1},
    {32, L"WebList", 1},      {33, L"WebRadio", 1},       {34, L"WebTable", 1},     {35, L"WebXML", 1},
};

bool IsOneOf(std::wstring_view text, std::initializer_list<std::wstring_view> names) {
  for (std::wstring_view name : names)
    if (EqualsIgnoringCase(text, name)) return true;
  return false;
}

int32_t InputKind(std::wstring_view type, ElementKindRules rules) {
  if (IsOneOf(type, {L"text", L"password"})) return OBJECT_TYPE_WEBEDIT;
  if (EqualsIgnoringCase(type, L"checkbox")) return OBJECT_TYPE_WEBCHECKBOX;
  if (EqualsIgnoringCase(type, L"radio")) return OBJECT_TYPE_WEBRADIO;
  if (IsOneOf(type, {L"reset", L"submit", L"hidden"})) return OBJECT_TYPE_WEBBUTTON;
  if (EqualsIgnoringCase(type, L"image")) return OBJECT_TYPE_IMAGE;
  // A page element's file input is a WebFile, as a Chrome recording names it.
  if (EqualsIgnoringCase(type, L"file"))
    return rules == ElementKindRules::ByTag ? OBJECT_TYPE_WEBBUTTON : OBJECT_TYPE_WEBFILE;
  if (EqualsIgnoringCase(type, L"button")) return OBJECT_TYPE_WEBBUTTON;
  if (EqualsIgnoringCase(type, L"color")) return OBJECT_TYPE_WEBBUTTON;
  if (IsOneOf(type, {L"search", L"url", L"date", L"range", L"month", L"week", L"time", L"datetime", L"datetime-local",
                     L"email", L"tel", L"number"}))
    return OBJECT_TYPE_WEBEDIT;
  return rules == ElementKindRules::ByTag ? OBJECT_TYPE_WEBEDIT : OBJECT_TYPE_WEBELEMENT;
}

}  // namespace

const ObjectTypeEntry* ObjectTypeTable() { return kTable; }

int32_t GetObjectTypeByTag(std::wstring_view tag, std::wstring_view type, ElementKindRules rules) {
  if (IsOneOf(tag, {L"frame", L"iframe"})) return OBJECT_TYPE_FRAME;
  if (EqualsIgnoringCase(tag, L"img")) return OBJECT_TYPE_IMAGE;
  if (EqualsIgnoringCase(tag, L"a")) return OBJECT_TYPE_LINK;
  if (EqualsIgnoringCase(tag, L"area")) return OBJECT_TYPE_WEBAREA;
  if (EqualsIgnoringCase(tag, L"textarea")) return OBJECT_TYPE_WEBEDIT;
  if (EqualsIgnoringCase(tag, L"button")) return OBJECT_TYPE_WEBBUTTON;
  if (EqualsIgnoringCase(tag, L"select")) return OBJECT_TYPE_WEBLIST;
  if (EqualsIgnoringCase(tag, L"table")) return OBJECT_TYPE_WEBTABLE;
  if (!EqualsIgnoringCase(tag, L"input")) return OBJECT_TYPE_WEBELEMENT;
  return InputKind(type, rules);
}

int32_t GetObjectTypeByWin32ClassName(std::wstring_view class_name, uint32_t style) {
  constexpr uint32_t kPopup = 0x80000000u;
  constexpr uint32_t kOverlappedWindow = 0x00CF0000u;
  std::wstring_view name = class_name.substr(0, 255);  // the class is read into 256 characters
  if (EqualsIgnoringCase(name, L"Button")) {
    switch (style & 0xFFFFu) {
      case 0:
      case 1: return OBJECT_TYPE_WINBUTTON;
      case 2:
      case 3: return OBJECT_TYPE_WINCHECKBOX;
      case 4:
      case 9: return OBJECT_TYPE_WINRADIOBUTTON;
      default: break;  // other buttons are told by their style below
    }
  } else if (EqualsIgnoringCase(name, L"Edit")) {
    return OBJECT_TYPE_WINEDIT;
  } else if (IsOneOf(name, {L"ComboBox", L"ComboBoxEx32"})) {
    return OBJECT_TYPE_WINCOMBOBOX;
  } else if (EqualsIgnoringCase(name, L"Static")) {
    return OBJECT_TYPE_STATIC;
  } else if (EqualsIgnoringCase(name, L"ListBox")) {
    return OBJECT_TYPE_WINLIST;
  } else if (EqualsIgnoringCase(name, L"ScrollBar")) {
    return OBJECT_TYPE_WINSCROLLBAR;
  } else if (EqualsIgnoringCase(name, L"ToolBarWindow32")) {
    return OBJECT_TYPE_WINTOOLBAR;
  } else if (EqualsIgnoringCase(name, L"SysListView32")) {
    return OBJECT_TYPE_WINLISTVIEW;
  } else if (EqualsIgnoringCase(name, L"SysTreeView32")) {
    return OBJECT_TYPE_WINTREEVIEW;
  } else if (EqualsIgnoringCase(name, L"SysDateTimePick32")) {
    return OBJECT_TYPE_WINCALENDAR;
  } else if (EqualsIgnoringCase(name, L"SysTabControl32")) {
    return OBJECT_TYPE_WINTAB;
  }
  if (style & kPopup) return OBJECT_TYPE_DIALOG;
  if (style & kOverlappedWindow) return OBJECT_TYPE_WINDOW;
  return OBJECT_TYPE_OSPREL;
}

std::wstring GetObjectTypeName(int32_t id) {
  for (const ObjectTypeEntry& entry : kTable)
    if (entry.id == id) return entry.name;
  return std::wstring();
}
