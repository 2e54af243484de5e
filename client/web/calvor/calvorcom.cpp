// Calvor.so: the Chrome bridge's COM object and the library's exports.
#include <array>
#include <mutex>
#include <string>

#include "client/common/config/config.h"
#include "client/common/log/log.h"
#include "client/common/objecttype/objecttype.h"
#include "client/common/text/textutil.h"
#include "client/web/calvor/chromeproxy.h"
#include "client/web/calvor/websocketmanager.h"
#include "client/web/webcommon/chrome/chromejson.h"
#include "client/web/webcommon/chrome/icalvorcom.h"
#include "platform/base/module.h"
#include "platform/base/wide.h"
#include "platform/com/object.h"
#include "platform/com/server.h"
#include "platform/com/smartptr.h"
#include "platform/xml/xml_dom.h"

namespace {

// The usage-event reporter reads the configuration on the module's first ERROR line; it is
// freed with the module, which is unloaded when its last object goes.
struct SConfigRelease {
  ~SConfigRelease() { CConfig::FreeInstance(); }
} g_configRelease;

// The identification templates, in the order of ObjectIdentification.xml's types.
enum TemplateIndex {
  T_BROWSER,
  T_PAGE,
  T_FRAME,
  T_IMAGE,
  T_LINK,
  T_VIEWLINK,
  T_WEBAREA,
  T_WEBBUTTON,
  T_WEBCHECKBOX,
  T_WEBEDIT,
  T_WEBELEMENT,
  T_WEBFILE,
  T_WEBLIST,
  T_WEBRADIO,
  T_WEBTABLE,
  T_WEBDIALOG,
  T_COUNT
};

const wchar_t* const kTemplateNames[T_COUNT] = {
    L"Browser",     L"Page",    L"Frame",      L"Image",   L"Link",    L"ViewLink", L"WebArea",  L"WebButton",
    L"WebCheckBox", L"WebEdit", L"WebElement", L"WebFile", L"WebList", L"WebRadio", L"WebTable", L"WebDialog"};

// The template of an element kind; T_COUNT for kinds the bridge does not describe.
TemplateIndex TemplateOfKind(int32_t kind) {
  switch (kind) {
    case OBJECT_TYPE_FRAME: return T_FRAME;
    case OBJECT_TYPE_IMAGE: return T_IMAGE;
    case OBJECT_TYPE_LINK: return T_LINK;
    case OBJECT_TYPE_WEBAREA: return T_WEBAREA;
    case OBJECT_TYPE_WEBBUTTON: return T_WEBBUTTON;
    case OBJECT_TYPE_WEBCHECKBOX: return T_WEBCHECKBOX;
    case OBJECT_TYPE_WEBEDIT: return T_WEBEDIT;
    case OBJECT_TYPE_WEBELEMENT: return T_WEBELEMENT;
    case OBJECT_TYPE_WEBFILE: return T_WEBFILE;
    case OBJECT_TYPE_WEBLIST: return T_WEBLIST;
    case OBJECT_TYPE_WEBRADIO: return T_WEBRADIO;
    case OBJECT_TYPE_WEBTABLE: return T_WEBTABLE;
    default: return T_COUNT;
  }
}

// The template of an element by its tag and type; T_COUNT (logged) for kinds the bridge
// does not describe. A file input is described as a file box, with its own template.
TemplateIndex ElementTemplate(std::wstring_view tag, std::wstring_view type, int32_t* kind) {
  *kind = GetObjectTypeByTag(tag, type);
  if (EqualsIgnoringCase(tag, L"input") && EqualsIgnoringCase(type, L"file")) *kind = OBJECT_TYPE_WEBFILE;
  VL_LOG_INFO("test object type is " + std::to_string(*kind));
  TemplateIndex index = TemplateOfKind(*kind);
  if (index == T_COUNT) VL_LOG_ERROR("no description of object type " + std::to_string(*kind) + " in Chrome");
  return index;
}

// How many live bridge objects have started the server: the last of them to go stops it, so
// a loader that is destroyed leaves the port free (an explicit StopServer still stops it at once).
std::mutex g_servingLock;
int g_serving = 0;

HRESULT ReturnText(HRESULT hr, const std::wstring& text, BSTR* out) {
  if (SUCCEEDED(hr)) *out = SysAllocStringView(text);
  return hr;
}

class CCalvorCom : public CComObjectRoot, public CDispatchImpl<ICalvorCom>, public CSupportErrorInfoImpl<ICalvorCom> {
 public:
  static constexpr CoClassInfo kClassInfo = {CLSID_CalvorCom, nullptr,         0,           L"CalvorCom Class",
                                             L"Apartment",    LIBID_CalvorLib, APPID_Calvor};
  using Interfaces = InterfaceList<ICalvorCom, ISupportErrorInfo>;

  // Reads the identification templates beside the library; creation succeeds without them.
  HRESULT FinalConstruct() {
    std::string path = ThisModuleFolder() + "/ObjectIdentification.xml";
    XmlDocument document;
    HRESULT hr = XmlDocument::Load(path, &document);
    if (hr == HRESULT_FROM_WIN32(ERROR_FILE_NOT_FOUND)) {
      VL_LOG_ERROR("ObjectIdentification.xml Faile Not Exist.");
      return S_OK;
    }
    if (FAILED(hr)) {
      VL_LOG_ERROR("Open ObjectIdentification.xml File Failed.");
      return S_OK;
    }
    for (int i = 0; i < T_COUNT; ++i) {
      XmlNode node = document.AsNode().SelectSingleNode(std::wstring(L"//root/user/Env/Object[@name='") +
                                                        kTemplateNames[i] + L"']");
      if (node.IsNull()) {
        VL_LOG_ERROR("Action With ObjectIdentification.xml Faield.");
        break;
      }
      m_templates[i] = node.Xml();
    }
    return S_OK;
  }

  void FinalRelease() {
    std::lock_guard<std::mutex> hold(g_servingLock);
    if (m_serving && --g_serving == 0) CWebSocketManager::GetInstance()->StopServer();
  }

  STDMETHODIMP StartServer(LONG) override {
    VL_LOG_ENTER();
    std::lock_guard<std::mutex> hold(g_servingLock);
    if (!CWebSocketManager::GetInstance()->StartServer()) return E_FAIL;
    if (!m_serving) ++g_serving;
    m_serving = true;
    return S_OK;
  }

  STDMETHODIMP StopServer() override {
    VL_LOG_ENTER();
    std::lock_guard<std::mutex> hold(g_servingLock);
    CWebSocketManager::GetInstance()->StopServer();
    if (m_serving) --g_serving;
    m_serving = false;
    return S_OK;
  }

  STDMETHODIMP SendJson(BSTR request, BSTR* reply) override {
    VL_LOG_ENTER();
    if (!request || !reply) {
      VL_LOG_ERROR("invalid input params.");
      return E_FAIL;
    }
    std::wstring answer;
    HRESULT hr = CWebSocketManager::GetInstance()->SendJson(BstrView(request), &answer);
    *reply = SysAllocStringView(answer);
    return hr;
  }

  STDMETHODIMP GetElementXml(BSTR tag, BSTR type, BSTR layers, BSTR* xml) override {
    VL_LOG_ENTER();
    if (!tag || !type || !layers || !xml) {
      VL_LOG_ERROR("invalid input params.");
      return E_FAIL;
    }
    int32_t kind = 0;
    TemplateIndex index = ElementTemplate(BstrView(tag), BstrView(type), &kind);
    if (index == T_COUNT) return E_CALVOR_UNKNOWN_ELEMENT_TYPE;
    std::wstring text;
    HRESULT hr = CChromeElementProxy::GetElementXml(std::wstring(BstrView(layers)), m_templates[index],
                                                    GetObjectTypeName(kind), &text);
    return ReturnText(hr, text, xml);
  }

  STDMETHODIMP GetElementXmlFromInfo(BSTR tag, BSTR type, BSTR layers, BSTR info, BSTR* xml) override {
    VL_LOG_ENTER();
    if (!tag || !type || !layers || !info || !xml) {
      VL_LOG_ERROR("invalid input params.");
      return E_FAIL;
    }
    Json::Value facts;
    if (!ParseJsonObject(WideToUtf8(std::wstring(BstrView(info))), &facts)) {
      VL_LOG_ERROR("element info is not a JSON object.");
      return E_INVALIDARG;
    }
    int32_t kind = 0;
    TemplateIndex index = ElementTemplate(BstrView(tag), BstrView(type), &kind);
    if (index == T_COUNT) return E_CALVOR_UNKNOWN_ELEMENT_TYPE;
    std::wstring text;
    HRESULT hr = CChromeElementProxy::GetElementXmlFromInfo(facts, m_templates[index], GetObjectTypeName(kind), &text);
    return ReturnText(hr, text, xml);
  }

  STDMETHODIMP GetBrowserXml(BSTR, BSTR* xml) override {
    VL_LOG_ENTER();
    if (!xml) return E_POINTER;
    std::wstring text;
    return ReturnText(CChromeBrowserProxy::GetBrowserXml(m_templates[T_BROWSER], &text), text, xml);
  }

  STDMETHODIMP GetPageXml(BSTR, BSTR* xml) override {
    VL_LOG_ENTER();
    if (!xml) return E_POINTER;
    std::wstring text;
    return ReturnText(CChromePageProxy::GetPageXml(m_templates[T_PAGE], &text), text, xml);
  }

  STDMETHODIMP GetWebDialogXml(BSTR prompt_text, BSTR accept, BSTR* xml) override {
    VL_LOG_ENTER();
    if (!xml) return E_POINTER;
    std::wstring text;
    HRESULT hr = CChromeDialogProxy::GetWebDialogXml(m_templates[T_WEBDIALOG], std::wstring(BstrView(prompt_text)),
                                                     std::wstring(BstrView(accept)), &text);
    return ReturnText(hr, text, xml);
  }

  // The listener replaces (and releases) any earlier one; null removes it.
  STDMETHODIMP AddEventListener(IDispatch* listener) override {
    VL_LOG_ENTER();
    CWebSocketManager::Listener relay;
    if (listener) {
      CComPtr<IDispatch> held(listener);
      relay = [held](const std::wstring& text) {
        DISPPARAMS none = {};
        VARIANT result;
        VariantInit(&result);
        result.vt = VT_BSTR;
        result.bstrVal = SysAllocStringView(text);
        EXCEPINFO exception = {};
        held->Invoke(DISPID_VALUE, IID_NULL, LOCALE_USER_DEFAULT, DISPATCH_METHOD, &none, &result, &exception, nullptr);
        ClearExcepInfo(&exception);
        VariantClear(&result);
      };
    }
    CWebSocketManager::GetInstance()->AddEventListener(std::move(relay));
    return S_OK;
  }

  STDMETHODIMP IsConnected(VARIANT_BOOL* connected) override {
    if (!connected) return E_POINTER;
    *connected = CWebSocketManager::GetInstance()->IsConnected() ? VARIANT_TRUE : VARIANT_FALSE;
    return S_OK;
  }

 private:
  std::array<std::wstring, T_COUNT> m_templates;
  bool m_serving = false;  // this object started the server
};

}  // namespace

VL_EXPORT_COM_SERVER(CCalvorCom)
