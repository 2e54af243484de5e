#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "client/common/config/recordrunoptions.h"
#include "platform/base/wide.h"

namespace {

std::wstring WriteFile(const std::string& name, const std::string& text) {
  std::filesystem::path path = std::filesystem::temp_directory_path() / ("recordrunoptions-" + name);
  std::ofstream(path) << text;
  return Utf8ToWide(path.string());
}

TEST(RecordRunOptions, ReadsEveryOptionAndHistoryChildrenOfAnyName) {
  CRecordRunOptions options;
  ASSERT_TRUE(options.LoadFile(WriteFile("full.xml", R"(<root><web record_on_any="1">
      <webedit click_record="1"/><current_url url="http://h/a?x=1&amp;y=2"/>
      <history><item url="http://h/1"/><entry url="http://h/2"/><item/></history></web></root>)")));
  EXPECT_EQ(options.GetRecordOnAny(), 1);
  EXPECT_EQ(options.GetClickRecord(), 1);
  EXPECT_EQ(options.GetCurrentUrl(), L"http://h/a?x=1&y=2");
  EXPECT_EQ(options.GetHistory(), (std::vector<std::wstring>{L"http://h/1", L"http://h/2", L""}));
}

TEST(RecordRunOptions, MissingElementsReadAsAbsent) {
  CRecordRunOptions options;
  ASSERT_TRUE(options.LoadFile(WriteFile("bare.xml", "<root><web/></root>")));
  EXPECT_EQ(options.GetRecordOnAny(), 0);
  EXPECT_EQ(options.GetClickRecord(), 0);
  EXPECT_EQ(options.GetCurrentUrl(), L"");
  EXPECT_TRUE(options.GetHistory().empty());
}

TEST(RecordRunOptions, AFileThatDoesNotLoadKeepsTheValuesInMemory) {
  CRecordRunOptions options;
  ASSERT_TRUE(
      options.LoadFile(WriteFile("first.xml", R"(<root><web record_on_any="1"><current_url url="u"/></web></root>)")));
  EXPECT_FALSE(options.LoadFile(WriteFile("broken.xml", "<root><web")));
  EXPECT_FALSE(options.LoadFile(L"/nonexistent/Record.xml"));
  EXPECT_EQ(options.GetRecordOnAny(), 1);
  EXPECT_EQ(options.GetCurrentUrl(), L"u");
}

TEST(RecordRunOptions, SaveRewritesItsOwnValuesAndKeepsEverythingElse) {
  const std::wstring path = WriteFile("save.xml", R"(<root extra="1"><web record_on_any="0" note="n">
      <webedit click_record="1"/><current_url url="old"/><other/>
      <history><entry url="http://h/1"/></history></web></root>)");
  CRecordRunOptions options;
  ASSERT_TRUE(options.LoadFile(path));
  options.SetRecordOnAny(1);
  options.SetCurrentUrl(L"http://h/?a=1&b='<2>'");
  options.AddHistory(L"HTTP://H/1");  // present in another letter case
  options.AddHistory(L"");            // an empty address joins no history
  options.AddHistory(L"http://h/?a=1&b='<2>'");
  ASSERT_TRUE(options.SaveFile(path));

  CRecordRunOptions again;
  ASSERT_TRUE(again.LoadFile(path));
  EXPECT_EQ(again.GetRecordOnAny(), 1);
  EXPECT_EQ(again.GetClickRecord(), 1);
  EXPECT_EQ(again.GetCurrentUrl(), L"http://h/?a=1&b='<2>'");
  EXPECT_EQ(again.GetHistory(), (std::vector<std::wstring>{L"http://h/1", L"http://h/?a=1&b='<2>'"}));
  std::ifstream in(WideToUtf8(path));
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_NE(text.find("extra=\"1\""), std::string::npos) << text;
  EXPECT_NE(text.find("note=\"n\""), std::string::npos) << text;
  EXPECT_NE(text.find("<other/>"), std::string::npos) << text;
  EXPECT_NE(text.find("<item url=\"http://h/1\"/>"), std::string::npos) << text;
  EXPECT_EQ(text.find("<entry"), std::string::npos) << text;
}

TEST(RecordRunOptions, SaveWithoutAWellFormedFileWritesNothingAndSaysSo) {
  CRecordRunOptions options;
  options.SetCurrentUrl(L"u");
  EXPECT_FALSE(options.SaveFile(L"/nonexistent/Record.xml"));
  const std::wstring broken = WriteFile("broken-save.xml", "<root><web");
  EXPECT_FALSE(options.SaveFile(broken));
  std::ifstream in(WideToUtf8(broken));
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_EQ(text, "<root><web");
  // Elements that are missing are not made.
  const std::wstring bare = WriteFile("bare-save.xml", "<root><web/></root>");
  options.AddHistory(L"h");
  EXPECT_TRUE(options.SaveFile(bare));
  CRecordRunOptions again;
  ASSERT_TRUE(again.LoadFile(bare));
  EXPECT_EQ(again.GetCurrentUrl(), L"");
  EXPECT_TRUE(again.GetHistory().empty());
}

}  // namespace
