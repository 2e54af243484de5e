#include "client/web/webcommon/chrome/chromecommon.h"

#include <cmath>
#include <functional>

#include "client/common/log/log.h"
#include "client/common/text/textutil.h"
#include "client/web/webcommon/chrome/bridgecommand.h"
#include "client/web/webcommon/chrome/calvormanager.h"
#include "client/web/webcommon/chrome/icalvorcom.h"
#include "platform/base/systime.h"
#include "platform/base/wide.h"
#include "platform/com/smartptr.h"
#include "platform/xml/xml_dom.h"

namespace {

// A command on the element that a caller's layers text locates; `args` holds the
// command's other arguments.
BridgeReply ElementCommand(IBridgeChannel* channel, BridgeCommand command, const std::wstring& layers,
                           Json::Value args = Json::Value(Json::objectValue)) {
  if (!LayersArgument(layers, &args["layers"])) return BridgeReply();
  return SendBridgeCommand(channel, command, args);
}

BridgeReply ElementCommand(IBridgeChannel* channel, BridgeCommand command, const LayerPath& layers,
                           Json::Value args = Json::Value(Json::objectValue)) {
  args["layers"] = LayersArgument(layers);
  return SendBridgeCommand(channel, command, args);
}

// The arguments of GetElementInfoByLayer: the attributes asked for.
Json::Value InfoAttrs(std::initializer_list<const char*> names) {
  Json::Value args(Json::objectValue);
  Json::Value& attrs = args["attrs"] = Json::Value(Json::arrayValue);
  for (const char* name : names) attrs.append(name);
  return args;
}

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
  if (FAILED(XmlDocument::LoadXml(description, &scratch)) || scratch.DocumentElement().IsNull()) {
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

BOOL CChromeCommon::Click(IBridgeChannel* channel, const std::wstring& layers) {
  return ElementCommand(channel, BridgeCommand::Click, layers) ? TRUE : FALSE;
}

BOOL CChromeCommon::RightClick(IBridgeChannel* channel, const std::wstring& layers) {
  return ElementCommand(channel, BridgeCommand::RightClick, layers) ? TRUE : FALSE;
}

BOOL CChromeCommon::DoubleClick(IBridgeChannel* channel, const std::wstring& layers) {
  return ElementCommand(channel, BridgeCommand::DoubleClick, layers) ? TRUE : FALSE;
}

BOOL CChromeCommon::Focus(IBridgeChannel* channel, const std::wstring& layers) {
  return ElementCommand(channel, BridgeCommand::Focus, layers) ? TRUE : FALSE;
}

BOOL CChromeCommon::SetChecked(IBridgeChannel* channel, const std::wstring& layers, BOOL checked) {
  Json::Value args;
  args["checked"] = checked ? true : false;
  return ElementCommand(channel, BridgeCommand::Checked, layers, args) ? TRUE : FALSE;
}

BOOL CChromeCommon::Select(IBridgeChannel* channel, const std::wstring& layers, const std::wstring& text) {
  Json::Value args;
  args["text"] = WideToUtf8(text);
  return ElementCommand(channel, BridgeCommand::Select, layers, args) ? TRUE : FALSE;
}

BOOL CChromeCommon::SetText(IBridgeChannel* channel, const std::wstring& layers, const std::wstring& text) {
  Json::Value args;
  args["text"] = WideToUtf8(text);
  return ElementCommand(channel, BridgeCommand::SetText, layers, args) ? TRUE : FALSE;
}

BOOL CChromeCommon::RestoreElementStyle(IBridgeChannel* channel, const LayerPath& layers) {
  return ElementCommand(channel, BridgeCommand::RestoreElementStyleByLayer, layers) ? TRUE : FALSE;
}

BOOL CChromeCommon::IsElementExists(IBridgeChannel* channel, const std::wstring& layers, BOOL* exists) {
  BridgeReply reply = ElementCommand(channel, BridgeCommand::IsElementExists, layers);
  if (!reply) return FALSE;
  const Json::Value& value = Member(reply.resp, "exists");
  *exists = value.isBool() && value.asBool() ? TRUE : FALSE;
  return TRUE;
}

BOOL CChromeCommon::GetElementRect(IBridgeChannel* channel, const std::wstring& layers, RECT* rect) {
  BridgeReply reply = ElementCommand(channel, BridgeCommand::GetElementInfoByLayer, layers,
                                     InfoAttrs({"abs_x", "abs_y", "width", "height"}));
  if (!reply) return FALSE;
  const Json::Value& resp = reply.resp;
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

BOOL CChromeCommon::GetChromeElementInfo(IBridgeChannel* channel, const LayerPath& layers, std::wstring* tag,
                                         std::wstring* type, LONG* x, LONG* y, LONG* width, LONG* height) {
  VL_LOG_ENTER();
  BridgeReply reply = ElementCommand(channel, BridgeCommand::GetElementInfoByLayer, layers,
                                     InfoAttrs({"html tag", "type", "abs_x", "abs_y", "width", "height"}));
  if (!reply) return FALSE;
  ReadText(reply.resp, "html tag", tag);
  ReadText(reply.resp, "type", type);
  ReadLong(reply.resp, "abs_x", x);
  ReadLong(reply.resp, "abs_y", y);
  ReadLong(reply.resp, "width", width);
  ReadLong(reply.resp, "height", height);
  return TRUE;
}

BOOL CChromeCommon::QueryElementAttr(IBridgeChannel* channel, const std::wstring& layers, const std::wstring& name,
                                     std::wstring* value, CheckedReading checked) {
  Json::Value args;
  args["attrs"].append(WideToUtf8(name));
  BridgeReply reply = ElementCommand(channel, BridgeCommand::GetElementInfoByLayer, layers, args);
  if (!reply) return FALSE;
  const Json::Value& answer = Member(reply.resp, WideToUtf8(name).c_str());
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

BOOL CChromeCommon::GetChromeElementAttr(IBridgeChannel* channel, const LayerPath& layers, const std::wstring& name,
                                         std::wstring* value, CheckedReading checked) {
  VL_LOG_ENTER();
  return QueryElementAttr(channel, Formatted(layers), name, value, checked);
}

BOOL CChromeCommon::GetChromeElementLayers(IBridgeChannel* channel, LONG x, LONG y, LayerPath* layers) {
  VL_LOG_ENTER();
  Json::Value args;
  args["posX"] = static_cast<Json::Int>(x);
  args["posY"] = static_cast<Json::Int>(y);
  BridgeReply reply = SendBridgeCommand(channel, BridgeCommand::GetElementLayerByPos, args);
  if (!reply) return FALSE;
  const Json::Value& found = Member(reply.resp, "layers");
  if (found.isArray()) {
    layers->clear();
    for (const Json::Value& layer : found) layers->push_back(Utf8ToWide(layer.isString() ? layer.asString() : ""));
  }
  return TRUE;
}

BOOL CChromeCommon::GetChromeBg(IBridgeChannel* channel, std::string* image) {
  VL_LOG_ENTER();
  Json::Value args;
  args["layers"] = Json::Value(Json::arrayValue);
  BridgeReply reply = SendBridgeCommand(channel, BridgeCommand::CreateScreenshot, args, ReplyLog::None);
  if (!reply) return FALSE;
  const Json::Value& img = Member(reply.resp, "img");
  if (img.isString()) *image = img.asString();
  const Json::Value& cost = Member(reply.resp, "cost");
  if (cost.isIntegral()) VL_LOG_INFO("CreateScreenshot Cost : " + std::to_string(cost.asInt64()));
  return TRUE;
}

BOOL CChromeCommon::CloseTab(IBridgeChannel* channel, const std::wstring& kind, const std::wstring& value, LONG match) {
  VL_LOG_ENTER();
  if (kind != L"title" && kind != L"url") {
    VL_LOG_ERROR(L"no tab can be closed by " + kind);
    return FALSE;
  }
  // The property not matched on goes as empty text.
  Json::Value args;
  args["title"] = kind == L"title" ? WideToUtf8(value) : std::string();
  args["url"] = kind == L"url" ? WideToUtf8(value) : std::string();
  args["match"] = static_cast<Json::Int>(match);
  return SendBridgeCommand(channel, BridgeCommand::CloseTab, args) ? TRUE : FALSE;
}

BOOL CChromeCommon::RestoreZoom(IBridgeChannel* channel) {
  VL_LOG_ENTER();
  Json::Value args;
  args["zoomFactor"] = 1.0;
  return SendBridgeCommand(channel, BridgeCommand::SetZoom, args) ? TRUE : FALSE;
}

BOOL CChromeCommon::MaxWindow(IBridgeChannel* channel) {
  VL_LOG_ENTER();
  Json::Value args;
  args["windowState"] = "maximized";
  return SendBridgeCommand(channel, BridgeCommand::SetWindowState, args) ? TRUE : FALSE;
}

BOOL CChromeCommon::GetCurrentTabInfo(IBridgeChannel* channel, std::wstring* title, std::wstring* url,
                                      std::wstring* status) {
  VL_LOG_ENTER();
  BridgeReply reply = SendBridgeCommand(channel, BridgeCommand::GetCurrentTabInfo);
  if (!reply) return FALSE;
  ReadText(reply.resp, "title", title);
  ReadText(reply.resp, "url", url);
  ReadText(reply.resp, "status", status);
  return TRUE;
}

BOOL CChromeCommon::HandleJavaScriptDialog(IBridgeChannel* channel, const std::wstring& prompt_text,
                                           const std::wstring& accept) {
  VL_LOG_ENTER();
  Json::Value args;
  args["accept"] = EqualsIgnoringCase(accept, L"true");
  args["promptText"] = WideToUtf8(prompt_text);
  return SendBridgeCommand(channel, BridgeCommand::HandleJavaScriptDialog, args) ? TRUE : FALSE;
}

BOOL CChromeCommon::GetViewportInfo(IBridgeChannel* channel, ChromeViewportInfo* info) {
  VL_LOG_ENTER();
  BridgeReply reply = SendBridgeCommand(channel, BridgeCommand::GetViewportInfo);
  if (!reply) return FALSE;
  const Json::Value& resp = reply.resp;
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

namespace {
// Between two questions whether the extension has connected: no message goes out for them.
constexpr DWORD kExtensionPollMs = 5;
}  // namespace

BOOL CChromeCommon::WaitExtension(CCalvorManager* loader, DWORD timeout_ms) {
  const DWORD start = GetTickCount();
  while (!WaitConnected(loader)) {
    if (GetTickCount() - start >= timeout_ms) return FALSE;
    Sleep(kExtensionPollMs);
  }
  return TRUE;
}

BOOL CChromeCommon::WaitDocReady(IBridgeChannel* channel, DWORD timeout_ms) {
  VL_LOG_ENTER();
  DWORD start = GetTickCount();
  for (;;) {
    std::wstring title, url, status;
    if (!GetCurrentTabInfo(channel, &title, &url, &status)) return FALSE;  // logged by the sender
    if (EqualsIgnoringCase(status, L"complete")) return TRUE;
    if (GetTickCount() - start >= timeout_ms) return FALSE;
    // A page that is still loading mostly completes within a few tenths of a second.
    Sleep(50);
  }
}

namespace {

// One level of an element's description: browser, page, the innermost frame, element.
struct DescriptionLevel {
  HRESULT hr = E_FAIL;
  CComBSTR xml;
};

// Root > each described level, the frame level left out when it has no description.
std::wstring AssembleDescription(DescriptionLevel (&levels)[4]) {
  XmlDocument tree = XmlDocument::CreateNew();
  XmlNode current;
  if (FAILED(tree.AsNode().AppendChild(tree.CreateElement(L"Root"), &current)) || current.IsNull()) {
    VL_LOG_ERROR("GetRoot Failed.");
    return std::wstring();
  }
  for (int i = 0; i < 4; ++i) {
    bool described = SUCCEEDED(levels[i].hr) && levels[i].xml.Length() > 0;
    if (i == 2 && !described) continue;  // no frame level
    if (!described || !AttachLevel(levels[i].xml.ToWide(), &current)) return std::wstring();
  }
  std::wstring text = tree.Xml();
  VL_LOG_INFO(text);
  return text;
}

// Step XML from a description: ObjImage and BgImage written into its last Object.
BOOL StepXml(const std::wstring& tree_text, const std::wstring& object_image, const std::wstring& background_image,
             std::wstring* xml) {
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

}  // namespace

namespace {

// The description of the element at `layers`, with its frame level; `element` asks the
// bridge for one element's Object (the frame's with `frame` true).
std::wstring DescribeElementLevels(
    CCalvorManager* loader, const LayerPath& layers,
    const std::function<HRESULT(ICalvorCom*, const std::wstring& layers_text, bool frame, BSTR* xml)>& element) {
  ICalvorCom* bridge = loader ? loader->GetBridgeObject() : nullptr;
  if (!bridge) return std::wstring();
  CComBSTR layers_text(Formatted(layers));
  // A level the bridge does not describe has been logged by the bridge, with its cause.
  DescriptionLevel levels[4];
  levels[0].hr = bridge->GetBrowserXml(layers_text, &levels[0].xml);
  levels[1].hr = bridge->GetPageXml(layers_text, &levels[1].xml);
  if (layers.size() > 1) {
    std::wstring parent;
    FormatParentLayers(layers, parent);
    levels[2].hr = element(bridge, parent, true, &levels[2].xml);
  }
  levels[3].hr = element(bridge, Formatted(layers), false, &levels[3].xml);
  return AssembleDescription(levels);
}

}  // namespace

std::wstring CChromeCommon::GetWebEleXmlTree(CCalvorManager* loader, const LayerPath& layers, std::wstring tag,
                                             std::wstring type) {
  VL_LOG_ENTER();
  return DescribeElementLevels(
      loader, layers, [&](ICalvorCom* bridge, const std::wstring& layers_text, bool frame, BSTR* xml) {
        CComBSTR at(layers_text), element_tag(frame ? L"iframe" : tag), element_type(frame ? L"" : type);
        return bridge->GetElementXml(element_tag, element_type, at, xml);
      });
}

std::wstring CChromeCommon::GetWebEleXmlTreeFromInfo(CCalvorManager* loader, const LayerPath& layers,
                                                     const std::wstring& tag, const std::wstring& type,
                                                     const std::wstring& info, const std::wstring& frame_info) {
  VL_LOG_ENTER();
  return DescribeElementLevels(loader, layers,
                               [&](ICalvorCom* bridge, const std::wstring& layers_text, bool frame, BSTR* xml) {
                                 CComBSTR at(layers_text), element_tag(frame ? L"iframe" : tag),
                                     element_type(frame ? L"" : type), facts(frame ? frame_info : info);
                                 return bridge->GetElementXmlFromInfo(element_tag, element_type, at, facts, xml);
                               });
}

BOOL CChromeCommon::GetChromeEleXMLFromInfo(CCalvorManager* loader, const LayerPath& layers, const std::wstring& tag,
                                            const std::wstring& type, const std::wstring& info,
                                            const std::wstring& frame_info, std::wstring* xml,
                                            const std::wstring& object_image, const std::wstring& background_image) {
  VL_LOG_ENTER();
  return StepXml(GetWebEleXmlTreeFromInfo(loader, layers, tag, type, info, frame_info), object_image, background_image,
                 xml);
}

BOOL CChromeCommon::GetChromeEleXML(CCalvorManager* loader, const LayerPath& layers, std::wstring tag,
                                    std::wstring type, RECT rect, std::wstring* xml, const std::wstring& object_image,
                                    const std::wstring& background_image) {
  VL_LOG_ENTER();
  VL_LOG_INFO(L"html tag:" + tag + L" type:" + type + L" rect(" + std::to_wstring(rect.left) + L"-" +
              std::to_wstring(rect.top) + L"-" + std::to_wstring(rect.right - rect.left) + L"-" +
              std::to_wstring(rect.bottom - rect.top) + L")");
  return StepXml(GetWebEleXmlTree(loader, layers, tag, type), object_image, background_image, xml);
}
