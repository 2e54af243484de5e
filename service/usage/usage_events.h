#pragma once
// Usage events that every deliverable posts to the statistics address: a flat JSON
// object with vl_id, module_id, event_id, event_info, event_cost and event_time.
// The senders put texts in unescaped, so a body that is not JSON is kept as it came.
#include <string>

class CDatabase;

// Stores the event and returns the reply text {"code":0,"msg":"success"}.
std::string RecordUsageEvent(CDatabase& db, const std::string& body);
