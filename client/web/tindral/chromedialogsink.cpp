#include "client/web/tindral/chromedialogsink.h"

#include "client/common/log/log.h"
#include "client/web/tindral/tindralmessages.h"
#include "client/web/webcommon/chrome/calvormanager.h"
#include "client/web/webcommon/chrome/chromejson.h"
#include "client/web/webcommon/chrome/icalvorcom.h"
#include "platform/base/wide.h"
#include "platform/com/bstr.h"
#include "platform/user/winuser.h"
#include "platform/xml/xml_dom.h"

HRESULT CChromeDialogSink::Invoke(DISPID, REFIID, LCID, WORD, DISPPARAMS*, VARIANT* result, EXCEPINFO*, UINT*) {
  VL_LOG_ENTER();
  if (!result || result->vt != VT_BSTR) {
    VL_LOG_ERROR("result type not matched.");
    return S_FALSE;
  }
  auto step = std::make_unique<ChromeDialogStep>();
  HRESULT hr = MakeStep(WideToUtf8(std::wstring(BstrView(result->bstrVal))), step.get());
  if (hr != S_OK || step->xml.empty()) return hr;
  if (m_recordWindow && PostMessage(m_recordWindow, WM_CHROME_DIALOG_STEP, 0, reinterpret_cast<LPARAM>(step.get())))
    step.release();  // the window owns it now
  return S_OK;
}

HRESULT CChromeDialogSink::MakeStep(const std::string& report, ChromeDialogStep* step) {
  Json::Value root;
  if (!ParseJsonObject(report, &root)) return S_OK;  // not a report of ours
  if (root["code"].isIntegral() && root["code"].asInt() != 0) {
    VL_LOG_ERROR(Utf8ToWide(root["message"].isString() ? root["message"].asString() : std::string()));
    return S_OK;
  }
  const Json::Value& params = root["resp"]["params"];
  if (!params.isObject() || !params["info"].isObject()) {
    VL_LOG_ERROR("get dialog text failed.");
    return S_FALSE;
  }
  const Json::Value& closed = params["result"];
  const bool accepted = closed.isObject() && closed["result"].isBool() && closed["result"].asBool();
  // A prompt's answer is what a replay types; an alert or a confirm has none.
  std::wstring prompt_text;
  if (closed.isObject() && closed["userInput"].isString()) prompt_text = Utf8ToWide(closed["userInput"].asString());

  ICalvorCom* bridge = m_loader ? m_loader->GetBridgeObject() : nullptr;
  if (!bridge) return S_FALSE;
  CComBSTR text(prompt_text), accept(accepted ? L"true" : L"false"), xml;
  if (FAILED(bridge->GetWebDialogXml(text, accept, &xml))) return S_FALSE;

  XmlDocument dialog;
  if (FAILED(XmlDocument::LoadXml(xml.ToWide(), &dialog)) || dialog.DocumentElement().IsNull()) {
    VL_LOG_ERROR("loadXml failed.");
    return S_FALSE;
  }
  XmlDocument tree = XmlDocument::CreateNew();
  tree.SetXmlDeclaration(L"version=\"1.0\"");
  XmlNode root_node;
  if (FAILED(tree.AsNode().AppendChild(tree.CreateElement(L"Root"), &root_node)) ||
      FAILED(root_node.AppendChild(dialog.DocumentElement()))) {
    VL_LOG_ERROR("loadXml failed.");
    return S_FALSE;
  }
  step->xml = tree.Xml();
  step->text = L"JsClick()";
  return S_OK;
}
