#include "client/web/calvor/chromeproxy.h"

#include <cwchar>
#include <filesystem>

#include "client/common/log/log.h"
#include "client/web/calvor/websocketmanager.h"
#include "client/web/webcommon/chrome/bridgecommand.h"
#include "client/web/webcommon/chrome/chromeprotocol.h"
#include "platform/base/guid.h"
#include "platform/base/module.h"
#include "platform/base/wide.h"
#include "platform/xml/xml_dom.h"

namespace {

int LeadingInt(const std::wstring& text) { return static_cast<int>(std::wcstol(text.c_str(), nullptr, 10)); }

std::wstring Attribute(const XmlNode& node, const wchar_t* name) {
  std::wstring value;
  node.GetAttribute(name, &value);
  return value;
}

void SetAttribute(XmlNode& node, const wchar_t* name, const std::wstring& value) { node.SetAttribute(name, {}, value); }

// Asks the extension for attributes of the element at `layers`; TRUE with the reply's
// resp when it answered with code 0. A failure is logged by the sender or the bridge.
BOOL AskElement(const std::wstring& layers, Json::Value attrs, Json::Value* resp) {
  Json::Value args;
  if (!LayersArgument(layers, &args["layers"])) return FALSE;
  args["attrs"] = std::move(attrs);
  BridgeReply reply = SendBridgeCommand(CWebSocketManager::GetInstance(), BridgeCommand::GetElementInfoByLayer, args);
  if (!reply) return FALSE;
  *resp = std::move(reply.resp);
  return TRUE;
}

// Text answers of an element's facts (and its layers for "xpath") written into the map.
void ReadElementAttrs(const Json::Value& resp, CHashMap* attrs) {
  if (!resp.isObject()) return;
  for (const std::string& member : resp.getMemberNames()) {
    const Json::Value& value = resp[member];
    if (value.isString()) {
      attrs->SetValue(Utf8ToWide(member), Utf8ToWide(value.asString()), 0, 0);
    } else if (member == "xpath" && value.isArray()) {
      LayerPath layer_path;
      for (const Json::Value& layer : value) layer_path.push_back(Utf8ToWide(layer.isString() ? layer.asString() : ""));
      if (layer_path.empty()) VL_LOG_ERROR("input params invalid.");
      std::wstring joined;
      FormatLayers(layer_path, joined);
      attrs->SetValue(L"xpath", joined, 0, 0);
    }
  }
}

// Loads a template and finds its Object and Properties; a missing piece is logged with the caller's own text.
struct Template {
  XmlDocument document;
  XmlNode root;
  XmlNode properties;
};

struct TemplateMessages {
  const char* load;
  const char* root;
  const char* properties;
};

BOOL LoadTemplate(const std::wstring& identification, const wchar_t* properties_xpath, const TemplateMessages& messages,
                  Template* out) {
  if (identification.empty() || FAILED(XmlDocument::LoadXml(identification, &out->document))) {
    VL_LOG_ERROR(messages.load);
    return FALSE;
  }
  out->root = out->document.DocumentElement();
  if (out->root.IsNull()) {
    VL_LOG_ERROR(messages.root);
    return FALSE;
  }
  out->properties = out->root.SelectSingleNode(properties_xpath);
  if (out->properties.IsNull()) {
    VL_LOG_ERROR(messages.properties);
    return FALSE;
  }
  return TRUE;
}

std::vector<XmlNode> Items(const XmlNode& properties) {
  std::vector<XmlNode> items;
  XmlNodeList list = properties.SelectNodes(L"item");
  for (long i = 0; i < list.Length(); ++i) items.push_back(list.Item(i));
  return items;
}

// Browser and page: class, a new name, no picture, and every property emptied.
HRESULT EmptyDescription(const std::wstring& identification, const wchar_t* class_name, const wchar_t* properties_xpath,
                         const TemplateMessages& messages, std::wstring* xml) {
  Template description;
  if (!LoadTemplate(identification, properties_xpath, messages, &description)) return E_FAIL;
  SetAttribute(description.root, L"class", class_name);
  SetAttribute(description.root, L"name", GUID_Generator());
  SetAttribute(description.root, L"ObjImage", L"");
  XmlNodeList children = description.properties.ChildNodes();
  for (long i = 0; i < children.Length(); ++i) {
    XmlNode child = children.Item(i);
    if (child.NodeType() == NODE_ELEMENT) SetAttribute(child, L"value", L"");
  }
  *xml = description.root.Xml();
  return S_OK;
}

}  // namespace

std::wstring GUID_Generator() { return CreateGuidString(); }

BOOL CChromeElementProxy::GetElementAttr(const std::wstring& layers, const std::wstring& name, std::wstring* value) {
  VL_LOG_ENTER();
  Json::Value attrs(Json::arrayValue);
  attrs.append(WideToUtf8(name));
  Json::Value resp;
  if (!AskElement(layers, attrs, &resp)) return FALSE;
  std::string member = WideToUtf8(name);
  if (resp.isObject() && resp[member].isString()) *value = Utf8ToWide(resp[member].asString());
  return TRUE;
}

BOOL CChromeElementProxy::GetElementAttrs(const std::wstring& layers, CHashMap* attrs) {
  VL_LOG_ENTER();
  Json::Value names(Json::arrayValue);
  for (const CHashMap::Entry& entry : attrs->GetEntries()) names.append(WideToUtf8(entry.key));
  Json::Value resp;
  if (!AskElement(layers, names, &resp)) return FALSE;
  ReadElementAttrs(resp, attrs);
  return TRUE;
}

HRESULT CChromeElementProxy::GetElementXml(const std::wstring& layers, const std::wstring& identification,
                                           const std::wstring& className, std::wstring* xml) {
  VL_LOG_ENTER();
  return DescribeElement(
      identification, className, [&layers](CHashMap* attrs) { return GetElementAttrs(layers, attrs); }, xml);
}

HRESULT CChromeElementProxy::GetElementXmlFromInfo(const Json::Value& info, const std::wstring& identification,
                                                   const std::wstring& className, std::wstring* xml) {
  VL_LOG_ENTER();
  return DescribeElement(
      identification, className,
      [&info](CHashMap* attrs) {
        ReadElementAttrs(info, attrs);
        return TRUE;
      },
      xml);
}

HRESULT CChromeElementProxy::DescribeElement(const std::wstring& identification, const std::wstring& className,
                                             const std::function<BOOL(CHashMap*)>& ask, std::wstring* xml) {
  Template description;
  if (!LoadTemplate(
          identification, L"/Object/Properties",
          {"CChromeElementProxy::LoadXml fail3", "CChromeElementProxy::ToXml fail3", "CWebFrameProxy::ToXml fail4"},
          &description))
    return E_FAIL;
  int identtype = LeadingInt(Attribute(description.root, L"identtype"));
  VL_LOG_TRACE("GetElementAttrs Identification Type Is : " + std::to_string(identtype));
  if (description.root.SelectSingleNode(L"/Object/Properties/item[@name=\"index\"]").IsNull()) {
    VL_LOG_ERROR("CWebElementProxy::ToXml fail10");
    return E_FAIL;
  }
  SetAttribute(description.root, L"class", className);

  CHashMap outer;
  outer.Add(CHashMap::Entry(L"outertext", L""));
  if (!ask(&outer)) return E_FAIL;
  SetAttribute(description.root, L"text", outer.GetValue(L"outertext"));
  SetAttribute(description.root, L"name", GUID_Generator());

  std::vector<XmlNode> items = Items(description.properties);
  if (identtype == 0) {
    CHashMap asked;
    for (const XmlNode& item : items) {
      std::wstring name = Attribute(item, L"name");
      if (name == L"html tag" || name == L"xpath") asked.Add(CHashMap::Entry(name, L""));
    }
    if (!ask(&asked)) return E_FAIL;
    for (XmlNode& item : items) {
      std::wstring name = Attribute(item, L"name");
      if (name == L"html tag" || name == L"xpath") SetAttribute(item, L"value", asked.GetValue(name));
    }
  } else if (identtype == 1) {
    for (XmlNode& item : items) {
      std::wstring name = Attribute(item, L"name");
      if (LeadingInt(Attribute(item, L"match")) == 0 && name != L"html tag") continue;
      CHashMap one;
      one.Add(CHashMap::Entry(name, L""));
      if (!ask(&one)) return E_FAIL;
      SetAttribute(item, L"value", one.GetValue(name));
    }
  }
  *xml = description.root.Xml();
  return S_OK;
}

HRESULT CChromeBrowserProxy::GetBrowserXml(const std::wstring& identification, std::wstring* xml) {
  VL_LOG_ENTER();
  return EmptyDescription(identification, L"Browser", L"/Object/Properties",
                          {"GetBrowserAttrs::LoadXml Failed", "GetRoot Failed", "SelectSingleNode Failed"}, xml);
}

HRESULT CChromePageProxy::GetPageXml(const std::wstring& identification, std::wstring* xml) {
  VL_LOG_ENTER();
  return EmptyDescription(
      identification, L"Page", L"//Object/Properties",
      {"CChromePageProxy::LoadXml fail3", "CChromePageProxy::ToXml fail3", "CChromePageProxy::ToXml fail4"}, xml);
}

HRESULT CChromeDialogProxy::GetWebDialogXml(const std::wstring& identification, const std::wstring& prompt_text,
                                            const std::wstring& accept, std::wstring* xml) {
  VL_LOG_ENTER();
  Template description;
  if (!LoadTemplate(identification, L"/Object/Properties",
                    {"GetBrowserAttrs::LoadXml Failed", "GetRoot Failed", "SelectSingleNode Failed"}, &description))
    return E_FAIL;
  SetAttribute(description.root, L"class", L"WebDialog");
  SetAttribute(description.root, L"name", GUID_Generator());

  std::wstring picture = accept + L".png";
  namespace fs = std::filesystem;
  fs::path folder = ThisModuleFolder();
  std::error_code ignored;  // a missing picture or cache folder leaves nothing copied
  fs::copy_file(folder / "image" / WideToUtf8(picture), folder / "cache" / WideToUtf8(picture),
                fs::copy_options::overwrite_existing, ignored);
  SetAttribute(description.root, L"ObjImage", picture);
  for (XmlNode& item : Items(description.properties)) {
    std::wstring name = Attribute(item, L"name");
    if (name == L"promptText") SetAttribute(item, L"value", prompt_text);
    if (name == L"accept") SetAttribute(item, L"value", accept);
  }
  *xml = description.root.Xml();
  return S_OK;
}
