#include "client/common/stepaction/stepactiontable.h"

#include <algorithm>

#include "client/common/text/textutil.h"

const std::vector<StepActionEntry>& StepActionTable() {
  static const std::vector<StepActionEntry> table = {
      {L"Check", L"设置检查点", L"", EStepParams::kRecorded},
      {L"Output", L"输出", L"可以输出对象的值或文本到数据表中，需要在测试流中设置输出到的字段", EStepParams::kOutput},
      {L"Sleep", L"等待", L"时间等待，以秒为单位", EStepParams::kWait},
      {L"JsClick", L"Js点击", L"通过JavaScript调用DOM接口实现点击鼠标", EStepParams::kRecorded},
      {L"SimuClick", L"模拟点击", L"通过模拟鼠标实现点击鼠标", EStepParams::kRecorded},
      {L"SimuRightClick", L"模拟右击", L"通过模拟鼠标实现右键点击鼠标", EStepParams::kRecorded},
      {L"SimuDoubleClick", L"模拟双击", L"通过模拟鼠标实现鼠标双击", EStepParams::kRecorded},
      {L"LongClick", L"长按", L"", EStepParams::kRecorded},
      {L"Set", L"Js输入", L"通过JavaScript调用DOM接口实现输入文本到指定的控件，可以在测试流中实现参数化",
       EStepParams::kInput},
      {L"KeyInput", L"模拟输入", L"模拟键盘输入文本到指定的控件，可以在测试流中实现参数化", EStepParams::kInput},
      {L"Select", L"选中", L"选中对象", EStepParams::kInput},
      {L"DragLeft", L"向左滑动", L"", EStepParams::kRecorded},
      {L"DragUp", L"向上滑动", L"", EStepParams::kRecorded},
      {L"DragDown", L"向下滑动", L"", EStepParams::kRecorded},
      {L"DragRight", L"向右滑动", L"", EStepParams::kRecorded},
      {L"DragTo", L"滑动", L"", EStepParams::kRecorded},
      {L"Back", L"按下返回键", L"", EStepParams::kRecorded},
      {L"Home", L"按下Home键", L"", EStepParams::kRecorded},
      {L"Menu", L"按下菜单键", L"", EStepParams::kRecorded},
      {L"CheckExist", L"检查存在", L"检查对象是否存在", EStepParams::kExist},
      {L"CheckProperty", L"检查值", L"检查对象运行时的实际值是否等于期望值", EStepParams::kCheck},
      {L"CheckRow", L"检查行", L"", EStepParams::kRecorded},
      {L"Open", L"打开页面", L"启动浏览器并打开测试的页面", EStepParams::kInput},
      {L"Key", L"键盘按键", L"模拟键盘按键", EStepParams::kKey},
      {L"Close", L"关闭页面", L"关闭浏览器", EStepParams::kClose},
      {L"MoveMouse", L"移动鼠标", L"将鼠标移动到对象上，某些控件需要移动鼠标上上面才会触发新的内容",
       EStepParams::kRecorded},
  };
  return table;
}

const std::vector<std::wstring>& ClickKindList() {
  static const std::vector<std::wstring> list = {L"Js点击", L"模拟点击", L"模拟右击", L"模拟双击"};
  return list;
}

const std::vector<std::wstring>& InputKindList() {
  static const std::vector<std::wstring> list = {L"Js输入", L"模拟输入"};
  return list;
}

namespace {

const StepActionEntry* FindRow(const std::wstring& text, const wchar_t* StepActionEntry::*column) {
  for (const StepActionEntry& row : StepActionTable())
    if (text == row.*column) return &row;
  return nullptr;
}

BOOL Contains(const std::vector<std::wstring>& list, const std::wstring& text) {
  return std::find(list.begin(), list.end(), text) != list.end();
}

}  // namespace

BOOL GetMethodDisplayName(const std::wstring& methodName, std::wstring& displayName) {
  const StepActionEntry* row = FindRow(methodName, &StepActionEntry::methodName);
  if (!row) return FALSE;
  displayName = row->displayName;
  return TRUE;
}

BOOL GetMethodName(const std::wstring& displayName, std::wstring& methodName) {
  const StepActionEntry* row = FindRow(displayName, &StepActionEntry::displayName);
  if (!row) return FALSE;
  methodName = row->methodName;
  return TRUE;
}

BOOL GetMethodDescription(const std::wstring& displayName, std::wstring& description) {
  const StepActionEntry* row = FindRow(displayName, &StepActionEntry::displayName);
  if (!row) return FALSE;
  description = row->description;
  return TRUE;
}

BOOL IsClickKind(const std::wstring& displayName) { return Contains(ClickKindList(), displayName); }
BOOL IsInputKind(const std::wstring& displayName) { return Contains(InputKindList(), displayName); }

void FillMethodChoices(const std::wstring& className, const std::wstring& displayName,
                       std::vector<std::wstring>& choices) {
  const std::vector<std::wstring>* family = nullptr;
  if (className != L"WebDialog") {
    if (IsClickKind(displayName))
      family = &ClickKindList();
    else if (IsInputKind(displayName))
      family = &InputKindList();
  }
  if (family)
    choices.insert(choices.end(), family->begin(), family->end());
  else
    choices.push_back(displayName);
}

EStepParams StepParamsOf(const std::wstring& methodName) {
  for (const StepActionEntry& row : StepActionTable())
    if (EqualsIgnoringCase(methodName, row.methodName)) return row.params;
  return EStepParams::kRecorded;
}
