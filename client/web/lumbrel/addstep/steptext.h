#pragma once
// The step texts the add dialogs build and the rules their pages check: which object
// classes each page accepts, the click kinds, the range of seconds and the expected value
// of a property check.
#include <string>
#include <vector>

enum class StepPageKind { kClick, kMoveMouse, kInput, kOutput, kCheckProperty };

// Whether a captured object of `objectClass` can serve the page's step.
bool PageAcceptsClass(StepPageKind page, const std::wstring& objectClass);

struct ClickKind {
  const wchar_t* entry;  // the text of the page's list
  const wchar_t* step;   // the step text it gives
};
const std::vector<ClickKind>& ClickKinds();
const ClickKind& MoveMouseKind();
// The step text of a list entry of the click or move-mouse page; empty for an unknown entry.
std::wstring ClickStepText(const std::wstring& entry);

// Seconds of a wait or an existence check: a whole number from 1 to 300.
bool ParseStepSeconds(const std::wstring& text, int* seconds);

// The expected value of a property check: the captured or edited text, trimmed at both
// ends; the service splits the step at its first and last "|", so a value keeps any "|",
// quotes and backslashes it holds. Longer than 255 characters: not accepted.
constexpr size_t kMaxExpectedValue = 255;
std::wstring ExpectedValueText(const std::wstring& edited);

std::wstring SleepStepText(int seconds);
std::wstring KeyStepText(const std::wstring& mode, const std::wstring& value);
std::wstring CheckExistStepText(int seconds);
std::wstring CheckPropertyStepText(const std::wstring& name, const std::wstring& value, bool partial);
std::wstring CloseStepText(const std::wstring& name, const std::wstring& value, bool partial);
