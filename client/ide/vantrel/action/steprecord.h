#pragma once
// What the IDE adds to a step record (StepData): where its pictures live in the program's
// cache folder, its thumbnail, and the object fields read from an object XML.
//
// A picture reference (a service address or a local path) names its cached copy by its last
// path segment; only a plain file name counts, so no reference can point outside cache/.
#include <string>

#include "client/common/stepaction/stepdata.h"

class CPixelBitmap;

// "<programFolder>/cache".
std::string StepCacheFolder(const std::string& programFolder);
// The cached copy of a reference's picture; empty when the reference names none.
std::string StepCachePath(const std::string& programFolder, const std::wstring& reference);
// The cached copy, downloaded from an http or https reference when it is missing; empty when
// there is no copy after all.
std::string FetchStepPicture(const std::string& programFolder, const std::wstring& reference);
// True when `path` is a file directly inside the cache folder.
bool IsInStepCache(const std::string& programFolder, const std::wstring& path);

// The thumbnail of an object picture: the picture as it stands, transparent parts kept (the
// step grid lays them over its own background). FALSE (and an empty thumbnail) when the file
// cannot be read.
BOOL MakeStepThumbnail(const std::string& path, CPixelBitmap* thumbnail);

// The fields an object XML gives a step: those of its innermost "Object" element and the path
// of every level, Class("name"). outermost first.
struct StepObjectFields {
  std::wstring className, text, name, bgImage, objImage, objectPath;
};
// FALSE when the text is no XML or holds no "Object" element.
BOOL ReadStepObjectXml(const std::wstring& xml, StepObjectFields* fields);
