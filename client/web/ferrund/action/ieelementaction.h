#pragma once
// CIEElementAction: the web test objects' actions, checks and outputs on Internet Explorer.
// Each finds its element (CFindCommon) and hands it to the action core with an action
// code, or reads a property through the web object proxies. A missing element fails the
// script's call with "ObjectNotFound" (source "IEElementAction"); checks report it instead.
#include <string>

#include "platform/base/hresult.h"
#include "platform/base/types.h"

class CObjectData;
struct IDispatch;

class CIEElementAction {
 public:
  static HRESULT JsClick(CObjectData* data);
  static HRESULT RightClick(CObjectData* data);
  static HRESULT DoubleClick(CObjectData* data);
  static HRESULT SimuClick(CObjectData* data);
  static HRESULT SimuRightClick(CObjectData* data);
  static HRESULT SimuDoubleClick(CObjectData* data);
  static HRESULT MoveMouse(CObjectData* data);
  static HRESULT Set(CObjectData* data, BOOL checked);
  static HRESULT Set(CObjectData* data, const std::wstring& input1, const std::wstring& input2);
  static HRESULT KeyInput(CObjectData* data, const std::wstring& input1, const std::wstring& input2);
  static HRESULT Select(CObjectData* data, const std::wstring& input1, const std::wstring& input2);
  static HRESULT Select(CObjectData* data);
  static HRESULT Output(CObjectData* data, const std::wstring& property, LONG outputType, LONG outputTo);
  static HRESULT CheckProperty(CObjectData* data, const std::wstring& property, LONG checkType,
                               const std::wstring& constant, LONG checkTo, LONG matchType);
  // `result`: -1 found, 0 missing.
  static HRESULT CheckExist(CObjectData* data, LONG* result);
  // The proxies' value of a property; FALSE when none could be read.
  static BOOL GetWebElementAttr(IDispatch* element, const std::wstring& property, std::wstring* value);
};
