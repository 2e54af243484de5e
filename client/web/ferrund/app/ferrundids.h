#pragma once
// The identities of the web package: its type library, application and the classes
// that scripts and the package's own code create.
#include "platform/base/guid.h"

inline constexpr GUID LIBID_FerrundLib = MakeGuid("{B4B8A5A9-1ED2-4FBB-A363-2AEB19435A8B}");
inline constexpr GUID APPID_Ferrund = MakeGuid("{E17EFD20-5611-493A-A177-5AF1DA46E1C8}");

inline constexpr CLSID CLSID_FerrundCom = MakeGuid("{6ABFF605-F9FB-476C-A147-10019424A45E}");
inline constexpr CLSID CLSID_ScriptBlock = MakeGuid("{F8D355C7-B9D3-48D6-B944-602EFAE856D2}");
inline constexpr CLSID CLSID_Browser = MakeGuid("{6AAF512C-591D-4390-AD7C-F780CCA7D801}");
inline constexpr CLSID CLSID_Page = MakeGuid("{7CB0B740-772C-4639-B4FA-87C510CB8654}");
inline constexpr CLSID CLSID_Frame = MakeGuid("{5FAF0565-BCB0-4410-AF74-E6D4CCD2B480}");
namespace ferrund {  // the sinks (sinks/sinks.h)
inline constexpr CLSID CLSID_ElementSink = MakeGuid("{D622284D-5E94-4246-B603-9F0F10664F9E}");
inline constexpr CLSID CLSID_BrowserSink = MakeGuid("{5AA9404A-64E0-41D1-8EFB-59E7CA4FA148}");
inline constexpr CLSID CLSID_DocumentSink = MakeGuid("{A27A1C31-A243-4806-A35A-5E308057F912}");
}  // namespace ferrund
inline constexpr CLSID CLSID_WebButtonVl = MakeGuid("{BF50109B-7908-4F6E-8836-036F4682E053}");
inline constexpr CLSID CLSID_WebEditVl = MakeGuid("{E004A600-42B5-4614-9575-3D37BD613827}");
inline constexpr CLSID CLSID_ImageVl = MakeGuid("{C921EBC0-3BF7-4614-A895-965267F8E2E6}");
inline constexpr CLSID CLSID_LinkVl = MakeGuid("{DF41B227-7377-493B-A6E7-52B87130CF12}");
inline constexpr CLSID CLSID_WebAreaVl = MakeGuid("{EB93F291-4BC2-48C9-98E1-08F048922367}");
inline constexpr CLSID CLSID_WebCheckBoxVl = MakeGuid("{06D202D8-031C-45BF-8CBC-362763BA32E0}");
inline constexpr CLSID CLSID_WebElementVl = MakeGuid("{130FDE5D-1129-4508-A4D9-A9E17AD21D53}");
inline constexpr CLSID CLSID_WebFileVl = MakeGuid("{4E382544-3C2D-4A88-B867-BE80B6822365}");
inline constexpr CLSID CLSID_WebListVl = MakeGuid("{960B46AD-4B3E-4615-9969-22F3CC547674}");
inline constexpr CLSID CLSID_WebRadioVl = MakeGuid("{7A01378C-C357-4E9B-943A-DE82951D9A3B}");
inline constexpr CLSID CLSID_WebTableVl = MakeGuid("{8F661654-BB25-420B-B3A2-EEADB736F725}");
inline constexpr CLSID CLSID_WebDialog = MakeGuid("{0DC8680F-6AAF-469A-BFC2-B90A5A948B8A}");
