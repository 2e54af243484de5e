#pragma once
// The main frame's size class: which toolbar and button pictures it takes, chosen from the
// primary screen's size. The shortcut table and the icon are 115 in every class.
struct SSizeClass {
  unsigned toolbarId;
  unsigned normalBitmap;  // normal and disabled button pictures
  unsigned hotBitmap;     // hot button pictures
  int buttonSize;         // square button edge in pixels
};

// 115 from 1920 wide or 1080 high; else 116 from 1024 wide or 768 high; else 117.
SSizeClass SelectSizeClass(int screenWidth, int screenHeight);
