#pragma once
// Uploaded files. Each is stored in the service's file folder under a name the
// service makes: its number, a hyphen and the client's file name reduced to
// letters, digits, ".", "_" and "-" (no path from a client reaches the file
// system). Its reference is the address it is downloaded from.
#include <cstdint>
#include <memory>
#include <string>

#include "platform/base/file_replace.h"

class CDatabase;
struct CServiceSettings;

// The client's file name as the service keeps it: the part after the last slash or
// backslash, characters outside [A-Za-z0-9._-] replaced by "_", without leading
// dots, at most 100 bytes (keeping the extension); "file" when nothing is left.
std::string SafeFileName(const std::string& client_name);

class CFileStore {
 public:
  CFileStore(CDatabase& db, const CServiceSettings& settings);

  // One upload being written to a temporary file; dropped unless finished.
  class CUpload {
   public:
    ~CUpload();
    bool Write(const char* data, size_t size);
    // Stores the file and returns its reference; throws CServiceError on failure.
    std::string Finish();

   private:
    friend class CFileStore;
    CUpload(CFileStore& store, std::string client_name);
    CFileStore& store_;
    std::string client_name_;
    CFileReplacer file_;  // a hidden temporary file in the file folder until it is stored
    size_t size_ = 0;
  };
  std::unique_ptr<CUpload> Begin(const std::string& client_name);

  // The path of a stored file; false when the name is not one the service made.
  bool Find(const std::string& stored_name, std::string* path);
  static std::string ContentType(const std::string& name);

 private:
  CDatabase& db_;
  const CServiceSettings& settings_;
};
