// The build's check of the delivered libraries against required.ids: the scripts as they
// stand pass; one id taken out of all three languages fails, naming every library; one id
// taken out of one of the IDE's libraries fails naming that library, kind and id.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cctype>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <iterator>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

namespace {

const std::string kSource = VL_SOURCE_DIR "/client/rc/";
// One folder per test process: the tests of this program run side by side.
const std::string kWork = VL_BINARY_DIR "/tests/rc-required-" + std::to_string(getpid()) + "/";

std::string ReadText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// A copy of a script whose picture and script files still resolve: relative file names
// become absolute against the script's own folder.
std::string Relocated(const std::string& text, const std::string& folder) {
  static const std::regex file(R"(^(\w+ \w+ ")([^/"][^"]*")$)");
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

// The IDE's check: its three scripts (one of them edited by `edit`), the list (edited by
// `editList`) and the code's header; its stderr.
int CheckIde(const char* editedLanguage, std::function<std::string(std::string)> edit,
             std::function<std::string(std::string)> editList, std::string* messages) {
  const std::string folder = kSource + "vantrel/";
  std::system(("mkdir -p " + kWork).c_str());
  const std::string list = kWork + "required.ids";
  std::ofstream(list) << editList(ReadText(folder + "required.ids"));
  std::string command =
      VL_BINARY_DIR "/tools/vlrc check --require " + list + " --ids " VL_SOURCE_DIR "/client/ide/vantrel/resourceids.h";
  for (const char* language : {"En", "Jp", "Ch"}) {
    std::string copy = kWork + "Vantrel" + language + ".vrc";
    std::string text = Relocated(ReadText(folder + "Vantrel" + language + ".vrc"), folder);
    std::ofstream(copy) << (std::string(language) == editedLanguage ? edit(text) : text);
    command += " " + copy;
  }
  int status = std::system((command + " 2>" + kWork + "messages.txt").c_str());
  *messages = ReadText(kWork + "messages.txt");
  return status;
}

std::string Same(std::string text) { return text; }

}  // namespace

TEST(RequiredIds, TheIdesHeaderListAndLibrariesAgreeAndEachGapIsNamed) {
  std::string messages;
  EXPECT_EQ(CheckIde("", Same, Same, &messages), 0) << messages;

  struct Case {
    const char* language;
    const char* after;
    const char* line;
    std::vector<std::string> gaps;
  } cases[] = {
      {"Jp", "", "icon 379 ", {"VantrelJp: no icon 379 (IDI_CASE_DOC)", "VantrelJp: icon 379 is missing"}},
      {"Ch", "", "bitmap IDB_BITMAP_HANDPOINTER_GRAY ", {"VantrelCh: no bitmap IDB_BITMAP_HANDPOINTER_GRAY"}},
      {"En", "dialog 18107 ", "checkbox +1259 ", {"VantrelEn: dialog 18107 lacks control 1259"}},
      {"En", "", "item 11100 ", {"menu 271 differs between"}},
  };
  for (const auto& c : cases) {
    auto edit = [&](std::string text) { return Without(text, c.after, c.line); };
    EXPECT_NE(CheckIde(c.language, edit, Same, &messages), 0) << c.line;
    for (const std::string& gap : c.gaps)
      EXPECT_NE(messages.find(gap), std::string::npos) << gap << " not in:\n" << messages;
    for (const char* other : {"En", "Jp", "Ch"})
      if (std::string(other) != c.language && c.gaps.front().find(": no ") != std::string::npos)
        EXPECT_EQ(messages.find(std::string("Vantrel") + other + ": no "), std::string::npos) << messages;
  }

  // An icon group of other sizes than the list's.
  auto smallIcon = [](std::string text) {
    return std::regex_replace(text, std::regex("images/vantrel\\.ico"), "images/vantrel_small.ico");
  };
  EXPECT_NE(CheckIde("En", smallIcon, Same, &messages), 0);
  EXPECT_NE(messages.find("VantrelEn: icon 115 holds 16x16, 256x256,128x128,64x64,48x48,32x32 required"),
            std::string::npos)
      << messages;

  // An id the header names that the list lacks.
  auto noDockMenu = [](std::string text) { return Without(text, "", "menu 271"); };
  EXPECT_NE(CheckIde("", Same, noDockMenu, &messages), 0);
  EXPECT_NE(messages.find("required.ids: no menu 271 (IDR_DOCK_MENU)"), std::string::npos) << messages;
}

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
