#include "client/web/lumbrel/addstep/steptext.h"

#include <algorithm>
#include <cwctype>

namespace {

const wchar_t* const kClickable[] = {L"Link",       L"Image",   L"WebArea",  L"WebButton",  L"WebEdit",
                                     L"WebElement", L"WebFile", L"WebRadio", L"WebCheckBox"};
const wchar_t* const kInputable[] = {L"WebEdit"};
const wchar_t* const kReadable[] = {L"Link", L"WebButton", L"WebEdit", L"WebElement"};

template <size_t N>
bool OneOf(const wchar_t* const (&names)[N], const std::wstring& name) {
  return std::find_if(std::begin(names), std::end(names), [&](const wchar_t* n) { return name == n; }) !=
         std::end(names);
}

}  // namespace

bool PageAcceptsClass(StepPageKind page, const std::wstring& objectClass) {
  switch (page) {
    case StepPageKind::kClick:
    case StepPageKind::kMoveMouse: return OneOf(kClickable, objectClass);
    case StepPageKind::kInput: return OneOf(kInputable, objectClass);
    case StepPageKind::kOutput:
    case StepPageKind::kCheckProperty: return OneOf(kReadable, objectClass);
  }
  return false;
}

const std::vector<ClickKind>& ClickKinds() {
  static const std::vector<ClickKind> kinds = {{L"Js点击", L"JsClick()"},
                                               {L"模拟点击", L"SimuClick()"},
                                               {L"模拟右击", L"SimuRightClick()"},
                                               {L"模拟双击", L"SimuDoubleClick()"}};
  return kinds;
}

const ClickKind& MoveMouseKind() {
  static const ClickKind kind = {L"移动鼠标", L"MoveMouse()"};
  return kind;
}

std::wstring ClickStepText(const std::wstring& entry) {
  if (entry == MoveMouseKind().entry) return MoveMouseKind().step;
  for (const ClickKind& kind : ClickKinds())
    if (entry == kind.entry) return kind.step;
  return std::wstring();
}

bool ParseStepSeconds(const std::wstring& text, int* seconds) {
  size_t begin = 0, end = text.size();
  while (begin < end && std::iswspace(text[begin])) ++begin;
  while (end > begin && std::iswspace(text[end - 1])) --end;
  if (begin == end || end - begin > 3) return false;
  int value = 0;
  for (size_t i = begin; i < end; ++i) {
    if (text[i] < L'0' || text[i] > L'9') return false;
    value = value * 10 + (text[i] - L'0');
  }
  if (value < 1 || value > 300) return false;
  *seconds = value;
  return true;
}

std::wstring ExpectedValueText(const std::wstring& edited) {
  size_t begin = 0, end = edited.size();
  while (begin < end && std::iswspace(edited[begin])) ++begin;
  while (end > begin && std::iswspace(edited[end - 1])) --end;
  return edited.substr(begin, end - begin);
}

std::wstring SleepStepText(int seconds) { return L"Sleep(" + std::to_wstring(seconds) + L")"; }

std::wstring KeyStepText(const std::wstring& mode, const std::wstring& value) {
  return L"Key(" + mode + L"|" + value + L")";
}

std::wstring CheckExistStepText(int seconds) { return L"CheckExist(" + std::to_wstring(seconds) + L")"; }

std::wstring CheckPropertyStepText(const std::wstring& name, const std::wstring& value, bool partial) {
  return L"CheckProperty(" + name + L"|" + value + L"|" + (partial ? L"1" : L"0") + L")";
}

std::wstring CloseStepText(const std::wstring& name, const std::wstring& value, bool partial) {
  return L"Close(" + name + L"|" + value + L"|" + (partial ? L"1" : L"0") + L")";
}
