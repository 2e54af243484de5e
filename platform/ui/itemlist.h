#pragma once
// A window that shows rows of items without being the toolkit's list view (a drawn grid):
// other processes read its item count as they read a list view's.
class IUiItemList {
 public:
  virtual ~IUiItemList() = default;
  virtual int UiItemCount() const = 0;
};
