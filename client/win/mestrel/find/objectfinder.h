#pragma once
// CObjectFinder: from a test object's description to the native window it means. It asks the
// Windows object server for each candidate's value of each identification property and
// filters in three stages: mandatory (every property narrows the candidates), smart (one
// property at a time over all candidates, when the mandatory stage did not leave exactly
// one) and ordinal (the n-th survivor of the mandatory stage). Nothing is cached: every call
// searches the chain again from its top-level window.
#include <string>
#include <vector>

#include "platform/base/hresult.h"
#include "platform/base/types.h"

class CTestObjectData;
struct IStandardWindows;

// One identification property: a server attribute name, the expected value, the match mode
// (0 exact, 1 substring, 2 regular expression; others never match).
struct IdentProperty {
  std::wstring name;
  std::wstring value;
  int match = 0;
};

struct IdentDescription {
  std::vector<IdentProperty> mandatory;
  std::vector<IdentProperty> smart;
  std::wstring ordinal;
};

class CObjectFinder {
 public:
  // Reads `//Object/Identify/{Mandatory,Smart}/*` and `//Object/Identify/Ordinal/@value`. A
  // name given twice in one list keeps its first place and takes the last value and mode.
  // 0x80009001 when the text is no XML.
  static HRESULT AnalyseXml(const std::wstring& xml, IdentDescription* description);

  // The window of a data object, its parent chain resolved from the top: S_OK with the
  // window; S_OK with null when a control is missing in its found parent; 0x80009015 when
  // the top-level window is missing; a description failure's code.
  static HRESULT GetOsprel(const CTestObjectData* data, HWND* wnd);

  // The search among `candidates`: S_OK, with *wnd written only when one window is chosen;
  // 0x800090DB when the server gave no value; 0x8000900C when a pattern cannot be used. The
  // stage lines go to `report` when given, else to the log.
  static HRESULT FindAmong(const std::vector<HWND>& candidates, const IdentDescription& description,
                           IStandardWindows* server, HWND* wnd, std::wstring* report);

  // All top-level windows, top of the Z order first.
  static std::vector<HWND> TopLevelWindows();
  // The descendants of `parent` at any depth, then the top-level windows it owns.
  static std::vector<HWND> WindowsInside(HWND parent);
};
