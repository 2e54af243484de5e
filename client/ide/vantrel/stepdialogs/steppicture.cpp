#include "client/ide/vantrel/stepdialogs/steppicture.h"

#include "client/common/file/cachedpicture.h"
#include "client/common/imagestatic/imagestatic.h"
#include "platform/base/module.h"
#include "platform/base/wide.h"

std::wstring StepPicturePath(const StepData& step) {
  return FetchCachedPicture(step.image, Utf8ToWide(ThisModuleFolder()) + L"/cache");
}

bool ShowStepPicture(ImageStatic* picture, const StepData& step) {
  const std::wstring path = StepPicturePath(step);
  return !path.empty() && picture->LoadImage(WideToUtf8(path));
}
