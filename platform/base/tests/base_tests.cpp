#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

#include "platform/base/assert.h"
#include "platform/base/file_replace.h"
#include "platform/base/guid.h"
#include "platform/base/module.h"
#include "platform/base/systime.h"
#include "platform/base/wide.h"

TEST(Assert, HoldingConditionIsTrueAndEvaluatedOnce) {
  int evaluations = 0;
  EXPECT_TRUE(VL_ASSERT(++evaluations == 1));
  EXPECT_EQ(evaluations, 1);
}

TEST(Assert, BrokenConditionStopsWithItsPlaceOrIsRefused) {
  int windows = 0;
  if (VL_ASSERT_STOPS) {
    EXPECT_DEATH(VL_ASSERT(windows == 1), "assertion failed: windows == 1 \\(.*base_tests.cpp:[0-9]+\\)");
  } else {
    testing::internal::CaptureStderr();
    EXPECT_FALSE(VL_ASSERT(windows == 1));
    EXPECT_NE(testing::internal::GetCapturedStderr().find("windows == 1"), std::string::npos);
  }
  // Both behaviours, whatever this build chose.
  EXPECT_DEATH(VlAssertFailed("a < b", "f.cpp", 12, true), "assertion failed: a < b \\(f.cpp:12\\)");
  testing::internal::CaptureStderr();
  EXPECT_FALSE(VlAssertFailed("a < b", "f.cpp", 12, false));
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "assertion failed: a < b (f.cpp:12); the request is refused\n");
}

TEST(Guid, FormatsUpperCaseAndParsesBothForms) {
  GUID g{0x0123abcd, 0x4567, 0x89ef, {0xfe, 0xdc, 0xba, 0x98, 0x76, 0x54, 0x32, 0x10}};
  EXPECT_EQ(GuidToString(g), L"{0123ABCD-4567-89EF-FEDC-BA9876543210}");
  GUID back{};
  ASSERT_TRUE(GuidFromString(L"{0123abcd-4567-89ef-fedc-ba9876543210}", &back));
  EXPECT_EQ(back, g);
  ASSERT_TRUE(GuidFromUtf8("0123ABCD-4567-89EF-FEDC-BA9876543210", &back));
  EXPECT_EQ(back, g);
}

TEST(Guid, RejectsMalformedText) {
  const char* bad[] = {"",
                       "{}",
                       "{0123ABCD-4567-89EF-FEDC-BA987654321}",
                       "{0123ABCD-4567-89EF-FEDC-BA98765432100}",
                       "{0123ABCD+4567-89EF-FEDC-BA9876543210}",
                       "{0123ABCG-4567-89EF-FEDC-BA9876543210}",
                       "(0123ABCD-4567-89EF-FEDC-BA9876543210)"};
  for (const char* text : bad) {
    GUID g = GUID_NULL;
    EXPECT_FALSE(GuidFromUtf8(text, &g)) << text;
  }
  GUID g;
  EXPECT_FALSE(GuidFromString(L"{0123ABCD-4567-89EF-FEDC-BA98765432１0}", &g));
}

TEST(Guid, CreatedGuidsAreVersion4AndDistinct) {
  std::set<GUID> seen;
  for (int i = 0; i < 1000; ++i) {
    GUID g;
    ASSERT_EQ(CoCreateGuid(&g), S_OK);
    EXPECT_EQ(g.Data3 >> 12, 4);
    EXPECT_EQ(g.Data4[0] & 0xC0, 0x80);
    seen.insert(g);
  }
  EXPECT_EQ(seen.size(), 1000u);
}

TEST(Wide, RoundTripsAllPlanes) {
  std::string text = u8"abc 中文 ü 😀 \u0000x";
  text.push_back('\0');
  std::wstring w = Utf8ToWide(text);
  EXPECT_EQ(WideToUtf8(w), text);
  EXPECT_EQ(Utf16Length(L"a中😀"), 4u);
  EXPECT_EQ(Utf16ToWide(WideToUtf16(L"a中😀")), L"a中😀");
}

TEST(Wide, InvalidInputBecomesReplacementCharacters) {
  struct Case {
    std::string in;
    std::wstring out;
  } cases[] = {
      {"\xff", L"\uFFFD"},
      {"a\xe4\xb8", L"a\uFFFD"},        // truncated at the end
      {"\xe4\xb8x", L"\uFFFDx"},        // interrupted
      {"\xc0\xaf", L"\uFFFD"},          // overlong
      {"\xed\xa0\x80", L"\uFFFD"},      // encoded surrogate
      {"\xf4\x90\x80\x80", L"\uFFFD"},  // beyond U+10FFFF
  };
  for (const auto& c : cases) EXPECT_EQ(Utf8ToWide(c.in), c.out) << c.in;
  std::wstring lone(1, static_cast<wchar_t>(0xD800));
  EXPECT_EQ(WideToUtf8(lone), "\xef\xbf\xbd");
  std::wstring pair = {static_cast<wchar_t>(0xD83D), static_cast<wchar_t>(0xDE00)};
  EXPECT_EQ(WideToUtf8(pair), u8"😀");
}

TEST(Time, TickCountAdvancesAndLocalTimeIsSane) {
  DWORD t0 = GetTickCount();
  Sleep(20);
  EXPECT_GE(static_cast<DWORD>(GetTickCount() - t0), 15u);
  SYSTEMTIME st;
  GetLocalTime(&st);
  EXPECT_GE(st.wYear, 2024);
  EXPECT_LT(st.wMilliseconds, 1000);
}

TEST(Module, FolderOfTheTestProgramIsItsOwn) {
  std::string folder = ThisModuleFolder();
  EXPECT_EQ(folder, std::string(VL_BINARY_DIR) + "/tests");
  std::string lib = ModuleFolderOf(reinterpret_cast<const void*>(&GuidToUtf8));
  EXPECT_EQ(lib, std::string(VL_STAGE_DIR));
}

TEST(Guid, MakeGuidParsesAtCompileTime) {
  constexpr GUID g = MakeGuid("{0123abcd-4567-89EF-FEDC-BA9876543210}");
  static_assert(g.Data1 == 0x0123abcd && g.Data2 == 0x4567 && g.Data3 == 0x89ef && g.Data4[7] == 0x10);
  GUID parsed{};
  ASSERT_TRUE(GuidFromUtf8("0123ABCD-4567-89EF-FEDC-BA9876543210", &parsed));
  EXPECT_EQ(g, parsed);
  EXPECT_EQ(MakeGuid("0123ABCD-4567-89EF-FEDC-BA9876543210"), parsed);
}

TEST(FileReplace, ReplacesContentAndLeavesNothingBehindOnFailure) {
  namespace fs = std::filesystem;
  char pattern[] = "/tmp/vl-base-test-XXXXXX";
  ASSERT_NE(mkdtemp(pattern), nullptr);
  const fs::path folder = pattern;
  const std::string file = (folder / "data.txt").string();
  auto read = [](const std::string& path) {
    std::stringstream text;
    text << std::ifstream(path).rdbuf();
    return text.str();
  };
  auto mode = [](const std::string& path) {
    struct stat st {};
    return stat(path.c_str(), &st) == 0 ? st.st_mode & 07777 : 0u;
  };

  ASSERT_TRUE(WriteFileReplacing(file, "old content that is longer", 0600));
  EXPECT_EQ(mode(file), 0600u);  // a new file takes the mode asked for
  chmod(file.c_str(), 0640);
  ASSERT_TRUE(WriteFileReplacing(file, "new", 0600));
  EXPECT_EQ(read(file), "new");
  EXPECT_EQ(mode(file), 0640u);  // an existing one keeps its own

  // A folder cannot be replaced by a file; neither a temporary file nor a change remains.
  fs::create_directory(folder / "sub");
  EXPECT_FALSE(WriteFileReplacing((folder / "sub").string(), "x", 0600));
  EXPECT_EQ(errno, EISDIR);
  EXPECT_FALSE(WriteFileReplacing((folder / "missing" / "f").string(), "x", 0600));
  EXPECT_EQ(errno, ENOENT);
  std::set<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder)) names.insert(entry.path().filename().string());
  EXPECT_EQ(names, (std::set<std::string>{"data.txt", "sub"}));
  EXPECT_TRUE(fs::is_empty(folder / "sub"));
  fs::remove_all(folder);
}

namespace {

class FileReplacerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/vl-base-test-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    folder_ = pattern;
    file_ = folder_ + "/data.txt";
    ASSERT_TRUE(WriteFileReplacing(file_, "old", 0600));
  }
  void TearDown() override { std::filesystem::remove_all(folder_); }
  std::string Content() {
    std::stringstream text;
    text << std::ifstream(file_).rdbuf();
    return text.str();
  }
  std::set<std::string> Names() {
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder_))
      names.insert(entry.path().filename().string());
    return names;
  }
  std::string folder_;
  std::string file_;
};

TEST_F(FileReplacerTest, StreamsPiecesAndReplacesOnlyOnCommit) {
  std::string expected;
  {
    CFileReplacer writer;
    ASSERT_TRUE(writer.Open(file_));
    for (int i = 0; i < 3000; ++i) {
      std::string piece(i % 97 == 0 ? 70000 : 37, static_cast<char>('a' + i % 26));  // small and over-buffer pieces
      ASSERT_TRUE(writer.Write(piece));
      expected += piece;
    }
    EXPECT_EQ(Content(), "old");  // nothing is visible before the commit
    EXPECT_EQ(Names().size(), 2u);
    ASSERT_TRUE(writer.Commit());
  }
  EXPECT_TRUE(Content() == expected);
  EXPECT_EQ(Names(), (std::set<std::string>{"data.txt"}));
}

TEST_F(FileReplacerTest, DiscardAndDestructionLeaveTheTargetAndNoTemporaryFile) {
  {
    CFileReplacer writer;
    ASSERT_TRUE(writer.Open(file_));
    ASSERT_TRUE(writer.Write(std::string(100000, 'x')));
  }
  EXPECT_EQ(Content(), "old");
  EXPECT_EQ(Names(), (std::set<std::string>{"data.txt"}));

  CFileReplacer writer;
  ASSERT_TRUE(writer.Open(file_));
  writer.Write("new");
  writer.Discard();
  EXPECT_FALSE(writer.Commit());
  EXPECT_EQ(Content(), "old");
  EXPECT_EQ(Names(), (std::set<std::string>{"data.txt"}));
}

TEST_F(FileReplacerTest, CommitAsNamesTheTargetAfterTheWriting) {
  CFileReplacer writer;
  ASSERT_TRUE(writer.Open(folder_ + "/upload", 0600));
  ASSERT_TRUE(writer.Write("late"));
  ASSERT_TRUE(writer.CommitAs(folder_ + "/7-late.txt"));
  EXPECT_EQ(Names(), (std::set<std::string>{"data.txt", "7-late.txt"}));
}

// A write that fails half-way (the file-size limit is reached) must not replace the good
// file with the part that was written.
TEST_F(FileReplacerTest, FailedWriteKeepsTheOldContentAndLeavesNoTemporaryFile) {
  for (bool streamed : {false, true}) {
    SCOPED_TRACE(streamed ? "CFileReplacer" : "WriteFileReplacing");
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      signal(SIGXFSZ, SIG_IGN);
      rlimit limit{1000, 1000};
      setrlimit(RLIMIT_FSIZE, &limit);
      BOOL ok;
      if (streamed) {  // small pieces: the limit is met when the commit writes them out
        CFileReplacer writer;
        ok = writer.Open(file_);
        for (int i = 0; ok && i < 50; ++i) ok = writer.Write(std::string(100, 'n'));
        ok = ok && writer.Commit();
      } else {  // one large piece: the write itself fails
        ok = WriteFileReplacing(file_, std::string(200000, 'n'));
      }
      _exit(!ok && errno == EFBIG ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    EXPECT_EQ(Content(), "old");
    EXPECT_EQ(Names(), (std::set<std::string>{"data.txt"}));
  }
}

}  // namespace
