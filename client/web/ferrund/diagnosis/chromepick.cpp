#include "client/web/ferrund/diagnosis/chromepick.h"

#include <unistd.h>

#include <algorithm>

#include "client/common/log/log.h"
#include "client/common/objecttype/objecttype.h"
#include "client/common/text/base64.h"
#include "client/web/ferrund/action/chromewindow.h"
#include "client/web/webcommon/chrome/bridgecommand.h"
#include "client/web/webcommon/chrome/calvormanager.h"
#include "client/web/webcommon/chrome/chromeprotocol.h"
#include "client/web/webcommon/webcapture.h"
#include "platform/base/wide.h"
#include "platform/imaging/codec.h"

BOOL CChromePickSession::Viewport(ChromeViewportInfo* viewport) {
  if (!m_haveViewport) m_haveViewport = CChromeCommon::GetViewportInfo(m_channel, &m_viewport) != FALSE;
  *viewport = m_viewport;
  return m_haveViewport;
}

void CChromePickSession::Highlight(POINT screen) {
  ChromeViewportInfo viewport;
  if (!Viewport(&viewport)) return;
  const POINT css = ScreenToViewport(viewport, screen);
  VL_LOG_INFO(L"pointClient 100% Zoom (" + std::to_wstring(css.x) + L"," + std::to_wstring(css.y) + L")");
  // The extension highlights the element (and undoes the previous highlight) itself.
  Json::Value args;
  args["posX"] = static_cast<Json::Int>(css.x);
  args["posY"] = static_cast<Json::Int>(css.y);
  args["attrs"] = Json::Value(Json::arrayValue);
  BridgeReply reply = SendBridgeCommand(m_channel, BridgeCommand::GetElementInfoByPos, args);
  LayerPath layers;
  const Json::Value found = reply && reply.resp.isObject() ? reply.resp.get("layers", Json::Value()) : Json::Value();
  if (found.isArray())
    for (const Json::Value& layer : found)
      if (layer.isString()) layers.push_back(Utf8ToWide(layer.asString()));
  if (!layers.empty()) m_highlighted = layers;
}

void CChromePickSession::End() {
  if (m_highlighted.empty()) return;
  CChromeCommon::RestoreElementStyle(m_channel, m_highlighted);
  m_highlighted.clear();
}

ChromePick CChromePickSession::Pick(POINT screen) {
  ChromePick pick;
  pick.refusal = IDS_OBJECT_NOT_OBTAINED;
  m_haveViewport = false;  // the window may have moved since picking began
  ChromeViewportInfo viewport;
  if (!Viewport(&viewport)) return pick;
  const POINT css = ScreenToViewport(viewport, screen);
  VL_LOG_INFO(L"pointClient 100% Zoom (" + std::to_wstring(css.x) + L"," + std::to_wstring(css.y) + L")");
  LayerPath layers;
  if (!CChromeCommon::GetChromeElementLayers(m_channel, css.x, css.y, &layers) || layers.empty()) {
    VL_LOG_ERROR(L"GetChromeElementLayers Failed.");
    pick.refusal = ChromePick::kRefusedSilently;
    return pick;
  }
  // The highlight must not be in the captures.
  CChromeCommon::RestoreElementStyle(m_channel, layers);
  m_highlighted.clear();
  CChromeCommon::GetChromeElementLayers(m_channel, css.x, css.y, &layers);
  std::wstring tag, type;
  LONG x = 0, y = 0, width = 0, height = 0;
  if (!CChromeCommon::GetChromeElementInfo(m_channel, layers, &tag, &type, &x, &y, &width, &height)) return pick;
  const double ratio = viewport.devicePixelRatio > 0 ? viewport.devicePixelRatio : 1;
  RECT device;
  device.left = static_cast<LONG>(x * ratio);
  device.top = static_cast<LONG>(y * ratio);
  device.right = device.left + static_cast<LONG>(width * ratio);
  device.bottom = device.top + static_cast<LONG>(height * ratio);
  std::wstring layersText;
  FormatLayers(layers, layersText);
  if (m_objectClass == L"Frame") {
    if (layers.size() < 2) {
      pick.refusal = IDS_CLASS_NOT_MATCH;
      return pick;
    }
    FormatParentLayers(layers, layersText);
  } else {
    const std::wstring picked = GetObjectTypeName(GetObjectTypeByTag(tag, type));
    if (picked != m_objectClass) {
      VL_LOG_ERROR(L"class is not match ." + picked + L"-" + m_objectClass);
      pick.refusal = IDS_CLASS_NOT_MATCH;
      return pick;
    }
  }
  std::string screenshot;
  if (!CChromeCommon::GetChromeBg(m_channel, &screenshot) ||
      !SaveChromeCaptures(screenshot, device, &pick.objectImage, &pick.bgImage)) {
    VL_LOG_ERROR(L"get static image failed.");
    pick.refusal = ChromePick::kRefusedSilently;
    return pick;
  }
  pick.layersText = layersText;
  pick.refusal = 0;
  return pick;
}

BOOL SaveChromeCaptures(const std::string& screenshot, const RECT& deviceRect, std::wstring* objectImage,
                        std::wstring* bgImage) {
  if (screenshot.size() > kMaxScreenshotBase64) return FALSE;
  const size_t comma = screenshot.find(',');
  std::string png;
  CPixelBitmap picture;
  if (!CBase64::TryDecode(comma == std::string::npos ? screenshot : screenshot.substr(comma + 1), &png) ||
      !DecodeImage(png.data(), png.size(), &picture))
    return FALSE;
  RECT crop = deviceRect;
  crop.right = std::min<LONG>(crop.right, picture.Width());
  crop.bottom = std::min<LONG>(crop.bottom, picture.Height());
  if (crop.right <= crop.left || crop.bottom <= crop.top) return FALSE;
  CWebCapture capture;
  std::wstring objectName, objectPath, bgName, bgPath;
  if (!CWebCapture::ReserveCaptureFile(L"Object", &objectName, &objectPath)) return FALSE;
  if (!SaveImageFile(picture.Cropped(crop), WideToUtf8(objectPath), "image/jpeg") ||
      !CWebCapture::ReserveCaptureFile(L"Bg", &bgName, &bgPath)) {
    DeleteCapture(objectPath);
    return FALSE;
  }
  if (!capture.GetImageFromBase64(screenshot, deviceRect, bgPath)) {
    DeleteCapture(objectPath);
    DeleteCapture(bgPath);
    return FALSE;
  }
  *objectImage = objectPath;
  *bgImage = bgPath;
  return TRUE;
}

void DeleteCapture(const std::wstring& path) {
  if (!path.empty()) unlink(WideToUtf8(path).c_str());
}
