#include "platform/xml/xml_xslt.h"

#include <libxml/parser.h>
#include <libxslt/documents.h>
#include <libxslt/security.h>
#include <libxslt/transform.h>
#include <libxslt/variables.h>
#include <libxslt/xslt.h>
#include <libxslt/xsltInternals.h>
#include <libxslt/xsltutils.h>

#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <utility>
#include <vector>

#include "platform/base/wide.h"
#include "platform/xml/xml_internal.h"
#include "platform/xml/xml_text.h"

namespace {

using namespace vl_xml;

xsltSecurityPrefsPtr g_security = nullptr;
xsltDocLoaderFunc g_libraryLoader = nullptr;

void RecordXsltError(void*, const char* format, ...) {
  char buf[1024];
  va_list args;
  va_start(args, format);
  vsnprintf(buf, sizeof buf, format, args);
  va_end(args);
  std::wstring text = Utf8ToWide(buf);
  while (!text.empty() && text.back() == L'\n') text.pop_back();
  if (!text.empty()) SetLastDetail(std::move(text));
}

bool IsLocal(const xmlChar* uri) {
  if (!uri) return false;
  const char* s = reinterpret_cast<const char*>(uri);
  const char* colon = strstr(s, "://");
  return !colon || strncmp(s, "file://", 7) == 0;
}

// Documents and stylesheets that a transformation loads: local only, parsed without
// entity substitution or DTD loading whatever the engine asks for, and within the bound
// on entity expansion.
xmlDocPtr SafeLoader(const xmlChar* uri, xmlDictPtr dict, int options, void* ctxt, xsltLoadType type) {
  if (!IsLocal(uri)) return nullptr;
  options &= ~(XML_PARSE_NOENT | XML_PARSE_DTDLOAD | XML_PARSE_DTDATTR | XML_PARSE_DTDVALID | XML_PARSE_XINCLUDE);
  options |= XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING;
  xmlDocPtr doc = g_libraryLoader(uri, dict, options, ctxt, type);
  if (doc && !EntityExpansionWithinBound(doc)) {
    xmlFreeDoc(doc);
    return nullptr;
  }
  return doc;
}

void InitXslt() {
  static std::once_flag once;
  std::call_once(once, [] {
    InitLibrary();
    xsltInit();
    xsltSetGenericErrorFunc(nullptr, RecordXsltError);
    g_libraryLoader = xsltDocDefaultLoader;
    xsltSetLoaderFunc(SafeLoader);
    g_security = xsltNewSecurityPrefs();
    xsltSetSecurityPrefs(g_security, XSLT_SECPREF_WRITE_FILE, xsltSecurityForbid);
    xsltSetSecurityPrefs(g_security, XSLT_SECPREF_CREATE_DIRECTORY, xsltSecurityForbid);
    xsltSetSecurityPrefs(g_security, XSLT_SECPREF_READ_NETWORK, xsltSecurityForbid);
    xsltSetSecurityPrefs(g_security, XSLT_SECPREF_WRITE_NETWORK, xsltSecurityForbid);
    xsltSetDefaultSecurityPrefs(g_security);
  });
}

}  // namespace

struct XslTransform::Impl {
  xsltStylesheetPtr style = nullptr;
  std::vector<std::pair<std::string, std::string>> parameters;  // name ({uri}local), value
  ~Impl() {
    if (style) xsltFreeStylesheet(style);
  }
};

XslTransform::XslTransform() = default;
XslTransform::~XslTransform() = default;

void XslTransform::Close() { impl_.reset(); }

bool XslTransform::IsLoaded() const { return impl_ && impl_->style; }

HRESULT XslTransform::Load(const std::string& stylesheetPath) {
  Close();
  InitXslt();
  std::string bytes;
  HRESULT hr = ReadWholeFile(stylesheetPath, &bytes);
  if (FAILED(hr)) return hr;
  xmlDocPtr doc = nullptr;
  // White space in a stylesheet is the stylesheet's business (xsl:text).
  hr = ParseSafely(bytes, stylesheetPath.c_str(), nullptr, true, &doc);
  if (FAILED(hr)) return hr;
  QuietErrors quiet;
  xsltStylesheetPtr style = xsltParseStylesheetDoc(doc);
  if (!style) {
    xmlFreeDoc(doc);  // left to the caller when compiling fails
    return E_FAIL;
  }
  if (style->errors) {
    xsltFreeStylesheet(style);
    return E_FAIL;
  }
  impl_ = std::make_unique<Impl>();
  impl_->style = style;
  return S_OK;
}

HRESULT XslTransform::AddParameter(std::wstring_view name, std::wstring_view value, std::wstring_view namespaceUri) {
  if (!IsLoaded()) return E_POINTER;
  std::string local = ToUtf8(name);
  if (local.empty() || xmlValidateNCName(X(local), 0) != 0) return E_INVALIDARG;
  std::string key = namespaceUri.empty() ? local : "{" + ToUtf8(namespaceUri) + "}" + local;
  for (auto& p : impl_->parameters) {
    if (p.first == key) {
      p.second = ToUtf8(value);
      return S_OK;
    }
  }
  impl_->parameters.emplace_back(key, ToUtf8(value));
  return S_OK;
}

HRESULT XslTransform::Transform(const XmlDocument& input, std::string* output) const {
  if (!IsLoaded()) return E_POINTER;
  DocHolder* holder = Access::Holder(input);
  if (!holder) return E_POINTER;
  QuietErrors quiet;
  // The engine marks and may strip the nodes of its source: give it a copy.
  xmlDocPtr source = xmlCopyDoc(holder->doc, 1);
  if (!source) return E_OUTOFMEMORY;
  xsltTransformContextPtr ctxt = xsltNewTransformContext(impl_->style, source);
  if (!ctxt) {
    xmlFreeDoc(source);
    return E_OUTOFMEMORY;
  }
  xsltSetCtxtSecurityPrefs(g_security, ctxt);
  xsltSetTransformErrorFunc(ctxt, nullptr, RecordXsltError);
  HRESULT hr = S_OK;
  for (const auto& [name, value] : impl_->parameters)
    if (xsltQuoteOneUserParam(ctxt, X(name), X(value)) != 0) hr = E_INVALIDARG;
  xmlDocPtr result =
      SUCCEEDED(hr) ? xsltApplyStylesheetUser(impl_->style, source, nullptr, nullptr, nullptr, ctxt) : nullptr;
  if (SUCCEEDED(hr) && (!result || ctxt->state != XSLT_STATE_OK)) hr = E_FAIL;
  if (SUCCEEDED(hr)) {
    xmlChar* text = nullptr;
    int length = 0;
    if (xsltSaveResultToString(&text, &length, result, impl_->style) != 0)
      hr = E_FAIL;
    else
      output->assign(text ? reinterpret_cast<const char*>(text) : "", text ? static_cast<size_t>(length) : 0);
    xmlFree(text);
  }
  if (result) xmlFreeDoc(result);
  xsltFreeTransformContext(ctxt);
  xmlFreeDoc(source);
  return hr;
}

HRESULT XslTransform::TransformToFile(const XmlDocument& input, const std::string& path) const {
  std::string bytes;
  HRESULT hr = Transform(input, &bytes);
  return FAILED(hr) ? hr : XmlWriteFileReplacing(path, bytes);
}
