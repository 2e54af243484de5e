#pragma once
// CMarkupListCtrl: a list whose items are markup layouts (see markup.h), each as high as its
// layout at the list's width; the selected item is drawn on (166, 175, 201). In the IDE's
// build a click on an item opens its link, when that is an http or https address, in the
// user's browser; the plug-ins' build opens nothing and keeps a number with each item.
//
//   m_list = CMarkupListCtrl::ReplaceDlgItem(GetDlgItem(1261));
//   m_list->Pictures().Set(L"1", reportPicture);
//   m_list->AddItem(L"<Border ...><TextBlock>Report</TextBlock></Border>", report.url);
#include <memory>
#include <string>
#include <vector>

#include <wx/vlbox.h>

#include "client/common/controls/markup.h"

// One item: its markup text, the parsed layout (null when the text does not parse: the item
// keeps the list's line height and is not drawn) and its link.
struct MarkupListItem {
  int number = 0;  // the plug-ins' build: the caller's number
  std::wstring text;
  std::unique_ptr<MarkupElement> element;
  std::wstring link;
  int measuredWidth = -1, height = 0;  // the layout's height for that width
};

class CMarkupListCtrl : public wxVListBox {
 public:
  enum class Build { kIde, kPlugin };
  static const wxColour kSelectedColour;

  CMarkupListCtrl(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size, long style = 0,
                  Build build = Build::kIde);
  // Puts a markup list in the place of a template's list box: same id, place, size, tab
  // position and font; single or multiple selection as the old one had. The old control is
  // destroyed. Null when `control` is null.
  static CMarkupListCtrl* ReplaceDlgItem(wxWindow* control, Build build = Build::kIde);

  // Pictures the items' Image elements name; fill it before adding items.
  MarkupPictures& Pictures() { return m_pictures; }
  // Appends an item and returns its index.
  int AddItem(const std::wstring& markup, const std::wstring& link, int number = 0);
  const MarkupListItem& GetItem(size_t index) const { return *m_items.at(index); }
  size_t GetCount() const { return m_items.size(); }
  void ResetContent();

 protected:
  void OnDrawItem(wxDC& dc, const wxRect& rect, size_t n) const override;
  void OnDrawBackground(wxDC& dc, const wxRect& rect, size_t n) const override;
  wxCoord OnMeasureItem(size_t n) const override;

 private:
  void OnSize(wxSizeEvent& event);
  void OnLeftDown(wxMouseEvent& event);
  void OnMotion(wxMouseEvent& event);
  // Lays the item out for the current width when it was laid out for another.
  void Layout(MarkupListItem& item) const;

  Build m_build;
  MarkupPictures m_pictures;
  std::vector<std::unique_ptr<MarkupListItem>> m_items;
};
