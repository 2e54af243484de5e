#include "platform/com/smartptr.h"

#include "platform/com/dispatch.h"

CComVariant::CComVariant(IDispatch* object) {
  VariantInit(this);
  vt = VT_DISPATCH;
  pdispVal = object;
  if (object) object->AddRef();
}

CComVariant::CComVariant(IUnknown* object) {
  VariantInit(this);
  vt = VT_UNKNOWN;
  punkVal = object;
  if (object) object->AddRef();
}
