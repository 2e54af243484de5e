#include "platform/mshtml/tests/mshtml_fixture.h"

CPrivateRuntimeDir& MshtmlTestRuntime() {
  static CPrivateRuntimeDir runtime("vl-ie-test", 500);
  return runtime;
}

void MshtmlFixture::SetUp() {
  runtime_ = &MshtmlTestRuntime();
  ASSERT_TRUE(runtime_->ok());
  a_ = std::make_unique<CFixtureSite>();
  b_ = std::make_unique<CFixtureSite>();
  a_->Page("index.html",
           "<!DOCTYPE html><html><head><title>Page A</title></head>"
           "<body style='margin:0'><p id='p1'>Hello A</p><input id='t1' type='text' value='v'>"
           "<input id='c1' type='checkbox'>"
           "<iframe id='fa' name='fa' src='/framea.html' style='width:200px;height:100px'></iframe>"
           "<iframe id='fb' name='fb' src='" +
               b_->Url("frameb.html") +
               "' style='width:200px;height:100px'></iframe>"
               "</body></html>");
  a_->Page("framea.html", "<html><head><title>Frame A</title></head><body><p id='pa'>In A</p></body></html>");
  a_->Page("other.html", "<html><head><title>Other</title></head><body>other</body></html>");
  b_->Page("frameb.html", "<html><head><title>Frame B</title></head><body><p id='pb'>In B</p></body></html>");
  launcher_ = std::make_unique<CLauncherProcess>(std::vector<std::string>{"-nohome", a_->Url("index.html")});
  ASSERT_FALSE(launcher_->WaitForTabs(1).empty()) << "the launcher published no tab";
}

void MshtmlFixture::TearDown() {
  launcher_.reset();
  a_.reset();
  b_.reset();
}

HWND MshtmlFixture::ContentWindow() { return FirstContentWindow(); }

CComPtr<IHTMLDocument2> MshtmlFixture::DocumentOf(HWND content) {
  return DocumentOfContentWindow<IHTMLDocument2>(content);
}

CComPtr<IWebBrowser2> MshtmlFixture::BrowserOf(IUnknown* object) {
  CComPtr<IServiceProvider> services;
  CComPtr<IWebBrowser2> browser;
  if (object && SUCCEEDED(object->QueryInterface(IID_OF(IServiceProvider), reinterpret_cast<void**>(&services)))) {
    services->QueryService(IID_IWebBrowserApp, IID_OF(IWebBrowser2), reinterpret_cast<void**>(&browser));
  }
  return browser;
}

void MshtmlLinksFixture::SetUp() {
  MshtmlFixture::SetUp();
  a_->Page("links.html",
           "<html><body><a id='out' href='/other.html' target='_blank'>out</a>"
           "<a id='link' href='/other.html'><b><span id='inner'>inner</span></b></a><span id='free'>free</span>"
           "</body></html>");
  browser_ = BrowserOf(DocumentOf(ContentWindow()));
  ASSERT_TRUE(browser_);
  ASSERT_EQ(S_OK, browser_->Navigate(CComBSTR(Utf8ToWide(a_->Url("links.html")).c_str()), nullptr, nullptr, nullptr,
                                     nullptr));
  ASSERT_TRUE(WaitFor([&] {
    CComPtr<IDispatch> document;
    browser_->get_Document(&document);
    return document && ElementById(document, L"out");
  }));
}

void MshtmlLinksFixture::ClickOut() {
  CComPtr<IDispatch> document;
  ASSERT_EQ(S_OK, browser_->get_Document(&document));
  CComPtr<IHTMLElement> out = ElementById(document, L"out");
  ASSERT_TRUE(out);
  ASSERT_EQ(S_OK, out->click());
}
