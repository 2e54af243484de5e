// The settings store on real files in a temporary program folder: loading, recovery with
// its questions, encodings, and what the readers take from each file.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "client/ide/vantrel/codeedit/editorparams.h"
#include "client/ide/vantrel/codeedit/xmlnesting.h"
#include "platform/ui/msgbox.h"

namespace fs = std::filesystem;

namespace {

std::string ReadAll(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void Write(const fs::path& path, const std::string& bytes) { std::ofstream(path, std::ios::binary) << bytes; }

std::string Doc(const std::string& body) {
  return "<?xml version=\"1.0\" encoding=\"UTF-8\" ?>\n<Quillmere>" + body + "</Quillmere>\n";
}

class Settings : public ::testing::Test {
 protected:
  void SetUp() override {
    m_dir = fs::temp_directory_path() / ("vl-editor-settings-" + std::to_string(::getpid()) + "-" +
                                         ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(m_dir);
    fs::create_directories(m_dir / "Quillmere");
    const fs::path src = VL_SETTINGS_DIR;
    for (const char* model : {"langs", "stylers", "config"})
      fs::copy_file(src / (std::string(model) + ".xml"), m_dir / (std::string(model) + ".model.xml"));
    for (const char* f : {"shortcuts.xml", "contextMenu.xml"}) fs::copy_file(src / f, m_dir / f);
    for (const char* f : {"userDefineLang.xml", "toolbarIcons.xml", "session.xml"})
      fs::copy_file(src / f, m_dir / "Quillmere" / f);
    SetMessageBoxAnswerer([this](const MessageBoxRequest& r) {
      m_boxes.push_back(r);
      return (r.type & MB_TYPEMASK) == MB_YESNO ? m_answer : IDOK;
    });
    m_store.SetProgramFolder(m_dir.string());
  }
  void TearDown() override {
    SetMessageBoxAnswerer(nullptr);
    fs::remove_all(m_dir);
  }
  fs::path Q(const char* name) const { return m_dir / "Quillmere" / name; }

  fs::path m_dir;
  EditorParameters m_store;
  std::vector<MessageBoxRequest> m_boxes;
  int m_answer = IDYES;
};

}  // namespace

TEST_F(Settings, LoadsTheShippedFilesAndCopiesTheMissingOnes) {
  EXPECT_TRUE(m_store.Load());
  EXPECT_TRUE(m_boxes.empty());
  const std::string* keywords = m_store.GetKeywordList(kPythonLanguageId, 0);
  ASSERT_NE(keywords, nullptr);
  EXPECT_EQ(keywords->rfind("False None True and", 0), 0u);
  EXPECT_EQ(m_store.FindLanguage(kPythonLanguageId)->tabSize, 4);
  const LexerStyleSet* python = m_store.GetLexerStyleSets().GetByName("python");
  ASSERT_NE(python, nullptr);
  EXPECT_EQ(python->GetStyle(python->GetIndexById(5)).keywordClass, 0);
  EXPECT_EQ(python->GetStyle(python->GetIndexById(2)).foreground, 0x0000FF);  // FF0000 red
  const StyleSet& globals = m_store.GetGlobalStyles();
  EXPECT_EQ(*globals.GetStyle(globals.GetIndexById(32)).fontName, "DejaVu Sans Mono");
  for (const char* f : {"langs.xml", "config.xml", "stylers.xml", "shortcuts.xml", "contextMenu.xml"})
    EXPECT_TRUE(fs::exists(Q(f))) << f;
  EXPECT_EQ(m_store.GetGuiSettings().styleFilePath, Q("stylers.xml").string());

  // Destroy empties the store and writes nothing.
  auto before = fs::last_write_time(Q("config.xml"));
  std::string bytes = ReadAll(Q("config.xml"));
  m_store.Destroy();
  EXPECT_EQ(m_store.GetKeywordList(kPythonLanguageId, 0), nullptr);
  EXPECT_EQ(m_store.GetGlobalStyles().GetCount(), 0);
  EXPECT_EQ(ReadAll(Q("config.xml")), bytes);
  EXPECT_EQ(fs::last_write_time(Q("config.xml")), before);
  EXPECT_NE(EditorParameters::Instance(), nullptr);
}

TEST_F(Settings, WithoutTheFolderEveryFileFailsInTurn) {
  fs::remove_all(m_dir / "Quillmere");
  EXPECT_FALSE(m_store.Load());
  ASSERT_EQ(m_boxes.size(), 4u);
  EXPECT_EQ(m_boxes[0].text, L"Load langs.xml failed!");
  EXPECT_EQ(m_boxes[1].text, L"Load config.xml failed!\rDo you want to recover your config.xml?");
  EXPECT_EQ(m_boxes[2].text, L"Recover config.xml failed!");
  EXPECT_EQ(m_boxes[3].text, L"Load stylers.xml failed!");
  EXPECT_EQ(m_boxes[3].caption, (m_dir / "Quillmere" / "stylers.xml").wstring());
  for (const auto& box : m_boxes) EXPECT_TRUE(box.caption == L"Configurator" || &box == &m_boxes[3]);
  EXPECT_EQ(m_store.GetKeywordList(kPythonLanguageId, 0), nullptr);
  EXPECT_FALSE(fs::exists(m_dir / "Quillmere"));  // never created
}

TEST_F(Settings, EmptyLangsIsRecoveredOnlyWhenTheUserSaysYes) {
  Write(Q("langs.xml"), "");
  m_answer = IDNO;
  EXPECT_FALSE(m_store.Load());
  ASSERT_EQ(m_boxes.size(), 2u);
  EXPECT_EQ(m_boxes[0].text, L"Load langs.xml failed!\rDo you want to recover your langs.xml?");
  EXPECT_EQ(m_boxes[1].text, L"Load langs.xml failed!");
  EXPECT_EQ(fs::file_size(Q("langs.xml")), 0u);

  m_boxes.clear();
  m_answer = IDYES;
  EXPECT_TRUE(m_store.Load());
  EXPECT_EQ(m_boxes.size(), 1u);
  EXPECT_NE(m_store.GetKeywordList(kPythonLanguageId, 0), nullptr);
}

TEST_F(Settings, BrokenConfigIsKeptBesideTheModelAndNeverOverwritten) {
  Write(Q("config.xml"), "<Quillmere><History");
  m_answer = IDNO;
  EXPECT_FALSE(m_store.Load());
  EXPECT_EQ(ReadAll(Q("config.xml")), "<Quillmere><History");  // No changes nothing

  m_answer = IDYES;
  EXPECT_TRUE(m_store.Load());
  EXPECT_EQ(ReadAll(Q("config.xml.damaged")), "<Quillmere><History");
  EXPECT_EQ(ReadAll(Q("config.xml")), ReadAll(m_dir / "config.model.xml"));

  Write(Q("config.xml"), "second damage");
  EXPECT_TRUE(m_store.Load());
  EXPECT_EQ(ReadAll(Q("config.xml.damaged")), "<Quillmere><History");
  EXPECT_EQ(ReadAll(Q("config.xml.damaged.1")), "second damage");
}

TEST_F(Settings, BrokenStylersIsLeftAsItIs) {
  Write(Q("stylers.xml"), "<Quillmere>");
  EXPECT_FALSE(m_store.Load());
  ASSERT_EQ(m_boxes.size(), 1u);
  EXPECT_EQ(m_boxes[0].text, L"Load stylers.xml failed!");
  EXPECT_EQ(ReadAll(Q("stylers.xml")), "<Quillmere>");
  EXPECT_EQ(m_store.GetGlobalStyles().GetCount(), 0);
  EXPECT_NE(m_store.GetKeywordList(kPythonLanguageId, 0), nullptr);  // the others still load
}

TEST_F(Settings, FilesAreDecodedAsTheyDeclare) {
  // "导入 打印" in GBK.
  Write(Q("langs.xml"),
        "<?xml version=\"1.0\" encoding=\"GBK\" ?><Quillmere><Languages><Language name=\"python\">"
        "<Keywords name=\"instre1\">\xB5\xBC\xC8\xEB \xB4\xF2\xD3\xA1</Keywords>"
        "</Language></Languages></Quillmere>");
  EXPECT_TRUE(m_store.Load());
  ASSERT_NE(m_store.GetKeywordList(kPythonLanguageId, 0), nullptr);
  EXPECT_EQ(*m_store.GetKeywordList(kPythonLanguageId, 0), "导入 打印");

  Write(Q("langs.xml"), Doc("<Languages><Language name=\"python\"><Keywords name=\"instre1\">导入</Keywords>"
                            "</Language></Languages>"));
  EXPECT_TRUE(m_store.Load());
  EXPECT_EQ(*m_store.GetKeywordList(kPythonLanguageId, 0), "导入");
}

TEST_F(Settings, LanguagesAndTheirKeywordSlots) {
  Write(Q("langs.xml"), Doc(R"(<Languages>
      <Language name="no-such" />
      <Language name="normal" />
      <Language name="python" tabSettings="132">
        <Keywords name="instre1"></Keywords>
        <Keywords name="5">five</Keywords>
        <Keywords name="9">nine</Keywords>
        <Keywords name="bogus">x</Keywords>
        <Keywords>x</Keywords>
      </Language>
      <Language name="c" tabSettings="4" />
      <Language name="cpp" tabSettings="128" />
      <Language name="java" tabSettings="-1" />
      <Language />
    </Languages>)"));
  EXPECT_TRUE(m_store.Load());
  EXPECT_EQ(m_store.FindLanguage(0)->name, "no-such");  // unknown names take id 0, first wins
  const EditorLanguage* py = m_store.FindLanguage(kPythonLanguageId);
  EXPECT_TRUE(py->tabsAsSpaces);
  EXPECT_EQ(py->tabSize, 4);
  EXPECT_EQ(*m_store.GetKeywordList(kPythonLanguageId, 0), "");
  EXPECT_EQ(*m_store.GetKeywordList(kPythonLanguageId, 5), "five");
  for (int cls : {1, 9, 19, 20, 25, 30, -1}) EXPECT_EQ(m_store.GetKeywordList(kPythonLanguageId, cls), nullptr) << cls;
  EXPECT_FALSE(m_store.FindLanguage(2)->tabsAsSpaces);
  EXPECT_EQ(m_store.FindLanguage(2)->tabSize, 4);
  EXPECT_EQ(m_store.FindLanguage(3)->tabSize, -1);
  EXPECT_EQ(m_store.FindLanguage(6)->tabSize, -1);
  EXPECT_EQ(m_store.GetLanguages().size(), 6u);
}

TEST_F(Settings, StylesAndTheirLimits) {
  std::string words;
  for (int i = 0; i < 31; ++i) words += "<WordsStyle styleID=\"" + std::to_string(i) + "\" />";
  std::string lexers = R"(<LexerType name="python">
      <WordsStyle name="red" styleID="1" fgColor="FF0000" bgColor="" />
      <WordsStyle name="word" styleID="2" fgColor="red" />
      <WordsStyle name="empty id" styleID="" />
      <WordsStyle name="bad id" styleID="12a" />
      <WordsStyle name="no id" />
    </LexerType><LexerType name="full">)" +
                       words + "</LexerType>";
  std::string globals = "<GlobalStyles>";
  for (int i = 0; i < 31; ++i) globals += "<WidgetStyle styleID=\"" + std::to_string(i) + "\" />";
  globals += "</GlobalStyles>";
  Write(Q("stylers.xml"), Doc("<LexerStyles>" + lexers + "</LexerStyles>" + globals));
  EXPECT_TRUE(m_store.Load());
  const LexerStyleSet* py = m_store.GetLexerStyleSets().GetByName("python");
  ASSERT_NE(py, nullptr);
  ASSERT_EQ(py->GetCount(), 3);
  EXPECT_EQ(py->GetStyle(0).foreground, 255);
  EXPECT_EQ(py->GetStyle(0).background, 0);
  EXPECT_EQ(py->GetStyle(1).foreground, -1);
  EXPECT_EQ(py->GetStyle(2).styleId, 0);
  EXPECT_EQ(py->GetStyle(0).colourStyle, 3);
  EXPECT_EQ(m_store.GetLexerStyleSets().GetByName("full")->GetCount(), 30);
  EXPECT_EQ(m_store.GetGlobalStyles().GetCount(), 30);

  // The 81st lexer ends the reading before the global styles; no LexerStyles, no globals.
  std::string many;
  for (int i = 0; i < 81; ++i) many += "<LexerType name=\"l" + std::to_string(i) + "\" />";
  Write(Q("stylers.xml"), Doc("<LexerStyles>" + many + "</LexerStyles>" + globals));
  m_store.Load();
  EXPECT_EQ(m_store.GetLexerStyleSets().GetCount(), 80);
  EXPECT_EQ(m_store.GetGlobalStyles().GetCount(), 0);
  Write(Q("stylers.xml"), Doc(globals));
  m_store.Load();
  EXPECT_EQ(m_store.GetGlobalStyles().GetCount(), 0);
}

TEST_F(Settings, UserParametersSessionAndBlacklist) {
  std::string files;
  for (int i = 0; i < 31; ++i) files += "<File filename=\"f" + std::to_string(i) + "\" />";
  Write(Q("config.xml"), Doc("<History nbMaxFile=\"51\" inSubMenu=\"Yes\">" + files +
                             "</History>"
                             R"(<FindHistory nbMaxFindHistoryFind="2" transparency="500" matchCase="yes" wrap="no">
                                  <Path name="p" /><Find name="a" /><Find /><Find name="b" /></FindHistory>
                                <ProjectPanels><ProjectPanel id="1" workSpaceFile="w1" />
                                  <ProjectPanel id="3" workSpaceFile="w3" /></ProjectPanels>)"));
  Write(Q("session.xml"), Doc(R"(<Session activeView="1">
      <mainView activeIndex="2"><File firstVisibleLine="7"><Mark line="1" /></File>
        <File filename="a.py" lang="python" startPos="3"><Mark line="4" /><Mark /><Fold line="9" /></File></mainView>
      <subView><File filename="b.py" encoding="4" /></subView></Session>)"));
  Write(Q("blacklist.xml"), Doc("<PluginBlackList><Plugin name=\"x.so\" /><Plugin /></PluginBlackList>"));
  EXPECT_TRUE(m_store.Load());
  const RecentFileList& recent = m_store.GetRecentFiles();
  EXPECT_EQ(recent.maximum, 10);
  EXPECT_FALSE(recent.inSubMenu);
  EXPECT_EQ(recent.files.size(), 30u);
  const FindHistorySettings& find = m_store.GetFindHistory();
  EXPECT_EQ(find.maxPaths, 0);
  EXPECT_TRUE(find.paths.empty());
  EXPECT_EQ(find.finds, (std::vector<std::string>{"a", "b"}));
  EXPECT_EQ(find.transparency, 150);
  EXPECT_TRUE(find.matchCase);
  EXPECT_FALSE(find.wrap);
  EXPECT_EQ(m_store.GetWorkspaceFile(1), "w1");
  const EditorSession& s = m_store.GetSession();
  EXPECT_EQ(s.activeView, 1);
  EXPECT_EQ(s.mainActiveIndex, 2);
  ASSERT_EQ(s.mainFiles.size(), 1u);
  EXPECT_EQ(s.mainFiles[0].fileName, "a.py");
  EXPECT_EQ(s.mainFiles[0].startPos, 3);
  EXPECT_EQ(s.mainFiles[0].bookmarks, std::vector<int>{4});
  EXPECT_EQ(s.mainFiles[0].folds, std::vector<int>{9});
  EXPECT_EQ(s.mainFiles[0].encoding, -1);
  ASSERT_EQ(s.subFiles.size(), 1u);
  EXPECT_EQ(s.subFiles[0].encoding, 4);
  EXPECT_EQ(m_store.GetBlacklist(), std::vector<std::string>{"x.so"});

  // Without transparency, and with 0, the default holds; nbMaxFile -1 keeps 10.
  Write(Q("config.xml"), Doc("<History nbMaxFile=\"-1\" /><FindHistory />"));
  m_store.Load();
  EXPECT_EQ(m_store.GetFindHistory().transparency, 150);
  EXPECT_EQ(m_store.GetRecentFiles().maximum, 10);
  EXPECT_EQ(m_store.GetViewSettings().edge, 0);
  EXPECT_EQ(m_store.GetViewSettings().folderMarkStyle, kFoldBox);
}

namespace {
// `levels` elements, one in the other (with a '>' in a quoted attribute), around `inner`.
std::string Nested(int levels, const std::string& inner = "") {
  std::string open, close;
  for (int i = 0; i < levels; ++i) {
    open += "<a x='>'>";
    close += "</a>";
  }
  return open + inner + close;
}
}  // namespace

TEST(SettingsNesting, CountsOpenElementsOnly) {
  const std::string notElements = "<e/><!-- <a> --><![CDATA[<a>]]><?p <a> ?><!DOCTYPE a>";
  const struct {
    std::string text;
    bool within;
  } cases[] = {
      {Nested(kMaxSettingsNesting, notElements), true},
      {Nested(kMaxSettingsNesting + 1), false},
      {Nested(kMaxSettingsNesting - 1) + Nested(kMaxSettingsNesting), true},  // closed levels are given back
      {Nested(kMaxSettingsNesting, "<b>"), false},
      {Nested(100000), false},
  };
  for (const auto& c : cases)
    EXPECT_EQ(XmlNestingWithin("<?xml version=\"1.0\"?>" + c.text, kMaxSettingsNesting), c.within) << c.text.size();
}

// 100,000 levels would overflow the stack of the recursive reader; each file is set aside and
// the model, where there is one, read in its place.
TEST_F(Settings, DeeplyNestedFilesAreRefusedAndTheModelIsRead) {
  const std::string deep = Doc(Nested(100000));
  const struct {
    const char* name;
    bool hasModel;
  } files[] = {{"langs.xml", true},     {"config.xml", true},        {"stylers.xml", true},
               {"shortcuts.xml", true}, {"toolbarIcons.xml", false}, {"session.xml", false}};
  for (const auto& f : files) {
    SCOPED_TRACE(f.name);
    Write(Q(f.name), deep);
    EXPECT_EQ(m_store.Load(), f.hasModel);
    EXPECT_EQ(ReadAll(Q((std::string(f.name) + ".damaged").c_str())), deep);
    EXPECT_EQ(fs::exists(Q(f.name)), f.hasModel);
    EXPECT_NE(m_store.GetKeywordList(kPythonLanguageId, 0), nullptr);
    EXPECT_GT(m_store.GetGlobalStyles().GetCount(), 0);
    EXPECT_TRUE(m_boxes.empty());
    if (!f.hasModel) fs::copy_file(std::string(VL_SETTINGS_DIR) + "/" + f.name, Q(f.name));
  }
}
