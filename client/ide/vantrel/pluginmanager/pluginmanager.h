#pragma once
// CPluginManager: the IDE's hold on the web plug-in ("<program folder>/Lumbrel.so"), one per
// process. Record and Run reach the plug-in only through it; without a plug-in object they
// fail with E_NOINTERFACE and log why, so a caller never takes silence for success.
#include <string>

#include "platform/base/hresult.h"
#include "platform/base/types.h"
#include "platform/com/bstr.h"

struct IVlPlugin;

class CPluginManager {
 public:
  static CPluginManager* Instance();
  // Unloads the plug-in and frees the instance (the next Instance() makes a new one).
  static void FreeInstance();

  // Loads the plug-in from the program folder and creates its object. FALSE (and the
  // loader's reason logged) when the file or its object cannot be had.
  BOOL Load();
  // Ends the plug-in's application, releases its object and unmaps the library.
  void Unload();
  BOOL IsLoaded() const { return m_plugin != nullptr; }
  HRESULT SetMainWindow(HWND frame);
  // Hands a text to the plug-in.
  HRESULT SetText(const std::wstring& text);
  // Web recording into the view `receiver`.
  HRESULT BeginRecord(HWND receiver);
  // The plug-in's add dialogs: on S_OK the picked object's XML and the step text.
  HRESULT AddOperation(std::wstring* objectXml, std::wstring* stepText);
  HRESULT AddCheckPoint(std::wstring* objectXml, std::wstring* stepText);
  // Plays the run request; returns when the run has ended. S_OK when it took place.
  HRESULT RunCase(const std::wstring& projectId, const std::wstring& userId, const std::wstring& runRequest,
                  int runFlag);

  // The file loaded; for tests of other folders.
  static std::string PluginPath();
  // The first "*.so" file in "<program folder>/plugin"; empty when there is none.
  static std::string FindPlugin();

 private:
  CPluginManager() = default;
  ~CPluginManager();
  HRESULT NoPlugin(const char* operation) const;
  HRESULT AddStep(const char* operation, HRESULT (IVlPlugin::*dialog)(BSTR*, BSTR*), std::wstring* objectXml,
                  std::wstring* stepText);

  IVlPlugin* m_plugin = nullptr;
  HMODULE m_module = nullptr;
};
