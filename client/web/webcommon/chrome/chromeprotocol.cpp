#include "client/web/webcommon/chrome/chromeprotocol.h"

#include "client/web/webcommon/chrome/chromejson.h"

#include <memory>

#include "client/common/log/log.h"
#include "platform/base/wide.h"

namespace {

const char kMask[] = "******";

bool MaskString(Json::Value& object, const char* member) {
  if (!object.isObject() || !object.isMember(member) || !object[member].isString()) return false;
  object[member] = kMask;
  return true;
}

}  // namespace

std::string WriteJsonText(const Json::Value& value) {
  static const Json::StreamWriterBuilder writer = [] {
    Json::StreamWriterBuilder builder;
    builder["indentation"] = "";
    builder["emitUTF8"] = true;
    return builder;
  }();
  return Json::writeString(writer, value);
}

std::wstring JsonString(std::wstring_view value) {
  std::wstring out;
  AppendJsonString(&out, value);
  return out;
}

std::wstring SendableLayer(std::wstring_view layer) {
  std::wstring copy(layer);
  for (wchar_t& c : copy)
    if (c == L'"') c = L'\'';
  return copy;
}

void FormatLayers(const LayerPath& layers, std::wstring& text) {
  bool first = true;
  for (const std::wstring& layer : layers) {
    if (!first) text += L',';
    AppendJsonString(&text, SendableLayer(layer));
    first = false;
  }
}

void FormatParentLayers(const LayerPath& layers, std::wstring& text) {
  if (layers.size() < 2) {
    VL_LOG_ERROR("there are only one node element in the array.");
    return;
  }
  std::wstring parent;
  FormatLayers(LayerPath(layers.begin(), layers.end() - 1), parent);
  text = parent;
}

BOOL ParseLayersText(std::wstring_view layers_text, LayerPath* layers) {
  // As the value of an object's member, so that the one parser reads it.
  Json::Value holder;
  if (!ParseJsonObject("{\"layers\":[" + WideToUtf8(layers_text) + "]}", &holder)) return FALSE;
  const Json::Value& root = holder["layers"];
  LayerPath parsed;
  for (const Json::Value& item : root) {
    if (!item.isString()) return FALSE;
    parsed.push_back(Utf8ToWide(item.asString()));
  }
  *layers = std::move(parsed);
  return TRUE;
}

BOOL NormalizeLayersText(std::wstring_view layers_text, std::wstring* normalized) {
  LayerPath layers;
  if (!ParseLayersText(layers_text, &layers)) return FALSE;
  std::wstring text;
  bool first = true;
  for (const std::wstring& layer : layers) {
    if (!first) text += L',';
    AppendJsonString(&text, layer);
    first = false;
  }
  *normalized = std::move(text);
  return TRUE;
}

std::string RedactForLog(std::string_view json_utf8) {
  Json::Value root;
  if (json_utf8.find("\"text\"") == std::string_view::npos &&
      json_utf8.find("\"promptText\"") == std::string_view::npos &&
      json_utf8.find("\"value\"") == std::string_view::npos &&
      json_utf8.find("\"userInput\"") == std::string_view::npos)
    return std::string(json_utf8);
  if (!ParseJsonObject(json_utf8, &root)) return std::string(json_utf8);
  bool masked = false;
  const Json::Value& call = root["call"];
  if (call.isString() && root.isMember("args")) {
    if (call.asString() == "SetText") masked |= MaskString(root["args"], "text");
    if (call.asString() == "HandleJavaScriptDialog") masked |= MaskString(root["args"], "promptText");
  }
  if (root.isMember("resp") && root["resp"].isObject()) {
    Json::Value& resp = root["resp"];
    masked |= MaskString(resp, "value");
    if (resp.isMember("params") && resp["params"].isObject() && resp["params"].isMember("result"))
      masked |= MaskString(resp["params"]["result"], "userInput");
  }
  return masked ? WriteJsonText(root) : std::string(json_utf8);
}
