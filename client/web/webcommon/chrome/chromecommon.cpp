#include "client/web/webcommon/chrome/chromecommon.h"

#include <cmath>

#include "client/common/log/log.h"
#include "client/common/text/textutil.h"
#include "client/web/calvor/icalvorcom.h"
#include "client/web/webcommon/chrome/calvormanager.h"
#include "client/web/webcommon/chrome/chromejson.h"
#include "platform/base/systime.h"
#include "platform/base/wide.h"
#include "platform/com/smartptr.h"
#include "platform/xml/xml_dom.h"

namespace {

enum class ReplyLog { Full, None };

// Sends one command and judges the reply; TRUE with its resp when the code is 0.
BOOL Send(CCalvorManager* loader, const std::wstring& command, Json::Value* resp, ReplyLog log = ReplyLog::Full) {
  ICalvorCom* bridge = loader ? loader->GetBridgeObject() : nullptr;
  if (!bridge) return FALSE;
  CComBSTR request(command);
  CComBSTR reply;
  bridge->SendJson(request, &reply);
  if (reply.Length() == 0) {
    VL_LOG_ERROR("the chrome response null string.");
    return FALSE;
  }
  std::string text = reply.ToUtf8();
  if (log == ReplyLog::Full) VL_LOG_INFO(RedactForLog(text));
  return ReadReply(text, resp) ? TRUE : FALSE;
}

// A layers text that comes from a caller is written again before it goes into a command.
BOOL LayersArgument(const std::wstring& layers, std::wstring* normalized) {
  if (NormalizeLayersText(layers, normalized)) return TRUE;
  VL_LOG_ERROR("invalid layers text.");
  return FALSE;
}

BOOL ElementCommand(CCalvorManager* loader, const wchar_t* call, const std::wstring& layers,
                    const std::wstring& more = std::wstring(), Json::Value* resp = nullptr) {
  std::wstring normalized;
  if (!LayersArgument(layers, &normalized)) return FALSE;
  Json::Value ignored;
  return Send(loader, std::wstring(L"{\"call\":\"") + call + L"\",\"args\":{\"layers\":[" + normalized + L"]" + more + L"}}",
              resp ? resp : &ignored);
}

std::wstring InfoAttrs(const std::wstring& attrs) { return L",\"attrs\":[" + attrs + L"]"; }

const Json::Value& Member(const Json::Value& resp, const char* name) {
  static const Json::Value kNull;
  return resp.isObject() && resp.isMember(name) ? resp[name] : kNull;
}

void ReadText(const Json::Value& resp, const char* name, std::wstring* out) {
  const Json::Value& value = Member(resp, name);
  if (value.isString()) *out = Utf8ToWide(value.asString());
}

void ReadLong(const Json::Value& resp, const char* name, LONG* out) {
  const Json::Value& value = Member(resp, name);
  if (value.isNumeric()) *out = static_cast<LONG>(std::trunc(value.asDouble()));
}

void ReadDouble(const Json::Value& resp, const char* name, double* out) {
  const Json::Value& value = Member(resp, name);
  if (value.isNumeric()) *out = value.asDouble();
}

std::wstring Formatted(const LayerPath& layers) {
  std::wstring text;
  FormatLayers(layers, text);
  return text;
}

// Moves the root element of `description` into the tree as the last child of `parent`.
BOOL AttachLevel(const std::wstring& description, XmlNode* parent) {
  XmlDocument scratch;
  if (description.empty() || FAILED(XmlDocument::LoadXml(description, &scratch)) ||
      scratch.DocumentElement().IsNull()) {
    VL_LOG_ERROR("loadXml failed.");
    return FALSE;
  }
  XmlNode attached;
  if (FAILED(parent->AppendChild(scratch.DocumentElement(), &attached))) {
    VL_LOG_ERROR("loadXml failed.");
    return FALSE;
  }
  *parent = attached;
  return TRUE;
}

}  // namespace

BOOL CChromeCommon::Click(CCalvorManager* loader, const std::wstring& layers) {
  return ElementCommand(loader, L"Click", layers);
}

BOOL CChromeCommon::RightClick(CCalvorManager* loader, const std::wstring& layers) {
  return ElementCommand(loader, L"RightClick", layers);
}

BOOL CChromeCommon::DoubleClick(CCalvorManager* loader, const std::wstring& layers) {
  return ElementCommand(loader, L"DoubleClick", layers);
}

BOOL CChromeCommon::Focus(CCalvorManager* loader, const std::wstring& layers) {
  return ElementCommand(loader, L"Focus", layers);
}

BOOL CChromeCommon::SetChecked(CCalvorManager* loader, const std::wstring& layers, BOOL checked) {
  return ElementCommand(loader, L"Checked", layers, checked ? L",\"checked\":true" : L",\"checked\":false");
}

BOOL CChromeCommon::Select(CCalvorManager* loader, const std::wstring& layers, const std::wstring& text) {
  return ElementCommand(loader, L"Select", layers, L",\"text\":" + JsonString(text));
}

BOOL CChromeCommon::SetText(CCalvorManager* loader, const std::wstring& layers, const std::wstring& text) {
  return ElementCommand(loader, L"SetText", layers, L",\"text\":" + JsonString(text));
}

BOOL CChromeCommon::RestoreElementStyle(CCalvorManager* loader, const LayerPath& layers) {
  return ElementCommand(loader, L"RestoreElementStyleByLayer", Formatted(layers));
}

BOOL CChromeCommon::IsElementExists(CCalvorManager* loader, const std::wstring& layers, BOOL* exists) {
  Json::Value resp;
  if (!ElementCommand(loader, L"IsElementExists", layers, std::wstring(), &resp)) return FALSE;
  const Json::Value& value = Member(resp, "exists");
  *exists = value.isBool() && value.asBool() ? TRUE : FALSE;
  return TRUE;
}

BOOL CChromeCommon::GetElementRect(CCalvorManager* loader, const std::wstring& layers, RECT* rect) {
  Json::Value resp;
  if (!ElementCommand(loader, L"GetElementInfoByLayer", layers,
                      InfoAttrs(L"\"abs_x\",\"abs_y\",\"width\",\"height\""), &resp))
    return FALSE;
  ReadLong(resp, "abs_x", &rect->left);
  ReadLong(resp, "abs_y", &rect->top);
  LONG width = 0, height = 0;
  if (Member(resp, "width").isNumeric()) {
    ReadLong(resp, "width", &width);
    rect->right = rect->left + width;
  }
  if (Member(resp, "height").isNumeric()) {
    ReadLong(resp, "height", &height);
    rect->bottom = rect->top + height;
  }
  return TRUE;
}

BOOL CChromeCommon::GetChromeElementInfo(CCalvorManager* loader, const LayerPath& layers, std::wstring* tag,
                                         std::wstring* type, LONG* x, LONG* y, LONG* width, LONG* height) {
  VL_LOG_ENTER();
  Json::Value resp;
  if (!ElementCommand(loader, L"GetElementInfoByLayer", Formatted(layers),
                      InfoAttrs(L"\"html tag\",\"type\",\"abs_x\",\"abs_y\",\"width\",\"height\""), &resp))
    return FALSE;
  ReadText(resp, "html tag", tag);
  ReadText(resp, "type", type);
  ReadLong(resp, "abs_x", x);
  ReadLong(resp, "abs_y", y);
  ReadLong(resp, "width", width);
  ReadLong(resp, "height", height);
  return TRUE;
}

BOOL CChromeCommon::QueryElementAttr(CCalvorManager* loader, const std::wstring& layers, const std::wstring& name,
                                     std::wstring* value, CheckedReading checked) {
  Json::Value resp;
  if (!ElementCommand(loader, L"GetElementInfoByLayer", layers, InfoAttrs(JsonString(name)), &resp)) return FALSE;
  const Json::Value& answer = Member(resp, WideToUtf8(name).c_str());
  if (name == L"checked") {
    if (answer.isBool()) {
      bool yes = checked == CheckedReading::Now ? answer.asBool() : !answer.asBool();
      *value = yes ? L"yes" : L"no";
    }
  } else if (answer.isString()) {
    *value = Utf8ToWide(answer.asString());
  }
  return TRUE;
}

BOOL CChromeCommon::GetChromeElementAttr(CCalvorManager* loader, const LayerPath& layers, const std::wstring& name,
                                         std::wstring* value, CheckedReading checked) {
  VL_LOG_ENTER();
  return QueryElementAttr(loader, Formatted(layers), name, value, checked);
}

BOOL CChromeCommon::GetChromeElementLayers(CCalvorManager* loader, LONG x, LONG y, LayerPath* layers) {
  VL_LOG_ENTER();
  Json::Value resp;
  if (!Send(loader, L"{\"call\":\"GetElementLayerByPos\",\"args\":{\"posX\":" + std::to_wstring(x) + L",\"posY\":" +
                        std::to_wstring(y) + L"}}",
            &resp))
    return FALSE;
  const Json::Value& found = Member(resp, "layers");
  if (found.isArray()) {
    layers->clear();
    for (const Json::Value& layer : found) layers->push_back(Utf8ToWide(layer.isString() ? layer.asString() : ""));
  }
  return TRUE;
}

BOOL CChromeCommon::GetChromeBg(CCalvorManager* loader, std::string* image) {
  VL_LOG_ENTER();
  Json::Value resp;
  if (!Send(loader, L"{\"call\":\"CreateScreenshot\",\"args\":{\"layers\":[]}}", &resp, ReplyLog::None)) return FALSE;
  const Json::Value& img = Member(resp, "img");
  if (img.isString()) *image = img.asString();
  const Json::Value& cost = Member(resp, "cost");
  if (cost.isIntegral()) VL_LOG_INFO("CreateScreenshot Cost : " + std::to_string(cost.asInt64()));
  return TRUE;
}

BOOL CChromeCommon::CloseTab(CCalvorManager* loader, const std::wstring& kind, const std::wstring& value, LONG match) {
  VL_LOG_ENTER();
  std::wstring args;
  if (kind == L"title") {
    args = L"\"title\":" + JsonString(value) + L",\"url\":\"\"";
  } else if (kind == L"url") {
    args = L"\"url\":" + JsonString(value) + L",\"title\":\"\"";
  } else {
    VL_LOG_ERROR(L"no tab can be closed by " + kind);
    return FALSE;
  }
  Json::Value resp;
  return Send(loader, L"{\"call\":\"CloseTab\",\"args\":{" + args + L",\"match\":" + std::to_wstring(match) + L"}}", &resp);
}

BOOL CChromeCommon::RestoreZoom(CCalvorManager* loader) {
  VL_LOG_ENTER();
  Json::Value resp;
  return Send(loader, L"{\"call\":\"SetZoom\",\"args\":{\"zoomFactor\":1.0}}", &resp);
}

BOOL CChromeCommon::MaxWindow(CCalvorManager* loader) {
  VL_LOG_ENTER();
  Json::Value resp;
  return Send(loader, L"{\"call\":\"SetWindowState\",\"args\":{\"windowState\":\"maximized\"}}", &resp);
}

BOOL CChromeCommon::GetCurrentTabInfo(CCalvorManager* loader, std::wstring* title, std::wstring* url,
                                      std::wstring* status) {
  VL_LOG_ENTER();
  Json::Value resp;
  if (!Send(loader, L"{\"call\":\"GetCurrentTabInfo\",\"args\":{}}", &resp)) return FALSE;
  ReadText(resp, "title", title);
  ReadText(resp, "url", url);
  ReadText(resp, "status", status);
  return TRUE;
}

BOOL CChromeCommon::HandleJavaScriptDialog(CCalvorManager* loader, const std::wstring& prompt_text,
                                           const std::wstring& accept) {
  VL_LOG_ENTER();
  Json::Value resp;
  return Send(loader,
              std::wstring(L"{\"call\":\"HandleJavaScriptDialog\",\"args\":{\"accept\": ") +
                  (EqualsIgnoringCase(accept, L"true") ? L"true" : L"false") + L",\"promptText\": " +
                  JsonString(prompt_text) + L"}}",
              &resp);
}

BOOL CChromeCommon::GetViewportInfo(CCalvorManager* loader, ChromeViewportInfo* info) {
  VL_LOG_ENTER();
  Json::Value resp;
  if (!Send(loader, L"{\"call\":\"GetViewportInfo\",\"args\":{}}", &resp)) return FALSE;
  ReadDouble(resp, "viewportX", &info->viewportX);
  ReadDouble(resp, "viewportY", &info->viewportY);
  info->fromPointer = Member(resp, "originSource").asString() == "pointer";
  ReadDouble(resp, "devicePixelRatio", &info->devicePixelRatio);
  ReadDouble(resp, "zoom", &info->zoom);
  ReadLong(resp, "viewportWidth", &info->viewportWidth);
  ReadLong(resp, "viewportHeight", &info->viewportHeight);
  return TRUE;
}

BOOL CChromeCommon::WaitConnected(CCalvorManager* loader) {
  VL_LOG_ENTER();
  ICalvorCom* bridge = loader ? loader->GetBridgeObject() : nullptr;
  VARIANT_BOOL connected = VARIANT_FALSE;
  return bridge && SUCCEEDED(bridge->IsConnected(&connected)) && connected == VARIANT_TRUE ? TRUE : FALSE;
}

BOOL CChromeCommon::WaitDocReady(CCalvorManager* loader, DWORD timeout_ms) {
  VL_LOG_ENTER();
  DWORD start = GetTickCount();
  for (;;) {
    std::wstring title, url, status;
    if (!GetCurrentTabInfo(loader, &title, &url, &status)) {
      VL_LOG_ERROR("get current tab info failed.");
      return FALSE;
    }
    if (EqualsIgnoringCase(status, L"complete")) return TRUE;
    if (GetTickCount() - start >= timeout_ms) return FALSE;
    Sleep(500);
  }
}

std::wstring CChromeCommon::GetWebEleXmlTree(CCalvorManager* loader, const LayerPath& layers, std::wstring tag,
                                             std::wstring type) {
  VL_LOG_ENTER();
  ICalvorCom* bridge = loader ? loader->GetBridgeObject() : nullptr;
  if (!bridge) return std::wstring();
  CComBSTR layers_text(Formatted(layers));
  auto describe = [](HRESULT hr, CComBSTR& xml) { return SUCCEEDED(hr) ? xml.ToWide() : std::wstring(); };
  CComBSTR browser, page, frame, element;
  std::wstring levels[4];
  levels[0] = describe(bridge->GetBrowserXml(layers_text, &browser), browser);
  levels[1] = describe(bridge->GetPageXml(layers_text, &page), page);
  if (layers.size() > 1) {
    std::wstring parent;
    FormatParentLayers(layers, parent);
    CComBSTR parent_text(parent), frame_tag(L"iframe"), no_type(L"");
    levels[2] = describe(bridge->GetElementXml(frame_tag, no_type, parent_text, &frame), frame);
  }
  CComBSTR element_tag(tag), element_type(type);
  levels[3] = describe(bridge->GetElementXml(element_tag, element_type, layers_text, &element), element);

  XmlDocument tree = XmlDocument::CreateNew();
  XmlNode current;
  if (FAILED(tree.AsNode().AppendChild(tree.CreateElement(L"Root"), &current)) || current.IsNull()) {
    VL_LOG_ERROR("GetRoot Failed.");
    return std::wstring();
  }
  for (int i = 0; i < 4; ++i) {
    if (i == 2 && levels[i].empty()) continue;  // no frame level
    if (!AttachLevel(levels[i], &current)) return std::wstring();
  }
  std::wstring text = tree.Xml();
  VL_LOG_INFO(text);
  return text;
}

BOOL CChromeCommon::GetChromeEleXML(CCalvorManager* loader, const LayerPath& layers, std::wstring tag,
                                    std::wstring type, RECT rect, std::wstring* xml, const std::wstring& object_image,
                                    const std::wstring& background_image) {
  VL_LOG_ENTER();
  VL_LOG_INFO(L"html tag:" + tag + L" type:" + type + L" rect(" + std::to_wstring(rect.left) + L"-" +
              std::to_wstring(rect.top) + L"-" + std::to_wstring(rect.right - rect.left) + L"-" +
              std::to_wstring(rect.bottom - rect.top) + L")");
  std::wstring tree_text = GetWebEleXmlTree(loader, layers, tag, type);
  XmlDocument tree;
  if (tree_text.empty() || FAILED(XmlDocument::LoadXml(tree_text, &tree))) return FALSE;
  XmlNodeList objects = tree.AsNode().SelectNodes(L"//Object");
  if (objects.Length() == 0) return FALSE;
  XmlNode element = objects.Item(objects.Length() - 1);
  element.SetAttribute(L"ObjImage", {}, object_image);
  element.SetAttribute(L"BgImage", {}, background_image);
  *xml = tree.Xml();
  return TRUE;
}
