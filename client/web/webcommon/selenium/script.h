#pragma once
// Script: one JavaScript function run in an Internet Explorer document, `this` being the
// document's window, with variant arguments; VariantUtilities: a late-bound property read.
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

  // `source` is an expression whose value is the function; `argumentCount` slots.
  Script(IHTMLDocument2* document, const std::wstring& source, ULONG argumentCount);
  ~Script() = default;
  Script(const Script&) = delete;
  Script& operator=(const Script&) = delete;

  // Each fills the next slot; past the last slot the argument is refused (FALSE, logged).
  BOOL AddArgument(const VARIANT& value);
  BOOL AddArgument(bool value);
  BOOL AddArgument(IHTMLElement* element);
  LONG Execute();
  const VARIANT& Result() const { return result_; }

 private:
  bool PrepareFunction(VARIANT* function);
  BOOL Store(const VARIANT& value);

  CComPtr<IHTMLDocument2> document_;
  std::wstring source_;
  std::vector<CComVariant> arguments_;
  size_t next_ = 0;
  CComVariant result_;
};
