#pragma once
// CPromptManager: the first-use tips before recording and running. Config/Prompt.xml
// (//root/prompt, attributes "record", "run", "main"; a missing attribute counts as 1) says
// which tips are still due; a tip ended with "readed" writes 0 when its box "noshow" was
// ticked, 1 otherwise; a tip closed otherwise writes nothing. A missing or damaged file shows
// no tip and is never written. The file is read and written each time; nothing is cached.
#include <string>

class CPromptManager {
 public:
  // The process-wide manager, made on first use.
  static CPromptManager* Instance();
  static void FreeInstance();

  void ShowRecordPrompt();
  void ShowRunPrompt();
  void ShowMainPrompt();

  int GetRecordFlag() { return GetFlag(L"record"); }
  int GetRunFlag() { return GetFlag(L"run"); }
  int GetMainFlag() { return GetFlag(L"main"); }
  void SetRecordFlag(int value) { SetFlag(L"record", value); }
  void SetRunFlag(int value) { SetFlag(L"run", value); }
  void SetMainFlag(int value) { SetFlag(L"main", value); }

  // "<program folder>/Config/Prompt.xml".
  static std::wstring PromptFile();

 private:
  int GetFlag(const std::wstring& attribute);
  void SetFlag(const std::wstring& attribute, int value);
  void ShowPrompt(const std::wstring& attribute, const char* page);
};
