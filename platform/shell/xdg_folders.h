#pragma once
// The user's folders as the XDG base-directory and user-directory conventions name them,
// and the program search path: where this system looks for installed programs and their
// menu, desktop and autostart entries.
#include <string>
#include <vector>

struct XdgFolders {
  std::string desktop;                // XDG_DESKTOP_DIR
  std::string dataHome;               // XDG_DATA_HOME
  std::vector<std::string> dataDirs;  // XDG_DATA_DIRS, most important first
  std::string configHome;             // XDG_CONFIG_HOME

  // The folders of this process's environment, with the conventions' defaults for unset or
  // relative values. Nothing is created.
  static XdgFolders FromEnvironment();
};

// The absolute folders of a PATH-style list; empty and relative entries (the current folder
// in disguise) are skipped.
std::vector<std::string> AbsoluteFoldersOf(const std::string& list);
// The absolute folders of this process's PATH.
std::vector<std::string> SearchPathFolders();

// True for a regular file (after symbolic links) that this user may execute.
bool IsExecutableFile(const std::string& path);
// The first executable `name` in `folders`; empty when none holds one.
std::string FindProgramIn(const std::string& name, const std::vector<std::string>& folders);
