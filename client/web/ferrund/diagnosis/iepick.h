#pragma once
// The Internet Explorer side of picking an element on screen: the element under the
// pointer is highlighted aqua; a pick takes the element under the pointer, checks its kind
// against the test object's class, writes its two captures and reads the identification
// values shown beside the recorded ones. Stand-in calls block: a page runs these on its
// pick worker, never on the GUI thread. Points are client points of a content window
// ("Internet Explorer_Server").
#include <string>
#include <utility>
#include <vector>

#include "client/web/ferrund/diagnosis/diagnosisxml.h"
#include "client/web/ferrund/diagnosis/stylemark.h"
#include "platform/base/types.h"
#include "platform/com/smartptr.h"

struct IDispatch;
struct IHTMLElement;

struct IEPick {
  UINT refusal = 0;            // 0 accepted; else the message's string id, or kRefusedSilently
  CComPtr<IDispatch> element;  // the element, or its frame element for a Frame object
  HWND content = nullptr;
  std::wstring objectImage;  // full paths of the captures in the cache folder
  std::wstring bgImage;
  // Identification values in grid order (name, value); with a property set also the
  // element's index among the elements those values find.
  std::vector<PropertyRecord> identification;
  std::wstring index;
  static constexpr UINT kRefusedSilently = 0xFFFFFFFF;  // logged only
};

class CIEPickSession {
 public:
  // `identType` and the recorded property names decide what a pick reads.
  CIEPickSession(const std::wstring& objectClass, int identType, std::vector<std::wstring> propertyNames)
      : m_objectClass(objectClass), m_identType(identType), m_propertyNames(std::move(propertyNames)) {}
  ~CIEPickSession() { End(); }

  // Highlights the element at the point (earlier highlights undone first).
  void Highlight(HWND content, POINT client);
  IEPick Pick(HWND content, POINT client);
  // Undoes every highlight.
  void End();

 private:
  CStyleMark m_highlight;
  std::wstring m_objectClass;
  int m_identType;
  std::vector<std::wstring> m_propertyNames;
};

// The element under a client point of a content window, through its frames; FALSE, logged,
// when the window has no browser or document or nothing is there.
BOOL IEElementAtPoint(HWND content, POINT client, IHTMLElement** element);
// An attribute of a live element as the web object proxies read it; FALSE, logged, without
// a proxy or when the read fails.
BOOL ReadElementAttr(IDispatch* element, const std::wstring& name, std::wstring* value);
// The element's index among the elements that `records` find; FALSE, logged, on failure.
BOOL ReadElementIndex(IDispatch* element, const std::vector<PropertyRecord>& records, std::wstring* index);
