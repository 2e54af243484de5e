#pragma once
// The object picture of a step from the cache beside the program (downloaded when missing).
#include <string>

#include "client/common/stepaction/stepdata.h"

class ImageStatic;

// The local file of the step's `image`; empty when it cannot be had.
std::wstring StepPicturePath(const StepData& step);
// Shows the step's picture in the control; false (the control left empty) without one.
bool ShowStepPicture(ImageStatic* picture, const StepData& step);
