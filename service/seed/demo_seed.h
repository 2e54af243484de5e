#pragma once
// The demo project of `--seed demo`, read from demo-seed.json (beside the program in
// service/), added once through the same request handlers the clients use.
#include <cstdint>
#include <string>

class CDatabase;
struct CServiceSettings;

struct SSeedResult {
  bool created = false;  // false when the database had the demo project already
  int64_t project_id = 0;
  std::string summary;  // the ids of what was made, one line
};

// Throws CServiceError when the seed file cannot be read or is wrong.
SSeedResult SeedDemo(CDatabase& db, const CServiceSettings& settings, const std::string& seed_path);
