#pragma once
// IElementActions: the element actions, checks and outputs of one browser. CElementAction
// chooses the implementation by the package's browser type (ElementActionsFor) and refuses,
// in one place, a browser that cannot be driven. Every operation takes the test object's
// data object, finds its element, acts and reports the step; the answers are those of
// CElementAction (elementaction.h).
#include <string>

#include "client/web/ferrund/app/ferrundapp.h"
#include "platform/base/hresult.h"
#include "platform/base/types.h"

class CObjectData;

class IElementActions {
 public:
  virtual ~IElementActions() = default;

  virtual HRESULT JsClick(CObjectData* data) = 0;
  virtual HRESULT RightClick(CObjectData* data) = 0;
  virtual HRESULT DoubleClick(CObjectData* data) = 0;
  virtual HRESULT SimuClick(CObjectData* data) = 0;
  virtual HRESULT SimuRightClick(CObjectData* data) = 0;
  virtual HRESULT SimuDoubleClick(CObjectData* data) = 0;
  virtual HRESULT MoveMouse(CObjectData* data) = 0;
  // The check box: TRUE checks it, FALSE clears it.
  virtual HRESULT Set(CObjectData* data, BOOL checked) = 0;
  // Edit and file boxes; the value as ResolveInputValue gives it.
  virtual HRESULT Set(CObjectData* data, const std::wstring& input1, const std::wstring& input2) = 0;
  virtual HRESULT KeyInput(CObjectData* data, const std::wstring& input1, const std::wstring& input2) = 0;
  virtual HRESULT Select(CObjectData* data, const std::wstring& input1, const std::wstring& input2) = 0;
  // The radio button.
  virtual HRESULT Select(CObjectData* data) = 0;
  // Answers the JavaScript dialog that the web dialog's description names.
  virtual HRESULT HandleDialog(CObjectData* data) = 0;
  // `result`: -1 found, 0 missing.
  virtual HRESULT CheckExist(CObjectData* data, LONG* result) = 0;
  virtual HRESULT CheckProperty(CObjectData* data, const std::wstring& property, LONG checkType,
                                const std::wstring& constant, LONG checkTo, LONG matchType) = 0;
  virtual HRESULT Output(CObjectData* data, const std::wstring& property, LONG outputType, LONG outputTo) = 0;
};

// The process's actions for a browser type (Chrome's over the package's bridge); null for
// a type that has none.
IElementActions* ElementActionsFor(BrowserType type);
