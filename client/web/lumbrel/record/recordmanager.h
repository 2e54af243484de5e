#pragma once
// CRecordManager: the plug-in's handle on the web recorder (Tindral.so beside the plug-in).
// It loads the recorder library once, makes a recorder object for each recording, tells it
// the window to report to, and turns begin, pause, resume and end into messages posted to
// the recorder's hidden window. Only the recording dialog uses it, on the GUI thread.
#include "client/web/tindral/itindralcom.h"
#include "platform/com/smartptr.h"
#include "platform/com/unknown.h"

class CRecordManager {
 public:
  static CRecordManager* GetInstance();
  // Plug-in exit: the recorder object goes, then the library.
  static void FreeInstance();

  // The window that gets the recorder's messages 1180, 1181, 1182 and 1252.
  void SetOwner(HWND owner) { m_owner = owner; }
  // A fresh recorder object reporting to the owner; the previous one is released first (its
  // release ends the recorder's callback, which the new one sets again). E_FAIL, logged,
  // when the library, its class object or the object cannot be had.
  HRESULT Init();
  // Init, then begin (1183). FALSE (logged) when no recorder runs.
  BOOL StartTindral();
  // 1184 and 1185: TRUE without a recorder.
  BOOL PauseRecord();
  BOOL ResumeRecord();
  // 1186: TRUE without a recorder.
  BOOL StopRecord();
  // Releases the recorder object and its class factory. The library stays loaded for the
  // rest of the process: a thread of the recorder may still be ending after the release,
  // and its code must not go from under it.
  void ReleaseRecorder();

  // The recorder's hidden window, null without a recorder.
  HWND RecorderWindow() const;

 private:
  BOOL PostToRecorder(UINT message, const char* failure);

  HWND m_owner = nullptr;
  HMODULE m_library = nullptr;
  CComPtr<IClassFactory> m_factory;
  CComPtr<ITindralCom> m_recorder;
};
