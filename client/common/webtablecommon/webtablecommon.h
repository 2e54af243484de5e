#pragma once
// WebTableCommon: reading an HTML table of an Internet Explorer document by row and
// column, and the test-object class of an element.
#include <string>

#include "platform/mshtml/mshtml.h"

constexpr HRESULT E_INPUT_PARA_INVALID_FAIL = HRESULT(0x80009012);
constexpr HRESULT E_GETCOLLECTION = HRESULT(0x800090FB);
constexpr HRESULT E_TABLE_READ = HRESULT(0x800090FC);        // a length, row or cell cannot be read
constexpr HRESULT E_TABLE_EMPTY = HRESULT(0x800090F8);       // no rows, cells or children
constexpr HRESULT E_TABLE_WRONG_KIND = HRESULT(0x800090ED);  // an item of the wrong kind

HRESULT GetRowCount(IUnknown* table, LONG* rows);
HRESULT GetColumnCount(IUnknown* table, LONG row, LONG* cells);
HRESULT GetCellText(IUnknown* table, LONG row, LONG column, BSTR* text);
HRESULT GetCellElement(IUnknown* table, LONG row, LONG column, IHTMLElement** cell);
// The first row at or after `startRow` with a cell whose inner text is `text` (column 0:
// any cell; n: the (n+1)-th cell); -1 when none.
HRESULT FindRowByCellText(IUnknown* table, const std::wstring& text, LONG column, LONG startRow, LONG* row);
HRESULT GetCellChildCount(IUnknown* table, LONG row, LONG column, const std::wstring& className, LONG* count);
HRESULT GetCellChildElement(IUnknown* table, LONG row, LONG column, const std::wstring& className, LONG index,
                            IHTMLElement** child);
std::wstring GetElementClassName(IUnknown* element);
