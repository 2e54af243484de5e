#pragma once
// One automation call by name on an IDispatch, its arguments and results as JSON values:
// numbers, texts, booleans and null go in; out arguments and the return value come back, in
// that order.
#include <json/value.h>

#include "platform/com/dispimpl.h"

// Calls `method` of `object`, which implements the interface `info` describes. Out arguments
// after the given ones are passed by reference. The member's HRESULT, or the dispatch code of
// an unknown name or unfit arguments.
HRESULT InvokeByName(IDispatch* object, const vl::DispInterfaceInfo& info, const std::string& method,
                     const Json::Value& args, Json::Value* out);
