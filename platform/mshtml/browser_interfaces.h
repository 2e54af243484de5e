#pragma once
// The browser-side interfaces of the Internet Explorer stand-in: the browser of a tab,
// the shell's list of browsers, services, window and identity.
#include "platform/com/dispimpl.h"
#include "platform/mshtml/mshtml_errors.h"

typedef LONG_PTR SHANDLE_PTR;

enum READYSTATE {
  READYSTATE_UNINITIALIZED = 0,
  READYSTATE_LOADING = 1,
  READYSTATE_LOADED = 2,
  READYSTATE_INTERACTIVE = 3,
  READYSTATE_COMPLETE = 4
};
enum OLECMDID { OLECMDID_OPTICAL_ZOOM = 63 };
enum OLECMDEXECOPT { OLECMDEXECOPT_DODEFAULT = 0, OLECMDEXECOPT_DONTPROMPTUSER = 2 };

struct IServiceProvider : IUnknown {
  STDMETHOD(QueryService)(REFGUID service, REFIID riid, void** ppv) = 0;
};
VL_DEFINE_IID(IServiceProvider, "{58815C7E-1A9E-4C52-9790-1C6A7CCF3D45}")

struct IObjectIdentity : IUnknown {
  STDMETHOD(IsEqualObject)(IUnknown* other) = 0;
};
VL_DEFINE_IID(IObjectIdentity, "{05959C73-1789-4D87-9666-45FF006992B3}")

struct IOleWindow : IUnknown {
  STDMETHOD(GetWindow)(HWND* hwnd) = 0;
  STDMETHOD(ContextSensitiveHelp)(BOOL enter) = 0;
};
VL_DEFINE_IID(IOleWindow, "{EFF5E998-233A-4C61-A487-491FDA7EADE1}")

// The browser of one tab (or, asked of a frame's window, of that frame).
struct IWebBrowser2 : IDispatch {
  STDMETHOD(get_Document)(IDispatch** document) = 0;
  STDMETHOD(get_HWND)(SHANDLE_PTR* hwnd) = 0;
  STDMETHOD(get_ReadyState)(LONG* state) = 0;
  STDMETHOD(get_Busy)(VARIANT_BOOL* busy) = 0;
  STDMETHOD(get_LocationURL)(BSTR* url) = 0;
  STDMETHOD(get_LocationName)(BSTR* name) = 0;
  STDMETHOD(get_Visible)(VARIANT_BOOL* visible) = 0;
  STDMETHOD(Navigate)(BSTR url, VARIANT* flags, VARIANT* target, VARIANT* postData, VARIANT* headers) = 0;
  STDMETHOD(Refresh)() = 0;
  STDMETHOD(Quit)() = 0;
  STDMETHOD(ExecWB)(LONG command, LONG option, VARIANT* in, VARIANT* out) = 0;
  // The version of the browser the stand-in drives ("120.0.6099.224").
  STDMETHOD(get_EngineVersion)(BSTR* version) = 0;
  // The tab's history; E_FAIL when there is no entry in that direction.
  STDMETHOD(GoBack)() = 0;
  STDMETHOD(GoForward)() = 0;
  // Navigate with the address as a variant (a text).
  STDMETHOD(Navigate2)(VARIANT* url, VARIANT* flags, VARIANT* target, VARIANT* postData, VARIANT* headers) = 0;
  STDMETHOD(Stop)() = 0;
  // The home and search pages; the stand-in has neither and shows the blank page.
  STDMETHOD(GoHome)() = 0;
  STDMETHOD(GoSearch)() = 0;
  // Whether the window shows these bars (a popup shows none): the page's own
  // window.menubar, window.statusbar and window.toolbar.
  STDMETHOD(get_MenuBar)(VARIANT_BOOL* shown) = 0;
  STDMETHOD(get_StatusBar)(VARIANT_BOOL* shown) = 0;
  STDMETHOD(get_ToolBar)(int* shown) = 0;
};
VL_DEFINE_IID(IWebBrowser2, "{50E13F9E-9076-4B9D-B59B-6F9F25DC266F}")
// The service under which a document's or window's browser is asked for.
inline constexpr IID IID_IWebBrowserApp = MakeGuid("{E3A9EA9A-6981-4338-9545-6F197B0396FC}");
// The service that answers the tab's window (IOleWindow).
inline constexpr GUID SID_SShellBrowser = MakeGuid("{62B60C7D-4366-450A-970A-0D8E8A558E3E}");

VL_BEGIN_DISP_MAP(IWebBrowser2)
VL_DISP_PROPGET(L"Document", 203, &IWebBrowser2::get_Document)
VL_DISP_PROPGET(L"HWND", -515, &IWebBrowser2::get_HWND)
VL_DISP_PROPGET(L"ReadyState", -525, &IWebBrowser2::get_ReadyState)
VL_DISP_PROPGET(L"Busy", 212, &IWebBrowser2::get_Busy)
VL_DISP_PROPGET(L"LocationURL", 211, &IWebBrowser2::get_LocationURL)
VL_DISP_PROPGET(L"LocationName", 210, &IWebBrowser2::get_LocationName)
VL_DISP_PROPGET(L"Visible", 402, &IWebBrowser2::get_Visible)
VL_DISP_METHOD(L"Navigate", 104, &IWebBrowser2::Navigate, L"URL", L"[in, optional] Flags",
               L"[in, optional] TargetFrameName", L"[in, optional] PostData", L"[in, optional] Headers")
VL_DISP_METHOD(L"Refresh", -550, &IWebBrowser2::Refresh)
VL_DISP_METHOD(L"Quit", 300, &IWebBrowser2::Quit)
VL_DISP_METHOD(L"ExecWB", 502, &IWebBrowser2::ExecWB, L"cmdID", L"cmdexecopt", L"[in, optional] pvaIn",
               L"[in, out, optional] pvaOut")
VL_DISP_PROPGET(L"EngineVersion", 0x60030001, &IWebBrowser2::get_EngineVersion)
VL_DISP_METHOD(L"GoBack", 100, &IWebBrowser2::GoBack)
VL_DISP_METHOD(L"GoForward", 101, &IWebBrowser2::GoForward)
VL_DISP_METHOD(L"Navigate2", 500, &IWebBrowser2::Navigate2, L"URL", L"[in, optional] Flags",
               L"[in, optional] TargetFrameName", L"[in, optional] PostData", L"[in, optional] Headers")
VL_DISP_METHOD(L"Stop", 106, &IWebBrowser2::Stop)
VL_DISP_METHOD(L"GoHome", 102, &IWebBrowser2::GoHome)
VL_DISP_METHOD(L"GoSearch", 103, &IWebBrowser2::GoSearch)
VL_DISP_PROPGET(L"MenuBar", 406, &IWebBrowser2::get_MenuBar)
VL_DISP_PROPGET(L"StatusBar", 403, &IWebBrowser2::get_StatusBar)
VL_DISP_PROPGET(L"ToolBar", 405, &IWebBrowser2::get_ToolBar)
VL_END_DISP_MAP()

// The events of a tab's browser, a dispatch interface its sinks answer by number:
// 251 NewWindow2(IDispatch** ppDisp, VARIANT_BOOL* Cancel) when the page opens a window,
// 259 DocumentComplete(IDispatch* pDisp, VARIANT* URL) when its document has loaded.
inline constexpr IID DIID_DWebBrowserEvents2 = MakeGuid("{34A715A0-6587-11D0-924A-0020AFC7AC4D}");
inline constexpr DISPID DISPID_NEWWINDOW2 = 251;
inline constexpr DISPID DISPID_DOCUMENTCOMPLETE = 259;

// The browser application: creating one starts a launcher with no page and hands out
// the browser of its tab (registered in the process by the stand-in's library).
inline constexpr CLSID CLSID_InternetExplorer = MakeGuid("{0002DF01-0000-0000-C000-000000000046}");

// The browsers of every tab of every running launcher.
struct IShellWindows : IDispatch {
  STDMETHOD(get_Count)(LONG* count) = 0;
  STDMETHOD(Item)(VARIANT index, IDispatch** browser) = 0;
};
VL_DEFINE_IID(IShellWindows, "{1A011E8C-A249-454F-A382-924F47E37355}")
inline constexpr CLSID CLSID_ShellWindows = MakeGuid("{AF5FAEC7-6A11-4C9C-B4F3-D3B6F59695EF}");

VL_BEGIN_DISP_MAP(IShellWindows)
VL_DISP_PROPGET(L"Count", 0x60020000, &IShellWindows::get_Count)
VL_DISP_METHOD(L"Item", 0, &IShellWindows::Item, L"[optional] index", L"Folder")
VL_END_DISP_MAP()
