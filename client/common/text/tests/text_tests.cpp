#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <fstream>
#include <random>
#include <sstream>

#include "client/common/text/base64.h"
#include "client/common/text/hashmap.h"
#include "client/common/text/stringutil.h"
#include "client/common/text/textutil.h"
#include "client/common/text/urlcodec.h"
#include "client/common/text/xmltext.h"
#include "platform/base/wide.h"

namespace {

TEST(HashMap, FirstEntryWinsAndOrderIsKept) {
  CHashMap map;
  EXPECT_EQ(map.GetValue(L"name"), L"");
  map.Add({L"name", L"one", 1, 0});
  map.Add({L"name", L"two", 1, 2});
  map.SetValue(L"class", L"WebEdit", 0, 0);
  EXPECT_EQ(map.GetValue(L"name"), L"one");
  EXPECT_EQ(map.GetValue(L"Name"), L"");
  EXPECT_EQ(map.HasKey(L"Name"), 0);

  map.SetValue(L"name", L"changed", 0, 1);  // the first of the two only, in its place
  ASSERT_EQ(map.GetCount(), 3);
  EXPECT_EQ(map.GetAt(0), CHashMap::Entry(L"name", L"changed", 0, 1));
  EXPECT_EQ(map.GetAt(1), CHashMap::Entry(L"name", L"two", 1, 2));
  EXPECT_EQ(map.GetAt(2).key, L"class");

  CHashMap copy(map), assigned;
  assigned.Add({L"old", L"x"});
  assigned = map;
  assigned = assigned;
  EXPECT_EQ(copy.GetEntries(), map.GetEntries());
  EXPECT_EQ(assigned.GetEntries(), map.GetEntries());

  map.Remove(L"name");
  ASSERT_EQ(map.GetCount(), 1);
  EXPECT_EQ(map.GetAt(0).key, L"class");
  map.Clear();
  EXPECT_EQ(map.GetCount(), 0);
  EXPECT_EQ(copy.GetCount(), 3);
}

TEST(Base64, EncodesGroupsFillAndLines) {
  struct {
    std::string in;
    std::string out;
  } cases[] = {{"", ""}, {"abc", "YWJj"}, {"ab", "YWI="}, {"a", "YQ=="}, {std::string("\0\0\0\0", 4), "AAAAAA=="}};
  for (auto& c : cases) EXPECT_EQ(CBase64::Encode(c.in.data(), static_cast<int>(c.in.size())), c.out);

  std::string b57(57, '\xff'), b58(58, '\xff');
  std::string line(76, '/');
  EXPECT_EQ(CBase64::Encode(b57.data(), 57), line + "\r\n");
  EXPECT_EQ(CBase64::Encode(b58.data(), 58), line + "\r\n" + "/w==");
  EXPECT_EQ(CBase64::Encode(b58.data(), -1), "");
}

TEST(Base64, DecodesWhatItEncodesAcrossLineBreaks) {
  std::mt19937 rng(7);
  for (int n : {0, 1, 2, 3, 56, 57, 58, 114, 1000}) {
    std::string bytes(static_cast<size_t>(n), '\0');
    for (char& b : bytes) b = static_cast<char>(rng());
    std::string text = CBase64::Encode(bytes.data(), n);
    int counter = 5;
    EXPECT_EQ(CBase64::Decode(text.data(), static_cast<int>(text.size()), &counter), bytes) << n;
    EXPECT_EQ(counter, 5 + n);
  }
  int counter = 0;
  EXPECT_EQ(CBase64::Decode("YQ==", 4, &counter), "a");
  EXPECT_EQ(CBase64::Decode("YWI=\r\n", 6, &counter), "ab");
  EXPECT_EQ(CBase64::Decode("YWJjYWJj", 4, &counter), "abc") << "only the given length is read";
  EXPECT_EQ(counter, 6);
}

TEST(Base64, BadInputIsAnErrorNotGarbage) {
  const char* bad[] = {"YQ=", "YWJ", "Y", "YQ==YQ==", "Y===", "====", "YW=j", "YW J", "YWJ*", "YWJj\xff\xff\xff\xff"};
  for (const char* text : bad) {
    std::string bytes = "previous";
    EXPECT_FALSE(CBase64::TryDecode(text, &bytes)) << text;
    EXPECT_EQ(bytes, "") << text;
    int counter = 0;
    EXPECT_EQ(CBase64::Decode(text, static_cast<int>(strlen(text)), &counter), "") << text;
    EXPECT_EQ(counter, 0) << text;
  }
  int counter = 0;
  EXPECT_EQ(CBase64::Decode(nullptr, 4, &counter), "");
}

TEST(TextHelpers, WordsSplitsAndMenuTexts) {
  struct {
    const wchar_t* word;
    const wchar_t* list;
    bool found;
  } words[] = {{L"Click", L"set  click select", true},
               {L"select", L"set click select", true},
               {L"sel", L"set click select", false},
               {L"", L"set  click", false},
               {L"a", L"", false},
               {nullptr, L"a", false},
               {L"a", nullptr, false}};
  for (auto& c : words) EXPECT_EQ(IsWordInList(c.word, c.list), c.found) << (c.word ? WideToUtf8(c.word) : "null");
  std::wstring longWord(100, L'x');
  EXPECT_TRUE(IsWordInList(longWord.c_str(), (L"a " + longWord).c_str()));

  EXPECT_EQ(SplitString(L",,a,,b,", L','), (std::vector<std::wstring>{L"a", L"b"}));
  EXPECT_TRUE(SplitString(L",,,", L',').empty());

  EXPECT_EQ(StripMenuText(L"&Open && Save\tCtrl+O", FALSE), L"Open  Save");
  EXPECT_EQ(StripMenuText(L"&Open\tCtrl+O", TRUE), L"&Open");
  std::wstring longMenu(100, L'm');
  EXPECT_EQ(StripMenuText(longMenu.c_str(), FALSE), longMenu);

  EXPECT_EQ(IntToWString(-42), L"-42");
  EXPECT_EQ(UIntToWString(4294967295u), L"4294967295");
}

TEST(TextHelpers, RecentFileItems) {
  const std::wstring path = L"/home/tester/projects/web/case.tc";
  struct {
    int max;
    unsigned index;
    std::wstring item;
  } cases[] = {{-1, 0, L"&1: " + path},    {-1, 9, L"1&0: " + path}, {-1, 11, L"12: " + path},
               {0, 8, L"&9: case.tc"},     {100, 0, L"&1: " + path}, {20, 0, L"&1: /home/....../case.tc"},
               {10, 0, L"&1: case.tc..."}, {2, 0, L"&1: .."}};
  for (auto& c : cases) {
    std::wstring item = FormatRecentFileItem(c.max, c.index, path);
    if (c.max == 20) {  // compacted: the start of the folder, "...", the name
      EXPECT_EQ(item.size(), 4u + 20u);
      EXPECT_EQ(item.substr(item.size() - 11), L".../case.tc");
    } else {
      EXPECT_EQ(item, c.item) << c.max << " " << c.index;
    }
  }
  std::wstring longName(300, L'n');
  std::wstring cut = FormatRecentFileItem(0, 0, L"/x/" + longName);
  EXPECT_EQ(cut, L"&1: " + longName.substr(0, 127) + L"..." + longName.substr(0, 130));
}

TEST(TextHelpers, AppendTextLineWritesWindowsLineEnds) {
  char tmpl[] = "/tmp/vl-text-XXXXXX";
  std::string dir = mkdtemp(tmpl);
  std::wstring file = Utf8ToWide(dir + "/out.txt");
  EXPECT_TRUE(AppendTextLine(file, "one\ntwo"));
  EXPECT_TRUE(AppendTextLine(file, "中"));
  std::ifstream in(dir + "/out.txt", std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  EXPECT_EQ(ss.str(), "one\r\ntwo\r\n中\r\n");
  EXPECT_FALSE(AppendTextLine(Utf8ToWide(dir + "/missing/out.txt"), "x"));
  unlink((dir + "/out.txt").c_str());
  rmdir(dir.c_str());
}

TEST(TextUtil, ConversionsFormattingTrimSplitGuid) {
  std::string withZero("ab\0cd", 5);
  EXPECT_EQ(CTextUtil::ToWide(withZero), L"ab");
  EXPECT_EQ(CTextUtil::ToNarrow(std::wstring(L"中\0x", 3)), "中");

  std::string longText(1000, 'y');
  EXPECT_EQ(CTextUtil::Format("%s-%d", longText.c_str(), 7), longText + "-7");
  std::wstring longWide(1000, L'中');
  EXPECT_EQ(CTextUtil::FormatW(L"%ls-%d", longWide.c_str(), 7), longWide + L"-7");
  EXPECT_EQ(CTextUtil::FormatW(L"\\\\.\\pipe\\IEDriverPipe%d", 12), L"\\\\.\\pipe\\IEDriverPipe12");

  EXPECT_EQ(CTextUtil::ToBuffer(std::string("ab")), (std::vector<char>{'a', 'b', '\0'}));
  EXPECT_EQ(CTextUtil::ToBuffer(std::wstring(L"")), std::vector<wchar_t>{L'\0'});

  EXPECT_EQ(CTextUtil::Trim(std::string(" \t\r\n a b \n")), "a b");
  EXPECT_EQ(CTextUtil::TrimLeft(std::wstring(L"\t a ")), L"a ");
  EXPECT_EQ(CTextUtil::TrimRight(std::wstring(L" a \r\n")), L" a");
  EXPECT_EQ(CTextUtil::Trim(std::wstring(L" \t\r\n")), L"");

  struct {
    std::string text;
    std::vector<std::string> pieces;
  } splits[] = {{"a::b", {"a", "b"}}, {"a::::b", {"a", "", "b"}}, {"::a", {"", "a"}}, {"a::", {"a"}}, {"", {}},
                {"ab", {"ab"}}};
  for (auto& c : splits) {
    std::vector<std::string> pieces{"kept"};
    CTextUtil::Split(c.text, "::", &pieces);
    c.pieces.insert(c.pieces.begin(), "kept");
    EXPECT_EQ(pieces, c.pieces) << c.text;
  }
  std::vector<std::wstring> wide;
  CTextUtil::Split(std::wstring(L"x|y"), L"|", &wide);
  EXPECT_EQ(wide, (std::vector<std::wstring>{L"x", L"y"}));

  std::wstring guid = CTextUtil::NewGuidText(), other = CTextUtil::NewGuidText();
  ASSERT_EQ(guid.size(), 36u);
  EXPECT_NE(guid, other);
  for (size_t i = 0; i < guid.size(); ++i) {
    if (i == 8 || i == 13 || i == 18 || i == 23)
      EXPECT_EQ(guid[i], L'-');
    else
      EXPECT_TRUE((guid[i] >= L'0' && guid[i] <= L'9') || (guid[i] >= L'a' && guid[i] <= L'f')) << WideToUtf8(guid);
  }
}

}  // namespace

TEST(UrlCodec, EncodesUtf8BytesAndDecodesBack) {
  EXPECT_EQ(UrlEncodeText(L"a b/中~"), "a+b%2F%E4%B8%AD~");
  EXPECT_EQ(UrlDecodeText("a+b%2F%E4%B8%AD~"), L"a b/中~");
  EXPECT_EQ(UrlDecodeText("%2f%2F"), L"//");
}

TEST(UrlCodec, DecodeCopiesAPercentWithoutTwoHexDigits) {
  for (const char* text : {"%", "50%", "%4", "%zz", "a%4g"}) EXPECT_EQ(UrlDecodeText(text), Utf8ToWide(text)) << text;
}

TEST(XmlText, SpecialsBecomeEntitiesBreaksReferencesAndUnholdableCharactersGo) {
  const struct {
    std::wstring in, out;
  } cases[] = {
      {L"a&b<c>d'e\"f", L"a&amp;b&lt;c&gt;d&apos;e&quot;f"},
      {L"x\ty\r\nz", L"x&#9;y&#13;&#10;z"},
      {std::wstring(L"a") + wchar_t(1) + L"b" + wchar_t(0xFFFE) + L"c", L"abc"},
      {L"中文 😀", L"中文 😀"},
      {L"", L""},
  };
  for (const auto& c : cases) EXPECT_EQ(XmlText(c.in), c.out) << WideToUtf8(c.in);
}
