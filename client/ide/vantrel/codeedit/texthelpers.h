#pragma once
// Small string helpers of the script editor (narrow text). Blanks are space, tab, CR
// and LF; a character argument of 0 means blanks (trimming, splitting) or a space (joining).
#include <string>
#include <vector>

std::string TrimLeft(const std::string& text, char ch = 0);
std::string TrimRight(const std::string& text, char ch = 0);
std::string Trim(const std::string& text, char ch = 0);
// With a character: a field before each separator (empty ones kept) and the rest when not
// empty; with 0: the runs between blanks.
int Split(std::vector<std::string>& fields, const std::string& text, char ch = 0);
// An empty separator gives the whole text as the only field.
int SplitByString(std::vector<std::string>& fields, const std::string& text, const std::string& separator);
std::string JoinWithString(const std::vector<std::string>& fields, const std::string& separator);
// Parts of at most `width` characters, cut after the last space or tab (hard without one),
// joined by the continuation and a line feed.
std::string WrapText(const std::string& text, const std::string& continuation, size_t width);
std::string SwapCase(const std::string& text);
// Runs of letters, digits and "_" get an upper-case first character, the rest lower case.
std::string Capitalize(const std::string& text);
// Optional sign, digits and at most one "."; "." alone is no number, a lone sign is.
bool IsNumber(const std::string& text);
// "#RRGGBB", "0xRRGGBB" or "RRGGBB" (short texts padded in front) as 0x00BBGGRR.
int ParseColour(const std::string& text);
