#pragma once
// The pictures recorded with a step, as local files in the cache folder beside the
// package: downloaded from the service when the cache lacks them.
#include <string>

enum class RecordedPicture { Object, Background };

// The local file of the step's picture; empty (logged at DEBUG) when the service names
// none, names no plain file, or it cannot be downloaded.
std::wstring FetchRecordedPicture(const std::wstring& stepId, RecordedPicture which);
