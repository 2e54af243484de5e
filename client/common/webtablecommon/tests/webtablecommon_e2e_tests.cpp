// Table reading on the stand-in (a headless launcher, a fixture page).
#include "client/common/webtablecommon/webtablecommon.h"
#include "platform/mshtml/tests/mshtml_fixture.h"

namespace {

class WebTableCommonTest : public ::testing::Test {
 protected:
  void SetUp() override {
    MshtmlTestRuntime();
    m_site.Page("table.html",
                "<html><body><table id='t'>"
                "<tr><td>A</td><td>B</td></tr>"
                "<tr><td> Total </td><td>Total</td></tr>"
                "<tr><td><input type='text'><input><input type='checkbox'></td>"
                "<td><a id='l0'>0</a><a id='l1'>1</a><a id='l2'>2</a></td><td>C</td></tr>"
                "</table><table id='empty'></table><div id='d'><input id='pw' type='password'>"
                "<input id='hid' type='HIDDEN'><iframe id='f'></iframe></div></body></html>");
    m_launcher = std::make_unique<CLauncherProcess>(std::vector<std::string>{"-nohome", m_site.Url("table.html")});
    auto tabs = m_launcher->WaitForTabs(1);
    ASSERT_FALSE(tabs.empty());
    m_document = DocumentOfContentWindow<IHTMLDocument3>(tabs[0].server);
    ASSERT_TRUE(m_document);
  }

  CFixtureSite m_site;
  std::unique_ptr<CLauncherProcess> m_launcher;
  CComPtr<IHTMLDocument3> m_document;
};

std::wstring Id(IHTMLElement* element) {
  CComBSTR id;
  if (element) element->get_id(&id);
  return id ? std::wstring(id) : L"";
}

}  // namespace

TEST_F(WebTableCommonTest, RowsCellsAndTexts) {
  CComPtr<IHTMLElement> table = ElementById(m_document, L"t"), empty = ElementById(m_document, L"empty"),
                        div = ElementById(m_document, L"d");
  LONG count = -1;
  EXPECT_EQ(GetRowCount(table, &count), S_OK);
  EXPECT_EQ(count, 3);
  EXPECT_EQ(GetRowCount(empty, &count), S_OK);
  EXPECT_EQ(count, 0);
  EXPECT_EQ(GetColumnCount(table, 0, &count), S_OK);
  EXPECT_EQ(count, 2);

  struct Cell {
    IHTMLElement* table;
    LONG row, column;
    HRESULT expected;
    const wchar_t* text;
  };
  for (const Cell& c :
       {Cell{table, 2, 2, S_OK, L"C"}, Cell{table, 0, 1, S_OK, L"B"},
        Cell{table, 3, 0, E_INPUT_PARA_INVALID_FAIL, nullptr}, Cell{table, -1, 0, E_INPUT_PARA_INVALID_FAIL, nullptr},
        Cell{table, 0, 2, E_INPUT_PARA_INVALID_FAIL, nullptr}, Cell{empty, 0, 0, E_TABLE_EMPTY, nullptr},
        Cell{div, 0, 0, E_INPUT_PARA_INVALID_FAIL, nullptr}}) {
    CComBSTR text;
    EXPECT_EQ(GetCellText(c.table, c.row, c.column, &text), c.expected) << c.row << "," << c.column;
    if (c.text) {
      EXPECT_EQ(std::wstring(text), c.text);
    }
    CComPtr<IHTMLElement> cell;
    EXPECT_EQ(GetCellElement(c.table, c.row, c.column, &cell), c.expected);
  }

  struct Find {
    const wchar_t* text;
    LONG column, start;
    HRESULT expected;
    LONG row;
  };
  for (const Find& f : {Find{L"Total", 0, 0, S_OK, 1}, Find{L"Total", 1, 0, S_OK, 1}, Find{L"B", 0, 1, S_OK, -1},
                        Find{L"C", 2, 0, E_INPUT_PARA_INVALID_FAIL, 0}, Find{L"A", 0, 3, E_INPUT_PARA_INVALID_FAIL, 0},
                        Find{L"nothing", 0, 0, S_OK, -1}}) {
    LONG row = 99;
    EXPECT_EQ(FindRowByCellText(table, f.text, f.column, f.start, &row), f.expected) << WideToUtf8(f.text);
    if (f.expected == S_OK) {
      EXPECT_EQ(row, f.row) << WideToUtf8(f.text);
    }
  }
}

TEST_F(WebTableCommonTest, CellChildrenByClass) {
  CComPtr<IHTMLElement> table = ElementById(m_document, L"t");
  LONG count = -1;
  EXPECT_EQ(GetCellChildCount(table, 2, 0, L"webedit", &count), S_OK);
  EXPECT_EQ(count, 2);
  EXPECT_EQ(GetCellChildCount(table, 2, 0, L"WebCheckBox", &count), S_OK);
  EXPECT_EQ(count, 1);
  EXPECT_EQ(GetCellChildCount(table, 2, 0, L"WebList", &count), S_OK);
  EXPECT_EQ(count, 0);

  CComPtr<IHTMLElement> child;
  EXPECT_EQ(GetCellChildElement(table, 2, 0, L"WebCheckBox", 0, &child), S_OK);
  EXPECT_TRUE(child);
  child.Release();
  // One match is index 0 only.
  EXPECT_EQ(GetCellChildElement(table, 2, 0, L"WebCheckBox", 5, &child), E_INPUT_PARA_INVALID_FAIL);
  EXPECT_EQ(GetCellChildElement(table, 2, 0, L"WebEdit", 2, &child), E_INPUT_PARA_INVALID_FAIL);
  EXPECT_EQ(GetCellChildElement(table, 2, 1, L"Link", 1, &child), S_OK);
  EXPECT_EQ(Id(child), L"l1");
  child.Release();
  EXPECT_EQ(GetCellChildElement(table, 2, 1, L"Link", 3, &child), E_INPUT_PARA_INVALID_FAIL);
  EXPECT_EQ(GetCellChildElement(table, 2, 0, L"Link", 0, &child), E_TABLE_EMPTY);

  EXPECT_EQ(GetElementClassName(ElementById(m_document, L"pw")), L"WebElement");
  EXPECT_EQ(GetElementClassName(ElementById(m_document, L"hid")), L"WebButton");
  EXPECT_EQ(GetElementClassName(ElementById(m_document, L"f")), L"Frame");
  EXPECT_EQ(GetElementClassName(ElementById(m_document, L"d")), L"WebElement");
}
