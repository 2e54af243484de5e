#include "client/common/webtablecommon/webtablecommon.h"

#include <vector>

#include "client/common/log/log.h"
#include "platform/base/wide.h"
#include "platform/com/smartptr.h"

namespace {

// Which steps log their failures (GetCellElement and GetCellChildElement say the most).
enum class Report { kQuiet, kTableOnly, kCell, kChild };

struct Walk {
  CComPtr<IHTMLElementCollection> rows, cells;
  CComPtr<IHTMLElement> cell;
  LONG rowCount = 0, cellCount = 0;
};

CComPtr<IDispatch> Item(IHTMLElementCollection* collection, LONG index) {
  CComPtr<IDispatch> item;
  collection->item(CComVariant(index), CComVariant(index), &item);
  return item;
}

// Steps 1 to 3: the table and its rows.
HRESULT WalkToRows(IUnknown* table, LONG row, Report report, Walk* walk) {
  CComPtr<IHTMLTable> html = CComQIPtr<IHTMLTable>(table);
  if (!html) {
    if (report != Report::kQuiet) VL_LOG_ERROR("E_INPUT_PARA_INVALID_FAIL");
    return E_INPUT_PARA_INVALID_FAIL;
  }
  if (FAILED(html->get_rows(&walk->rows)) || !walk->rows) {
    if (report != Report::kQuiet) VL_LOG_ERROR("E_GETCOLLECTION");
    return E_GETCOLLECTION;
  }
  if (walk->rows->get_length(&walk->rowCount) != S_OK) {
    if (report == Report::kCell) VL_LOG_ERROR("Get Row Count Faild.");
    if (report == Report::kChild) VL_LOG_ERROR("Get RowCount Faild");
    return E_TABLE_READ;
  }
  if (walk->rowCount == 0) {
    if (report == Report::kCell) VL_LOG_ERROR("Get Row Count =0 Faild.");
    if (report == Report::kChild) VL_LOG_ERROR("Get RowCount = 0 Faild");
    return E_TABLE_EMPTY;
  }
  if (report == Report::kCell) VL_LOG_INFO("Get Row Count : " + std::to_string(walk->rowCount));
  if (row < 0 || row >= walk->rowCount) {
    if (report == Report::kCell) VL_LOG_ERROR("E_INPUT_PARA_INVALID_FAIL lRow:" + std::to_string(row));
    if (report == Report::kChild) VL_LOG_ERROR("E_INPUT_PARA_INVALID_FAIL ");
    return E_INPUT_PARA_INVALID_FAIL;
  }
  return S_OK;
}

// Steps 4 and 5: one row's cells.
HRESULT WalkToCells(Walk* walk, LONG row, Report report) {
  CComPtr<IDispatch> item = Item(walk->rows, row);
  if (!item) {
    if (report == Report::kCell) VL_LOG_ERROR("Get Row Item Faild.:" + std::to_string(row));
    return E_TABLE_READ;
  }
  CComPtr<IHTMLTableRow> tableRow = CComQIPtr<IHTMLTableRow>(item);
  if (!tableRow) {
    if (report == Report::kCell) VL_LOG_ERROR("spRow = Null Current Row : " + std::to_string(row));
    return E_TABLE_WRONG_KIND;
  }
  walk->cells.Release();
  if (FAILED(tableRow->get_cells(&walk->cells)) || !walk->cells) {
    if (report == Report::kCell) VL_LOG_ERROR("Get Cell Faild.");
    return E_GETCOLLECTION;
  }
  if (walk->cells->get_length(&walk->cellCount) != S_OK) {
    if (report == Report::kCell) VL_LOG_ERROR("Get Cell Count Faild.");
    return E_TABLE_READ;
  }
  return S_OK;
}

// Step 6: one cell. `notFetched` differs between the operations.
HRESULT WalkToCell(Walk* walk, LONG column, Report report, HRESULT notFetched) {
  if (walk->cellCount == 0) {
    if (report == Report::kCell) VL_LOG_ERROR("Current Col Count is Faild.");
    return E_TABLE_EMPTY;
  }
  if (column < 0 || column >= walk->cellCount) {
    if (report == Report::kCell) VL_LOG_ERROR("E_INPUT_PARA_INVALID_FAIL lColumn : " + std::to_string(column));
    return E_INPUT_PARA_INVALID_FAIL;
  }
  CComPtr<IDispatch> item = Item(walk->cells, column);
  if (!item) {
    if (report == Report::kCell) VL_LOG_ERROR("Get Col Cell Faild . Current Col : " + std::to_string(column));
    return notFetched;
  }
  walk->cell = CComQIPtr<IHTMLElement>(item);
  if (!walk->cell) {
    if (report == Report::kCell) VL_LOG_ERROR("spCellEle is null");
    return E_TABLE_WRONG_KIND;
  }
  return S_OK;
}

HRESULT WalkAll(IUnknown* table, LONG row, LONG column, Report report, HRESULT notFetched, Walk* walk) {
  HRESULT hr = WalkToRows(table, row, report, walk);
  if (SUCCEEDED(hr)) hr = WalkToCells(walk, row, report);
  if (SUCCEEDED(hr)) hr = WalkToCell(walk, column, report, notFetched);
  return hr;
}

std::wstring InnerText(IHTMLElement* element) {
  CComBSTR text;
  element->get_innerText(&text);
  return text ? std::wstring(text) : std::wstring();
}

// The cell's element children of one class, in order.
HRESULT ChildrenOfClass(IUnknown* table, LONG row, LONG column, const std::wstring& className, Report report,
                        std::vector<CComPtr<IHTMLElement>>* found) {
  Walk walk;
  HRESULT hr = WalkAll(table, row, column, report, E_GETCOLLECTION, &walk);
  if (FAILED(hr)) return hr;
  CComPtr<IDispatch> children;
  if (FAILED(walk.cell->get_children(&children)) || !children) return E_GETCOLLECTION;
  CComPtr<IHTMLElementCollection> collection = CComQIPtr<IHTMLElementCollection>(children);
  if (!collection) return E_TABLE_WRONG_KIND;
  LONG count = 0;
  collection->get_length(&count);
  if (count == 0) return E_TABLE_EMPTY;
  const std::wstring wanted = ToLowerWide(className);
  for (LONG i = 0; i < count; ++i) {
    CComPtr<IHTMLElement> child = CComQIPtr<IHTMLElement>(Item(collection, i));
    if (child && ToLowerWide(GetElementClassName(child)) == wanted) found->push_back(child);
  }
  return S_OK;
}

}  // namespace

HRESULT GetRowCount(IUnknown* table, LONG* rows) {
  *rows = 0;
  CComPtr<IHTMLTable> html = CComQIPtr<IHTMLTable>(table);
  CComPtr<IHTMLElementCollection> collection;
  if (html && SUCCEEDED(html->get_rows(&collection)) && collection && collection->get_length(rows) != S_OK) *rows = 0;
  return S_OK;
}

HRESULT GetColumnCount(IUnknown* table, LONG row, LONG* cells) {
  Walk walk;
  HRESULT hr = WalkToRows(table, row, Report::kTableOnly, &walk);
  if (SUCCEEDED(hr)) hr = WalkToCells(&walk, row, Report::kQuiet);
  if (SUCCEEDED(hr)) *cells = walk.cellCount;
  return hr;
}

HRESULT GetCellText(IUnknown* table, LONG row, LONG column, BSTR* text) {
  Walk walk;
  HRESULT hr = WalkAll(table, row, column, Report::kQuiet, E_TABLE_READ, &walk);
  if (SUCCEEDED(hr)) hr = walk.cell->get_innerText(text);
  return hr;
}

HRESULT GetCellElement(IUnknown* table, LONG row, LONG column, IHTMLElement** cell) {
  Walk walk;
  HRESULT hr = WalkAll(table, row, column, Report::kCell, E_GETCOLLECTION, &walk);
  if (FAILED(hr)) return hr;
  VL_LOG_INFO("Find The Cell Succeeed.");
  *cell = walk.cell.Detach();
  return S_OK;
}

HRESULT FindRowByCellText(IUnknown* table, const std::wstring& text, LONG column, LONG startRow, LONG* row) {
  Walk walk;
  HRESULT hr = WalkToRows(table, startRow, Report::kTableOnly, &walk);
  if (FAILED(hr)) return hr;
  for (LONG r = startRow; r < walk.rowCount; ++r) {
    if (FAILED(hr = WalkToCells(&walk, r, Report::kQuiet))) return hr;
    if (walk.cellCount == 0) return E_TABLE_EMPTY;
    if (column != 0 && (column < 0 || column >= walk.cellCount)) return E_INPUT_PARA_INVALID_FAIL;
    for (LONG c = column; c < (column != 0 ? column + 1 : walk.cellCount); ++c) {
      if (FAILED(hr = WalkToCell(&walk, c, Report::kQuiet, E_TABLE_READ))) return hr;
      if (InnerText(walk.cell) == text) {
        *row = r;
        return S_OK;
      }
    }
  }
  *row = -1;
  return S_OK;
}

HRESULT GetCellChildCount(IUnknown* table, LONG row, LONG column, const std::wstring& className, LONG* count) {
  std::vector<CComPtr<IHTMLElement>> found;
  HRESULT hr = ChildrenOfClass(table, row, column, className, Report::kTableOnly, &found);
  if (SUCCEEDED(hr)) *count = LONG(found.size());
  return hr;
}

HRESULT GetCellChildElement(IUnknown* table, LONG row, LONG column, const std::wstring& className, LONG index,
                            IHTMLElement** child) {
  std::vector<CComPtr<IHTMLElement>> found;
  HRESULT hr = ChildrenOfClass(table, row, column, className, Report::kChild, &found);
  if (FAILED(hr)) return hr;
  if (found.empty()) return E_TABLE_EMPTY;
  // The index counts among the children of the class, also when there is only one.
  if (index < 0 || size_t(index) >= found.size()) return E_INPUT_PARA_INVALID_FAIL;
  *child = found[size_t(index)].Detach();
  return S_OK;
}

std::wstring GetElementClassName(IUnknown* element) {
  CComPtr<IHTMLElement> html = CComQIPtr<IHTMLElement>(element);
  if (!html) return L"WebElement";
  if (CComQIPtr<IHTMLFrameBase>(element)) return L"Frame";
  CComBSTR tagText;
  html->get_tagName(&tagText);
  const std::wstring tag = ToLowerWide(tagText ? std::wstring(tagText) : L"");
  struct TagClass {
    const wchar_t* tag;
    const wchar_t* name;
  };
  static const TagClass kTags[] = {{L"img", L"Image"},       {L"a", L"Link"},         {L"button", L"WebButton"},
                                   {L"select", L"WebList"},  {L"table", L"WebTable"}, {L"area", L"WebArea"},
                                   {L"textarea", L"WebEdit"}};
  for (const TagClass& t : kTags) {
    if (tag == t.tag) return t.name;
  }
  if (tag != L"input") return L"WebElement";
  CComVariant typeValue;
  html->getAttribute(CComBSTR(L"type"), 0, &typeValue);
  const std::wstring type = ToLowerWide(typeValue.vt == VT_BSTR && typeValue.bstrVal ? typeValue.bstrVal : L"text");
  static const TagClass kInputs[] = {
      {L"file", L"WebFile"},     {L"image", L"Image"},          {L"text", L"WebEdit"},
      {L"button", L"WebButton"}, {L"checkbox", L"WebCheckBox"}, {L"radio", L"WebRadio"},
      {L"reset", L"WebButton"},  {L"submit", L"WebButton"},     {L"hidden", L"WebButton"}};
  for (const TagClass& t : kInputs) {
    if (type == t.tag) return t.name;
  }
  return L"WebElement";
}
