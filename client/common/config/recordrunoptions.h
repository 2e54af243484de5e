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
