#include "client/ide/vantrel/action/scripttemplate.h"

std::wstring NewScriptTemplate() {
  static const wchar_t* const kLines[] = {
      L"#请在此处输入Python+Selenium 脚本",
      L"",
      L"#参考示例【查找id=kw的元素并输入字符串】",
      L"",
      L"#from selenium import webdriver",
      L"#browser = webdriver.Ie(url=\"http://127.0.0.1:18765/demo/login.html\")",
      L"#browser.find_element_by_id('kw').send_keys(\"jack\")",
      L"",
      L"#参考示例【从数据表获取数据】",
      L"#param = get_data('测试流名称','数据表字段名')",
      L"",
      L"#参考示例【写入数据到数据表】",
      L"#set_data('测试流名称','数据表字段名','数据')",
  };
  std::wstring text;
  for (const wchar_t* line : kLines) {
    if (!text.empty() || line != kLines[0]) text += L"\r\n";
    text += line;
  }
  return text;
}
