#pragma once
// One step of an action as the IDE, the recording dialog and the run thread pass it around.
// It owns its texts; the run thread fills the service's fields and leaves the others empty.
#include <string>

#include "platform/imaging/bitmap.h"

struct StepData {
  std::wstring stepId;  // the service's step id; empty for a freshly recorded step
  int objectType = 0;
  std::wstring name;         // `name` of the innermost Object of the object XML
  std::wstring className;    // its `class`
  std::wstring text;         // its `text`
  std::wstring methodName;   // `method_en`: the method the script calls
  std::wstring displayName;  // `method_zh`: the method's display name
  std::wstring params;       // `params`: what goes between the call's brackets
  std::wstring bgImage;      // `bg_image`: path of the page capture
  std::wstring image;        // `image`: path of the object capture
  std::wstring objectPath;   // Browser("b").Page("p"). … of the object
  std::wstring objectXml;
  CPixelBitmap thumbnail;  // the step's own picture (empty without one); copies are deep
  std::wstring moduleId;
};
