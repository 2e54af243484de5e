#pragma once
// The version functions: the running program's path and the texts of its version block.
#include <string>

// The running program's full path (any length).
std::string GetModulePath();
// The product version text; "None VerSion Supprot" when the program carries no version block.
std::wstring GetProductVersion();
// "FileVersion:<v>- ProductVersion:<v>"; "None VerSion Supprot" without a version block.
std::wstring GetVersionInfoText();
// "<name> version 3.5", "<name> Beta 0.9 beta 2" ... from the file version's four parts.
std::wstring GetProductNameVersion();

struct VlVersionBlock;
// The text GetProductNameVersion makes for a block (null: the fallback name).
std::wstring ProductNameVersionOf(const VlVersionBlock* block);
