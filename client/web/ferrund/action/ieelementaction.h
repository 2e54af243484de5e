#pragma once
// CIEElementAction: the web test objects' actions, checks and outputs on Internet Explorer.
// Each finds its element (CFindCommon) and hands it to the action core with an action
// code, or reads a property through the web object proxies. A missing element fails the
// script's call with "ObjectNotFound" (source "IEElementAction"); checks report it instead.
#include <string>

#include "client/web/ferrund/action/elementactions.h"
#include "platform/base/hresult.h"
#include "platform/base/types.h"

class CObjectData;
struct IDispatch;

class CIEElementAction : public IElementActions {
 public:
  HRESULT JsClick(CObjectData* data) override;
  HRESULT RightClick(CObjectData* data) override;
  HRESULT DoubleClick(CObjectData* data) override;
  HRESULT SimuClick(CObjectData* data) override;
  HRESULT SimuRightClick(CObjectData* data) override;
  HRESULT SimuDoubleClick(CObjectData* data) override;
  HRESULT MoveMouse(CObjectData* data) override;
  HRESULT Set(CObjectData* data, BOOL checked) override;
  HRESULT Set(CObjectData* data, const std::wstring& input1, const std::wstring& input2) override;
  HRESULT KeyInput(CObjectData* data, const std::wstring& input1, const std::wstring& input2) override;
  HRESULT Select(CObjectData* data, const std::wstring& input1, const std::wstring& input2) override;
  HRESULT Select(CObjectData* data) override;
  // S_OK without acting: a JavaScript dialog step is served on Chrome only.
  HRESULT HandleDialog(CObjectData* data) override;
  HRESULT CheckExist(CObjectData* data, LONG* result) override;
  HRESULT CheckProperty(CObjectData* data, const std::wstring& property, LONG checkType, const std::wstring& constant,
                        LONG checkTo, LONG matchType) override;
  HRESULT Output(CObjectData* data, const std::wstring& property, LONG outputType, LONG outputTo) override;

  // The proxies' value of a property; FALSE when none could be read.
  static BOOL GetWebElementAttr(IDispatch* element, const std::wstring& property, std::wstring* value);
};
