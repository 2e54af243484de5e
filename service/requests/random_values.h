#pragma once
// Random values: a fixed prefix and suffix around characters drawn from a pool,
// the whole value of the given length in characters (UTF-8 aware).
#include <cstdint>
#include <string>

class CConnection;

// Refuses (SC_BAD_REQUEST) a length that the prefix and suffix do not leave room in,
// or characters to draw from an empty pool.
std::string DrawRandomValue(const std::string& pool, const std::string& prefix, const std::string& suffix,
                            int64_t length);
// A value drawn from a stored rule; refuses an unknown rule.
std::string DrawFromRule(CConnection& db, int64_t rule_id);
