#include "client/web/lumbrel/spy/spycapture.h"

#include <unistd.h>

#include "client/common/file/pathutil.h"
#include "client/common/log/log.h"
#include "client/common/objecttype/objecttype.h"
#include "client/common/text/textutil.h"
#include "client/web/ferrund/action/chromewindow.h"
#include "client/web/ferrund/diagnosis/chromepick.h"
#include "client/web/ferrund/diagnosis/iepick.h"
#include "client/web/lumbrel/addstep/objectxml.h"
#include "client/web/webcommon/chrome/calvormanager.h"
#include "client/web/webcommon/chrome/chromecommon.h"
#include "client/web/webcommon/chrome/chromeprotocol.h"
#include "client/web/webcommon/chrome/icalvorcom.h"
#include "client/web/webcommon/objecttype_element.h"
#include "platform/base/wide.h"
#include "platform/mshtml/mshtml.h"
#include "platform/user/winuser.h"

const wchar_t kChromeContentClass[] = L"Chrome_RenderWidgetHostHWND";
const wchar_t kIEContentClass[] = L"Internet Explorer_Server";

#define IDS_NOT_HTML_OBJECT 325

bool IsChromeWindowClass(const std::wstring& className) {
  return EqualsIgnoringCase(className, kChromeContentClass) || EqualsIgnoringCase(className, L"Chrome_WidgetWin_1");
}

std::wstring WindowClassAtPoint(POINT screen, HWND* window) {
  *window = WindowFromPoint(screen);
  wchar_t name[261] = {0};
  if (*window) GetClassName(*window, name, 261);
  return name;
}

SpyCapture CaptureChromeElement(CCalvorManager* loader, POINT screen) {
  SpyCapture capture;
  ChromeViewportInfo viewport;
  if (!CChromeCommon::GetViewportInfo(loader, &viewport)) {
    VL_LOG_ERROR(L"GetChromeElementLayers Failed.");
    return capture;
  }
  const POINT css = ScreenToViewport(viewport, screen);
  VL_LOG_INFO(L"pointClient 100% Zoom (" + std::to_wstring(css.x) + L"," + std::to_wstring(css.y) + L")");
  const bool sized = viewport.viewportWidth > 0 && viewport.viewportHeight > 0;
  if (css.x < 0 || css.y < 0 || (sized && (css.x >= viewport.viewportWidth || css.y >= viewport.viewportHeight))) {
    VL_LOG_INFO(L"the point is outside the tab's viewport");
    capture.outcome = SpyCapture::Outcome::kMessage;
    capture.messageId = IDS_NOT_HTML_OBJECT;
    return capture;
  }
  LayerPath layers;
  if (!CChromeCommon::GetChromeElementLayers(loader, css.x, css.y, &layers) || layers.empty()) {
    VL_LOG_ERROR(L"GetChromeElementLayers Failed.");
    return capture;
  }
  // The mark must not be in the pictures.
  CChromeCommon::RestoreElementStyle(loader, layers);
  CChromeCommon::GetChromeElementLayers(loader, css.x, css.y, &layers);
  FormatLayers(layers, capture.layersText);
  std::wstring tag, type;
  LONG x = 0, y = 0, width = 0, height = 0;
  if (!CChromeCommon::GetChromeElementInfo(loader, layers, &tag, &type, &x, &y, &width, &height)) {
    capture.outcome = SpyCapture::Outcome::kMessage;
    capture.message = L"获取对象失败";
    return capture;
  }
  capture.objectClass = GetObjectTypeName(GetObjectTypeByTag(tag, type));
  // Pictures in device pixels of the tab's screenshot.
  const double ratio = viewport.devicePixelRatio > 0 ? viewport.devicePixelRatio : 1;
  RECT device;
  device.left = LONG(x * ratio);
  device.top = LONG(y * ratio);
  device.right = device.left + LONG(width * ratio);
  device.bottom = device.top + LONG(height * ratio);
  std::string screenshot;
  std::wstring objectPath, bgPath;
  if (!CChromeCommon::GetChromeBg(loader, &screenshot) ||
      !SaveChromeCaptures(screenshot, device, &objectPath, &bgPath)) {
    VL_LOG_ERROR(L"get static image failed.");
    return capture;
  }
  capture.objectImage = GetFileName(objectPath);
  capture.bgImage = GetFileName(bgPath);
  const RECT cssRect = {x, y, x + width, y + height};
  if (!CChromeCommon::GetChromeEleXML(loader, layers, tag, type, cssRect, &capture.xml, capture.objectImage,
                                      capture.bgImage) ||
      capture.xml.empty()) {
    DiscardCapturePictures(capture);
    capture.objectImage.clear();
    capture.bgImage.clear();
    return capture;
  }
  capture.outcome = SpyCapture::Outcome::kCaptured;
  return capture;
}

SpyCapture CaptureIEElement(HWND content, POINT client) {
  SpyCapture capture;
  CComPtr<IHTMLElement> element;
  if (!IEElementAtPoint(content, client, &element) || !element) {
    VL_LOG_ERROR(L"get ihtmlelement failed.");
    return capture;
  }
  element.p->AddRef();  // handed over to the type lookup, which releases it
  capture.objectClass = GetObjectTypeName(GetObjectTypeOfElement(element));
  if (!CStepCommon::GetIEEleXML(element, &capture.xml, &capture.objectImage, &capture.bgImage)) return capture;
  capture.element = element;
  capture.outcome = SpyCapture::Outcome::kCaptured;
  return capture;
}

BOOL EnsureBridgeServing(CCalvorManager* loader) {
  ICalvorCom* bridge = loader ? loader->GetBridgeObject() : nullptr;
  if (bridge && SUCCEEDED(bridge->StartServer(30755))) return TRUE;
  VL_LOG_ERROR(L"the Chrome bridge cannot serve the extension");
  return FALSE;
}

void DiscardCapturePictures(const SpyCapture& capture) {
  const std::wstring folder = StepCacheFolder() + L"/";
  if (!capture.objectImage.empty()) DeleteCapture(folder + capture.objectImage);
  if (!capture.bgImage.empty()) DeleteCapture(folder + capture.bgImage);
}
