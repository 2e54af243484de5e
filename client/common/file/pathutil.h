#pragma once
// Joining and splitting paths as text. "/" is the separator; nothing touches the disk.
#include <string>

// The path without its last part: "/a/b" gives "/a", "/a" gives "/", "name" and "/" give "".
std::wstring GetParentPath(const std::wstring& path);
// The path's last part: "/a/b.png" gives "b.png", "name" itself, "/a/" gives "".
std::wstring GetFileName(const std::wstring& path);
// Joins `first` and `second` with exactly one "/" at the seam, changing `first` into the
// result and returning it. Two empty parts give "/"; an empty first part gives the second;
// an empty second part leaves the first ending in one "/".
std::wstring JoinPath(std::wstring& first, const std::wstring& second);
// The path with its file name's extension replaced by `extension` (".xml"); a file name
// without one gains it. A dot in a folder name is no extension.
std::wstring ReplaceExtension(const std::wstring& path, const std::wstring& extension);
