#include "client/ide/vantrel/stepdialogs/steppicture.h"

#include "client/common/file/cachedpicture.h"
#include "platform/base/module.h"
#include "platform/base/wide.h"

std::wstring StepPicturePath(const StepData& step) {
  return FetchCachedPicture(step.image, Utf8ToWide(ThisModuleFolder()) + L"/cache");
}
