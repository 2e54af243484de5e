#include "client/common/controls/markup.h"

#include <wx/dc.h>
#include <wx/image.h>

#include <algorithm>
#include <climits>
#include <functional>
#include <vector>

#include "platform/xml/xml_dom.h"

namespace {

constexpr int kUnbounded = INT_MAX / 4;

// --- Elements -----------------------------------------------------------------------

using Children = std::vector<std::unique_ptr<MarkupElement>>;

void FillBackground(wxDC& dc, const wxColour& colour, const wxRect& rect) {
  if (!colour.IsOk() || colour.Alpha() == 0) return;
  dc.SetPen(*wxTRANSPARENT_PEN);
  dc.SetBrush(wxBrush(colour));
  dc.DrawRectangle(rect);
}

class Border : public MarkupElement {
 public:
  std::unique_ptr<MarkupElement> child;
  Box thickness, padding;
  wxColour brush;

 protected:
  wxSize MeasureCore(wxDC& dc, int width) override {
    const int h = thickness.Horizontal() + padding.Horizontal(), v = thickness.Vertical() + padding.Vertical();
    wxSize inner = child ? child->Measure(dc, std::max(0, width - h)) : wxSize();
    return wxSize(inner.x + h, inner.y + v);
  }
  void ArrangeCore(const wxRect& bounds) override {
    if (child) child->Arrange(padding.Inset(thickness.Inset(bounds)));
  }
  void RenderCore(wxDC& dc) const override {
    const wxRect& r = Bounds();
    if (brush.IsOk()) {  // the four edges, each as thick as asked
      FillBackground(dc, brush, wxRect(r.x, r.y, r.width, thickness.top));
      FillBackground(dc, brush, wxRect(r.x, r.GetBottom() + 1 - thickness.bottom, r.width, thickness.bottom));
      FillBackground(dc, brush, wxRect(r.x, r.y, thickness.left, r.height));
      FillBackground(dc, brush, wxRect(r.GetRight() + 1 - thickness.right, r.y, thickness.right, r.height));
    }
    if (child) child->Render(dc);
  }
};

class StackPanel : public MarkupElement {
 public:
  Children children;
  bool horizontal = false;

 protected:
  wxSize MeasureCore(wxDC& dc, int width) override {
    wxSize size;
    for (auto& child : children) {
      wxSize c = child->Measure(dc, horizontal ? std::max(0, width - size.x) : width);
      if (horizontal) {
        size.x += c.x;
        size.y = std::max(size.y, c.y);
      } else {
        size.x = std::max(size.x, c.x);
        size.y += c.y;
      }
    }
    return size;
  }
  void ArrangeCore(const wxRect& bounds) override {
    int offset = 0;
    for (auto& child : children) {
      wxSize c = child->DesiredSize();
      if (horizontal)
        child->Arrange(wxRect(bounds.x + offset, bounds.y, c.x, bounds.height));
      else
        child->Arrange(wxRect(bounds.x, bounds.y + offset, bounds.width, c.y));
      offset += horizontal ? c.x : c.y;
    }
  }
  void RenderCore(wxDC& dc) const override {
    for (const auto& child : children) child->Render(dc);
  }
};

class Grid : public MarkupElement {
 public:
  enum class Unit { kAuto, kStar, kPixel };
  struct Definition {
    Unit unit = Unit::kStar;
    double value = 1;
  };
  std::vector<Definition> columns, rows;
  Children children;

 protected:
  wxSize MeasureCore(wxDC& dc, int width) override {
    m_widths.assign(columns.size(), 0);
    double stars = 0;
    int used = 0;
    for (size_t c = 0; c < columns.size(); ++c) {
      if (columns[c].unit == Unit::kPixel) m_widths[c] = static_cast<int>(columns[c].value);
      if (columns[c].unit == Unit::kStar) stars += columns[c].value;
      if (columns[c].unit != Unit::kAuto) continue;
      for (auto& child : children)
        if (Column(*child) == c) m_widths[c] = std::max(m_widths[c], child->Measure(dc, kUnbounded).x);
    }
    for (int w : m_widths) used += w;
    const int rest = std::max(0, width - used);
    for (size_t c = 0; c < columns.size(); ++c)
      if (columns[c].unit == Unit::kStar && stars > 0) m_widths[c] = static_cast<int>(rest * columns[c].value / stars);

    m_heights.assign(rows.size(), 0);
    for (size_t r = 0; r < rows.size(); ++r)
      if (rows[r].unit == Unit::kPixel) m_heights[r] = static_cast<int>(rows[r].value);
    for (auto& child : children) {
      wxSize c = child->Measure(dc, m_widths[Column(*child)]);
      size_t r = Row(*child);
      if (rows[r].unit != Unit::kPixel) m_heights[r] = std::max(m_heights[r], c.y);
    }
    wxSize size;
    for (int w : m_widths) size.x += w;
    for (int h : m_heights) size.y += h;
    return size;
  }
  void ArrangeCore(const wxRect& bounds) override {
    for (auto& child : children) {
      size_t c = Column(*child), r = Row(*child);
      int x = bounds.x, y = bounds.y;
      for (size_t i = 0; i < c; ++i) x += m_widths[i];
      for (size_t i = 0; i < r; ++i) y += m_heights[i];
      child->Arrange(wxRect(x, y, m_widths[c], m_heights[r]));
    }
  }
  void RenderCore(wxDC& dc) const override {
    for (const auto& child : children) child->Render(dc);
  }

 private:
  size_t Column(const MarkupElement& e) const { return std::min<size_t>(std::max(0, e.m_column), columns.size() - 1); }
  size_t Row(const MarkupElement& e) const { return std::min<size_t>(std::max(0, e.m_row), rows.size() - 1); }
  std::vector<int> m_widths, m_heights;
};

bool IsWideChar(wchar_t c) { return c >= 0x2E80; }  // CJK and beyond: a line may break at any of them

class TextBlock : public MarkupElement {
 public:
  std::wstring text;
  wxFont font;
  wxColour foreground = *wxBLACK;
  bool wrap = false;

 protected:
  wxSize MeasureCore(wxDC& dc, int width) override {
    dc.SetFont(font);
    m_lines.clear();
    size_t start = 0;
    while (start <= text.size()) {
      size_t end = text.find(L'\n', start);
      if (end == std::wstring::npos) end = text.size();
      BreakParagraph(dc, text.substr(start, end - start), wrap ? width : kUnbounded);
      start = end + 1;
    }
    m_lineHeight = dc.GetCharHeight();
    int widest = 0;
    for (const auto& line : m_lines) widest = std::max(widest, dc.GetTextExtent(line).x);
    return wxSize(widest, m_lineHeight * static_cast<int>(m_lines.size()));
  }
  void ArrangeCore(const wxRect&) override {}
  void RenderCore(wxDC& dc) const override {
    wxDCClipper clip(dc, Bounds());
    dc.SetFont(font);
    dc.SetTextForeground(foreground);
    dc.SetBackgroundMode(wxBRUSHSTYLE_TRANSPARENT);
    int y = Bounds().y;
    for (const auto& line : m_lines) {
      dc.DrawText(line, Bounds().x, y);
      y += m_lineHeight;
    }
  }

 private:
  // Breaks after the last blank or wide character that fits, else inside a word.
  void BreakParagraph(wxDC& dc, const std::wstring& paragraph, int width) {
    std::wstring rest = paragraph;
    while (!rest.empty()) {
      wxArrayInt extents;
      dc.GetPartialTextExtents(rest, extents);
      size_t fit = 0;
      while (fit < rest.size() && fit < extents.size() && extents[fit] <= width) ++fit;
      if (fit >= rest.size()) break;
      size_t cut = 0;
      for (size_t i = fit; i > 0; --i) {
        if (rest[i] == L' ' || IsWideChar(rest[i]) || IsWideChar(rest[i - 1])) {
          cut = i;
          break;
        }
      }
      if (cut == 0) cut = std::max<size_t>(fit, 1);
      std::wstring line = rest.substr(0, cut);
      while (!line.empty() && line.back() == L' ') line.pop_back();
      m_lines.push_back(line);
      size_t next = rest.find_first_not_of(L' ', cut);
      rest = next == std::wstring::npos ? L"" : rest.substr(next);
    }
    if (!rest.empty() || m_lines.empty() || paragraph.empty()) m_lines.push_back(rest);
  }

  std::vector<std::wstring> m_lines;
  int m_lineHeight = 0;
};

class Image : public MarkupElement {
 public:
  std::wstring source;
  const MarkupPictures* pictures = nullptr;

 protected:
  wxSize MeasureCore(wxDC&, int) override {
    const wxBitmap* picture = Picture();
    return picture ? picture->GetSize() : wxSize();
  }
  void ArrangeCore(const wxRect&) override {}
  void RenderCore(wxDC& dc) const override {
    const wxBitmap* picture = Picture();
    const wxRect& r = Bounds();
    if (!picture || r.IsEmpty()) return;
    if (picture->GetSize() == r.GetSize())
      dc.DrawBitmap(*picture, r.GetPosition(), true);
    else
      dc.DrawBitmap(wxBitmap(picture->ConvertToImage().Scale(r.width, r.height, wxIMAGE_QUALITY_HIGH)), r.GetPosition(),
                    true);
  }

 private:
  const wxBitmap* Picture() const { return pictures ? pictures->Find(source) : nullptr; }
};

// --- Parsing ------------------------------------------------------------------------

struct ParseError {
  std::wstring text;
};

int ToInt(const std::wstring& text) {
  try {
    return std::max(0, static_cast<int>(std::stod(text)));
  } catch (...) {
    throw ParseError{L"not a number: " + text};
  }
}

MarkupElement::Box ToBox(const std::wstring& text) {
  std::vector<int> v;
  size_t start = 0;
  while (start <= text.size()) {
    size_t end = text.find(L',', start);
    if (end == std::wstring::npos) end = text.size();
    v.push_back(ToInt(text.substr(start, end - start)));
    start = end + 1;
  }
  MarkupElement::Box box;
  if (v.size() == 1)
    box = {v[0], v[0], v[0], v[0]};
  else if (v.size() == 2)
    box = {v[0], v[1], v[0], v[1]};
  else if (v.size() == 4)
    box = {v[0], v[1], v[2], v[3]};
  else
    throw ParseError{L"not a thickness: " + text};
  return box;
}

wxColour ToColour(const std::wstring& text) {
  wxColour colour;
  if (text.size() == 9 && text[0] == L'#') {  // #AARRGGBB
    unsigned long argb = std::wcstoul(text.c_str() + 1, nullptr, 16);
    colour.Set((argb >> 16) & 0xFF, (argb >> 8) & 0xFF, argb & 0xFF, argb >> 24);
  } else if (!colour.Set(wxString(text))) {
    throw ParseError{L"not a colour: " + text};
  }
  return colour;
}

MarkupElement::Align ToAlign(const std::wstring& text) {
  static const std::map<std::wstring, MarkupElement::Align> kAligns = {
      {L"Stretch", MarkupElement::Align::kStretch}, {L"Left", MarkupElement::Align::kStart},
      {L"Top", MarkupElement::Align::kStart},       {L"Center", MarkupElement::Align::kCenter},
      {L"Right", MarkupElement::Align::kEnd},       {L"Bottom", MarkupElement::Align::kEnd}};
  auto it = kAligns.find(text);
  if (it == kAligns.end()) throw ParseError{L"not an alignment: " + text};
  return it->second;
}

Grid::Definition ToDefinition(const std::wstring& text) {
  if (text.empty()) return {Grid::Unit::kStar, 1.0};  // a definition without a size shares the rest
  if (text == L"Auto") return {Grid::Unit::kAuto, 0};
  if (!text.empty() && text.back() == L'*')
    return {Grid::Unit::kStar, text.size() == 1 ? 1.0 : static_cast<double>(ToInt(text.substr(0, text.size() - 1)))};
  return {Grid::Unit::kPixel, static_cast<double>(ToInt(text))};
}

std::wstring Attribute(const XmlNode& node, const wchar_t* name) {
  std::wstring value;
  return node.GetAttribute(name, &value) == S_OK ? value : L"";
}

std::vector<XmlNode> ChildElements(const XmlNode& node) {
  std::vector<XmlNode> elements;
  for (XmlNode child = node.FirstChild(); child; child = child.NextSibling())
    if (child.NodeType() == NODE_ELEMENT) elements.push_back(child);
  return elements;
}

// The text of a TextBlock: runs of blanks made one, LineBreak a new line.
void CollectText(const XmlNode& node, std::wstring& out) {
  for (XmlNode child = node.FirstChild(); child; child = child.NextSibling()) {
    if (child.NodeType() == NODE_ELEMENT && child.BaseName() == L"LineBreak") {
      out += L'\n';
    } else if (child.NodeType() == NODE_ELEMENT) {
      CollectText(child, out);
    } else if (child.NodeType() == NODE_TEXT || child.NodeType() == NODE_CDATA_SECTION) {
      std::wstring value;
      child.GetNodeValue(&value);
      for (wchar_t c : value) {
        bool blank = c == L' ' || c == L'\t' || c == L'\n' || c == L'\r';
        if (!blank)
          out += c;
        else if (!out.empty() && out.back() != L' ' && out.back() != L'\n')
          out += L' ';
      }
    }
  }
}

class Parser {
 public:
  explicit Parser(const MarkupPictures* pictures) : m_pictures(pictures) {}

  std::unique_ptr<MarkupElement> Element(const XmlNode& node, int depth) {
    if (depth > kMarkupMaxDepth) throw ParseError{L"markup nested too deeply"};
    using Maker = std::unique_ptr<MarkupElement> (Parser::*)(const XmlNode&, int);
    static const std::map<std::wstring, Maker> kKinds = {{L"Border", &Parser::MakeBorder},
                                                         {L"StackPanel", &Parser::MakeStackPanel},
                                                         {L"Grid", &Parser::MakeGrid},
                                                         {L"TextBlock", &Parser::MakeTextBlock},
                                                         {L"Image", &Parser::MakeImage}};
    auto kind = kKinds.find(node.BaseName());
    if (kind == kKinds.end()) throw ParseError{L"unknown element " + node.BaseName()};
    std::unique_ptr<MarkupElement> element = (this->*kind->second)(node, depth);
    Common(node, *element);
    return element;
  }

 private:
  void Common(const XmlNode& node, MarkupElement& e) {
    std::wstring v;
    if (!(v = Attribute(node, L"Margin")).empty()) e.m_margin = ToBox(v);
    if (!(v = Attribute(node, L"Width")).empty()) e.m_width = ToInt(v);
    if (!(v = Attribute(node, L"Height")).empty()) e.m_height = ToInt(v);
    if (!(v = Attribute(node, L"Background")).empty()) e.m_background = ToColour(v);
    if (!(v = Attribute(node, L"HorizontalAlignment")).empty()) e.m_hAlign = ToAlign(v);
    if (!(v = Attribute(node, L"VerticalAlignment")).empty()) e.m_vAlign = ToAlign(v);
    if (!(v = Attribute(node, L"Grid.Row")).empty()) e.m_row = ToInt(v);
    if (!(v = Attribute(node, L"Grid.Column")).empty()) e.m_column = ToInt(v);
  }

  Children Elements(const XmlNode& node, int depth) {
    Children children;
    for (const XmlNode& child : ChildElements(node)) children.push_back(Element(child, depth + 1));
    return children;
  }

  std::unique_ptr<MarkupElement> MakeBorder(const XmlNode& node, int depth) {
    auto border = std::make_unique<Border>();
    Children children = Elements(node, depth);
    if (children.size() > 1) throw ParseError{L"a Border holds one element"};
    if (!children.empty()) border->child = std::move(children.front());
    std::wstring v;
    if (!(v = Attribute(node, L"BorderThickness")).empty()) border->thickness = ToBox(v);
    if (!(v = Attribute(node, L"Padding")).empty()) border->padding = ToBox(v);
    if (!(v = Attribute(node, L"BorderBrush")).empty()) border->brush = ToColour(v);
    return border;
  }

  std::unique_ptr<MarkupElement> MakeStackPanel(const XmlNode& node, int depth) {
    auto panel = std::make_unique<StackPanel>();
    panel->children = Elements(node, depth);
    panel->horizontal = Attribute(node, L"Orientation") == L"Horizontal";
    return panel;
  }

  std::unique_ptr<MarkupElement> MakeGrid(const XmlNode& node, int depth) {
    auto grid = std::make_unique<Grid>();
    for (const XmlNode& child : ChildElements(node)) {
      const std::wstring name = child.BaseName();
      if (name == L"Grid.ColumnDefinitions" || name == L"Grid.RowDefinitions") {
        const bool columns = name == L"Grid.ColumnDefinitions";
        for (const XmlNode& def : ChildElements(child))
          (columns ? grid->columns : grid->rows)
              .push_back(ToDefinition(Attribute(def, columns ? L"Width" : L"Height")));
      } else {
        grid->children.push_back(Element(child, depth + 1));
      }
    }
    if (grid->columns.empty()) grid->columns.push_back({Grid::Unit::kStar, 1});
    if (grid->rows.empty()) grid->rows.push_back({Grid::Unit::kAuto, 0});
    return grid;
  }

  std::unique_ptr<MarkupElement> MakeTextBlock(const XmlNode& node, int) {
    auto block = std::make_unique<TextBlock>();
    block->text = Attribute(node, L"Text");
    CollectText(node, block->text);
    while (!block->text.empty() && block->text.back() == L' ') block->text.pop_back();
    block->wrap = Attribute(node, L"TextWrapping") == L"Wrap";
    std::wstring v;
    if (!(v = Attribute(node, L"Foreground")).empty()) block->foreground = ToColour(v);
    int size = 12;
    if (!(v = Attribute(node, L"FontSize")).empty()) size = std::max(1, ToInt(v));
    wxFontInfo info(wxSize(0, size));
    info.FaceName(Attribute(node, L"FontFamily"));
    const std::wstring weight = Attribute(node, L"FontWeight");
    if (weight == L"Bold" || weight == L"ExtraBold" || weight == L"UltraBold") info.Bold();
    if (Attribute(node, L"TextDecorations") == L"Underline") info.Underlined();
    if (Attribute(node, L"FontStyle") == L"Italic") info.Italic();
    block->font = wxFont(info);
    if (!block->font.IsOk()) block->font = *wxNORMAL_FONT;
    return block;
  }

  std::unique_ptr<MarkupElement> MakeImage(const XmlNode& node, int) {
    auto image = std::make_unique<Image>();
    image->source = Attribute(node, L"Source");
    image->pictures = m_pictures;
    return image;
  }

  const MarkupPictures* m_pictures;
};

int AlignedOffset(MarkupElement::Align align, int room) {
  if (align == MarkupElement::Align::kCenter) return room / 2;
  if (align == MarkupElement::Align::kEnd) return room;
  return 0;
}

}  // namespace

const wxBitmap* MarkupPictures::Find(const std::wstring& name) const {
  auto it = m_pictures.find(name);
  return it == m_pictures.end() || !it->second.IsOk() ? nullptr : &it->second;
}

wxSize MarkupElement::Measure(wxDC& dc, int availableWidth) {
  int inner = std::max(0, availableWidth - m_margin.Horizontal());
  if (m_width >= 0) inner = m_width;
  wxSize core = MeasureCore(dc, inner);
  if (m_width >= 0) core.x = m_width;
  if (m_height >= 0) core.y = m_height;
  m_desired = wxSize(core.x + m_margin.Horizontal(), core.y + m_margin.Vertical());
  return m_desired;
}

void MarkupElement::Arrange(const wxRect& slot) {
  wxRect room = m_margin.Inset(slot);
  wxSize want(m_desired.x - m_margin.Horizontal(), m_desired.y - m_margin.Vertical());
  wxRect r = room;
  if (m_hAlign != Align::kStretch || m_width >= 0) {
    r.width = std::min(want.x, room.width);
    r.x += AlignedOffset(m_hAlign, room.width - r.width);
  }
  if (m_vAlign != Align::kStretch || m_height >= 0) {
    r.height = std::min(want.y, room.height);
    r.y += AlignedOffset(m_vAlign, room.height - r.height);
  }
  m_bounds = r;
  ArrangeCore(r);
}

void MarkupElement::Render(wxDC& dc) const {
  FillBackground(dc, m_background, m_bounds);
  RenderCore(dc);
}

std::unique_ptr<MarkupElement> ParseMarkup(const std::wstring& text, const MarkupPictures* pictures,
                                           std::wstring* error) {
  XmlDocument doc;
  HRESULT hr = XmlDocument::LoadXml(text, &doc);
  if (FAILED(hr) || !doc.DocumentElement()) {
    if (error) *error = L"the markup is not well-formed XML";
    return nullptr;
  }
  try {
    return Parser(pictures).Element(doc.DocumentElement(), 1);
  } catch (const ParseError& e) {
    if (error) *error = e.text;
    return nullptr;
  }
}
