#include "client/ide/vantrel/frame/sizeclass.h"

#include "client/ide/vantrel/resourceids.h"

SSizeClass SelectSizeClass(int screenWidth, int screenHeight) {
  if (screenWidth >= 1920 || screenHeight >= 1080)
    return {IDR_TOOLBAR_LARGE, IDB_BUTTONS_LARGE, IDB_BUTTONS_LARGE_HOT, 96};
  if (screenWidth >= 1024 || screenHeight >= 768)
    return {IDR_TOOLBAR_MEDIUM, IDB_BUTTONS_MEDIUM, IDB_BUTTONS_MEDIUM_HOT, 80};
  return {IDR_TOOLBAR_SMALL, IDB_BUTTONS_SMALL, IDB_BUTTONS_SMALL_HOT, 70};
}
