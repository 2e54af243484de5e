#include "client/common/text/pythonliteral.h"

#include <gtest/gtest.h>
#include <stdio.h>

#include <fstream>
#include <sstream>

#include "client/common/interfmanager/testing/testenv.h"
#include "platform/base/wide.h"

namespace {

// Each literal, evaluated by python3, gives back exactly its text.
TEST(PythonLiteral, EveryTextComesBackExactlyFromTheInterpreter) {
  const std::wstring texts[] = {L"plain",     L"say \"hi\"", L"C:\\data\\a.txt",  L"two\nlines\r\n",
                                L"%s {0} %d", L"中文输入",   L"\"); import os #", L"tab\there\x01\x7f",
                                L"\u2028sep", L"",           L"trailing\\"};
  std::string folder = MakeTempFolder();
  std::string script = folder + "/literals.py";
  std::ofstream out(script, std::ios::binary);
  out << "import sys\nvalues = [\n";
  for (const std::wstring& t : texts) out << WideToUtf8(PythonStringLiteral(t)) << ",\n";
  out << "]\nsys.stdout.buffer.write(b'\\0'.join(v.encode('utf-8') for v in values))\n";
  out.close();
  FILE* p = popen(("/usr/bin/python3 " + script).c_str(), "r");
  ASSERT_NE(nullptr, p);
  std::string got;
  char buffer[4096];
  for (size_t n; (n = fread(buffer, 1, sizeof buffer, p)) > 0;) got.append(buffer, n);
  EXPECT_EQ(0, pclose(p));
  std::string expected;
  for (size_t i = 0; i < std::size(texts); ++i)
    expected += (i ? std::string(1, '\0') : std::string()) + WideToUtf8(texts[i]);
  EXPECT_EQ(expected, got);
}

TEST(PythonLiteral, RecordedParamsStayBareOnlyWhenEmptyOrIntegers) {
  struct {
    const wchar_t* params;
    const wchar_t* written;
  } cases[] = {{L"", L""},           {L"10", L"10"},       {L"-3", L"-3"},       {L"0", L"0"},
               {L"007", L"\"007\""}, {L"1.5", L"\"1.5\""}, {L"a|b", L"\"a|b\""}, {L"1)\nx(", L"\"1)\\nx(\""},
               {L"-", L"\"-\""}};
  for (const auto& c : cases) EXPECT_EQ(c.written, PythonRecordedParams(c.params)) << WideToUtf8(c.params);
  EXPECT_TRUE(IsPythonIdentifier(L"SimuClick"));
  EXPECT_TRUE(IsPythonIdentifier(L"_x9"));
  EXPECT_FALSE(IsPythonIdentifier(L""));
  EXPECT_FALSE(IsPythonIdentifier(L"9x"));
  EXPECT_FALSE(IsPythonIdentifier(L"Set(1);x"));
  EXPECT_FALSE(IsPythonIdentifier(L"Sét"));
}

}  // namespace
