#pragma once
// The step methods: the method name a script calls (kept as `method_en`) paired with the
// Chinese display name the grids and choosers show (kept as `method_zh`), with a one-line
// description, and the two families of interchangeable methods (click kinds, text-input
// kinds). Constant tables shared by the IDE and the web plug-in; every comparison is exact
// and case-sensitive, and lookups take the first matching row.
#include <string>
#include <vector>

#include "platform/base/types.h"

// What a step method's parameters are: recorded once, or set per node of a flow (a value to
// type or choose, a wait, an output, a check, an existence check, a close, a key).
enum class EStepParams { kRecorded, kInput, kWait, kOutput, kCheck, kExist, kClose, kKey };

// Where a node's value for a step comes from.
enum EValueSource { kSourceConstant = 0, kSourceDataTable = 1, kSourceRandom = 3 };

struct StepActionEntry {
  const wchar_t* methodName;
  const wchar_t* displayName;
  const wchar_t* description;
  EStepParams params;
};

// The 26 rows in search order.
const std::vector<StepActionEntry>& StepActionTable();
// "Js点击", "模拟点击", "模拟右击", "模拟双击".
const std::vector<std::wstring>& ClickKindList();
// "Js输入", "模拟输入".
const std::vector<std::wstring>& InputKindList();

// Each writes its out text only when a row matches.
BOOL GetMethodDisplayName(const std::wstring& methodName, std::wstring& displayName);
BOOL GetMethodName(const std::wstring& displayName, std::wstring& methodName);
BOOL GetMethodDescription(const std::wstring& displayName, std::wstring& description);
BOOL IsClickKind(const std::wstring& displayName);
BOOL IsInputKind(const std::wstring& displayName);
// The parameters of a step method, the name compared without case; kRecorded for a method no
// row names.
EStepParams StepParamsOf(const std::wstring& methodName);
// Appends the display names a method chooser offers for a step of class `className` whose
// method is `displayName` now: a dialog step keeps its method, a click or input kind may
// become any of its family (in family order), any other step keeps its method.
void FillMethodChoices(const std::wstring& className, const std::wstring& displayName,
                       std::vector<std::wstring>& choices);
