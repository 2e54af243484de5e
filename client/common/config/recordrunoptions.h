#pragma once
// The recording options of Config/Record.xml beside the module: where a recording starts
// (the current URL, or the page already open) and whether a click into a text field is a
// step of its own. The recorder reads them at the begin of each recording; the plug-in's
// settings dialog writes them.
#include <string>
#include <vector>

#include "platform/base/types.h"

class CRecordRunOptions {
 public:
  // The process's instance, created on first use.
  static CRecordRunOptions* GetInstance();
  static void FreeInstance();

  // LoadFile on <module folder>/Config/Record.xml.
  BOOL Load();
  // FALSE (logged) when the file cannot be opened or is not well-formed; the values in
  // memory then stay as they were.
  BOOL LoadFile(const std::wstring& path);
  // SaveFile on <module folder>/Config/Record.xml.
  BOOL Save();
  // Writes record_on_any, the current URL and the history into the existing file, keeping
  // everything else it holds (click_record among it); never creates a missing element.
  // FALSE (logged) when nothing was written: no file, not well-formed, or the save failed.
  BOOL SaveFile(const std::wstring& path);
  // Appends `url` unless the history holds it in any letter case; an empty URL joins none.
  void AddHistory(const std::wstring& url);

  int GetRecordOnAny() const { return m_recordOnAny; }
  void SetRecordOnAny(int value) { m_recordOnAny = value; }
  int GetClickRecord() const { return m_clickRecord; }
  const std::wstring& GetCurrentUrl() const { return m_currentUrl; }
  void SetCurrentUrl(const std::wstring& url) { m_currentUrl = url; }
  const std::vector<std::wstring>& GetHistory() const { return m_history; }

  static std::wstring DefaultPath();

 private:
  int m_recordOnAny = 0;
  int m_clickRecord = 0;
  std::wstring m_currentUrl;
  std::vector<std::wstring> m_history;
};
