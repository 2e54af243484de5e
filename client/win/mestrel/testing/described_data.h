#pragma once
// A data object bound by description strings ("name:=value"), as a script's
// `WinButton("nativeclass:=Button", ...)` binds one. Tests and benchmarks only.
#include <initializer_list>
#include <memory>

#include "client/common/text/hashmap.h"
#include "client/win/mestrel/data/testobjectdata.h"

inline std::shared_ptr<CTestObjectData> DescribedData(const MestrelKind& kind,
                                                      const std::shared_ptr<CTestObjectData>& parent,
                                                      std::initializer_list<const wchar_t*> strings) {
  CHashMap pairs;
  for (const wchar_t* s : strings) AddDescriptionItem(s, &pairs);
  auto data = std::make_shared<CTestObjectData>(kind);
  data->InitByProperties(parent, pairs);
  return data;
}
