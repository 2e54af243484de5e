#pragma once
// How deep a settings document nests, found without building it: the XML reader the editor
// settings use builds, copies and frees its tree by recursion, so a document is measured
// before it is handed over.
#include <string_view>

// The deepest nesting the settings readers take.
constexpr int kMaxSettingsNesting = 256;

// True when no element of `bytes` sits more than `maxDepth` levels deep. Comments, CDATA,
// declarations and quoted attribute values are passed over; text that does not parse as XML
// is measured as far as it goes (the parser refuses it afterwards).
bool XmlNestingWithin(std::string_view bytes, int maxDepth);
