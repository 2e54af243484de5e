#pragma once
// The path item (an xpath or a layers text) the path finders read from an object's description.
#include <string>

class CHashMap;

// A recorded value that counts as absent: empty or a negative number (-1 marks "none").
bool IsAbsentValue(const std::wstring& value);

// The description's item `property`; false, with the reason logged, when it is absent.
bool TakePathItem(const CHashMap& items, const std::wstring& property, std::wstring* value);
