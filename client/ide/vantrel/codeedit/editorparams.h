#pragma once
// EditorParameters: the script editor's settings store. Loaded once at start-up from the
// `Quillmere` folder beside the program (languages, keyword lists, styles, a few GUI
// sections), read-only afterwards. The store always exists; Destroy empties it.
//
// Concurrency: loaded and read on the GUI thread only; no lock.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "client/ide/vantrel/codeedit/editorsettings.h"
#include "client/ide/vantrel/codeedit/editorstyles.h"

class TiXmlDocument;

class EditorParameters {
 public:
  static EditorParameters* Instance();

  EditorParameters();
  ~EditorParameters();

  // The folder whose `Quillmere` sub-folder holds the settings and whose *.model.xml files
  // replace missing ones; by default the folder of the module this code is linked into.
  void SetProgramFolder(const std::string& folder) { m_programFolder = folder; }
  const std::string& GetProgramFolder() const { return m_programFolder; }
  const std::string& GetSettingsFolder() const { return m_settingsFolder; }

  // Reads every settings file (questions and failures go to message boxes); true when
  // every file it tried to parse parsed.
  bool Load();
  // Frees what Load read: the store is empty again, as before Load. Writes no file.
  void Destroy();

  const EditorLanguage* FindLanguage(int languageId) const;
  // The keyword list of a language's class (0-19); none for a missing language or slot.
  const std::string* GetKeywordList(int languageId, int keywordClass) const;
  const LexerStyleTable& GetLexerStyleSets() const { return m_lexerStyles; }
  const StyleSet& GetGlobalStyles() const { return m_globalStyles; }
  StyleSet& GetGlobalStyles() { return m_globalStyles; }
  const EditorViewSettings& GetViewSettings() const { return m_view; }
  EditorViewSettings& GetViewSettings() { return m_view; }  // fixed in the IDE; tests vary it
  const EditorGuiSettings& GetGuiSettings() const { return m_gui; }
  EditorGuiSettings& GetGuiSettings() { return m_gui; }  // fixed in the IDE; tests vary it
  const GlobalOverride& GetGlobalOverride() const { return m_gui.globalOverride; }
  // External lexers take the language ids from 57 up; user languages are found by name.
  // Neither table is read from the settings files: only callers that bring their own add.
  const char* GetExternalLanguageName(int index) const;
  int GetLanguageIdEnd() const { return kLanguageIdEnd + static_cast<int>(m_externalNames.size()); }
  const UserDefinedLanguage* GetUserLanguage(const std::string& name) const;
  bool AddExternalLanguageName(const std::string& name);
  bool AddUserLanguage(UserDefinedLanguage language);

  const std::vector<EditorLanguage>& GetLanguages() const { return m_languages; }
  const RecentFileList& GetRecentFiles() const { return m_recent; }
  const FindHistorySettings& GetFindHistory() const { return m_find; }
  const std::string& GetWorkspaceFile(int id) const { return m_workspaceFiles[id]; }
  const EditorSession& GetSession() const { return m_session; }
  const std::vector<std::string>& GetBlacklist() const { return m_blacklist; }

 private:
  void Reset();
  std::string SettingsPath(const char* name) const;
  std::string ModelPath(const char* name) const;
  void LoadLangs(bool& result);
  void LoadConfig(bool& result);
  void LoadStylers(bool& result);
  void LoadKept(const char* name, const char* copyFrom, bool& result);

  std::string m_programFolder;
  std::string m_settingsFolder;
  std::vector<EditorLanguage> m_languages;
  LexerStyleTable m_lexerStyles;
  StyleSet m_globalStyles;
  EditorViewSettings m_view;
  EditorGuiSettings m_gui;
  RecentFileList m_recent;
  FindHistorySettings m_find;
  std::string m_workspaceFiles[3];
  EditorSession m_session;
  std::vector<std::string> m_blacklist;
  std::vector<std::string> m_externalNames;
  std::vector<UserDefinedLanguage> m_userLanguages;
  int m_nextUserLanguageId = 1;
  std::vector<std::unique_ptr<TiXmlDocument>> m_documents;  // kept until Destroy
};

// Parses a settings file, decoding it as its XML declaration says (UTF-8, or GBK, GB2312,
// GB18030 through the code-page converter). False when it cannot be read or does not parse
// (a file of length zero does not parse).
bool LoadSettingsDocument(const std::string& path, TiXmlDocument& doc);
