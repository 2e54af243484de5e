#include "client/ide/vantrel/action/steprecord.h"

#include <sys/stat.h>

#include "client/common/cxml/xml.h"
#include "client/common/cxml/xmlnode.h"
#include "client/common/cxml/xmlnodes.h"
#include "client/common/file/cachedpicture.h"
#include "platform/base/wide.h"
#include "platform/imaging/bitmap.h"
#include "platform/imaging/codec.h"

namespace {

bool FileExists(const std::string& path) {
  struct stat st;
  return stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

}  // namespace

std::string StepCacheFolder(const std::string& programFolder) { return programFolder + "/cache"; }

std::string StepCachePath(const std::string& programFolder, const std::wstring& reference) {
  std::wstring name = CachedPictureName(reference);
  return name.empty() ? std::string() : StepCacheFolder(programFolder) + "/" + WideToUtf8(name);
}

std::string FetchStepPicture(const std::string& programFolder, const std::wstring& reference) {
  return WideToUtf8(FetchCachedPicture(reference, Utf8ToWide(StepCacheFolder(programFolder))));
}

bool IsInStepCache(const std::string& programFolder, const std::wstring& path) {
  std::string folder = StepCacheFolder(programFolder) + "/";
  std::string text = WideToUtf8(path);
  return text.size() > folder.size() && text.compare(0, folder.size(), folder) == 0 &&
         CachedPictureName(path) == Utf8ToWide(text.substr(folder.size())) && FileExists(text);
}

BOOL MakeStepThumbnail(const std::string& path, CPixelBitmap* thumbnail) {
  *thumbnail = CPixelBitmap();
  CPixelBitmap picture;
  if (path.empty() || !LoadImageFile(path, &picture) || picture.IsEmpty()) return FALSE;
  *thumbnail = std::move(picture);
  return TRUE;
}

BOOL ReadStepObjectXml(const std::wstring& xml, StepObjectFields* fields) {
  CXml doc;
  if (xml.empty() || !doc.LoadXml(xml)) return FALSE;
  CXmlNodes objects(doc.SelectNodes(L"//Object"));
  if (objects.GetCount() <= 0) return FALSE;
  StepObjectFields read;
  for (LONG i = 0; i < objects.GetCount(); ++i) {
    CXmlNode object(objects.GetItem(i));
    read.className = object.GetAttribute(L"class");
    read.text = object.GetAttribute(L"text");
    read.name = object.GetAttribute(L"name");
    read.bgImage = object.GetAttribute(L"BgImage");
    read.objImage = object.GetAttribute(L"ObjImage");
    read.objectPath += read.className + L"(\"" + read.name + L"\").";
  }
  *fields = std::move(read);
  return TRUE;
}
