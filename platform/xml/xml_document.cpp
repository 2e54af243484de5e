// Documents: the holder that owns them, safe parsing, serialisation and saving.
#include <fcntl.h>
#include <libxml/parser.h>
#include <libxml/parserInternals.h>
#include <libxml/xmlsave.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <mutex>

#include "platform/base/wide.h"
#include "platform/xml/xml_internal.h"
#include "platform/xml/xml_text.h"

namespace vl_xml {
namespace {

void FreeSubtree(xmlNodePtr n) {
  if (n->type == XML_ATTRIBUTE_NODE)
    xmlFreeProp(reinterpret_cast<xmlAttrPtr>(n));
  else
    xmlFreeNode(n);
}

xmlNodePtr RootOf(xmlNodePtr n) {
  while (n->parent) n = n->parent;
  return n;
}

void SilentGeneric(void*, const char*, ...) {}

void RecordStructured(void*, xmlErrorPtr error) {
  if (error && error->level >= XML_ERR_ERROR && error->message) {
    std::wstring text = Utf8ToWide(error->message);
    while (!text.empty() && (text.back() == L'\n' || text.back() == L' ')) text.pop_back();
    SetLastDetail(std::move(text));
  }
}

// External entities and external DTD subsets are never fetched, whatever the document asks.
xmlParserInputPtr RefuseEntity(void*, const xmlChar*, const xmlChar*) { return nullptr; }
void IgnoreExternalSubset(void*, const xmlChar*, const xmlChar*, const xmlChar*) {}

bool IsBlankText(const xmlChar* s) {
  if (!s) return true;
  for (; *s; ++s)
    if (*s != ' ' && *s != '\t' && *s != '\n' && *s != '\r') return false;
  return true;
}

// Blank text between elements is not part of the document, as the callers expect.
void StripBlankText(xmlNodePtr root) {
  std::vector<xmlNodePtr> stack{root};
  while (!stack.empty()) {
    xmlNodePtr n = stack.back();
    stack.pop_back();
    for (xmlNodePtr c = n->children; c;) {
      xmlNodePtr next = c->next;
      if (c->type == XML_TEXT_NODE && IsBlankText(c->content) && xmlNodeGetSpacePreserve(n) != 1) {
        xmlUnlinkNode(c);
        xmlFreeNode(c);
      } else if (c->type == XML_ELEMENT_NODE) {
        stack.push_back(c);
      }
      c = next;
    }
  }
}

// Whether the text begins with an XML declaration (after a byte-order mark).
bool StartsWithDeclaration(std::string_view b) {
  auto ascii = [&](size_t offset, size_t step) {
    const char* decl = "<?xml";
    for (size_t i = 0; i < 5; ++i)
      if (offset + i * step >= b.size() || b[offset + i * step] != decl[i]) return false;
    return true;
  };
  if (b.size() >= 3 && b.compare(0, 3, "\xEF\xBB\xBF") == 0) return ascii(3, 1);
  if (b.size() >= 2 && static_cast<unsigned char>(b[0]) == 0xFF && static_cast<unsigned char>(b[1]) == 0xFE)
    return ascii(2, 2);
  if (b.size() >= 2 && static_cast<unsigned char>(b[0]) == 0xFE && static_cast<unsigned char>(b[1]) == 0xFF)
    return ascii(3, 2);
  return ascii(0, 1);
}

// Reads `name="value"` pairs of a declaration; FALSE on anything else.
bool ReadPseudoAttributes(std::wstring_view data, std::vector<std::pair<std::wstring, std::wstring>>* out) {
  size_t i = 0;
  auto blanks = [&] {
    while (i < data.size() && (data[i] == L' ' || data[i] == L'\t' || data[i] == L'\r' || data[i] == L'\n')) ++i;
  };
  for (blanks(); i < data.size(); blanks()) {
    size_t start = i;
    while (i < data.size() && data[i] != L'=' && data[i] != L' ') ++i;
    std::wstring name(data.substr(start, i - start));
    blanks();
    if (name.empty() || i >= data.size() || data[i] != L'=') return false;
    ++i;
    blanks();
    if (i >= data.size() || (data[i] != L'"' && data[i] != L'\'')) return false;
    wchar_t quote = data[i++];
    size_t end = data.find(quote, i);
    if (end == std::wstring_view::npos) return false;
    out->emplace_back(name, std::wstring(data.substr(i, end - i)));
    i = end + 1;
  }
  return true;
}

}  // namespace

HRESULT ReadWholeFile(const std::string& path, std::string* bytes) {
  int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    if (errno == ENOENT || errno == ENOTDIR) return HRESULT_FROM_WIN32(ERROR_FILE_NOT_FOUND);
    return errno == EACCES ? E_ACCESSDENIED : E_FAIL;
  }
  struct stat st;
  if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    close(fd);
    return HRESULT_FROM_WIN32(ERROR_FILE_NOT_FOUND);
  }
  bytes->clear();
  char buf[65536];
  for (;;) {
    ssize_t n = read(fd, buf, sizeof buf);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      close(fd);
      return E_FAIL;
    }
    if (n == 0) break;
    bytes->append(buf, static_cast<size_t>(n));
  }
  close(fd);
  return S_OK;
}

DocHolder::~DocHolder() {
  for (xmlNodePtr n : floating) FreeSubtree(n);
  xmlFreeDoc(doc);
}

void DocHolder::Drop(xmlNodePtr n) {
  auto it = handles.find(n);
  if (it == handles.end() || --it->second > 0) return;
  handles.erase(it);
  if (!floating.empty()) {
    xmlNodePtr root = RootOf(n);
    if (floating.count(root)) Collect(root);
  }
}

void DocHolder::Float(xmlNodePtr n) {
  floating.insert(n);
  ++generation;
}

void DocHolder::Collect(xmlNodePtr root) {
  if (!floating.count(root)) return;
  if (!handles.empty()) {
    std::vector<xmlNodePtr> stack{root};
    while (!stack.empty()) {
      xmlNodePtr n = stack.back();
      stack.pop_back();
      if (handles.count(n)) return;
      if (n->type == XML_ELEMENT_NODE)
        for (xmlAttrPtr a = n->properties; a; a = a->next) stack.push_back(reinterpret_cast<xmlNodePtr>(a));
      if (n->type == XML_ELEMENT_NODE || n->type == XML_DOCUMENT_FRAG_NODE)
        for (xmlNodePtr c = n->children; c; c = c->next) stack.push_back(c);
    }
  }
  floating.erase(root);
  FreeSubtree(root);
}

void InitLibrary() {
  static std::once_flag once;
  std::call_once(once, [] { xmlInitParser(); });
}

QuietErrors::QuietErrors()
    : genericContext_(xmlGenericErrorContext),
      generic_(xmlGenericError),
      structuredContext_(xmlStructuredErrorContext),
      structured_(xmlStructuredError) {
  xmlSetGenericErrorFunc(nullptr, SilentGeneric);
  xmlSetStructuredErrorFunc(nullptr, RecordStructured);
}

QuietErrors::~QuietErrors() {
  xmlSetGenericErrorFunc(genericContext_, generic_);
  xmlSetStructuredErrorFunc(structuredContext_, structured_);
}

std::string ToUtf8(std::wstring_view text) { return WideToUtf8(text); }

std::wstring FromXmlChar(const xmlChar* text) {
  return text ? Utf8ToWide(reinterpret_cast<const char*>(text)) : std::wstring();
}

XmlDocument AdoptDocument(xmlDocPtr doc) {
  auto* holder = new DocHolder(doc);
  return Access::MakeDocument(holder);
}

HRESULT ParseSafely(std::string_view bytes, const char* url, const char* encoding, bool keepBlanks, xmlDocPtr* out) {
  InitLibrary();
  if (bytes.size() > static_cast<size_t>(INT_MAX)) return E_INVALIDARG;
  QuietErrors quiet;
  xmlParserCtxtPtr ctxt = xmlNewParserCtxt();
  if (!ctxt) return E_OUTOFMEMORY;
  ctxt->sax->resolveEntity = RefuseEntity;
  ctxt->sax->externalSubset = IgnoreExternalSubset;
  // No XML_PARSE_NOENT, XML_PARSE_DTDLOAD, XML_PARSE_DTDATTR or XML_PARSE_DTDVALID.
  const int options = XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING;
  xmlDocPtr doc = xmlCtxtReadMemory(ctxt, bytes.data(), static_cast<int>(bytes.size()), url, encoding, options);
  HRESULT hr = S_OK;
  if (!doc || !ctxt->wellFormed) {
    xmlErrorPtr error = xmlCtxtGetLastError(ctxt);
    std::wstring detail = error && error->message ? Utf8ToWide(error->message) : L"not well-formed";
    while (!detail.empty() && detail.back() == L'\n') detail.pop_back();
    if (error) detail += L" (line " + std::to_wstring(error->line) + L")";
    SetLastDetail(std::move(detail));
    if (doc) xmlFreeDoc(doc);
    doc = nullptr;
    hr = E_FAIL;
  }
  xmlFreeParserCtxt(ctxt);
  if (FAILED(hr)) return hr;
  if (!EntityExpansionWithinBound(doc)) {
    SetLastDetail(L"entity references expand beyond the limit of the XML layer");
    xmlFreeDoc(doc);
    return E_FAIL;
  }
  if (!keepBlanks) StripBlankText(reinterpret_cast<xmlNodePtr>(doc));
  *out = doc;
  return S_OK;
}

std::string Serialize(xmlDocPtr doc, xmlNodePtr node, bool indent, const char* encoding, bool declaration,
                      HRESULT* hr) {
  QuietErrors quiet;
  *hr = S_OK;
  xmlBufferPtr buffer = xmlBufferCreate();
  if (!buffer) {
    *hr = E_OUTOFMEMORY;
    return {};
  }
  int options = (indent ? XML_SAVE_FORMAT : 0) | (declaration ? 0 : XML_SAVE_NO_DECL);
  xmlSaveCtxtPtr save = xmlSaveToBuffer(buffer, encoding, options);
  if (!save) {
    xmlBufferFree(buffer);
    *hr = E_INVALIDARG;  // an encoding the converter does not know
    return {};
  }
  long written = node == reinterpret_cast<xmlNodePtr>(doc) ? xmlSaveDoc(save, doc) : xmlSaveTree(save, node);
  int closed = xmlSaveClose(save);
  std::string out;
  if (written < 0 || closed < 0)
    *hr = E_FAIL;
  else
    out.assign(reinterpret_cast<const char*>(xmlBufferContent(buffer)), static_cast<size_t>(xmlBufferLength(buffer)));
  xmlBufferFree(buffer);
  // An attribute is written with the blank that separates it from its element.
  if (node->type == XML_ATTRIBUTE_NODE && !out.empty() && out[0] == ' ') out.erase(0, 1);
  return out;
}

}  // namespace vl_xml

using namespace vl_xml;

XmlDocument::XmlDocument(DocHolder* holder) : holder_(holder) {
  if (holder_) holder_->AddRef();
}

XmlDocument::XmlDocument(const XmlDocument& other) : holder_(other.holder_) {
  if (holder_) holder_->AddRef();
}

XmlDocument::XmlDocument(XmlDocument&& other) noexcept : holder_(other.holder_) { other.holder_ = nullptr; }

XmlDocument& XmlDocument::operator=(const XmlDocument& other) {
  XmlDocument copy(other);
  std::swap(holder_, copy.holder_);
  return *this;
}

XmlDocument& XmlDocument::operator=(XmlDocument&& other) noexcept {
  std::swap(holder_, other.holder_);
  return *this;
}

XmlDocument::~XmlDocument() {
  if (holder_) holder_->Release();
}

XmlDocument XmlDocument::CreateNew() {
  InitLibrary();
  xmlDocPtr doc = xmlNewDoc(BAD_CAST "1.0");
  return doc ? AdoptDocument(doc) : XmlDocument();
}

HRESULT XmlDocument::Load(const std::string& path, XmlDocument* out) {
  std::string file = path;
  if (file.compare(0, 7, "file://") == 0) file.erase(0, 7);
  // Documents come from local files only.
  size_t scheme = file.find("://");
  if (scheme != std::string::npos && file.find('/') > scheme) return E_ACCESSDENIED;
  std::string bytes;
  HRESULT hr = ReadWholeFile(file, &bytes);
  if (FAILED(hr)) return hr;
  xmlDocPtr doc = nullptr;
  hr = ParseSafely(bytes, file.c_str(), nullptr, false, &doc);
  if (FAILED(hr)) return hr;
  XmlDocument result = AdoptDocument(doc);
  result.holder_->hasDeclaration = StartsWithDeclaration(bytes);
  result.holder_->url = file;
  *out = std::move(result);
  return S_OK;
}

HRESULT XmlDocument::LoadXml(std::wstring_view text, XmlDocument* out) { return LoadXmlUtf8(ToUtf8(text), out); }

HRESULT XmlDocument::LoadXmlUtf8(std::string_view text, XmlDocument* out) {
  xmlDocPtr doc = nullptr;
  // The text is already decoded: a declared encoding does not apply to it.
  HRESULT hr = ParseSafely(text, nullptr, "UTF-8", false, &doc);
  if (FAILED(hr)) return hr;
  XmlDocument result = AdoptDocument(doc);
  result.holder_->hasDeclaration = StartsWithDeclaration(text);
  *out = std::move(result);
  return S_OK;
}

XmlNode XmlDocument::AsNode() const {
  return holder_ ? Access::MakeNode(holder_, reinterpret_cast<xmlNodePtr>(holder_->doc)) : XmlNode();
}

XmlNode XmlDocument::DocumentElement() const {
  return holder_ ? Access::MakeNode(holder_, xmlDocGetRootElement(holder_->doc)) : XmlNode();
}

HRESULT XmlDocument::SetXmlDeclaration(std::wstring_view data) {
  if (!holder_) return E_POINTER;
  std::vector<std::pair<std::wstring, std::wstring>> pairs;
  if (!ReadPseudoAttributes(data, &pairs)) return E_INVALIDARG;
  std::wstring version = L"1.0", encoding;
  int standalone = -1;
  for (const auto& [name, value] : pairs) {
    if (name == L"version")
      version = value;
    else if (name == L"encoding")
      encoding = value;
    else if (name == L"standalone" && (value == L"yes" || value == L"no"))
      standalone = value == L"yes" ? 1 : 0;
    else
      return E_INVALIDARG;
  }
  xmlDocPtr doc = holder_->doc;
  xmlFree(const_cast<xmlChar*>(doc->version));
  doc->version = xmlStrdup(X(ToUtf8(version)));
  xmlFree(const_cast<xmlChar*>(doc->encoding));
  doc->encoding = encoding.empty() ? nullptr : xmlStrdup(X(ToUtf8(encoding)));
  doc->standalone = standalone;
  holder_->hasDeclaration = true;
  return S_OK;
}

bool XmlDocument::HasXmlDeclaration() const { return holder_ && holder_->hasDeclaration; }

std::wstring XmlDocument::Xml() const {
  if (!holder_) return {};
  HRESULT hr;
  xmlDocPtr doc = holder_->doc;
  std::string body = Serialize(doc, reinterpret_cast<xmlNodePtr>(doc), false, "UTF-8", false, &hr);
  if (FAILED(hr)) return {};
  if (!holder_->hasDeclaration) return Utf8ToWide(body);
  // The text is no longer encoded: its declaration names no encoding.
  std::string decl = "<?xml version=\"";
  decl += doc->version ? reinterpret_cast<const char*>(doc->version) : "1.0";
  decl += "\"";
  if (doc->standalone == 1 || doc->standalone == 0)
    decl += doc->standalone ? " standalone=\"yes\"" : " standalone=\"no\"";
  decl += "?>\n";
  return Utf8ToWide(decl + body);
}

HRESULT XmlDocument::ToBytes(std::string* out, bool indent, std::string_view encoding) const {
  if (!holder_) return E_POINTER;
  xmlDocPtr doc = holder_->doc;
  std::string enc(encoding);
  if (enc.empty()) enc = doc->encoding ? reinterpret_cast<const char*>(doc->encoding) : "UTF-8";
  bool declaration = indent || holder_->hasDeclaration;
  HRESULT hr;
  std::string bytes = Serialize(doc, reinterpret_cast<xmlNodePtr>(doc), indent, enc.c_str(), declaration, &hr);
  if (SUCCEEDED(hr)) out->swap(bytes);
  return hr;
}

HRESULT XmlDocument::Save(const std::string& path) const {
  std::string bytes;
  HRESULT hr = ToBytes(&bytes, false);
  return FAILED(hr) ? hr : XmlWriteFileReplacing(path, bytes);
}

HRESULT XmlDocument::SaveFormatted(const std::string& path, std::string_view encoding) const {
  std::string bytes;
  HRESULT hr = ToBytes(&bytes, true, encoding.empty() ? std::string_view("UTF-8") : encoding);
  return FAILED(hr) ? hr : XmlWriteFileReplacing(path, bytes);
}

std::string XmlDocument::Url() const { return holder_ ? holder_->url : std::string(); }

HRESULT XmlDocument::SetSelectionNamespaces(std::wstring_view declarations) {
  if (!holder_) return E_POINTER;
  std::vector<std::pair<std::wstring, std::wstring>> pairs;
  if (!ReadPseudoAttributes(declarations, &pairs)) return E_INVALIDARG;
  std::vector<std::pair<std::string, std::string>> table;
  for (const auto& [name, uri] : pairs) {
    if (name == L"xmlns") continue;  // XPath 1.0 has no default namespace
    if (name.compare(0, 6, L"xmlns:") != 0 || name.size() == 6) return E_INVALIDARG;
    table.emplace_back(ToUtf8(name.substr(6)), ToUtf8(uri));
  }
  holder_->selectionNs = std::move(table);
  holder_->selectionNsText = std::wstring(declarations);
  return S_OK;
}

std::wstring XmlDocument::SelectionNamespaces() const { return holder_ ? holder_->selectionNsText : std::wstring(); }

XmlDocument XmlDocument::Clone() const {
  if (!holder_) return XmlDocument();
  xmlDocPtr copy = xmlCopyDoc(holder_->doc, 1);
  if (!copy) return XmlDocument();
  XmlDocument result = AdoptDocument(copy);
  result.holder_->hasDeclaration = holder_->hasDeclaration;
  return result;
}
