#pragma once
// The identities of the process-automation package. The root keeps the class id scripts know
// it by; every other class and the application have ids of their own, so that this package
// and the web package can be registered side by side.
#include "client/web/ferrund/app/ferrundids.h"

inline constexpr GUID APPID_Sorvane = MakeGuid("{9E1D4590-B487-4489-817B-ECB022D7E204}");

inline constexpr CLSID CLSID_SorvaneCom = MakeGuid("{6ABFF605-F9FB-476C-A147-10019424A4AA}");

namespace sorvane_ids {
inline constexpr CLSID ScriptBlock = MakeGuid("{A788A7D6-2A9F-4AD8-9BD2-CB4096312435}");
inline constexpr CLSID Browser = MakeGuid("{8B8AD292-4783-4CC8-A8E0-659D9D5F4A26}");
inline constexpr CLSID Page = MakeGuid("{934A2B1D-BB6B-40FF-94CF-D70BA0C36902}");
inline constexpr CLSID Frame = MakeGuid("{16E6E493-24AA-4C0C-BD18-321EC697132A}");
inline constexpr CLSID ElementSink = MakeGuid("{AF6283E4-6056-4C18-BF9F-905902CE8B01}");
inline constexpr CLSID BrowserSink = MakeGuid("{5F62CBC7-8FAA-4418-BCCB-3E957467F6E6}");
inline constexpr CLSID DocumentSink = MakeGuid("{608433EC-12A9-481F-878C-4E57E6395417}");
inline constexpr CLSID WebButtonVl = MakeGuid("{8D6100D2-6C81-4874-ABF3-FBA955BD3BAC}");
inline constexpr CLSID WebEditVl = MakeGuid("{3F231B82-F249-442A-B85A-5AC1F01DBDF6}");
inline constexpr CLSID ImageVl = MakeGuid("{6BA7C744-EA09-4D74-8EA1-D4DBB8EE09E0}");
inline constexpr CLSID LinkVl = MakeGuid("{B2D30CDD-883E-45CF-9DE3-997B9D5C703E}");
inline constexpr CLSID WebAreaVl = MakeGuid("{A2DE530D-A587-4C83-84B8-CC02C6F108C1}");
inline constexpr CLSID WebCheckBoxVl = MakeGuid("{2B5F71EE-9C28-4509-84DC-511EF1F26F2A}");
inline constexpr CLSID WebElementVl = MakeGuid("{17F7A767-8A3F-46D5-A127-4B1CA7B26625}");
inline constexpr CLSID WebFileVl = MakeGuid("{13C40CD9-FDF8-4F14-AC98-F10AE31AA0A0}");
inline constexpr CLSID WebListVl = MakeGuid("{AA590DBD-2A6F-4957-989F-4E7CFFF9862E}");
inline constexpr CLSID WebRadioVl = MakeGuid("{59297C38-3AE1-48A7-A3D2-DF055E053611}");
inline constexpr CLSID WebTableVl = MakeGuid("{5A533CC8-061A-478D-9D21-18D4F813DAF3}");
inline constexpr CLSID WebDialog = MakeGuid("{28A7D482-9BB1-4020-9E0C-5A6BCC130E58}");
}  // namespace sorvane_ids
