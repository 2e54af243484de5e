#include "client/ide/vantrel/codeedit/editorparams.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <regex>

#include <tinyxml.h>

#include "client/common/log/log.h"
#include "client/common/text/codepage.h"
#include "client/ide/vantrel/codeedit/settingsreaders.h"
#include "client/ide/vantrel/codeedit/xmlnesting.h"
#include "platform/base/file_replace.h"
#include "platform/base/module.h"
#include "platform/base/wide.h"
#include "platform/ui/msgbox.h"

namespace {

const wchar_t kCaption[] = L"Configurator";

bool FileExists(const std::string& path) {
  struct stat st;
  return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

long long FileSize(const std::string& path) {
  struct stat st;
  return ::stat(path.c_str(), &st) == 0 ? static_cast<long long>(st.st_size) : -1;
}

bool ReadBytes(const std::string& path, std::string& bytes) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return !in.bad();
}

// Copies the model; a failed copy is silent, its effect shows in the parse that follows.
void CopyModel(const std::string& model, const std::string& target) {
  std::string bytes;
  if (ReadBytes(model, bytes)) WriteFileReplacing(target, bytes);
}

// Keeps a damaged file as "<name>.damaged" (".damaged.1" ... when taken); never over another.
void KeepDamaged(const std::string& path) {
  std::string target = path + ".damaged";
  for (int n = 1; ::access(target.c_str(), F_OK) == 0; ++n) target = path + ".damaged." + std::to_string(n);
  ::rename(path.c_str(), target.c_str());
}

int Ask(const std::wstring& text, const std::wstring& caption, UINT type) {
  return MessageBox(nullptr, text, caption, type);
}

std::wstring Wide(const std::string& utf8) { return Utf8ToWide(utf8); }

void LogTooDeep(const std::string& path) {
  VL_LOG_ERROR(L"settings file " + Wide(path) + L" nests deeper than " + std::to_wstring(kMaxSettingsNesting) +
               L" levels: refused");
}

// A file nested deeper than the readers follow is damaged: it is kept aside, and what takes
// the place of a missing file (the model, where there is one) takes its place.
void SetAsideIfTooDeep(const std::string& path) {
  std::string bytes;
  if (!ReadBytes(path, bytes) || XmlNestingWithin(bytes, kMaxSettingsNesting)) return;
  LogTooDeep(path);
  KeepDamaged(path);
}

}  // namespace

bool LoadSettingsDocument(const std::string& path, TiXmlDocument& doc) {
  std::string bytes;
  if (!ReadBytes(path, bytes) || bytes.empty()) return false;
  static const std::regex kDeclaration(R"(^\s*<\?xml[^>]*encoding\s*=\s*["']([^"']+)["'])", std::regex::icase);
  std::smatch m;
  std::string head = bytes.substr(0, std::min<size_t>(bytes.size(), 200));
  if (std::regex_search(head, m, kDeclaration)) {
    std::string enc = m[1];
    std::transform(enc.begin(), enc.end(), enc.begin(), [](unsigned char c) { return std::toupper(c); });
    UINT codePage = (enc == "GBK" || enc == "GB2312") ? 936 : enc == "GB18030" ? 54936 : 0;
    if (codePage)
      bytes =
          CCodePageConverter::GetInstance().Convert(codePage, CP_UTF8, bytes.data(), static_cast<int>(bytes.size()));
  }
  doc.Clear();
  if (!XmlNestingWithin(bytes, kMaxSettingsNesting)) {
    LogTooDeep(path);
    return false;
  }
  doc.Parse(bytes.c_str(), nullptr, TIXML_ENCODING_UTF8);
  return !doc.Error() && doc.RootElement() != nullptr;
}

EditorParameters* EditorParameters::Instance() {
  static EditorParameters store;
  return &store;
}

EditorParameters::EditorParameters() : m_programFolder(ThisModuleFolder()) {}
EditorParameters::~EditorParameters() = default;

void EditorParameters::Reset() {
  m_languages.clear();
  m_lexerStyles.Clear();
  m_globalStyles.Clear();
  m_view = EditorViewSettings();
  m_gui = EditorGuiSettings();
  m_recent = RecentFileList();
  m_find = FindHistorySettings();
  for (std::string& f : m_workspaceFiles) f.clear();
  m_session = EditorSession();
  m_blacklist.clear();
  m_externalNames.clear();
  m_userLanguages.clear();
  m_documents.clear();
}

void EditorParameters::Destroy() { Reset(); }

std::string EditorParameters::SettingsPath(const char* name) const { return m_settingsFolder + "/" + name; }
std::string EditorParameters::ModelPath(const char* name) const { return m_programFolder + "/" + name; }

void EditorParameters::LoadLangs(bool& result) {
  std::string path = SettingsPath("langs.xml");
  SetAsideIfTooDeep(path);
  if (!FileExists(path)) {
    CopyModel(ModelPath("langs.model.xml"), path);
  } else if (FileSize(path) == 0 &&
             Ask(L"Load langs.xml failed!\rDo you want to recover your langs.xml?", kCaption, MB_YESNO) == IDYES) {
    CopyModel(ModelPath("langs.model.xml"), path);
  }
  auto doc = std::make_unique<TiXmlDocument>();
  if (LoadSettingsDocument(path, *doc)) {
    ReadLanguages(*doc, m_languages);
    m_documents.push_back(std::move(doc));
  } else {
    Ask(L"Load langs.xml failed!", kCaption, MB_OK);
    result = false;
  }
}

void EditorParameters::LoadConfig(bool& result) {
  std::string path = SettingsPath("config.xml");
  SetAsideIfTooDeep(path);
  if (!FileExists(path)) CopyModel(ModelPath("config.model.xml"), path);
  auto doc = std::make_unique<TiXmlDocument>();
  if (!LoadSettingsDocument(path, *doc)) {
    if (Ask(L"Load config.xml failed!\rDo you want to recover your config.xml?", kCaption, MB_YESNO) != IDYES) {
      result = false;
      return;
    }
    if (FileSize(path) > 0) KeepDamaged(path);
    CopyModel(ModelPath("config.model.xml"), path);
    if (!LoadSettingsDocument(path, *doc)) {
      Ask(L"Recover config.xml failed!", kCaption, MB_OK);
      result = false;
      return;
    }
  }
  ReadUserParameters(*doc, m_recent, m_find, m_workspaceFiles);
  m_documents.push_back(std::move(doc));
}

void EditorParameters::LoadStylers(bool& result) {
  std::string path = SettingsPath("stylers.xml");
  SetAsideIfTooDeep(path);
  m_gui.styleFilePath = path;
  if (!FileExists(path)) CopyModel(ModelPath("stylers.model.xml"), path);
  auto doc = std::make_unique<TiXmlDocument>();
  if (LoadSettingsDocument(path, *doc)) {
    ReadStyles(*doc, m_lexerStyles, m_globalStyles);
    m_documents.push_back(std::move(doc));
  } else {
    Ask(L"Load stylers.xml failed!", Wide(path), MB_OK);
    result = false;
  }
}

// A document parsed and kept, nothing read from it; `copyFrom` names the program folder's
// file that takes the place of a missing one.
void EditorParameters::LoadKept(const char* name, const char* copyFrom, bool& result) {
  std::string path = SettingsPath(name);
  SetAsideIfTooDeep(path);
  if (copyFrom && !FileExists(path)) CopyModel(ModelPath(copyFrom), path);
  auto doc = std::make_unique<TiXmlDocument>();
  if (LoadSettingsDocument(path, *doc))
    m_documents.push_back(std::move(doc));
  else
    result = false;
}

bool EditorParameters::Load() {
  Reset();
  bool result = true;
  m_settingsFolder = m_programFolder + "/Quillmere";
  LoadLangs(result);
  LoadConfig(result);
  LoadStylers(result);
  LoadKept("userDefineLang.xml", nullptr, result);
  LoadKept("toolbarIcons.xml", nullptr, result);
  LoadKept("shortcuts.xml", "shortcuts.xml", result);
  std::string contextMenu = SettingsPath("contextMenu.xml");
  if (!FileExists(contextMenu)) CopyModel(ModelPath("contextMenu.xml"), contextMenu);
  if (m_gui.rememberLastSession) {
    std::string sessionPath = SettingsPath("session.xml");
    SetAsideIfTooDeep(sessionPath);
    TiXmlDocument session;
    if (LoadSettingsDocument(sessionPath, session))
      ReadSession(session, m_session);
    else
      result = false;
  }
  std::string blacklist = SettingsPath("blacklist.xml");
  SetAsideIfTooDeep(blacklist);
  if (FileExists(blacklist)) {
    auto doc = std::make_unique<TiXmlDocument>();
    if (LoadSettingsDocument(blacklist, *doc)) {
      ReadBlacklist(*doc, m_blacklist);
      m_documents.push_back(std::move(doc));
    }
  }
  return result;
}

const EditorLanguage* EditorParameters::FindLanguage(int languageId) const {
  for (const EditorLanguage& lang : m_languages)
    if (lang.languageId == languageId) return &lang;
  return nullptr;
}

const std::string* EditorParameters::GetKeywordList(int languageId, int keywordClass) const {
  if (keywordClass < 0 || keywordClass >= kKeywordClasses) return nullptr;
  const EditorLanguage* lang = FindLanguage(languageId);
  if (!lang || !lang->keywords[keywordClass]) return nullptr;
  return &*lang->keywords[keywordClass];
}

const char* EditorParameters::GetExternalLanguageName(int index) const {
  if (index < 0 || index >= static_cast<int>(m_externalNames.size())) return nullptr;
  return m_externalNames[index].c_str();
}

bool EditorParameters::AddExternalLanguageName(const std::string& name) {
  if (m_externalNames.size() >= kMaxExternalLanguages) return false;
  m_externalNames.push_back(name);
  return true;
}

const UserDefinedLanguage* EditorParameters::GetUserLanguage(const std::string& name) const {
  for (const UserDefinedLanguage& language : m_userLanguages)
    if (language.name == name) return &language;
  return nullptr;
}

bool EditorParameters::AddUserLanguage(UserDefinedLanguage language) {
  if (m_userLanguages.size() >= kMaxUserLanguages) return false;
  language.id = m_nextUserLanguageId++;
  m_userLanguages.push_back(std::move(language));
  return true;
}
