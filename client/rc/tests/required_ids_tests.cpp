// The build's check of the delivered libraries against required.ids: the scripts as they
// stand pass; one id taken out of all three languages fails, naming every library.
#include <gtest/gtest.h>

#include <cctype>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <regex>
#include <sstream>

namespace {

const std::string kSource = VL_SOURCE_DIR "/client/rc/";
const std::string kWork = VL_BINARY_DIR "/tests/rc-required/";

std::string ReadText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// A copy of a script whose picture and script files still resolve: relative file names
// become absolute against the script's own folder.
std::string Relocated(const std::string& text, const std::string& folder) {
  static const std::regex file(R"(^(\w+ \d+ ")([^/"][^"]*")$)");
  std::istringstream in(text);
  std::string out;
  for (std::string line; std::getline(in, line);) out += std::regex_replace(line, file, "$1" + folder + "$2") + "\n";
  return out;
}

// Removes the first line that starts with `line` (after indentation) behind `after`.
std::string Without(const std::string& text, const std::string& after, const std::string& line) {
  std::regex pattern("\n[ \t]*" + line + "[^\n]*");
  std::smatch m;
  size_t from = after.empty() ? 0 : text.find(after);
  std::string rest = text.substr(from);
  if (!std::regex_search(rest, m, pattern)) return text;
  return text.substr(0, from + m.position(0)) + rest.substr(m.position(0) + m.length(0));
}

// Runs the check over the deliverable's three scripts, each edited by `edit`; its stderr.
int Check(const std::string& deliverable, const std::string& after, const std::string& line, std::string* messages) {
  std::string folder = kSource + deliverable + "/";
  std::string name = deliverable;
  name[0] = static_cast<char>(std::toupper(name[0]));
  std::system(("mkdir -p " + kWork).c_str());
  std::string command = VL_BINARY_DIR "/tools/vlrc check --require " + folder + "required.ids";
  for (const char* language : {"En", "Jp", "Ch"}) {
    std::string copy = kWork + name + language + ".vrc";
    std::string text = Relocated(ReadText(folder + name + language + ".vrc"), folder);
    std::ofstream(copy) << (line.empty() ? text : Without(text, after, line));
    command += " " + copy;
  }
  int status = std::system((command + " 2>" + kWork + "messages.txt").c_str());
  *messages = ReadText(kWork + "messages.txt");
  return status;
}

}  // namespace

TEST(RequiredIds, DeliveredScriptsPassAndARemovedIdFailsInEveryLanguage) {
  std::string messages;
  for (const char* deliverable : {"lumbrel", "ferrund"})
    EXPECT_EQ(Check(deliverable, "", "", &messages), 0) << deliverable << ":\n" << messages;

  struct Case {
    const char* deliverable;
    const char* after;  // where the removed line is looked for
    const char* line;
    const char* gap;  // reported for each of the three libraries
  } cases[] = {
      {"lumbrel", "", "339 \"", "string 339 is missing"},
      {"lumbrel", "", "registry 1008 ", "registry 1008 is missing"},
      {"lumbrel", "", "gif 1023 ", "gif 1023 is missing"},
      {"lumbrel", "dialog 1027 ", "button +255 ", "dialog 1027 lacks control 255"},
      {"ferrund", "dialog 1003 ", "button +1024 ", "dialog 1003 lacks control 1024"},
      {"ferrund", "dialog 1010 ", "radio +1032 ", "dialog 1010 lacks control 1032"},
      {"ferrund", "", "1021 \"", "string 1021 is missing"},
  };
  for (const auto& c : cases) {
    EXPECT_NE(Check(c.deliverable, c.after, c.line, &messages), 0) << c.line;
    std::string name = c.deliverable;
    name[0] = static_cast<char>(std::toupper(name[0]));
    for (const char* language : {"En", "Jp", "Ch"}) {
      std::string expected = name + language + ": " + c.gap;
      EXPECT_NE(messages.find(expected), std::string::npos) << expected << " not in:\n" << messages;
    }
  }
}
