#pragma once
// Step pictures as local files in a cache folder, fetched from their service address
// when the cache lacks them. The address comes from outside: only its plain last segment
// ever names the local file, and only http and https addresses are fetched.
#include <string>

// The last segment of a picture address (after its last "\" or "/", extension kept);
// empty unless it is a plain file name (not empty, ".", "..", no control characters).
std::wstring CachedPictureName(const std::wstring& location);

// "<cacheFolder>/<name>" of the picture, downloaded first when missing; empty when the
// address names no plain file, is no http or https address, or cannot be downloaded.
std::wstring FetchCachedPicture(const std::wstring& location, const std::wstring& cacheFolder);
