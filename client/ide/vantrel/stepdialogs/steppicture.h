#pragma once
// The object picture of a step from the cache beside the program (downloaded when missing).
#include <string>

#include "client/common/stepaction/stepdata.h"

// The local file of the step's `image`; empty when it cannot be had.
std::wstring StepPicturePath(const StepData& step);
