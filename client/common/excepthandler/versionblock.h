#pragma once
// The version block a program carries (generated from the product version by
// vl_stamp_version). Referenced weakly: a program without one has no block.

struct VlVersionBlock {
  const char* productName;
  const char* productVersion;
  unsigned short fileVersion[4];  // major, minor, third, fourth
};

extern "C" __attribute__((weak)) const VlVersionBlock VlVersionResource;
