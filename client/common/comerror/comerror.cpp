#include "client/common/comerror/comerror.h"

#include "platform/com/dispatch.h"
#include "platform/com/errorinfo.h"

HRESULT SetComError(HRESULT hr, const std::wstring& source, const std::wstring& description) {
  return SetComErrorInfo(hr, source.c_str(), description.c_str(), IID_OF(IDispatch));
}
