#include <gtest/gtest.h>

#include "client/web/ferrund/action/valueinput.h"

// A password field's value is reported masked; any other value as it was used.
TEST(ReportedValue, APasswordFieldsValueIsMasked) {
  const std::wstring page = L"<Object class=\"Page\"><Properties><item name=\"title\" value=\"Sign in\"/></Properties>";
  const std::wstring password = page +
                                L"<Object class=\"WebEdit\"><Properties><item name=\"type\" value=\"password\"/>"
                                L"<item name=\"name\" value=\"pw\"/></Properties></Object></Object>";
  const std::wstring text = page +
                            L"<Object class=\"WebEdit\"><Properties><item name=\"type\" value=\"text\"/>"
                            L"</Properties></Object></Object>";
  struct Case {
    const std::wstring& xml;
    const wchar_t* value;
    const wchar_t* reported;
  } cases[] = {
      {password, L"s3cret", L"******"},
      {text, L"mallory", L"mallory"},
      {text, L"", L""},
  };
  for (const Case& c : cases) EXPECT_EQ(ReportedValue(c.xml, c.value), c.reported) << c.value;
  EXPECT_EQ(ReportedValue(L"not xml", L"mallory"), L"mallory");
}
