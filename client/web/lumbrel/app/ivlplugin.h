#pragma once
// The web plug-in's interface, as the IDE and the command-line runner see it. The plug-in is
// created through the exported DllGetClassObject of Lumbrel.so (no registration needed);
// callers call through the function table: no type library ships, so late-bound calls fail.
#include "platform/com/bstr.h"
#include "platform/com/dispatch.h"

struct IVlPlugin : IDispatch {
  // The IDE's main-frame window: the target of the hide (1261) and show (1260) messages.
  STDMETHOD(SetMainWindow)(LONG mainWindow) = 0;
  STDMETHOD(Uninitialize)() = 0;
  // Web recording into the action whose view is `receiver`: the recording settings, then the
  // recording dialog, which hands the steps to `receiver` when it stops. S_OK also when the
  // settings are cancelled.
  STDMETHOD(BeginRecord)(LONG receiver) = 0;
  STDMETHOD(SetText)(BSTR text) = 0;
  // Plays a run request in the running dialog and returns when the run has ended. A null
  // BSTR counts as an empty text; the run flag is not read.
  STDMETHOD(RunCase)(BSTR projectId, BSTR userId, BSTR runRequest, LONG runFlag) = 0;
  STDMETHOD(Reserved)() = 0;
  // The add-operation and add-checkpoint dialogs, modal: S_OK with the object XML and the step
  // text, E_FAIL when the user cancels (outputs untouched), E_POINTER for a null out-pointer.
  STDMETHOD(AddOperation)(BSTR* objectXml, BSTR* stepText) = 0;
  STDMETHOD(AddCheckPoint)(BSTR* objectXml, BSTR* stepText) = 0;
};
VL_DEFINE_IID(IVlPlugin, "{E11B116D-645C-41A8-A0F6-4CDB76A4D006}")

struct IInitPlugin : IDispatch {
  STDMETHOD(Init)(LONG value) = 0;
};
VL_DEFINE_IID(IInitPlugin, "{200D3742-B24D-4E46-8CB7-86CDC9394406}")

inline constexpr CLSID CLSID_VlPlugin = MakeGuid("{09BBE01C-EF7C-4677-9778-CBFE6BE71CAD}");
inline constexpr CLSID CLSID_InitPlugin = MakeGuid("{1F21FBF3-BDD3-4367-9218-23FD92441835}");
inline constexpr GUID LIBID_LumbrelLib = MakeGuid("{85774928-3095-4932-803D-F93863D00BCA}");
inline constexpr GUID APPID_Lumbrel = MakeGuid("{3AE067E7-6EBB-486D-B77D-107CC062C1C2}");
