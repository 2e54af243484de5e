// The stand-in from another process: a headless launcher, pages of two origins.
#include <dirent.h>
#include <signal.h>
#include <sys/stat.h>

#include "platform/base/systime.h"
#include "platform/com/safearray.h"

#include "platform/mshtml/tests/mshtml_fixture.h"

namespace {

std::wstring Text(const CComBSTR& text) { return text ? std::wstring(text) : std::wstring(); }

std::wstring ClassOf(HWND hwnd) {
  wchar_t name[100] = {};
  GetClassName(hwnd, name, 100);
  return name;
}

bool HasEntryStartingWith(const std::string& dir, const std::string& prefix) {
  DIR* folder = opendir(dir.c_str());
  bool found = false;
  while (dirent* entry = folder ? readdir(folder) : nullptr) found |= std::string(entry->d_name).rfind(prefix, 0) == 0;
  if (folder) closedir(folder);
  return found;
}

}  // namespace

using MshtmlStandIn = MshtmlFixture;

TEST_F(MshtmlStandIn, LauncherPublishesWindowsAndCleansUpAfterItself) {
  const std::string descriptor = runtime_->path() + "/iexplore-" + std::to_string(launcher_->Pid()) + ".json";
  struct stat info;
  ASSERT_EQ(stat(descriptor.c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0600u);

  HWND frame = FindWindow(L"IEFrame", nullptr);
  ASSERT_TRUE(frame);
  DWORD pid = 0;
  GetWindowThreadProcessId(frame, &pid);
  EXPECT_EQ(pid_t(pid), launcher_->Pid());
  // The frame window carries the active tab's title once the page has one.
  wchar_t title[100] = {};
  for (int i = 0; i < 100 && std::wstring(title) != L"Page A"; ++i) {
    Sleep(50);
    GetWindowText(frame, title, 100);
  }
  EXPECT_EQ(std::wstring(title), L"Page A");
  // frame > "Frame Tab" > "TabWindowClass" > "Shell DocObject View" > content
  HWND w = frame;
  for (const wchar_t* expected :
       {L"Frame Tab", L"TabWindowClass", L"Shell DocObject View", L"Internet Explorer_Server"}) {
    w = GetWindow(w, GW_CHILD);
    ASSERT_TRUE(w) << "no child of class " << WideToUtf8(expected);
    EXPECT_EQ(ClassOf(w), expected);
  }

  launcher_->Stop();
  EXPECT_FALSE(IsWindow(frame));
  EXPECT_FALSE(HasEntryStartingWith(runtime_->path(), "iexplore-"));  // descriptor, socket, profile
}

TEST(MshtmlLauncher, RefusesUnknownSwitches) {
  CLauncherProcess launcher({"--remote-debugging-port=9222", "http://127.0.0.1:1/"});
  const std::string own = "iexplore-" + std::to_string(launcher.Pid());
  EXPECT_EQ(launcher.WaitForExit(10), 2);
  EXPECT_FALSE(HasEntryStartingWith(MshtmlTestRuntime().path(), own));
}

TEST_F(MshtmlStandIn, DocumentReachedFromItsContentWindow) {
  HWND content = ContentWindow();
  ASSERT_TRUE(content);
  CComPtr<IHTMLDocument2> document = DocumentOf(content);
  ASSERT_TRUE(document);
  // The tab is published while its page, with frames of two origins, may still load.
  CComBSTR url, title, state;
  for (ULONGLONG end = GetTickCount64() + 30000;; Sleep(50)) {
    state.Empty();
    ASSERT_EQ(document->get_readyState(&state), S_OK);
    if (Text(state) == L"complete" || GetTickCount64() > end) break;
  }
  EXPECT_EQ(Text(state), L"complete");
  EXPECT_EQ(document->get_URL(&url), S_OK);
  EXPECT_EQ(Text(url), Utf8ToWide(a_->Url("index.html")));
  EXPECT_EQ(document->get_title(&title), S_OK);
  EXPECT_EQ(Text(title), L"Page A");

  CComPtr<IWebBrowser2> browser = BrowserOf(document);
  ASSERT_TRUE(browser);
  SHANDLE_PTR frame = 0;
  EXPECT_EQ(browser->get_HWND(&frame), S_OK);
  EXPECT_EQ(LongToHwnd(LONG(frame)), FindWindow(L"IEFrame", nullptr));
  LONG ready = 0;
  EXPECT_EQ(browser->get_ReadyState(&ready), S_OK);
  EXPECT_EQ(ready, READYSTATE_COMPLETE);
  // The browser's document is the very object the content window gave.
  CComPtr<IDispatch> again;
  ASSERT_EQ(browser->get_Document(&again), S_OK);
  CComPtr<IHTMLDocument2> againDocument;
  again->QueryInterface(IID_OF(IHTMLDocument2), reinterpret_cast<void**>(&againDocument));
  EXPECT_EQ(againDocument.p, document.p);
  // Zoom reads 100 and cannot be set to another value.
  CComVariant zoom;
  EXPECT_EQ(browser->ExecWB(OLECMDID_OPTICAL_ZOOM, OLECMDEXECOPT_DODEFAULT, nullptr, &zoom), S_OK);
  EXPECT_EQ(zoom.lVal, 100);
  CComVariant other(150);
  EXPECT_EQ(browser->ExecWB(OLECMDID_OPTICAL_ZOOM, OLECMDEXECOPT_DODEFAULT, &other, nullptr), OLECMDERR_E_NOTSUPPORTED);

  // What no tab answers.
  CComPtr<IHTMLDocument2> none;
  for (LRESULT garbage : {LRESULT(0), LRESULT(12345), LRESULT(-1)}) {
    EXPECT_EQ(ObjectFromLresult(garbage, IID_OF(IHTMLDocument2), 0, reinterpret_cast<void**>(&none)), E_INVALIDARG);
    EXPECT_FALSE(none);
  }
}

TEST_F(MshtmlStandIn, ElementsKindsAndIdentity) {
  CComPtr<IHTMLDocument2> document = DocumentOf(ContentWindow());
  ASSERT_TRUE(document);
  CComPtr<IHTMLDocument3> document3;
  ASSERT_EQ(document->QueryInterface(IID_OF(IHTMLDocument3), reinterpret_cast<void**>(&document3)), S_OK);
  CComPtr<IHTMLElement> p1, p1Again, text, check, frame;
  ASSERT_EQ(document3->getElementById(CComBSTR(L"p1"), &p1), S_OK);
  ASSERT_TRUE(p1);
  CComBSTR inner, tag;
  EXPECT_EQ(p1->get_innerText(&inner), S_OK);
  EXPECT_EQ(Text(inner), L"Hello A");
  EXPECT_EQ(p1->get_tagName(&tag), S_OK);
  EXPECT_EQ(Text(tag), L"P");

  document3->getElementById(CComBSTR(L"p1"), &p1Again);
  CComPtr<IObjectIdentity> identity;
  ASSERT_EQ(p1->QueryInterface(IID_OF(IObjectIdentity), reinterpret_cast<void**>(&identity)), S_OK);
  EXPECT_EQ(identity->IsEqualObject(p1Again), S_OK);
  EXPECT_EQ(identity->IsEqualObject(document), S_FALSE);

  // Rectangles are whole pixels; IHTMLInputTextElement for type text only; frame elements
  // answer IHTMLFrameBase2.
  CComPtr<IHTMLElement2> p12;
  ASSERT_EQ(p1->QueryInterface(IID_OF(IHTMLElement2), reinterpret_cast<void**>(&p12)), S_OK);
  CComPtr<IHTMLRect> rect;
  ASSERT_EQ(p12->getBoundingClientRect(&rect), S_OK);
  LONG left = -1, top = -1;
  rect->get_left(&left);
  rect->get_top(&top);
  EXPECT_EQ(left, 0);
  EXPECT_GE(top, 0);
  document3->getElementById(CComBSTR(L"t1"), &text);
  document3->getElementById(CComBSTR(L"c1"), &check);
  document3->getElementById(CComBSTR(L"fa"), &frame);
  CComPtr<IHTMLInputTextElement> input;
  EXPECT_EQ(text->QueryInterface(IID_OF(IHTMLInputTextElement), reinterpret_cast<void**>(&input)), S_OK);
  CComPtr<IHTMLInputTextElement> notText;
  EXPECT_EQ(check->QueryInterface(IID_OF(IHTMLInputTextElement), reinterpret_cast<void**>(&notText)), E_NOINTERFACE);
  CComPtr<IHTMLFrameBase2> frameBase, pNotFrame;
  EXPECT_EQ(frame->QueryInterface(IID_OF(IHTMLFrameBase2), reinterpret_cast<void**>(&frameBase)), S_OK);
  EXPECT_EQ(p1->QueryInterface(IID_OF(IHTMLFrameBase2), reinterpret_cast<void**>(&pNotFrame)), E_NOINTERFACE);

  CComPtr<IHTMLCurrentStyle> style;
  CComPtr<IHTMLElement2> frame2;
  frame->QueryInterface(IID_OF(IHTMLElement2), reinterpret_cast<void**>(&frame2));
  ASSERT_EQ(frame2->get_currentStyle(&style), S_OK);
  CComBSTR border;
  EXPECT_EQ(style->get_borderWidth(&border), S_OK);
  EXPECT_EQ(Text(border), L"2px");
}

TEST_F(MshtmlStandIn, WindowsKeepTheOriginTheyWereReachedFrom) {
  CComPtr<IHTMLDocument2> document = DocumentOf(ContentWindow());
  ASSERT_TRUE(document);
  CComPtr<IHTMLWindow2> top, parentOfTop;
  ASSERT_EQ(document->get_parentWindow(&top), S_OK);
  ASSERT_EQ(top->get_parent(&parentOfTop), S_OK);
  EXPECT_EQ(parentOfTop.p, top.p);  // the top window is its own parent, the same pointer

  CComPtr<IHTMLFramesCollection2> frames;
  ASSERT_EQ(document->get_frames(&frames), S_OK);
  LONG length = 0;
  EXPECT_EQ(frames->get_length(&length), S_OK);
  ASSERT_EQ(length, 2);
  CComVariant first(0), second(1), windowA, windowB;
  ASSERT_EQ(frames->item(&first, &windowA), S_OK);
  ASSERT_EQ(frames->item(&second, &windowB), S_OK);
  CComPtr<IHTMLWindow2> frameA, frameB, parentOfB;
  windowA.pdispVal->QueryInterface(IID_OF(IHTMLWindow2), reinterpret_cast<void**>(&frameA));
  windowB.pdispVal->QueryInterface(IID_OF(IHTMLWindow2), reinterpret_cast<void**>(&frameB));

  CComPtr<IHTMLDocument2> documentA, documentB;
  ASSERT_EQ(frameA->get_document(&documentA), S_OK);
  CComBSTR titleA;
  documentA->get_title(&titleA);
  EXPECT_EQ(Text(titleA), L"Frame A");
  EXPECT_EQ(frameB->get_document(&documentB), E_ACCESSDENIED);
  EXPECT_FALSE(documentB);
  ASSERT_EQ(frameB->get_parent(&parentOfB), S_OK);
  EXPECT_EQ(parentOfB.p, top.p);

  // The frame's own browser gives its document across origins.
  CComPtr<IWebBrowser2> browserB = BrowserOf(frameB);
  ASSERT_TRUE(browserB);
  CComPtr<IDispatch> viaBrowser;
  ASSERT_EQ(browserB->get_Document(&viaBrowser), S_OK);
  CComPtr<IHTMLDocument2> documentOfB;
  viaBrowser->QueryInterface(IID_OF(IHTMLDocument2), reinterpret_cast<void**>(&documentOfB));
  CComBSTR urlB;
  documentOfB->get_URL(&urlB);
  EXPECT_EQ(Text(urlB), Utf8ToWide(b_->Url("frameb.html")));

  // The frame element's content window is the same window object as the frames entry.
  CComPtr<IHTMLDocument3> document3;
  document->QueryInterface(IID_OF(IHTMLDocument3), reinterpret_cast<void**>(&document3));
  CComPtr<IHTMLElement> elementB;
  document3->getElementById(CComBSTR(L"fb"), &elementB);
  CComPtr<IHTMLFrameBase2> frameBaseB;
  elementB->QueryInterface(IID_OF(IHTMLFrameBase2), reinterpret_cast<void**>(&frameBaseB));
  CComPtr<IHTMLWindow2> contentB;
  ASSERT_EQ(frameBaseB->get_contentWindow(&contentB), S_OK);
  EXPECT_EQ(contentB.p, frameB.p);
}

TEST_F(MshtmlStandIn, ScriptPropertiesAndFunctionCalls) {
  CComPtr<IHTMLDocument2> document = DocumentOf(ContentWindow());
  ASSERT_TRUE(document);
  CComPtr<IHTMLWindow2> window;
  ASSERT_EQ(document->get_parentWindow(&window), S_OK);
  CComVariant ignored;
  ASSERT_EQ(window->execScript(CComBSTR(L"window.document.__fn = function(a) { return this === window ? a + 1 : -1; }"),
                               CComBSTR(L"JScript"), &ignored),
            S_OK);
  CComVariant fn;
  ASSERT_EQ(InvokeByName(document, L"__fn", DISPATCH_PROPERTYGET, nullptr, 0, &fn), S_OK);
  ASSERT_EQ(fn.vt, VT_DISPATCH);
  VARIANT args[2];
  args[0].vt = VT_DISPATCH;
  args[0].pdispVal = window;
  args[1].vt = VT_I4;
  args[1].lVal = 41;
  CComVariant answer;
  ASSERT_EQ(InvokeByName(fn.pdispVal, L"call", DISPATCH_METHOD, args, 2, &answer), S_OK);
  EXPECT_EQ(answer.vt, VT_I4);
  EXPECT_EQ(answer.lVal, 42);
  // A script exception is DISP_E_EXCEPTION with its text.
  EXCEPINFO info{};
  CComVariant none;
  VARIANT bad;
  bad.vt = VT_BSTR;
  bad.bstrVal = SysAllocString(L"throw new Error('boom')");
  EXPECT_EQ(InvokeByName(window, L"eval", DISPATCH_METHOD, &bad, 1, &none, &info), DISP_E_EXCEPTION);
  EXPECT_NE(Text(CComBSTR(info.bstrDescription)).find(L"boom"), std::wstring::npos);
  ClearExcepInfo(&info);
  SysFreeString(bad.bstrVal);
}

TEST_F(MshtmlStandIn, ReplacedDocumentDisconnectsAndQuitEndsTheTab) {
  CComPtr<IHTMLDocument2> document = DocumentOf(ContentWindow());
  ASSERT_TRUE(document);
  CComPtr<IWebBrowser2> browser = BrowserOf(document);
  ASSERT_TRUE(browser);
  ASSERT_EQ(browser->Navigate(CComBSTR(Utf8ToWide(a_->Url("other.html")).c_str()), nullptr, nullptr, nullptr, nullptr),
            S_OK);
  CComBSTR title;
  HRESULT hr = S_OK;
  for (int i = 0; i < 100 && hr != RPC_E_DISCONNECTED; ++i) {
    hr = document->get_title(&title);
    Sleep(100);
  }
  EXPECT_EQ(hr, RPC_E_DISCONNECTED);

  EXPECT_EQ(browser->Quit(), S_OK);
  LONG state = 0;
  for (int i = 0; i < 100 && hr != RPC_E_SERVER_UNAVAILABLE; ++i) {
    hr = browser->get_ReadyState(&state);
    Sleep(100);
  }
  EXPECT_EQ(hr, RPC_E_SERVER_UNAVAILABLE);
  // The launcher ends with its last tab.
  EXPECT_EQ(launcher_->WaitForExit(20), 0);
}

TEST_F(MshtmlStandIn, HeldOrKilledBrowsersAnswerWithinTheBound) {
  CComPtr<IHTMLDocument2> document = DocumentOf(ContentWindow());
  ASSERT_TRUE(document);
  CComPtr<IHTMLWindow2> window;
  document->get_parentWindow(&window);
  CComVariant ignored;
  ASSERT_EQ(
      window->execScript(CComBSTR(L"setTimeout(function() { alert('held'); }, 50)"), CComBSTR(L"JScript"), &ignored),
      S_OK);
  // This launcher's dialog: tests running beside this one may show dialogs of their own.
  auto launcher_dialog = [this]() -> HWND {
    for (HWND w = FindWindowEx(nullptr, nullptr, L"#32770", nullptr); w;
         w = FindWindowEx(nullptr, w, L"#32770", nullptr)) {
      DWORD pid = 0;
      GetWindowThreadProcessId(w, &pid);
      if (pid_t(pid) == launcher_->Pid()) return w;
    }
    return nullptr;
  };
  HWND dialog = nullptr;
  for (int i = 0; i < 100 && !(dialog = launcher_dialog()); ++i) Sleep(100);
  ASSERT_TRUE(dialog);
  // A page held by a dialog refuses at once rather than waiting out the bound.
  CComBSTR title;
  ULONGLONG start = GetTickCount64();
  EXPECT_EQ(document->get_title(&title), RPC_E_CALL_REJECTED);
  EXPECT_LT(GetTickCount64() - start, 5000u);
  // OK answers the dialog, and the page answers again.
  PostMessage(dialog, WM_COMMAND, 1, 0);
  HRESULT hr = E_FAIL;
  for (int i = 0; i < 50 && hr != S_OK; ++i) {
    title.Empty();
    hr = document->get_title(&title);
    if (hr != S_OK) Sleep(100);
  }
  EXPECT_EQ(hr, S_OK);

  // A launcher killed mid-session: every call fails at once as the server being gone.
  kill(launcher_->Pid(), SIGKILL);
  hr = S_OK;
  start = GetTickCount64();
  while (hr != RPC_E_SERVER_UNAVAILABLE && GetTickCount64() - start < 10000) {
    title.Empty();
    hr = document->get_title(&title);
  }
  EXPECT_EQ(hr, RPC_E_SERVER_UNAVAILABLE);
  launcher_->WaitForExit(5);
}

TEST_F(MshtmlStandIn, ItemsAndPropertiesOfManyElementsInOneRead) {
  CComPtr<IHTMLDocument2> document = DocumentOf(ContentWindow());
  ASSERT_TRUE(document);
  CComQIPtr<IHTMLDocument3> document3(document);
  CComPtr<IHTMLElementCollection> inputs;
  ASSERT_EQ(document3->getElementsByTagName(CComBSTR(L"input"), &inputs), S_OK);
  CComQIPtr<IVlCollectionItems> all(inputs);
  ASSERT_TRUE(all);
  CComVariant items;
  ASSERT_EQ(all->ReadItems(&items), S_OK);
  ASSERT_EQ(items.vt, VT_ARRAY | VT_DISPATCH);
  LONG high = -1;
  SafeArrayGetUBound(items.parray, 1, &high);
  ASSERT_EQ(high, 1);
  CComPtr<IDispatch> first, second;
  LONG at = 0;
  SafeArrayGetElement(items.parray, &at, &first.p);
  at = 1;
  SafeArrayGetElement(items.parray, &at, &second.p);
  CComPtr<IHTMLElement> text, check;
  document3->getElementById(CComBSTR(L"t1"), &text);
  document3->getElementById(CComBSTR(L"c1"), &check);
  CComQIPtr<IObjectIdentity> textIdentity(text), checkIdentity(check);
  EXPECT_EQ(textIdentity->IsEqualObject(first), S_OK);
  EXPECT_EQ(checkIdentity->IsEqualObject(second), S_OK);

  // Row by row, in the order of the elements; what is no text, number or truth is empty.
  CComQIPtr<IVlElementsProperties> batch(text);
  ASSERT_TRUE(batch);
  IUnknown* elements[] = {check, text};
  LPCWSTR names[] = {L"id", L"@type", L"checked", L"style.nothing", L"maxLength"};
  CComVariant values[10];
  ASSERT_EQ(batch->ReadPropertiesOf(2, elements, 5, names, values), S_OK);
  EXPECT_EQ(values[0].vt, VT_BSTR);
  EXPECT_EQ(std::wstring(BstrView(values[0].bstrVal)), L"c1");
  EXPECT_EQ(std::wstring(BstrView(values[1].bstrVal)), L"checkbox");
  EXPECT_EQ(values[2].vt, VT_BOOL);
  EXPECT_EQ(values[3].vt, VT_EMPTY);
  EXPECT_EQ(std::wstring(BstrView(values[5].bstrVal)), L"t1");
  EXPECT_EQ(std::wstring(BstrView(values[6].bstrVal)), L"text");
  EXPECT_EQ(values[9].vt, VT_I4);

  // Only elements of the asked element's own script context.
  IUnknown* mixed[] = {text, document};
  CComVariant none[2];
  EXPECT_EQ(batch->ReadPropertiesOf(2, mixed, 1, names, none), E_INVALIDARG);
}
