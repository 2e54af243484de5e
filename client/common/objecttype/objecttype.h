#pragma once
// The object-type table: every kind of test object by number, and the kind of a web
// element from its tag and input type, or of a native window from its class and style.
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/base/types.h"

struct ObjectTypeEntry {
  int32_t id;
  const wchar_t* name;
  int32_t flag;  // 0 for Browser and Page, 1 for every other kind
};

enum ObjectTypeId : int32_t {
  OBJECT_TYPE_DIALOG = 0,
  OBJECT_TYPE_STATIC = 1,
  OBJECT_TYPE_WINBUTTON = 2,
  OBJECT_TYPE_WINCALENDAR = 3,
  OBJECT_TYPE_WINCHECKBOX = 4,
  OBJECT_TYPE_WINCOMBOBOX = 5,
  OBJECT_TYPE_WINDOW = 6,
  OBJECT_TYPE_WINEDIT = 7,
  OBJECT_TYPE_WINEDITOR = 8,
  OBJECT_TYPE_WINLIST = 9,
  OBJECT_TYPE_WINLISTVIEW = 10,
  OBJECT_TYPE_WINMENU = 11,
  OBJECT_TYPE_OSPREL = 12,
  OBJECT_TYPE_WINRADIOBUTTON = 13,
  OBJECT_TYPE_WINSCROLLBAR = 14,
  OBJECT_TYPE_WINSPIN = 15,
  OBJECT_TYPE_WINSTATUSBAR = 16,
  OBJECT_TYPE_WINTAB = 17,
  OBJECT_TYPE_WINTOOLBAR = 18,
  OBJECT_TYPE_WINTREEVIEW = 19,
  OBJECT_TYPE_BROWSER = 20,
  OBJECT_TYPE_PAGE = 21,
  OBJECT_TYPE_FRAME = 22,
  OBJECT_TYPE_IMAGE = 23,
  OBJECT_TYPE_LINK = 24,
  OBJECT_TYPE_VIEWLINK = 25,
  OBJECT_TYPE_WEBAREA = 26,
  OBJECT_TYPE_WEBBUTTON = 27,
  OBJECT_TYPE_WEBCHECKBOX = 28,
  OBJECT_TYPE_WEBEDIT = 29,
  OBJECT_TYPE_WEBELEMENT = 30,
  OBJECT_TYPE_WEBFILE = 31,
  OBJECT_TYPE_WEBLIST = 32,
  OBJECT_TYPE_WEBRADIO = 33,
  OBJECT_TYPE_WEBTABLE = 34,
  OBJECT_TYPE_WEBXML = 35,
};

constexpr int kObjectTypeCount = 36;

// The 36 rows in id order.
const ObjectTypeEntry* ObjectTypeTable();

// Which rules decide an input element's kind: the tag-and-type rules of the Chrome
// side, or those of a live Internet Explorer element (file, button and unknown input
// types give WebElement there).
enum class ElementKindRules { ByTag, OfElement };

// The kind of a web element from its tag and input type, compared without case.
int32_t GetObjectTypeByTag(std::wstring_view tag, std::wstring_view type,
                           ElementKindRules rules = ElementKindRules::ByTag);

// The kind of a native window from its class name and window style.
int32_t GetObjectTypeByWin32ClassName(std::wstring_view class_name, uint32_t style);
// The same for a window of the window table (objecttype_win32.cpp, library
// vl_objecttype_win32); a handle that is no window gives Osprel.
int32_t GetObjectTypeByWin32Class(HWND hwnd);

// The kind's name; empty when no row has the id.
std::wstring GetObjectTypeName(int32_t id);
