// CFileCreator and CCreateMultilevelDirectory on a temporary folder.
#include "client/common/file/filecreator.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/base/wide.h"

namespace fs = std::filesystem;

namespace {

class FileCreatorTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char tmpl[] = "/tmp/vl-filecreator-XXXXXX";
    m_root = mkdtemp(tmpl);
  }
  void TearDown() override { fs::remove_all(m_root); }

  std::wstring W(const std::string& relative) const { return Utf8ToWide(m_root + "/" + relative); }
  std::string P(const std::string& relative) const { return m_root + "/" + relative; }
  void Write(const std::string& relative, const std::string& content) {
    fs::create_directories(fs::path(P(relative)).parent_path());
    std::ofstream(P(relative), std::ios::binary) << content;
  }
  std::string Read(const std::string& relative) const {
    std::ifstream in(P(relative), std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
  bool Has(const std::string& relative) const { return fs::exists(fs::symlink_status(P(relative))); }

  std::string m_root;
  CFileCreator m_creator;
};

TEST_F(FileCreatorTest, StarterTexts) {
  std::wstring text = L"unchanged";
  m_creator.GetStarterText(22, text);
  EXPECT_EQ(
      L"#!/usr/bin/env python\r\n##### coding:gbk\r\nimport sys\r\nsys.path.append(sys.argv[1])\r\nfrom run import "
      L"*\r\n",
      text);
  const std::pair<UINT, int> lineCounts[] = {{22, 5}, {18, 1}, {19, 1}, {21, 1}, {29, 1}, {36, 1}, {0, 0}, {23, 0}};
  for (const auto& [id, lines] : lineCounts) EXPECT_EQ(lines, m_creator.GetStarterLineCount(id)) << id;
  text = L"unchanged";
  m_creator.GetStarterText(23, text);
  EXPECT_EQ(L"unchanged", text);
  m_creator.GetStarterText(36, text);
  EXPECT_EQ(L"require ARGV[0]\r\n", text);
}

TEST_F(FileCreatorTest, ScriptFilesAreWrittenOnceFromStarterAndSource) {
  Write("step.src", std::string("Browser(\"b\").Close()\n\0ignored", 30));
  ASSERT_TRUE(m_creator.CreateScriptFile(W("a.py"), W("step.src"), 22));
  EXPECT_EQ(
      "#!/usr/bin/env python\r\n##### coding:gbk\r\nimport sys\r\nsys.path.append(sys.argv[1])\r\nfrom run import *\r\n"
      "Browser(\"b\").Close()\n",
      Read("a.py"));
  ASSERT_TRUE(m_creator.CreateScriptFile(W("b.txt"), W("step.src"), 5));
  EXPECT_EQ("Browser(\"b\").Close()\n", Read("b.txt"));

  Write("old.py", "keep");
  EXPECT_FALSE(m_creator.CreateScriptFile(W("old.py"), W("step.src"), 22));  // nothing was written
  EXPECT_EQ("keep", Read("old.py"));
  EXPECT_FALSE(m_creator.CreateScriptFile(W("c.py"), W("missing.src"), 22));
  EXPECT_FALSE(Has("c.py"));
}

TEST_F(FileCreatorTest, SingleFiles) {
  Write("t.txt", std::string("\xE6\xB5\x8B"
                             "a\0b",
                             6));
  std::wstring text = L"unchanged";
  ASSERT_TRUE(m_creator.ReadTextFile(W("t.txt"), text));
  EXPECT_EQ(L"\u6d4ba", text);
  text = L"unchanged";
  EXPECT_FALSE(m_creator.ReadTextFile(W("missing.txt"), text));
  EXPECT_EQ(L"unchanged", text);

  EXPECT_EQ(6, m_creator.GetFileSize(W("t.txt")));
  EXPECT_EQ(-1, m_creator.GetFileSize(W("missing.txt")));
  EXPECT_EQ(-1, m_creator.GetFileSize(Utf8ToWide(m_root)));

  EXPECT_TRUE(m_creator.CreateEmptyFile(W("e.txt")));
  EXPECT_EQ(0, m_creator.GetFileSize(W("e.txt")));
  EXPECT_FALSE(m_creator.CreateEmptyFile(W("e.txt")));
  EXPECT_FALSE(m_creator.CreateEmptyFile(W("no/e.txt")));

  EXPECT_TRUE(m_creator.RenameFile(W("missing"), W("x")));
  EXPECT_TRUE(m_creator.RenameFile(W("e.txt"), W("f.txt")));
  EXPECT_TRUE(Has("f.txt"));
  EXPECT_FALSE(m_creator.RenameFile(W("f.txt"), W("no/f.txt")));

  chmod(P("f.txt").c_str(), 0444);
  EXPECT_TRUE(m_creator.RemoveFile(W("f.txt")));
  EXPECT_FALSE(Has("f.txt"));
  EXPECT_FALSE(m_creator.RemoveFile(W("f.txt")));
  fs::create_directory(P("d"));
  EXPECT_FALSE(m_creator.RemoveFile(W("d")));
}

TEST_F(FileCreatorTest, CopyFilesByPattern) {
  Write("src/a.png", "a");
  Write("src/b.jpg", "b");
  Write("src/README", "r");
  Write("src/sub/c.png", "c");
  fs::create_directory(P("dst"));
  EXPECT_TRUE(m_creator.CopyFiles(W("src"), W("dst"), L"*.png", TRUE));
  EXPECT_TRUE(Has("dst/a.png"));
  EXPECT_FALSE(Has("dst/b.jpg"));
  EXPECT_TRUE(m_creator.CopyFiles(W("src"), W("dst"), L"*.*", FALSE));  // every file, no folder
  EXPECT_TRUE(Has("dst/README"));
  EXPECT_TRUE(Has("dst/b.jpg"));
  EXPECT_FALSE(Has("dst/sub"));

  Write("dst/a.png", "mine");
  EXPECT_FALSE(m_creator.CopyFiles(W("src"), W("dst"), L"a.png", TRUE));
  EXPECT_EQ("mine", Read("dst/a.png"));
  EXPECT_TRUE(m_creator.CopyFiles(W("src"), W("dst"), L"a.png", FALSE));
  EXPECT_EQ("a", Read("dst/a.png"));
}

TEST_F(FileCreatorTest, CopyFolderKeepsExistingFilesAndSkipsDotFolders) {
  Write("src/a.txt", "new");
  Write("src/deep/b.txt", "b");
  Write("src/.git/config", "x");
  Write("dst/a.txt", "old");
  EXPECT_TRUE(m_creator.CopyFolder(W("dst"), W("src")));
  EXPECT_EQ("old", Read("dst/a.txt"));
  EXPECT_EQ("b", Read("dst/deep/b.txt"));
  EXPECT_FALSE(Has("dst/.git"));
  EXPECT_TRUE(m_creator.CopyFolder(W("dst2"), W("missing")));
  EXPECT_TRUE(Has("dst2"));
  EXPECT_FALSE(m_creator.CopyFolder(W("no/such/dst"), W("src")));
}

TEST_F(FileCreatorTest, CaseFileSets) {
  Write("p/login.tc", "case");
  Write("p/login.object", "objects");
  Write("p/login.res/shot.png", "png");
  fs::create_directory(P("copy"));
  EXPECT_TRUE(m_creator.CopyCaseFiles(W("copy"), W("p/login.tc")));
  EXPECT_EQ("case", Read("copy/login.tc"));
  EXPECT_EQ("objects", Read("copy/login.object"));
  EXPECT_EQ("png", Read("copy/login.res/shot.png"));
  EXPECT_FALSE(m_creator.CopyCaseFiles(W("copy"), W("p/login.tc")));  // the copies exist already

  // The case file itself is gone: its companions still move.
  fs::remove(P("p/login.tc"));
  EXPECT_TRUE(m_creator.RenameCaseFiles(W("p/login.tc"), W("p/logon.tc")));
  EXPECT_EQ("objects", Read("p/logon.object"));
  EXPECT_EQ("png", Read("p/logon.res/shot.png"));
  EXPECT_FALSE(Has("p/login.object"));

  EXPECT_TRUE(m_creator.MoveCaseFiles(W("copy/login.tc"), W("p/login.tc")));
  EXPECT_TRUE(m_creator.DeleteCaseFiles(W("p/login.tc")));
  EXPECT_FALSE(Has("p/login.tc"));
  EXPECT_FALSE(Has("p/login.object"));
  EXPECT_FALSE(Has("p/login.res"));
  EXPECT_TRUE(Has("p/logon.object"));
}

TEST_F(FileCreatorTest, DeleteFolderRemovesLinksWithoutFollowingThem) {
  Write("keep/precious.txt", "p");
  Write("tree/a/b.txt", "b");
  fs::create_directory_symlink(P("keep"), P("tree/a/link"));
  EXPECT_TRUE(m_creator.DeleteFolder(W("tree")));
  EXPECT_FALSE(Has("tree"));
  EXPECT_EQ("p", Read("keep/precious.txt"));
  EXPECT_FALSE(m_creator.DeleteFolder(W("tree")));
  EXPECT_FALSE(m_creator.DeleteFolder(W("keep/precious.txt")));
  EXPECT_TRUE(Has("keep/precious.txt"));
}

TEST_F(FileCreatorTest, DirectoriesAreCreatedLevelByLevel) {
  EXPECT_TRUE(m_creator.CreateDirectories(W("x/y/z")));
  EXPECT_TRUE(fs::is_directory(P("x/y/z")));
  EXPECT_FALSE(m_creator.CreateDirectories(L""));

  EXPECT_TRUE(m_creator.EnsureDirectory(W("cache/shots/picture.jpg"), FALSE));
  EXPECT_TRUE(fs::is_directory(P("cache/shots")));
  EXPECT_FALSE(Has("cache/shots/picture.jpg"));
  EXPECT_TRUE(m_creator.EnsureDirectory(W("cache/more/"), TRUE));
  EXPECT_TRUE(fs::is_directory(P("cache/more")));
}

TEST_F(FileCreatorTest, MultilevelDirectoryValidatesItsPath) {
  CCreateMultilevelDirectory twoLevels(L"  " + W("d1/d2/") + L" ");
  EXPECT_TRUE(twoLevels.Create());
  EXPECT_TRUE(fs::is_directory(P("d1/d2")));
  EXPECT_EQ(L"The directory has been created successfully !", twoLevels.GetMessage());

  for (const std::wstring& bad : {W("d1//"), std::wstring(L"relative/path"), std::wstring(L"//server/share"),
                                  std::wstring(L""), L"/" + std::wstring(255, L'a')}) {
    CCreateMultilevelDirectory d(bad);
    EXPECT_FALSE(d.Create()) << WideToUtf8(bad);
    EXPECT_EQ(L"The directory name: " + d.m_strPath + L" is invalid !", d.GetMessage());
  }
  CCreateMultilevelDirectory fsRoot(L"/");
  EXPECT_TRUE(fsRoot.Create());

  Write("file", "x");
  CCreateMultilevelDirectory blocked(W("file/sub"));
  EXPECT_FALSE(blocked.Create());
  EXPECT_EQ(L"\r\nCannot create the directory : " + W("file") + L" . \r\nError Code: 17.", blocked.GetMessage());
}

}  // namespace
