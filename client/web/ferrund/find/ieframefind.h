#pragma once
// The frame strategies of Internet Explorer: CIEFrameFinder finds the frame element that a
// Frame test object describes in the current browsers' pages; CIEFrameXPathFindCommon
// compares the frame-qualified "xpath" that the web object proxies report for every frame
// of a document, at any depth, with the recorded one.
#include <string>
#include <vector>

#include "platform/base/hresult.h"
#include "platform/base/types.h"
#include "platform/com/smartptr.h"

class CObjectData;
struct IDispatch;
struct IHTMLDocument2;

class CIEFrameXPathFindCommon {
 public:
  // S_OK with the first matching frame (displayed ones only when `displayedOnly`).
  static HRESULT Find(const std::wstring& xml, const std::wstring& property, IHTMLDocument2* document,
                      int displayedOnly, IDispatch** element);
  static HRESULT Find(CObjectData* data, const std::wstring& property, IHTMLDocument2* document, int displayedOnly,
                      IDispatch** element);
  // Every frame of the document whose running value equals `recorded`.
  static void GetAvailableObjects(IHTMLDocument2* document, const std::wstring& property, const std::wstring& recorded,
                                  std::vector<CComPtr<IDispatch>>* frames);
  // Removes the frames that are not displayed.
  static void Verify(std::vector<CComPtr<IDispatch>>* frames);
};

class CIEFrameFinder {
 public:
  // S_OK with the first browser's frame and that browser's content window; E_FAIL with
  // both cleared.
  static HRESULT FindObject(CObjectData* frame, IDispatch** element, HWND* window);
  // The same from the Frame object's description.
  static HRESULT FindObject(const std::wstring& xml, IDispatch** element, HWND* window);
};
