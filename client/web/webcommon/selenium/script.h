#pragma once
// Script: one JavaScript function run in an Internet Explorer document in one call of the
// page, `this` being the document's window, with variant arguments; VariantUtilities: a late-bound property read.
#include <string>
#include <vector>

#include "platform/com/smartptr.h"
#include "platform/mshtml/mshtml.h"

class VariantUtilities {
 public:
  static bool GetPropertyValue(IDispatch* object, const std::wstring& name, VARIANT* value);
};

class Script {
 public:
  // Status of Execute.
  enum : LONG { kSuccess = 0, kNoDocument = 16, kFailed = 17 };

  // `source` is an expression whose value is the function; `argumentCount` slots. `host` is
  // the document whose page runs it, or an element: then the script context the element
  // was reached from (its document's, as a rule) runs it, without a read of its document.
  Script(IUnknown* host, const std::wstring& source, ULONG argumentCount);
  ~Script() = default;
  Script(const Script&) = delete;
  Script& operator=(const Script&) = delete;

  // Each fills the next slot; past the last slot the argument is refused (FALSE, logged).
  BOOL AddArgument(const VARIANT& value);
  BOOL AddArgument(bool value);
  BOOL AddArgument(IHTMLElement* element);
  LONG Execute();
  const VARIANT& Result() const { return m_result; }

 private:
  BOOL Store(const VARIANT& value);

  CComPtr<IUnknown> m_host;  // the document or element whose context runs the function
  std::wstring m_source;
  std::vector<CComVariant> m_arguments;
  size_t m_next = 0;
  CComVariant m_result;
};
