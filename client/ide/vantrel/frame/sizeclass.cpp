#include "client/ide/vantrel/frame/sizeclass.h"

SSizeClass SelectSizeClass(int screenWidth, int screenHeight) {
  if (screenWidth >= 1920 || screenHeight >= 1080) return {115, 327, 4002, 96};
  if (screenWidth >= 1024 || screenHeight >= 768) return {116, 404, 403, 80};
  return {117, 407, 406, 70};
}
