#include <gtest/gtest.h>

#include "client/win/osprel/objectdescription.h"

TEST(ObjectName, CleaningKeepsLettersDigitsAndMarks) {
  struct Case {
    const wchar_t* text;
    const wchar_t* clean;
  };
  const Case cases[] = {
      {L"Open File (Ctrl+O)", L"OpenFileCtrl+O"}, {L"  OK \r\n", L"OK"}, {L" !$%@~^&*() ", L""},
      {L"保存-文件_1.txt", L"保存-文件_1.txt"},   {L"a\tb", L"a\tb"},  // inner tabs are not among the removed
                                                                       // characters
  };
  for (const Case& c : cases) EXPECT_EQ(CleanName(c.text), c.clean) << c.text;
}
