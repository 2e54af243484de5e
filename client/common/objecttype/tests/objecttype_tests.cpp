#include <gtest/gtest.h>

#include "client/common/objecttype/objecttype.h"

TEST(ObjectType, TableIsComplete) {
  const ObjectTypeEntry* table = ObjectTypeTable();
  for (int i = 0; i < kObjectTypeCount; ++i) EXPECT_EQ(table[i].id, i);
  EXPECT_EQ(GetObjectTypeName(12), L"Osprel");
  EXPECT_EQ(GetObjectTypeName(18), L"WinToolBar");
  EXPECT_EQ(GetObjectTypeName(35), L"WebXML");
  EXPECT_EQ(GetObjectTypeName(36), L"");
  EXPECT_EQ(GetObjectTypeName(-1), L"");
  EXPECT_EQ(table[20].flag, 0);
  EXPECT_EQ(table[21].flag, 0);
  EXPECT_EQ(table[22].flag, 1);
}

TEST(ObjectType, WebElementKinds) {
  struct Case {
    const wchar_t* tag;
    const wchar_t* type;
    int32_t by_tag;
    int32_t of_element;
  } cases[] = {
      {L"IFRAME", L"checkbox", 22, 22},
      {L"frame", L"", 22, 22},
      {L"img", L"", 23, 23},
      {L"a", L"", 24, 24},
      {L"AREA", L"", 26, 26},
      {L"textarea", L"", 29, 29},
      {L"button", L"", 27, 27},
      {L"select", L"", 32, 32},
      {L"Table", L"", 34, 34},
      {L"td", L"", 30, 30},
      {L"", L"", 30, 30},
      {L"div", L"text", 30, 30},
      {L"input", L"text", 29, 29},
      {L"input", L"PASSWORD", 29, 29},
      {L"input", L"checkbox", 28, 28},
      {L"input", L"radio", 33, 33},
      {L"input", L"submit", 27, 27},
      {L"input", L"hidden", 27, 27},
      {L"input", L"image", 23, 23},
      {L"INPUT", L"FILE", 27, 31},
      {L"input", L"button", 27, 27},
      {L"input", L"color", 27, 27},
      {L"input", L"Email", 29, 29},
      {L"input", L"datetime-local", 29, 29},
      {L"input", L"", 29, 30},
      {L"input", L"fancy", 29, 30},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(GetObjectTypeByTag(c.tag, c.type), c.by_tag) << c.tag << L" " << c.type;
    EXPECT_EQ(GetObjectTypeByTag(c.tag, c.type, ElementKindRules::OfElement), c.of_element) << c.tag << L" " << c.type;
  }
}

TEST(ObjectType, NativeWindowKinds) {
  struct Case {
    const wchar_t* class_name;
    uint32_t style;
    int32_t kind;
  } cases[] = {
      {L"Button", 0x0, 2},
      {L"button", 0x1, 2},
      {L"Button", 0x3, 4},
      {L"Button", 0x9, 13},
      {L"Button", 0x7, 12},
      {L"Button", 0x4000, 12},
      {L"Button", 0x80000007u, 0},
      {L"Edit", 0, 7},
      {L"ComboBoxEx32", 0, 5},
      {L"Static", 0, 1},
      {L"ListBox", 0, 9},
      {L"ScrollBar", 0, 14},
      {L"ToolBarWindow32", 0, 18},
      {L"SysListView32", 0, 10},
      {L"SysTreeView32", 0, 19},
      {L"SysDateTimePick32", 0, 3},
      {L"SysTabControl32", 0, 17},
      {L"Unknown", 0x80C00000u, 0},
      {L"Unknown", 0x00C00000u, 6},
      {L"msctls_statusbar32", 0, 12},
      {L"", 0, 12},
  };
  for (const Case& c : cases) EXPECT_EQ(GetObjectTypeByWin32ClassName(c.class_name, c.style), c.kind) << c.class_name;
}
