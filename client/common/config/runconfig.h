#pragma once
// CRunConfig: the run options that the service keeps for each project (GET_RUN_CONFIG,
// UPDATE_RUN_CONFIG), held in one process-wide object with the id of the loaded project and
// the user of the current run.
//
// Every load starts from the defaults (every option 0, boot_up 1) and takes what the reply
// carries, so no option of an earlier project stays behind. Save sends only options that
// were loaded for that project: after a failed load it refuses, so stale or default values
// can never overwrite a project's real options.
#include <mutex>
#include <string>

#include "platform/base/types.h"

class CRunConfig {
 public:
  static CRunConfig* GetInstance();
  // Frees the object at the deliverable's exit.
  static void FreeInstance();

  CRunConfig();

  // Fetches the options of the project. FALSE when the service could not be reached, refused
  // (its message is logged) or sent a reply that cannot be read; the options are then the
  // defaults and Save refuses until a load succeeds.
  BOOL Load(const std::wstring& projectId);
  // Stores the options for the project, which must be the one loaded. FALSE when they were not
  // loaded for it, the service could not be reached, refused or sent an unreadable reply.
  BOOL Save(const std::wstring& projectId);
  BOOL IsLoaded() const;

  int GetViewResult() const;
  void SetViewResult(int value);
  int GetSyncTimeOut() const;
  void SetSyncTimeOut(int seconds);
  int GetNativeEvent() const;
  int GetMouseOver() const;
  int GetRequireWindowFocus() const;
  int GetScrollBehavior() const;
  int GetBootUp() const;
  std::wstring GetProjectId() const;
  std::wstring GetUserId() const;
  void SetUserId(const std::wstring& userId);

 private:
  struct SOptions {
    int viewResult = 0;
    int syncTimeOut = 0;
    int nativeEvent = 0;
    int mouseOver = 0;
    int requireWindowFocus = 0;
    int scrollBehavior = 0;
    int bootUp = 1;
  };
  int Read(int SOptions::*member) const;

  mutable std::mutex m_lock;
  SOptions m_options;
  bool m_loaded = false;
  std::wstring m_projectId;
  std::wstring m_userId;
};
