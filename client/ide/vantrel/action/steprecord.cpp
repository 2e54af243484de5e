#include "client/ide/vantrel/action/steprecord.h"

#include <sys/stat.h>

#include "client/common/cxml/xml.h"
#include "client/common/cxml/xmlnode.h"
#include "client/common/cxml/xmlnodes.h"
#include "client/common/interfmanager/interfmanager.h"
#include "platform/base/wide.h"
#include "platform/imaging/bitmap.h"
#include "platform/imaging/codec.h"

namespace {

bool FileExists(const std::string& path) {
  struct stat st;
  return stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

bool IsWebAddress(const std::wstring& reference) {
  return reference.rfind(L"http://", 0) == 0 || reference.rfind(L"https://", 0) == 0;
}

}  // namespace

std::string StepCacheFolder(const std::string& programFolder) { return programFolder + "/cache"; }

std::wstring StepPictureFileName(const std::wstring& reference) {
  size_t cut = reference.find_last_of(L'\\');
  if (cut == std::wstring::npos) cut = reference.find_last_of(L'/');
  std::wstring name = cut == std::wstring::npos ? reference : reference.substr(cut + 1);
  if (name.empty() || name == L"." || name == L"..") return std::wstring();
  for (wchar_t c : name)
    if (c < 0x20 || c == 0x7F) return std::wstring();
  return name;
}

std::string StepCachePath(const std::string& programFolder, const std::wstring& reference) {
  std::wstring name = StepPictureFileName(reference);
  return name.empty() ? std::string() : StepCacheFolder(programFolder) + "/" + WideToUtf8(name);
}

std::string FetchStepPicture(const std::string& programFolder, const std::wstring& reference) {
  std::string path = StepCachePath(programFolder, reference);
  if (path.empty()) return path;
  if (FileExists(path)) return path;
  if (!IsWebAddress(reference)) return std::string();
  mkdir(StepCacheFolder(programFolder).c_str(), 0755);
  if (!CInterfManager::GetInstance()->DownLoadFile(reference, Utf8ToWide(path))) return std::string();
  return FileExists(path) ? path : std::string();
}

bool IsInStepCache(const std::string& programFolder, const std::wstring& path) {
  std::string folder = StepCacheFolder(programFolder) + "/";
  std::string text = WideToUtf8(path);
  return text.size() > folder.size() && text.compare(0, folder.size(), folder) == 0 &&
         StepPictureFileName(path) == Utf8ToWide(text.substr(folder.size())) && FileExists(text);
}

BOOL MakeStepThumbnail(const std::string& path, CPixelBitmap* thumbnail) {
  *thumbnail = CPixelBitmap();
  CPixelBitmap picture;
  if (path.empty() || !LoadImageFile(path, &picture) || picture.IsEmpty()) return FALSE;
  CPixelBitmap canvas(picture.Width(), picture.Height(), 0x00FFFFFF);
  canvas.DrawBitmap(picture, 0, 0);
  canvas.FlattenOnto(0xFF000000);
  *thumbnail = std::move(canvas);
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
