#pragma once
// CIEPropertySetFindCommon: an element of one Internet Explorer document by its recorded
// properties. Candidates are the elements of the recorded "html tag" (the frames for
// IFRAME and FRAME); each compared property is read through the web object proxies and
// compared by its pattern (0 exact, 1 contained, 2 regular expression); among several
// that match in every property the recorded index chooses.
#include <string>

#include "client/common/text/hashmap.h"
#include "platform/base/hresult.h"

class CObjectData;
struct IDispatch;
struct IHTMLDocument2;

class CIEPropertySetFindCommon {
 public:
  // S_OK with the element; E_FAIL otherwise. `flag` unused.
  static HRESULT Find(const std::wstring& xml, IHTMLDocument2* document, const CHashMap& compared, int index, int flag,
                      IDispatch** element);
  static HRESULT Find(CObjectData* data, IHTMLDocument2* document, const CHashMap& compared, int index, int flag,
                      IDispatch** element);
  // The one element chosen, or null.
  static void GetAvailableObjects(IHTMLDocument2* document, const std::wstring& tag, const CHashMap& compared,
                                  int index, IDispatch** element);
  // Whether a running value matches a recorded one under `pattern`.
  static bool Matches(const std::wstring& running, const std::wstring& recorded, int pattern);
};
