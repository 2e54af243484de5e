#include "client/web/tindral/chromepress.h"

#include <unistd.h>

#include <algorithm>
#include <cmath>

#include "client/common/log/log.h"
#include "client/common/text/base64.h"
#include "client/web/webcommon/chrome/bridgecommand.h"
#include "client/web/webcommon/chrome/calvormanager.h"
#include "client/web/webcommon/chrome/chromejson.h"
#include "client/web/webcommon/webcapture.h"
#include "platform/base/wide.h"
#include "platform/imaging/codec.h"

namespace {

std::wstring Text(const Json::Value& value) { return value.isString() ? Utf8ToWide(value.asString()) : std::wstring(); }

std::optional<std::wstring> OptionalText(const Json::Value& value) {
  if (!value.isString()) return std::nullopt;
  return Utf8ToWide(value.asString());
}

LayerPath Layers(const Json::Value& value) {
  LayerPath layers;
  if (!value.isArray()) return layers;
  for (const Json::Value& layer : value) layers.push_back(Text(layer));
  return layers;
}

double Number(const Json::Value& value, double fallback = 0) { return value.isNumeric() ? value.asDouble() : fallback; }

WatchedValue ReadWatched(const Json::Value& resp) {
  WatchedValue watched;
  watched.layers = Layers(resp["layers"]);
  watched.value = OptionalText(resp["value"]);
  watched.text = OptionalText(resp["text"]);
  return watched;
}

}  // namespace

BOOL GetPressInfo(CCalvorManager* loader, LONG x, LONG y, ChromePressRecord* record, bool* found) {
  Json::Value args;
  args["posX"] = static_cast<Json::Int>(x);
  args["posY"] = static_cast<Json::Int>(y);
  BridgeReply reply = SendBridgeCommand(loader, BridgeCommand::GetPressInfo, args, ReplyLog::None);
  if (!reply) return FALSE;
  const Json::Value& resp = reply.resp;
  *found = resp.isObject() && resp["found"].asBool();
  if (!*found) return TRUE;
  record->layers = Layers(resp["layers"]);
  record->tag = Text(resp["tag"]);
  record->type = Text(resp["type"]);
  const Json::Value& rect = resp["rect"];
  record->x = Number(rect["x"]);
  record->y = Number(rect["y"]);
  record->width = Number(rect["width"]);
  record->height = Number(rect["height"]);
  record->devicePixelRatio = Number(resp["devicePixelRatio"], 1);
  if (!(record->devicePixelRatio > 0)) record->devicePixelRatio = 1;
  record->value = Text(resp["value"]);
  record->text = Text(resp["text"]);
  record->checked = resp["checked"].isBool() ? std::optional<bool>(resp["checked"].asBool()) : std::nullopt;
  record->info = Utf8ToWide(WriteJsonText(resp["info"].isObject() ? resp["info"] : Json::Value(Json::objectValue)));
  record->frameInfo = resp["frameInfo"].isObject() ? Utf8ToWide(WriteJsonText(resp["frameInfo"])) : std::wstring();
  Json::Value shot;
  shot["shot"] = resp["shot"];
  BridgeReply picture = SendBridgeCommand(loader, BridgeCommand::GetPressScreenshot, shot, ReplyLog::None);
  if (picture && picture.resp["img"].isString()) record->screenshot = picture.resp["img"].asString();
  if (resp["watched"].isObject()) record->watched = ReadWatched(resp["watched"]);
  std::wstring layers_text;
  FormatLayers(record->layers, layers_text);
  VL_LOG_INFO(L"press record: " + record->tag + L" " + record->type + L" [" + layers_text + L"]");
  return record->layers.empty() ? FALSE : TRUE;
}

BOOL WatchElement(CCalvorManager* loader, const LayerPath& layers) {
  Json::Value args;
  args["layers"] = LayersArgument(layers);
  return SendBridgeCommand(loader, BridgeCommand::WatchElement, args) ? TRUE : FALSE;
}

BOOL TakeWatchedValue(CCalvorManager* loader, std::optional<WatchedValue>* watched) {
  BridgeReply reply = SendBridgeCommand(loader, BridgeCommand::GetWatchedValue);
  if (!reply) return FALSE;
  if (reply.resp.isObject() && reply.resp.isMember("layers"))
    *watched = ReadWatched(reply.resp);
  else
    watched->reset();
  return TRUE;
}

RECT PressRectInScreenshot(const ChromePressRecord& record) {
  const double ratio = record.devicePixelRatio;
  RECT rect;
  rect.left = static_cast<LONG>(std::floor(record.x * ratio));
  rect.top = static_cast<LONG>(std::floor(record.y * ratio));
  rect.right = static_cast<LONG>(std::ceil((record.x + record.width) * ratio));
  rect.bottom = static_cast<LONG>(std::ceil((record.y + record.height) * ratio));
  return rect;
}

BOOL SavePressImages(const ChromePressRecord& record, std::wstring* object_image, std::wstring* background_image) {
  const RECT rect = PressRectInScreenshot(record);
  std::string bytes;
  CPixelBitmap picture;
  if (!CBase64::TryDecode(record.screenshot, &bytes) || !DecodeImage(bytes.data(), bytes.size(), &picture)) {
    VL_LOG_ERROR("get static image failed. the press has no screenshot");
    return FALSE;
  }
  RECT inside{std::max<LONG>(0, rect.left), std::max<LONG>(0, rect.top), std::min<LONG>(rect.right, picture.Width()),
              std::min<LONG>(rect.bottom, picture.Height())};
  if (inside.right <= inside.left || inside.bottom <= inside.top) {
    VL_LOG_ERROR("get static image failed. the element lies outside the screenshot");
    return FALSE;
  }
  std::wstring object, object_path, background, background_path;
  if (!CWebCapture::ReserveCaptureFile(L"Object", &object, &object_path)) return FALSE;
  CWebCapture capture;
  if (!SaveImageFile(picture.Cropped(inside), WideToUtf8(object_path), "image/jpeg") ||
      !CWebCapture::ReserveCaptureFile(L"Bg", &background, &background_path) ||
      !capture.GetImageFromBase64(record.screenshot, rect, background_path)) {
    unlink(WideToUtf8(object_path).c_str());
    if (!background_path.empty()) unlink(WideToUtf8(background_path).c_str());
    VL_LOG_ERROR("get static image failed.");
    return FALSE;
  }
  *object_image = object;
  *background_image = background;
  return TRUE;
}
