#pragma once
// How the XML wrappers tell a failure. The common library's wrappers are silent: a failure
// shows only in the result. The process-automation edition uses the same classes in their
// tracing mode, where every failure also writes one diagnostic line (XmlTrace). Documents,
// nodes and lists hand their mode on to the nodes and lists they give out.
#include <string_view>

#include "platform/base/hresult.h"
#include "platform/xml/xml_text.h"

enum class XmlDiagnostics { kSilent, kTrace };

// TRUE when `hr` succeeded; otherwise FALSE, after the line "<operation> failed:<message>"
// when the wrapper traces.
inline BOOL XmlReport(XmlDiagnostics diagnostics, std::wstring_view operation, HRESULT hr) {
  if (SUCCEEDED(hr)) return TRUE;
  if (diagnostics == XmlDiagnostics::kTrace) XmlTraceFailure(operation, hr);
  return FALSE;
}
