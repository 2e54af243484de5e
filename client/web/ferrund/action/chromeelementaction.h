#pragma once
// CChromeElementAction: the web test objects' actions, checks and outputs on Chrome. Each
// finds its element through the extension (CChromeFindCommon), acts by an extension
// command or by real pointer and keyboard input at the element, and reports the step
// with the tab's picture framed at the element. Every command goes through the channel
// the object was made with (the bridge loader's in the package).
//
// A command, an injection or a read-back that fails reports the step failed. An element
// that is not found reports it failed and answers S_OK when the run's error handling is
// EErrorHandling::SkipStep, else fails with "ObjectNotFound".
#include <functional>
#include <string>

#include "client/web/ferrund/action/elementactions.h"
#include "platform/base/hresult.h"
#include "platform/base/types.h"

class CObjectData;
class IBridgeChannel;

class CChromeElementAction : public IElementActions {
 public:
  explicit CChromeElementAction(IBridgeChannel* channel) : m_channel(channel) {}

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
  HRESULT HandleDialog(CObjectData* data) override;
  HRESULT CheckExist(CObjectData* data, LONG* result) override;
  HRESULT CheckProperty(CObjectData* data, const std::wstring& property, LONG checkType, const std::wstring& constant,
                        LONG checkTo, LONG matchType) override;
  HRESULT Output(CObjectData* data, const std::wstring& property, LONG outputType, LONG outputTo) override;

 private:
  // One action on a found element: how it uses the pointer and the picture, and the act
  // itself (FALSE when its command, injection or read-back failed).
  struct Act {
    // Acts where the pointer and the keyboard focus are: it fails without a Chromium
    // window or the element's position.
    bool atPointer = false;
    // A click: the picture shows the page as the click found it, a second before it.
    bool click = false;
    std::function<BOOL(HWND render, const std::wstring& layers)> run;
  };
  HRESULT FindAndAct(CObjectData* data, const Act& act);
  // Acts on a found element and reports the step: S_OK, or E_FAIL when an action at the
  // pointer finds no Chromium window or position (reported 3).
  HRESULT DoAction(CObjectData* data, const std::wstring& layers, const Act& act);
  Act CommandClick(BOOL (*command)(IBridgeChannel*, const std::wstring&)) const;

  IBridgeChannel* m_channel;
};

// What a test object's action answers for an element that was not found.
HRESULT ChromeObjectNotFound(CObjectData* data, HRESULT findResult);
