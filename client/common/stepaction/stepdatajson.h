#pragma once
// A step as the service lists it (GET_MODULE_STEPS): one reader for every caller.
#include <json/value.h>

#include "client/common/stepaction/stepdata.h"

// The step record of one list entry, picture references URL-decoded; a missing or null
// member leaves its field empty.
StepData StepDataFromServer(const Json::Value& entry);
