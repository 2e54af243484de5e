#include <gtest/gtest.h>

#include <random>

#include "client/common/text/codepage.h"
#include "platform/base/wide.h"

namespace {

const CCodePageConverter& Converter() { return CCodePageConverter::GetInstance(); }
const BYTE* Bytes(const char* s) { return reinterpret_cast<const BYTE*>(s); }

TEST(CodePage, ToWideNHoldsBackAnUnfinishedCharacter) {
  struct Case {
    const char* text;
    int length;
    UINT cp;
    std::wstring wide;
    int count;
    int tail;
  } cases[] = {
      {"ab\xE4\xB8", 4, CP_UTF8, L"ab", 2, 2},  // two of the three bytes of 中
      {"ab\xE4\xB8\xAD", 5, CP_UTF8, L"ab中", 3, 0},
      {"\xE4\xB8", 2, CP_UTF8, L"", 0, 2},    // only the start of one character
      {"\xFF", 1, CP_UTF8, L"\uFFFD", 1, 0},  // never a character: converted
      {"\xE4\x41", 2, CP_UTF8, L"\uFFFDA", 2, 0},
      {"a\xF0\x9F\x98", 4, CP_UTF8, L"a", 1, 3},
      {"a\xFF", 2, CP_UTF8, L"a", 1, 1},  // never a whole character
      {"ab\xD6", 3, 936, L"ab", 2, 1},    // a lone lead byte of 中 (D6 D0)
      {"ab\xD6\xD0", 4, 936, L"ab中", 3, 0},
      {"\xD6", 1, 936, L"", 0, 1},
      {"a\xFF"
       "b",
       3, 936, L"a\uFFFDb", 3, 0},              // invalid inside: lenient
      {"a\x81\x30\x81", 4, 54936, L"a", 1, 3},  // three bytes of a four-byte character
      {"abc", 3, 12345, L"", 0, 0},             // unknown code page
  };
  for (const Case& c : cases) {
    int count = -7, tail = -7;
    EXPECT_EQ(Converter().ToWideN(c.text, c.cp, c.length, &count, &tail), c.wide) << c.text;
    EXPECT_EQ(count, c.count) << c.text;
    EXPECT_EQ(tail, c.tail) << c.text;
  }
}

TEST(CodePage, ToWideNTerminatorAndEmptyRules) {
  int count = -7, tail = -7;
  EXPECT_EQ(Converter().ToWideN("a中", CP_UTF8, -1, &count, &tail), L"a中");
  EXPECT_EQ(count, 3) << "the count includes the terminator";
  EXPECT_EQ(tail, 0);
  count = tail = -7;
  EXPECT_EQ(Converter().ToWideN("abc", CP_UTF8, 0, &count, &tail), L"");
  EXPECT_EQ(Converter().ToWideN("", CP_UTF8, -1, &count, &tail), L"");
  EXPECT_EQ(Converter().ToWideN(nullptr, CP_UTF8, 3, &count, &tail), L"");
  EXPECT_EQ(count, -7);
  EXPECT_EQ(tail, -7);
}

// A stream converted in pieces of any size, with each tail carried to the next piece,
// gives the same text as converted whole.
TEST(CodePage, PiecesWithCarriedTailsMatchTheWhole) {
  const std::string whole = WideToUtf8(L"Größe 中文 😀 ascii é ") + std::string(20, 'x') + WideToUtf8(L"末");
  const std::string gbk = "\xD6\xD0\xCE\xC4 ab \xD6\xD0";
  struct {
    UINT cp;
    std::string bytes;
  } streams[] = {{CP_UTF8, whole}, {936, gbk}};
  std::mt19937 rng(3);
  for (auto& s : streams) {
    const std::wstring expected = MultiByteToWString(s.bytes, s.cp);
    ASSERT_FALSE(expected.empty());
    for (int round = 0; round < 50; ++round) {
      std::wstring got;
      std::string carried;
      size_t at = 0;
      while (at < s.bytes.size()) {
        size_t piece = 1 + rng() % 5;
        std::string chunk = carried + s.bytes.substr(at, piece);
        at += piece;
        int count = 0, tail = 0;
        got += Converter().ToWideN(chunk.data(), s.cp, static_cast<int>(chunk.size()), &count, &tail);
        carried = chunk.substr(chunk.size() - static_cast<size_t>(tail));
      }
      EXPECT_TRUE(carried.empty());
      ASSERT_EQ(got, expected) << s.cp << " round " << round;
    }
  }
}

TEST(CodePage, PositionsFollowTheConversion) {
  const char* text = "a中b";  // bytes: a(0) 中(1..3) b(4)
  struct {
    int start, end;
    int wideStart, wideEnd;
  } cases[] = {{0, 5, 0, 3}, {1, 4, 1, 2}, {4, 5, 2, 3}, {6, 7, 6, 7} /* outside: unchanged */, {0, 0, 0, 0}};
  for (auto& c : cases) {
    int s = c.start, e = c.end;
    EXPECT_EQ(Converter().ToWide(text, CP_UTF8, &s, &e), L"a中b");
    EXPECT_EQ(s, c.wideStart) << c.start;
    EXPECT_EQ(e, c.wideEnd) << c.end;
  }
  struct {
    int start, end;
    int byteStart, byteEnd;
  } back[] = {{0, 2, 0, 4}, {1, 2, 1, 4}, {0, 3, 0, 3} /* end at the very end: unchanged */};
  for (auto& c : back) {
    int s = c.start, e = c.end;
    EXPECT_EQ(Converter().ToMultiBytePos(L"a中b", CP_UTF8, &s, &e), "a中b");
    EXPECT_EQ(s, c.byteStart) << c.start;
    EXPECT_EQ(e, c.byteEnd) << c.end;
  }
}

TEST(CodePage, ToMultiByteAndConvert) {
  int count = 0;
  EXPECT_EQ(Converter().ToMultiByte(L"a中", CP_UTF8, -1, &count), "a中");
  EXPECT_EQ(count, 5);
  EXPECT_EQ(Converter().ToMultiByte(L"a中b", 936, 2, &count), "a\xD6\xD0");
  EXPECT_EQ(count, 3);
  EXPECT_EQ(Converter().ToMultiByte(L"a😀", 936, -1, &count), "a?") << "what the code page lacks becomes ?";
  int tail = 0;
  EXPECT_EQ(Converter().Convert(936, CP_UTF8, "\xD6\xD0\xCE", 3, &count, &tail), "中");
  EXPECT_EQ(count, 3);
  EXPECT_EQ(tail, 1);
}

TEST(CodePage, StrictConversionsRejectInvalidText) {
  struct {
    std::string bytes;
    UINT cp;
    std::wstring wide;
  } decode[] = {{"abc 中", CP_UTF8, L"abc 中"},
                {"\xD6\xD0", 936, L"中"},
                {"x", CP_ACP, L"x"},
                {"a\xFF", CP_UTF8, L""},
                {"\xC0\xAF", CP_UTF8, L""},
                {"\xED\xA0\x80", CP_UTF8, L""},
                {"\xF4\x90\x80\x80", CP_UTF8, L""},
                {"a\xE4\xB8", CP_UTF8, L""},
                {"\xD6", 936, L""},
                {"a", 4242, L""}};
  for (auto& c : decode) EXPECT_EQ(MultiByteToWString(c.bytes, c.cp), c.wide) << c.bytes;

  struct {
    std::wstring wide;
    UINT cp;
    std::string bytes;
  } encode[] = {{L"中", CP_UTF8, "中"},
                {L"中", 936, "\xD6\xD0"},
                {L"😀", 936, ""},
                {std::wstring(1, static_cast<wchar_t>(0xD800)), CP_UTF8, ""},
                {L"a", 4242, ""}};
  for (auto& c : encode) EXPECT_EQ(WStringToMultiByte(c.wide, c.cp), c.bytes) << WideToUtf8(c.wide);
  EXPECT_EQ(WideToMultiByte(L"中", 936), "\xD6\xD0");
}

TEST(CodePage, Utf8ByteTests) {
  struct {
    const char* bytes;
    int n;
    bool complete;
  } cases[] = {{"a", 1, true},
               {"\xC3\xA9", 2, true},
               {"\xC3", 1, false},
               {"\xC1\x81", 2, false},
               {"\x80", 1, false},
               {"\xF5\x80\x80\x80", 4, false},
               {"\xE4\xB8\xAD"
                "x",
                4, true},
               {"\xE4\x41\xAD", 3, false},
               {"", 0, false}};
  for (auto& c : cases) EXPECT_EQ(IsCompleteUtf8Char(Bytes(c.bytes), c.n), c.complete) << c.bytes;

  EXPECT_EQ(FindLastUtf8CharStart(Bytes("ab\xE4\xB8\xAD"), 4), 2);
  EXPECT_EQ(FindLastUtf8CharStart(Bytes("abc"), 2), 2);
  EXPECT_EQ(FindLastUtf8CharStart(Bytes("\x80\x80\x80"), 2), 0) << "never before index 0";
  EXPECT_EQ(FindLastUtf8CharStart(Bytes("a\x80\x80\x80\x80\x80\x80"), 6), 1) << "at most five steps";

  EXPECT_EQ(GetUtf8TrailCount(0x41), 0);
  EXPECT_EQ(GetUtf8TrailCount(0xC3), 1);
  EXPECT_EQ(GetUtf8TrailCount(0xE4), 2);
  EXPECT_EQ(GetUtf8TrailCount(0xF0), 3);
  EXPECT_TRUE(IsUtf8LeadByte(0xC2));
  EXPECT_FALSE(IsUtf8LeadByte(0xF5));
  EXPECT_TRUE(IsUtf8TrailByte(0xBF));
  EXPECT_FALSE(IsAsciiByte(0x80));
}

}  // namespace
