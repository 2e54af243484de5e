#pragma once
// CActionCommon: the service exchanges of the action layer: step ids, step data, run-time
// values, check and output values, and the step report. Each look-up returns TRUE when the
// service answered with code 0; FALSE (logged once, here) for a refusal, no reply or an
// unreadable one, with the output left as it was.
#include <string>

#include "client/common/stepaction/runningstatus.h"
#include "client/web/ferrund/action/steppicture.h"
#include "platform/base/hresult.h"
#include "platform/base/types.h"

class CObjectData;
struct IDispatch;
struct IHTMLDocument2;
struct IHTMLElement;
struct IUnknown;
struct IWebBrowser2;
struct VARIANT;

// Action codes of the Internet Explorer action core.
enum IEActionCode {
  IE_ACTION_CLICK = 0,
  IE_ACTION_RIGHT_CLICK = 1,
  IE_ACTION_DOUBLE_CLICK = 2,
  IE_ACTION_MOVE = 3,
  IE_ACTION_SCRIPT_CLICK = 4,
  IE_ACTION_SET_VALUE = 5,
  IE_ACTION_KEY_INPUT = 6,
  IE_ACTION_SELECT_FIRST = 7,
  IE_ACTION_SELECT_INDEX = 8,
  IE_ACTION_SELECT_TEXT = 9,
  IE_ACTION_DESELECT_INDEX = 10,
  IE_ACTION_DESELECT_TEXT = 11,
  IE_ACTION_ADD_INDEX = 12,
  IE_ACTION_ADD_TEXT = 13,
  IE_ACTION_SET_CHECKED = 14,
  IE_ACTION_FIRE_EVENT = 15,
  IE_ACTION_SUBMIT = 16,  // the element's form submitted, then Enter pressed
};

class CActionCommon {
 public:
  // GET_STEP_ID: the step of `objectName` (sent URL-encoded) in the module.
  static BOOL GetStepID(const std::wstring& moduleId, const std::wstring& objectName, std::wstring& stepId);
  // GET_STEP_ID_BY_NAME: the step called `name` in the module.
  static BOOL GetStepIDByName(const std::wstring& moduleId, const std::wstring& name, std::wstring& stepId);
  // GET_INPUT_VALUE for an input type and source.
  static BOOL GetInputValue(int inputType, int inputFrom, std::wstring& value);
  // GET_CLOSE_VALUE for a close type and source.
  static BOOL GetCloseValue(int closeType, int closeFrom, std::wstring& value);
  // GET_CHECK_VALUE: the expected value of a property check.
  static BOOL GetCheckValue(int checkType, int checkTo, std::wstring& value);
  // SET_CHECK_ACTURE_VALUE: the value a check read.
  static BOOL SetCheckActureValue(const std::wstring& nodeId, const std::wstring& stepId, const std::wstring& userId,
                                  const std::wstring& value);
  // SET_OUTPUT_VALUE: an output stored in its data-table item, as read.
  static BOOL SetOutputValue(int outputType, int outputTo, const std::wstring& value);
  // GET_STEP_XML, GET_STEP_IMAGE, GET_STEP_BGIMAGE: the step's stored description and the
  // locations of its two pictures, URL-decoded.
  static BOOL GetStepXML(const std::wstring& stepId, std::wstring& xml);
  static BOOL GetStepImage(const std::wstring& stepId, std::wstring& location);
  static BOOL GetStepBgImage(const std::wstring& stepId, std::wstring& location);

  // A picture uploaded to the service: the location it was stored under; empty (logged)
  // when there is no such file, no reply, an unreadable one or a refusal.
  static std::string UploadImage(const std::wstring& path);
  // UPDATE_OBJECT_STEP: the step's new description and script text, with its element and
  // background pictures uploaded first; a picture that could not be uploaded goes as empty
  // text, and the service keeps the one it had.
  static BOOL UpdateObjectXml(const std::wstring& stepId, const std::wstring& xml, const std::wstring& object,
                              const std::wstring& imagePath, const std::wstring& bgImagePath);

  // The step's status to the runner's window (WM_SET_RUNNING_STATUS, at once) and to the
  // service (UPDATE_NODE_STEP_STATUS), with the picture saved and uploaded first when there
  // is one; both on the step reports' thread, in the order of the reports, while the next
  // step plays. A refused or failed upload is logged and the status goes out without a
  // picture; the picture's file is deleted once sent.
  // The status goes with the value the step used when one was noted for it (the noted
  // value is dropped then), so that a report shows what was typed, not what was recorded.
  static int ReportStepStatus(const std::wstring& stepId, EStepStatus status, StepPicture picture);
  static void NoteStepValue(const std::wstring& stepId, const std::wstring& value);
  // The whole desktop as it is now, saved as JPEG in a new private file of the temporary
  // folder when the report goes out; no picture (logged) without a display.
  static StepPicture CaptureEnvImage();

  // --- The Internet Explorer action core (ieactioncore.cpp) ---
  // Raises and maximises the element's browser, focuses the element, waits for its
  // recorded event handlers, puts the pointer on its centre and acts; a click's picture
  // is reported first, the other codes' after acting. S_OK with the step reported Done or
  // Failed (3) by what the action did; a failure before acting is returned, reported 3.
  static HRESULT DoAction(CObjectData* data, HWND window, IUnknown* element, int code, const VARIANT& value);
  // Carries out one code at the element; S_OK when the operation did what it was asked.
  static HRESULT PlayWebEle(IHTMLElement* element, int code, const VARIANT& value);
  // Waits (30 s at most) until the element has as many event handlers as were recorded.
  static HRESULT WaitEvents(CObjectData* data, IUnknown* element);
  // Left click at the pointer, marked 911, confirmed by the run hook within 2000 ms.
  static int ConfirmedLeftClick(IHTMLElement* element);
  // 0 when the element is a check box or radio (clicked by script when its state differs).
  static int SysSetChkWebEle(IHTMLElement* element, bool checked);

  // --- Browser and window activation (ieactivation.cpp) ---
  static HRESULT GetEleIBrowser(IUnknown* element, IWebBrowser2** browser);
  // Top-level window of `window` maximised and brought forward, and the tab that shows the
  // browser's page selected. S_OK, 0x80009012 for no browser, E_FAIL when the page's
  // address cannot be read; a window or tab that cannot be brought forward is logged.
  static HRESULT ActiveWebBrowser(IWebBrowser2* browser, HWND window);
  // The address of the browser's document.
  static HRESULT GetWebBrowserURL(IWebBrowser2* browser, std::wstring& url);
  // Selects the tab of frame window `frame` whose address is `url` through the accessible
  // tab row: 0 when selected or nothing to select (no tabs, no tab of that address), -1
  // when the tab row or its accessible objects cannot be reached.
  static int SetTabActive(HWND frame, const std::wstring& url);
  // Major version of the HTML engine.
  static int GetIEVersion();

  // --- Geometry across frames (ieactioncore.cpp) ---
  // The element's rectangle in the client area of the top document's content window;
  // FALSE when a frame on the way cannot be placed.
  static BOOL GetEleClientRect(IHTMLElement* element, RECT* rect);

  // --- Element state and script clicks (elementstate.cpp) ---
  static bool IsDisplayed(IHTMLElement* element, bool ignoreOpacity);
  static bool IsEnabled(IHTMLElement* element);
  static bool IsEditable(IHTMLElement* element);
  static bool IsFocusable(IHTMLElement* element);
  static bool ScriptFocus(IHTMLElement* element);
  static bool ScriptClick(IHTMLElement* element);
  static int DomClick(IHTMLElement* element);

  // --- Values, lists, events (ievalues.cpp) ---
  // 0 set; -1 not settable; 1 no element.
  static int SetElementValue(IHTMLElement* element, const std::wstring& text);
  // 0 selected; 1 not a list, no entry or an index the list refuses.
  static int SelectByText(IHTMLElement* element, const std::wstring& text);
  static int SelectByIndex(IHTMLElement* element, int index);
  // Multiple lists: 0 done or nothing to do; 0x80009010 for an index out of range.
  static int ChangeSelection(IHTMLElement* element, int index, const std::wstring& text, bool byIndex, bool select);
  // Fires an event by its handler name ("onclick"); 0 fired, 1 not.
  static int FireNamedEvent(IHTMLElement* element, const std::wstring& name);
  // Empties a value for typing; TRUE when the element took it.
  static BOOL ClearValue(IHTMLElement* element);
  // Types the text with real keys (up to three rounds, read back each time); TRUE when it
  // reads back equal.
  static BOOL SysSimuKeyInput(IHTMLElement* element, const std::wstring& text);
};
