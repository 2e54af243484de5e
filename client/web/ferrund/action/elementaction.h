#pragma once
// CElementAction: the one door from the web test objects to the element actions. Every
// operation takes the test object's data object first; it finds the element of the
// package's browser, acts on it and reports the step. S_OK once the element was found;
// 0x800090F8 ("ObjectNotFound") when it was not; 0x80009115 ("GotoNode:<id>:") when a
// check step jumps. A failure carries error information (source and description).
#include <string>

#include "platform/base/hresult.h"
#include "platform/base/types.h"

class CObjectData;

#define E_OBJECT_NOT_FOUND VlHr(0x800090F8u)
#define E_GOTO_NODE VlHr(0x80009115u)

class CElementAction {
 public:
  static HRESULT Click(CObjectData* data, LONG x, LONG y);
  static HRESULT RightClick(CObjectData* data, LONG x, LONG y);
  static HRESULT DoubleClick(CObjectData* data, LONG x, LONG y);
  static HRESULT SimuClick(CObjectData* data, LONG x, LONG y);
  static HRESULT SimuRightClick(CObjectData* data, LONG x, LONG y);
  static HRESULT SimuDoubleClick(CObjectData* data, LONG x, LONG y);
  static HRESULT MoveMouse(CObjectData* data, LONG x, LONG y);
  // `result`: -1 found, 0 missing. The element is waited for `timeOut` seconds (0: one
  // try); a negative time-out (the argument left out) waits the synchronisation time-out.
  static HRESULT CheckExist(CObjectData* data, LONG timeOut, LONG* result);
  static HRESULT Output(CObjectData* data, const std::wstring& property, LONG outputType, LONG outputTo);
  static HRESULT CheckProperty(CObjectData* data, const std::wstring& property, LONG checkType,
                               const std::wstring& constant, LONG checkTo, LONG matchType);
  // The check box: 1 checks it, 0 clears it.
  static HRESULT Set(CObjectData* data, LONG checked);
  // Edit and file boxes: `input1` itself when `input2` is empty, else the run-time value of
  // input type `input1` and source `input2`.
  static HRESULT Set(CObjectData* data, const std::wstring& input1, const std::wstring& input2);
  static HRESULT KeyInput(CObjectData* data, const std::wstring& input1, const std::wstring& input2);
  static HRESULT Select(CObjectData* data, const std::wstring& input1, const std::wstring& input2);
  // The radio button.
  static HRESULT Select(CObjectData* data);
  // Answers the JavaScript dialog that the web dialog's description names.
  static HRESULT HandleDialog(CObjectData* data);
};

// The end of an action whose element was not found (`findResult` is the finder's). With
// error handling SkipStep the step is reported failed and the script goes on (S_OK); otherwise
// 0x800090F8 "ObjectNotFound" from `source` ends it.
HRESULT ObjectNotFound(CObjectData* data, HRESULT findResult, const wchar_t* source);
