#pragma once
// The StepData record codec: a step sent to a window of another process (the recording's
// hand-over to the action editor) travels as its texts in UTF-8 and its thumbnail as PNG.
#include <memory>
#include <string>

#include "client/common/stepaction/stepdata.h"

// The codec's name for SendRecordMessage.
inline constexpr const char* kStepDataCodec = "StepData";

std::string EncodeStepData(const StepData& step);
// Null when the bytes are not a whole record.
std::unique_ptr<StepData> DecodeStepData(const std::string& bytes);
// Registers the codec in this process (once is enough; again does no harm).
void RegisterStepDataCodec();
