#pragma once
// The step list's thumbnails: the picture of each step's object, kept in the plug-in's cache
// folder under the last segment of its address (CachedPictureName) and downloaded there when
// it is missing.
#include <wx/image.h>

#include <string>

// The picture of `imagePath` from `cacheFolder`, downloaded into it first when it is not
// there (http and https addresses only). False, with nothing in `picture`, when there is none.
bool LoadThumbnail(const std::wstring& imagePath, const std::string& cacheFolder, wxImage& picture);

// The picture centred on a transparent square of `side` pixels, scaled down to fit when it
// is larger (the step list's pictures all have one size).
wxImage FitIntoSquare(const wxImage& picture, int side);
