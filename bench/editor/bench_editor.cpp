// Loading and styling a 50,000-line Python script: the script dialog's load path with the
// editor set up from the shipped settings, against a bare editor control with the same
// lexer, keywords, fold properties, text and size. Medians of 5 alternating runs.
// Prints one RATIO line.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <wx/dialog.h>
#include <wx/stc/stc.h>

#include "bench/common/benchutil.h"
#include "client/ide/vantrel/codeedit/editorparams.h"
#include "client/ide/vantrel/codeedit/scriptdlg.h"
#include "platform/base/wide.h"
#include "platform/input/testing/private_display.h"
#include "platform/ui/app.h"
#include "platform/ui/module.h"

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

namespace {

std::string GenerateScript(int lines) {
  std::string text;
  for (int i = 0; i < lines; i += 5) {
    std::string n = std::to_string(i);
    text += "def step_" + n + "(driver, items=[1, 2, 3]):\n";
    text += "    # open the page and check the title " + n + "\n";
    text += "    value = driver.find(\"#id" + n + "\").text + 'x' * " + n + "\n";
    text += "    if value and len(items) > " + n + ":\n";
    text += "        return {\"ok\": True, \"n\": " + n + "}\n";
  }
  return text;
}

void Paint(wxWindow* w) {
  w->Refresh();
  w->Update();
  wxYield();
}

}  // namespace

int main() {
  std::unique_ptr<CPrivateDisplay> display;
  if (!StartIdeBench("bench_editor", &display)) return 1;
  RegisterScintillaControl();
  const fs::path dir = fs::temp_directory_path() / ("vl-bench-editor-" + std::to_string(::getpid()));
  fs::create_directories(dir / "Quillmere");
  for (const auto& f : fs::directory_iterator(VL_SETTINGS_DIR))
    fs::copy_file(f.path(), dir / "Quillmere" / f.path().filename());
  EditorParameters& store = *EditorParameters::Instance();
  store.SetProgramFolder(dir.string());
  store.Load();
  const std::string* list = store.GetKeywordList(kPythonLanguageId, 0);
  const std::string keywords = " " + (list ? *list : std::string());

  const std::string script = GenerateScript(50000);
  const std::wstring wide = Utf8ToWide(script);
  wxSize dialogSize, editorSize;
  {
    CScriptDlg sized;  // the size of the dialog and its editor, for the bare control
    sized.Create();
    dialogSize = sized.GetSize();
    editorSize = sized.GetDlgItem(332)->GetSize();
  }
  std::vector<double> ours, bare;
  for (int round = 0; round < 5; ++round) {
    {
      auto start = Clock::now();
      CScriptDlg dlg;
      dlg.SetScript(wide);
      dlg.Create();
      dlg.OnInitDialog();
      dlg.Show();
      wxStyledTextCtrl* stc = dlg.GetDlgItem<wxStyledTextCtrl>(332);
      stc->Colourise(0, -1);
      Paint(&dlg);
      ours.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
      dlg.Hide();
    }
    {
      auto start = Clock::now();
      wxDialog dlg(nullptr, wxID_ANY, "bare", wxDefaultPosition, dialogSize);
      wxStyledTextCtrl* stc = new wxStyledTextCtrl(&dlg, wxID_ANY, wxPoint(10, 10), editorSize);
      stc->SetLexer(2);
      stc->SetKeyWords(0, keywords);
      stc->SetProperty("fold", "1");
      stc->SetProperty("fold.compact", "0");
      stc->SetProperty("fold.comment", "1");
      stc->SetCodePage(65001);
      stc->AppendTextRaw(script.c_str(), static_cast<int>(script.size()));
      stc->Colourise(0, -1);
      dlg.Show();
      Paint(&dlg);
      bare.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
      dlg.Hide();
    }
  }
  store.Destroy();
  fs::remove_all(dir);
  const double o = Median(ours), b = Median(bare);
  std::printf("script dialog load and style: median %.1f ms\n", o);
  std::printf("bare editor load and style: median %.1f ms\n", b);
  std::printf("RATIO editor_load_style %.2f goal 1.3\n", b > 0 ? o / b : 0.0);
  return 0;
}
