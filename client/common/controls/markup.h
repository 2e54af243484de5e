#pragma once
// Rich list items written in a small markup: Border, StackPanel, Grid (with Auto, *, n*
// and fixed row and column definitions), TextBlock and Image, parsed from XML, laid out
// for a width and drawn with a wxDC.
//
//   <Border BorderBrush="#A0A0A0" BorderThickness="1" Padding="4">
//     <Grid><Grid.ColumnDefinitions><ColumnDefinition Width="Auto"/><ColumnDefinition Width="*"/>
//       </Grid.ColumnDefinitions>
//       <Image Source="1"/><TextBlock Grid.Column="1" TextWrapping="Wrap">Report 12</TextBlock></Grid>
//   </Border>
//
// Every element takes Margin, Width, Height, Background, HorizontalAlignment and
// VerticalAlignment. Image Source names a picture of a MarkupPictures table that callers fill.
#include <map>
#include <memory>
#include <string>

#include <wx/bitmap.h>
#include <wx/gdicmn.h>

class wxDC;

// Pictures by name; the table must outlive the elements that show them.
class MarkupPictures {
 public:
  void Set(const std::wstring& name, const wxBitmap& picture) { m_pictures[name] = picture; }
  const wxBitmap* Find(const std::wstring& name) const;

 private:
  std::map<std::wstring, wxBitmap> m_pictures;
};

class MarkupElement {
 public:
  virtual ~MarkupElement() = default;
  // The size the element wants, margin included, when `availableWidth` pixels are free (its
  // height is not bounded).
  wxSize Measure(wxDC& dc, int availableWidth);
  wxSize DesiredSize() const { return m_desired; }
  // Places the element in `slot` (margin included); Measure comes first.
  void Arrange(const wxRect& slot);
  void Render(wxDC& dc) const;
  // Where Arrange put the element, margin excluded.
  const wxRect& Bounds() const { return m_bounds; }

  enum class Align { kStretch, kStart, kCenter, kEnd };
  struct Box {
    wxRect Inset(const wxRect& r) const {
      return wxRect(r.x + left, r.y + top, std::max(0, r.width - left - right), std::max(0, r.height - top - bottom));
    }
    int Horizontal() const { return left + right; }
    int Vertical() const { return top + bottom; }
    int left = 0, top = 0, right = 0, bottom = 0;
  };
  Box m_margin;
  int m_width = -1, m_height = -1;  // fixed sizes, -1 when not set
  wxColour m_background;
  Align m_hAlign = Align::kStretch, m_vAlign = Align::kStretch;
  int m_row = 0, m_column = 0;  // in a Grid

 protected:
  virtual wxSize MeasureCore(wxDC& dc, int availableWidth) = 0;
  virtual void ArrangeCore(const wxRect& bounds) = 0;
  virtual void RenderCore(wxDC& dc) const = 0;

 private:
  wxSize m_desired;
  wxRect m_bounds;
};

// Nesting deeper than this is refused.
constexpr int kMarkupMaxDepth = 64;

// The element tree of a markup text; null, with the reason in `error`, for text that is not
// XML or holds an element or structure this markup does not know.
std::unique_ptr<MarkupElement> ParseMarkup(const std::wstring& text, const MarkupPictures* pictures,
                                           std::wstring* error = nullptr);
