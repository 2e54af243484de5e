// Listeners on page elements of the stand-in: the standard model on a standards page, the
// older attachEvent on a quirks page; what the browser raised reaches them on the adding
// thread with the event as it was dispatched, what a page script raised does not.
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>

#include "platform/base/systime.h"
#include "platform/com/eventlistener.h"
#include "platform/mshtml/tests/mshtml_fixture.h"

namespace fs = std::filesystem;

namespace {

const char kBody[] = "<div id='box'><input id='f1' type='file'><input id='t2' type='text'></div>";

// What one call of the listener saw, read while it ran.
struct Heard {
  int calls = 0;
  DWORD thread = 0;
  UINT args = 0;
  bool thisNamed = false;
  std::wstring type, srcId, targetId, currentTargetId;
  USHORT phase = 0;
  VARIANT_BOOL bubbles = VARIANT_FALSE;
};

std::wstring IdOf(IUnknown* node) {
  CComQIPtr<IHTMLElement> element(node);
  CComBSTR id;
  if (element) element->get_id(&id);
  return id ? std::wstring(id) : L"";
}

class CListener final : public CDomEventListener {
 public:
  explicit CListener(Heard* heard) : heard_(heard) { AddRef(); }
  // The older model's handler: the event alone.
  STDMETHODIMP Invoke(DISPID, REFIID, LCID, WORD, DISPPARAMS* params, VARIANT*, EXCEPINFO*, UINT*) override {
    Note(params, params && params->cArgs ? &params->rgvarg[params->cArgs - 1] : nullptr);
    return S_OK;
  }
  STDMETHODIMP InvokeEx(DISPID, LCID, WORD, DISPPARAMS* params, VARIANT*, EXCEPINFO*, IServiceProvider*) override {
    Note(params, params && params->cArgs == 2 ? &params->rgvarg[1] : nullptr);
    heard_->thisNamed = params && params->cNamedArgs == 1 && params->rgdispidNamedArgs[0] == DISPID_THIS;
    return S_OK;
  }

 private:
  void Note(DISPPARAMS* params, VARIANT* event) {
    ++heard_->calls;
    heard_->thread = GetCurrentThreadId();
    heard_->args = params ? params->cArgs : 0;
    if (!event || event->vt != VT_DISPATCH || !event->pdispVal) return;
    CComQIPtr<IHTMLEventObj> older(event->pdispVal);
    CComPtr<IHTMLElement> source;
    CComBSTR type;
    if (older && SUCCEEDED(older->get_srcElement(&source))) heard_->srcId = IdOf(source);
    if (older && SUCCEEDED(older->get_type(&type)) && type) heard_->type = std::wstring(type);
    CComQIPtr<IDOMEvent> standard(event->pdispVal);
    if (!standard) return;
    CComPtr<IEventTarget> target, current;
    if (SUCCEEDED(standard->get_target(&target))) heard_->targetId = IdOf(target);
    if (SUCCEEDED(standard->get_currentTarget(&current))) heard_->currentTargetId = IdOf(current);
    standard->get_eventPhase(&heard_->phase);
    standard->get_bubbles(&heard_->bubbles);
  }

  Heard* heard_;
};

class MshtmlListeners : public MshtmlFixture {
 protected:
  void SetUp() override {
    MshtmlFixture::SetUp();
    file_ = fs::temp_directory_path() / ("chosen-" + std::to_string(getpid()) + ".txt");
    std::ofstream(file_) << "chosen";
  }
  void TearDown() override {
    fs::remove(file_);
    MshtmlFixture::TearDown();
  }

  // The tab shows `page` (served with `html`); its element by id.
  void Show(const std::string& page, const std::string& html) {
    a_->Page(page, html);
    CComPtr<IWebBrowser2> browser = BrowserOf(DocumentOf(ContentWindow()));
    ASSERT_TRUE(browser);
    ASSERT_EQ(browser->Navigate(CComBSTR(Utf8ToWide(a_->Url(page)).c_str()), nullptr, nullptr, nullptr, nullptr), S_OK);
    for (int i = 0; i < 100 && !Element(L"f1"); ++i) Sleep(100);
    ASSERT_TRUE(Element(L"f1"));
  }
  CComPtr<IHTMLElement> Element(const wchar_t* id) {
    CComPtr<IHTMLDocument2> document = DocumentOf(ContentWindow());
    CComQIPtr<IHTMLDocument3> document3(document);
    CComPtr<IHTMLElement> element;
    if (document3) document3->getElementById(CComBSTR(id), &element);
    return element;
  }
  // Runs the messages of this thread until `done` or the time is up.
  static bool PumpUntil(const std::function<bool()>& done, int ms) {
    for (ULONGLONG end = GetTickCount64() + ms; GetTickCount64() < end;) {
      MSG msg;
      while (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessage(&msg);
      if (done()) return true;
      Sleep(10);
    }
    return done();
  }
  void ChooseFile() { ASSERT_EQ(VlSetFileInputFiles(Element(L"f1"), {Utf8ToWide(file_.string())}), S_OK); }
  void ScriptRaisesChange() {
    CComPtr<IHTMLWindow2> window;
    DocumentOf(ContentWindow())->get_parentWindow(&window);
    CComVariant ignored;
    ASSERT_EQ(window->execScript(CComBSTR(L"var t = document.getElementById('t2');"
                                          L"t.dispatchEvent(new Event('change', {bubbles: true}));"
                                          L"document.getElementById('f1').dispatchEvent(new Event('change'))"),
                                 CComBSTR(L"JScript"), &ignored),
              S_OK);
  }

  fs::path file_;
};

TEST_F(MshtmlListeners, StandardsPageListenerCapturesTheBrowsersEventsOnItsThread) {
  ASSERT_NO_FATAL_FAILURE(Show("events.html", std::string("<!DOCTYPE html><html><body>") + kBody + "</body></html>"));
  CComQIPtr<IEventTarget> box(Element(L"box"));
  ASSERT_TRUE(box);
  Heard heard;
  CComPtr<IDispatch> listener;
  listener.Attach(new CListener(&heard));
  ASSERT_EQ(box->addEventListener(CComBSTR(L"change"), listener, VARIANT_TRUE), S_OK);

  // A page script's event is not the user's.
  ASSERT_NO_FATAL_FAILURE(ScriptRaisesChange());
  PumpUntil([&] { return heard.calls > 0; }, 1500);
  EXPECT_EQ(heard.calls, 0);

  ASSERT_NO_FATAL_FAILURE(ChooseFile());
  ASSERT_TRUE(PumpUntil([&] { return heard.calls > 0; }, 10000));
  EXPECT_EQ(heard.calls, 1);
  EXPECT_EQ(heard.thread, GetCurrentThreadId());
  EXPECT_EQ(heard.args, 2u);
  EXPECT_TRUE(heard.thisNamed);
  EXPECT_EQ(heard.type, L"change");
  EXPECT_EQ(heard.phase, 1);  // caught on the way down, at the box
  EXPECT_EQ(heard.targetId, L"f1");
  EXPECT_EQ(heard.currentTargetId, L"box");
  EXPECT_EQ(heard.srcId, L"f1");
  EXPECT_EQ(heard.bubbles, VARIANT_TRUE);
  std::vector<std::wstring> paths;
  ASSERT_EQ(VlGetFileInputPaths(Element(L"f1"), &paths), S_OK);
  EXPECT_EQ(paths, std::vector<std::wstring>{Utf8ToWide(file_.string())});
  EXPECT_EQ(VlGetFileInputPaths(Element(L"box"), &paths), E_INVALIDARG);

  // Removed (from the box as reached again), it hears nothing more.
  CComQIPtr<IEventTarget> boxAgain(Element(L"box"));
  ASSERT_EQ(boxAgain->removeEventListener(CComBSTR(L"change"), listener, VARIANT_TRUE), S_OK);
  ASSERT_EQ(VlSetFileInputFiles(Element(L"f1"), {}), S_OK);
  PumpUntil([&] { return heard.calls > 1; }, 1500);
  EXPECT_EQ(heard.calls, 1);
}

TEST_F(MshtmlListeners, QuirksPageHasOnlyAttachEvent) {
  ASSERT_NO_FATAL_FAILURE(Show("events-quirks.html", std::string("<html><body>") + kBody + "</body></html>"));
  CComQIPtr<IEventTarget> none(Element(L"box"));
  EXPECT_FALSE(none);
  CComQIPtr<IHTMLElement2> input(Element(L"f1"));
  ASSERT_TRUE(input);
  Heard heard;
  CComPtr<IDispatch> handler;
  handler.Attach(new CListener(&heard));
  VARIANT_BOOL attached = VARIANT_TRUE;
  EXPECT_EQ(input->attachEvent(CComBSTR(L"change"), handler, &attached), S_OK);
  EXPECT_EQ(attached, VARIANT_FALSE);  // the older model's names carry "on"
  ASSERT_EQ(input->attachEvent(CComBSTR(L"onchange"), handler, &attached), S_OK);
  EXPECT_EQ(attached, VARIANT_TRUE);

  ASSERT_NO_FATAL_FAILURE(ScriptRaisesChange());
  ASSERT_NO_FATAL_FAILURE(ChooseFile());
  ASSERT_TRUE(PumpUntil([&] { return heard.calls > 0; }, 10000));
  PumpUntil([&] { return heard.calls > 1; }, 500);
  EXPECT_EQ(heard.calls, 1);
  EXPECT_EQ(heard.args, 1u);
  EXPECT_EQ(heard.srcId, L"f1");
  EXPECT_EQ(heard.type, L"change");

  ASSERT_EQ(input->detachEvent(CComBSTR(L"onchange"), handler), S_OK);
  ASSERT_EQ(VlSetFileInputFiles(Element(L"f1"), {}), S_OK);
  PumpUntil([&] { return heard.calls > 1; }, 1500);
  EXPECT_EQ(heard.calls, 1);
}

}  // namespace
