#include "client/web/ferrund/find/pathitem.h"

#include "client/common/log/log.h"
#include "client/common/text/hashmap.h"
#include "client/web/ferrund/find/findcommon.h"

bool IsAbsentValue(const std::wstring& value) { return value.empty() || LeadingNumber(value, 0) < 0; }

bool TakePathItem(const CHashMap& items, const std::wstring& property, std::wstring* value) {
  *value = items.GetValue(property);
  if (!IsAbsentValue(*value)) return true;
  VL_LOG_ERROR(property + L"属性为空");
  return false;
}
