#pragma once
// CChromeElementAction: the web test objects' actions, checks and outputs on Chrome. Each
// finds its element through the extension (CChromeFindCommon), acts by an extension
// command or by real pointer and keyboard input at the element, and reports the step
// with the tab's picture framed at the element.
//
// A command, an injection or a read-back that fails reports the step failed. An element
// that is not found reports it failed and answers S_OK when the run's error handling is
// EErrorHandling::SkipStep, else fails with "ObjectNotFound".
#include <string>

#include "platform/base/hresult.h"
#include "platform/base/types.h"

class CObjectData;

// Action codes, numbered as the IE action core numbers them.
enum ChromeActionCode {
  ACTION_REAL_CLICK = 0,
  ACTION_RIGHT_CLICK = 1,
  ACTION_DOUBLE_CLICK = 2,
  ACTION_MOVE = 3,
  ACTION_CLICK = 4,
  ACTION_SET_TEXT = 5,
  ACTION_KEY_INPUT = 6,
  ACTION_SELECT = 9,
  ACTION_SET_CHECKED = 14,
};

class CChromeElementAction {
 public:
  static HRESULT JsClick(CObjectData* data);
  static HRESULT RightClick(CObjectData* data);
  static HRESULT DoubleClick(CObjectData* data);
  static HRESULT SimuClick(CObjectData* data);
  static HRESULT SimuRightClick(CObjectData* data);
  static HRESULT SimuDoubleClick(CObjectData* data);
  static HRESULT MoveMouse(CObjectData* data);
  static HRESULT Select(CObjectData* data);
  static HRESULT Set(CObjectData* data, const std::wstring& input1, const std::wstring& input2);
  static HRESULT KeyInput(CObjectData* data, const std::wstring& input1, const std::wstring& input2);
  static HRESULT Select(CObjectData* data, const std::wstring& input1, const std::wstring& input2);
  static HRESULT Set(CObjectData* data, BOOL checked);
  static HRESULT HandleDialog(CObjectData* data);

  // `result`: -1 found, 0 missing.
  static HRESULT CheckExist(CObjectData* data, LONG* result);
  static HRESULT CheckProperty(CObjectData* data, const std::wstring& property, LONG checkType,
                               const std::wstring& constant, LONG checkTo, LONG matchType);
  static HRESULT Output(CObjectData* data, const std::wstring& property, LONG outputType, LONG outputTo);

  // Acts on a found element and reports the step: S_OK, or E_FAIL when an action that
  // needs the pointer finds no Chromium window (reported 3).
  static HRESULT DoAction(CObjectData* data, const std::wstring& layers, ChromeActionCode code,
                          const std::wstring& value);
  // Carries out one action code; FALSE when its command, injection or read-back failed.
  static BOOL PlayWebEle(HWND render, const std::wstring& layers, ChromeActionCode code, const std::wstring& value);

 private:
  static HRESULT FindAndAct(CObjectData* data, ChromeActionCode code, const std::wstring& value);
};

// What a test object's action answers for an element that was not found.
HRESULT ChromeObjectNotFound(CObjectData* data, HRESULT findResult);
