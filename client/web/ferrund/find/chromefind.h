#pragma once
// Finding a Chrome element: the extension is asked whether an element exists at the
// object's recorded layers (its "xpath" item); the result of a find is that layers text,
// which the Chrome actions put into their own commands. Empty means not found.
//
// Only identification by path (identtype 0) is searched on Chrome. Tries repeat once a
// second until the run configuration's synchronisation time-out; a Frame parent and its
// element share that one deadline. Every operation blocks the calling thread and asks
// through the channel it is given (the bridge loader's in the package).
#include <string>

#include "platform/base/hresult.h"
#include "platform/base/types.h"

class CObjectData;
class IBridgeChannel;

class CChromeXPathFindCommon {
 public:
  // The existence question for the named property of the description: S_OK with `layers`
  // set when the element exists, S_OK and `layers` untouched when it does not or no reply
  // came; E_FAIL (logged) for an empty or invalid value or a refused question.
  static HRESULT Find(IBridgeChannel* channel, const std::wstring& xml, const std::wstring& property,
                      std::wstring& layers);
  static HRESULT Find(IBridgeChannel* channel, CObjectData* data, const std::wstring& property, std::wstring& layers);
};

class CChromeFrameFinder {
 public:
  // One try for a Frame object: S_OK when it exists, else E_FAIL.
  static HRESULT FindObject(IBridgeChannel* channel, CObjectData* frame, std::wstring& layers);
  static HRESULT Find(IBridgeChannel* channel, const std::wstring& xml, const std::wstring& property,
                      std::wstring& layers);
};

class CChromeFindCommon {
 public:
  // Starts tracking Chromium's windows, brings the first one forward and waits up to 30 s
  // for the current tab to be complete.
  static HRESULT EnvPrepare(IBridgeChannel* channel);
  // The retry loop. S_OK when found; E_FAIL when the object has no parent; 0x800090F8
  // when nothing was found by the deadline (and failure handling, when allowed, did not
  // repair it).
  static HRESULT FindObject(IBridgeChannel* channel, CObjectData* data, std::wstring& layers, int allowFailedHandling);
  // FindObject without failure handling: 0 found, 1 missing.
  static int FindForChecker(IBridgeChannel* channel, CObjectData* data, std::wstring& layers);
  // One try: S_OK or 0x800090F8; E_FAIL for an empty description.
  static HRESULT FindElement(IBridgeChannel* channel, CObjectData* data, std::wstring& layers);
  // One try for a description (the diagnosis's verification).
  static HRESULT VerifyObject(IBridgeChannel* channel, const std::wstring& xml, const std::wstring& className,
                              std::wstring& layers);

 private:
  static HRESULT FindFrame(IBridgeChannel* channel, CObjectData* frame, std::wstring& layers, DWORD start,
                           DWORD timeoutMs);
  static HRESULT FindElementUntil(IBridgeChannel* channel, CObjectData* data, std::wstring& layers, DWORD start,
                                  DWORD timeoutMs);
};

// The object-not-found handling of a debug run for Chrome: 0 with the repaired layers,
// else 0x800090F8 with `layers` empty. Without the diagnosis dialogs nothing is repaired.
HRESULT ChromeFailedHandling(CObjectData* data, std::wstring& layers);
// The diagnosis dialogs, installed by the package when it is loaded.
typedef HRESULT (*ChromeNotFoundHandler)(CObjectData* data, std::wstring& layers);
void SetChromeNotFoundHandler(ChromeNotFoundHandler handler);
