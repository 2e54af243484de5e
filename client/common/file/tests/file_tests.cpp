#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "client/common/file/fileutil.h"
#include "client/common/file/pathutil.h"
#include "client/common/log/log.h"
#include "platform/base/wide.h"

namespace fs = std::filesystem;

namespace {

TEST(PathUtil, ReplaceExtensionTouchesTheFileNameOnly) {
  struct {
    const wchar_t* path;
    const wchar_t* replaced;
  } cases[] = {{L"/s/vl_1.py", L"/s/vl_1.xml"},
               {L"/s/run", L"/s/run.xml"},
               {L"/s.d/run", L"/s.d/run.xml"},
               {L"/s/a.b.py", L"/s/a.b.xml"},
               {L"", L".xml"}};
  for (auto& c : cases) EXPECT_EQ(ReplaceExtension(c.path, L".xml"), c.replaced) << WideToUtf8(c.path);
}

TEST(PathUtil, ParentAndJoin) {
  struct {
    const wchar_t* path;
    const wchar_t* parent;
  } parents[] = {{L"/a/b", L"/a"},  {L"/a", L"/"},     {L"/", L""},   {L"name", L""},
                 {L"a/b/", L"a/b"}, {L"D:/a", L"D:/"}, {L"D:", L"D:"}};
  for (auto& c : parents) EXPECT_EQ(GetParentPath(c.path), c.parent) << WideToUtf8(c.path);

  struct {
    const wchar_t* path;
    const wchar_t* name;
  } names[] = {{L"/a/b.png", L"b.png"}, {L"name", L"name"}, {L"/a/", L""}, {L"", L""}, {L"a\\b", L"a\\b"}};
  for (auto& c : names) EXPECT_EQ(GetFileName(c.path), c.name) << WideToUtf8(c.path);

  struct {
    const wchar_t* first;
    const wchar_t* second;
    const wchar_t* joined;
  } joins[] = {{L"/tool", L"langs.xml", L"/tool/langs.xml"},
               {L"/tool/", L"/langs.xml", L"/tool/langs.xml"},
               {L"/tool/", L"langs.xml", L"/tool/langs.xml"},
               {L"/tool", L"/langs.xml", L"/tool/langs.xml"},
               {L"/tool/", L"", L"/tool/"},
               {L"/tool", L"", L"/tool/"},
               {L"", L"", L"/"},
               {L"", L"langs.xml", L"langs.xml"}};
  for (auto& c : joins) {
    std::wstring first = c.first;
    EXPECT_EQ(JoinPath(first, c.second), c.joined) << WideToUtf8(c.first) << " + " << WideToUtf8(c.second);
    EXPECT_EQ(first, c.joined);
  }
}

TEST(FileUtil, PartsOfPaths) {
  EXPECT_EQ(CFileUtil::GetFileTitle(L"/d/a/b.tar.gz", FALSE), L"b.tar");
  EXPECT_EQ(CFileUtil::GetFileTitle(L"/d/a/b.tar.gz", TRUE), L"b.tar.gz");
  EXPECT_EQ(CFileUtil::GetFileTitle(L"name", FALSE), L"name");
  EXPECT_EQ(CFileUtil::GetFileTitle(L"/d/a.dir/name", FALSE), L"name");
  EXPECT_EQ(CFileUtil::GetFolderName(L"/d/a/b/c.txt"), L"b");
  EXPECT_EQ(CFileUtil::GetFolderName(L"b/c.txt"), L"b");
  EXPECT_EQ(CFileUtil::GetFolderName(L"c.txt"), L"");
  EXPECT_EQ(CFileUtil::GetDirectory(L"/d/a/b/c.txt"), L"/d/a/b");
  EXPECT_EQ(CFileUtil::GetDirectory(L"c.txt"), L"");
  EXPECT_EQ(CFileUtil::GetDirectoryWithSlash(L"/d/Mixed/c.txt"), L"/d/Mixed/");
  EXPECT_EQ(CFileUtil::GetDirectoryWithSlash(L"c.txt"), L"/");
}

class FileTree : public ::testing::Test {
 protected:
  void SetUp() override {
    char tmpl[] = "/tmp/vl-file-XXXXXX";
    m_root = mkdtemp(tmpl);
    fs::create_directory(m_root / "log");
    CLog::SetFolder((m_root / "log").string());
    setenv("VANTREL_LOG_LEVEL", "ERROR", 1);
  }
  void TearDown() override {
    CLog::SetFolder("");
    fs::permissions(m_root, fs::perms::owner_all);
    fs::remove_all(m_root);
  }
  static void Touch(const fs::path& p, const std::string& content = "") { std::ofstream(p) << content; }
  std::wstring W(const fs::path& p) { return Utf8ToWide(p.string()); }
  std::string LogText() {
    std::string all;
    for (auto& e : fs::directory_iterator(m_root / "log")) {
      std::ifstream in(e.path());
      std::stringstream ss;
      ss << in.rdbuf();
      all += ss.str();
    }
    return all;
  }
  fs::path m_root;
};

TEST_F(FileTree, ExistenceAndSearch) {
  fs::create_directories(m_root / "Cases" / "sub");
  Touch(m_root / "Cases" / "sub" / "x.tc");
  Touch(m_root / "Cases" / "y.tc");
  Touch(m_root / "Cases" / "z.TC");
  Touch(m_root / "Cases" / "tc");
  Touch(m_root / "Cases" / "w.pl");
  fs::create_directory_symlink(m_root / "Cases", m_root / "Cases" / "sub" / "loop");

  EXPECT_TRUE(CFileUtil::IsFileExist(W(m_root / "Cases" / "y.tc")));
  EXPECT_FALSE(CFileUtil::IsFileExist(W(m_root / "Cases")));
  EXPECT_FALSE(CFileUtil::IsFile(W(m_root / "missing")));

  std::vector<std::wstring> found{L"kept"};
  CFileUtil::FindTcFiles(W(m_root / "Cases"), &found);
  std::sort(found.begin() + 1, found.end());
  EXPECT_EQ(found,
            (std::vector<std::wstring>{L"kept", W(m_root / "Cases" / "sub" / "x.tc"), W(m_root / "Cases" / "y.tc")}));
  found.clear();
  CFileUtil::FindPlFiles(W(m_root / "Cases"), &found);
  EXPECT_EQ(found, std::vector<std::wstring>{W(m_root / "Cases" / "w.pl")});
  found.clear();
  CFileUtil::FindFiles(L"", L".tc", &found);
  CFileUtil::FindFiles(W(m_root / "missing"), L".tc", &found);
  EXPECT_TRUE(found.empty());
}

TEST_F(FileTree, DeleteFolderNeverFollowsALinkOutOfIt) {
  fs::create_directories(m_root / "outside");
  Touch(m_root / "outside" / "keep.txt");
  fs::create_directories(m_root / "tree" / "a" / "b");
  Touch(m_root / "tree" / "a" / "b" / "f.txt");
  Touch(m_root / "tree" / "g.txt");
  fs::create_directory_symlink(m_root / "outside", m_root / "tree" / "a" / "link");
  fs::create_symlink(m_root / "outside" / "keep.txt", m_root / "tree" / "filelink");
  fs::create_symlink(m_root / "nowhere", m_root / "tree" / "dangling");
  fs::create_directory_symlink(m_root / "outside", m_root / "toplink");

  DeleteFolder(W(m_root / "tree"));
  DeleteFolder(W(m_root / "toplink"));
  EXPECT_FALSE(fs::exists(fs::symlink_status(m_root / "tree")));
  EXPECT_FALSE(fs::exists(fs::symlink_status(m_root / "toplink")));
  EXPECT_TRUE(fs::exists(m_root / "outside" / "keep.txt"));
  EXPECT_EQ(LogText(), "");

  DeleteFolder(W(m_root / "does-not-exist"));
  EXPECT_EQ(LogText(), "") << "a missing folder writes nothing";
}

TEST_F(FileTree, DeleteFailuresAreLogged) {
  fs::create_directories(m_root / "locked" / "inner");
  Touch(m_root / "locked" / "inner" / "f.txt");
  Touch(m_root / "plain.txt");
  DeleteFileIfExists(W(m_root / "plain.txt"));
  DeleteFileIfExists(W(m_root / "plain.txt"));
  EXPECT_FALSE(fs::exists(m_root / "plain.txt"));
  EXPECT_EQ(LogText(), "");

  DeleteFileIfExists(W(m_root / "locked"));  // a folder is not a file
  EXPECT_NE(LogText().find("文件：" + (m_root / "locked").string() + "删除失败"), std::string::npos);
}

TEST_F(FileTree, ReadFileLine) {
  Touch(m_root / "lines.txt", "  first line \r\n\tsecond 中\r\n\r\nlast");
  struct {
    int n;
    const wchar_t* line;
  } cases[] = {{1, L"first line"}, {2, L"second 中"}, {3, L""}, {4, L"last"}, {5, L""}, {0, L""}, {-1, L""}};
  for (auto& c : cases) EXPECT_EQ(ReadFileLine(W(m_root / "lines.txt"), c.n), c.line) << c.n;
  EXPECT_EQ(ReadFileLine(W(m_root / "missing.txt"), 1), L"");
}

TEST(FileUtil, AbsolutePaths) {
  std::wstring cwd = Utf8ToWide(fs::current_path().string());
  EXPECT_EQ(GetAbsolutePath(L"/x/./y/../z/"), L"/x/z");
  EXPECT_EQ(GetAbsolutePath(L"a/../b"), cwd + L"/b");
  EXPECT_EQ(GetAbsolutePath(L"/"), L"/");
}

}  // namespace
