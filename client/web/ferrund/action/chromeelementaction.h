#pragma once
// CChromeElementAction: the web test objects' actions, checks and outputs on Chrome. Each
// finds its element through the extension (CChromeFindCommon), acts by an extension
// command or by real pointer and keyboard input at the element, and reports the step
// with the tab's picture framed at the element. Every command goes through the channel
// the object was made with (the bridge loader's in the package).
//
// A command, an injection or a read-back that fails reports the step failed (3). An
// element that is not found reports 3 and answers S_OK when the run's error handling is 1,
// else fails with "ObjectNotFound".
#include <string>

#include "platform/base/hresult.h"
#include "platform/base/types.h"

class CObjectData;
class IBridgeChannel;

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
  explicit CChromeElementAction(IBridgeChannel* channel) : m_channel(channel) {}

  HRESULT JsClick(CObjectData* data);
  HRESULT RightClick(CObjectData* data);
  HRESULT DoubleClick(CObjectData* data);
  HRESULT SimuClick(CObjectData* data);
  HRESULT SimuRightClick(CObjectData* data);
  HRESULT SimuDoubleClick(CObjectData* data);
  HRESULT MoveMouse(CObjectData* data);
  HRESULT Select(CObjectData* data);
  HRESULT Set(CObjectData* data, const std::wstring& input1, const std::wstring& input2);
  HRESULT KeyInput(CObjectData* data, const std::wstring& input1, const std::wstring& input2);
  HRESULT Select(CObjectData* data, const std::wstring& input1, const std::wstring& input2);
  HRESULT Set(CObjectData* data, BOOL checked);
  HRESULT HandleDialog(CObjectData* data);

  // `result`: -1 found, 0 missing.
  HRESULT CheckExist(CObjectData* data, LONG* result);
  HRESULT CheckProperty(CObjectData* data, const std::wstring& property, LONG checkType, const std::wstring& constant,
                        LONG checkTo, LONG matchType);
  HRESULT Output(CObjectData* data, const std::wstring& property, LONG outputType, LONG outputTo);

  // Acts on a found element and reports the step: S_OK, or E_FAIL when an action that
  // needs the pointer finds no Chromium window (reported 3).
  HRESULT DoAction(CObjectData* data, const std::wstring& layers, ChromeActionCode code, const std::wstring& value);
  // Carries out one action code; FALSE when its command, injection or read-back failed.
  BOOL PlayWebEle(HWND render, const std::wstring& layers, ChromeActionCode code, const std::wstring& value);

 private:
  HRESULT FindAndAct(CObjectData* data, ChromeActionCode code, const std::wstring& value);

  IBridgeChannel* m_channel;
};

// What a test object's action answers for an element that was not found.
HRESULT ChromeObjectNotFound(CObjectData* data, HRESULT findResult);
