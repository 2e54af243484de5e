#pragma once
// CHttpClient: the deliverables' HTTP requests to the cloud test service. A caller builds one
// on its stack for an operation; every operation opens its own connection and closes it before
// it returns (see httptransfer.h). Texts are wide at the interface and UTF-8 on the wire; a
// reply is collected as bytes and decoded once, so a character split between reads arrives
// whole. The request texts themselves are never logged (they can carry sign-in codes).
//
// Every operation reports success (status 200 and, where a reply is wanted, the whole reply
// read) as TRUE. After a FALSE, ReachedService() tells whether the request may have reached
// the service: only a request that never did may be sent again without doubling its effect.
#include <string>

#include "client/common/interfmanager/httptransfer.h"
#include "platform/base/types.h"

enum EHttpOperation {
  HTTP_OP_FORM_POST,  // GetResponse
  HTTP_OP_JSON_POST,  // GetResponseWithJson
  HTTP_OP_GET,        // Get
  HTTP_OP_UPLOAD,     // UploadFile
  HTTP_OP_DOWNLOAD,   // Download
  HTTP_OP_COUNT
};

class CHttpClient {
 public:
  // The boundary of the multipart upload.
  static constexpr const char* kBoundary = "---------------------------7b4a6d158c9";

  CHttpClient() = default;
  virtual ~CHttpClient() = default;

  // POST of the text as the body (content type form, body not form-encoded). The reply text is
  // set whatever the status; TRUE when it was 200.
  BOOL GetResponse(std::wstring url, std::wstring request, std::wstring& response);
  // POST of JSON; the reply text is set only on status 200.
  BOOL GetResponseWithJson(std::wstring url, std::wstring json, std::wstring& response);
  // GET; the reply text is set only on status 200.
  BOOL Get(std::wstring url, std::wstring& response);
  // Multipart upload of a local file (field "upfile", then the field "upload" = "hello"),
  // streamed through a 64 KiB buffer. On status 200 the reply is appended to `response`.
  BOOL UploadFile(std::wstring url, std::wstring filePath, std::wstring& response);
  // GET into a local file. The reply is written to a temporary file beside it, which replaces
  // the file only when the whole reply with status 200 has arrived: a failed download leaves
  // an existing file as it was.
  BOOL Download(std::wstring url, std::wstring localPath);
  // Logs "Error:<code> (<text>)" at ERROR for a transfer error code.
  static void LogLastError(int errorCode);

  // How the last operation ended; TRUE unless the request is known not to have reached the
  // service whole (no connection, or not sent completely) or was never started.
  EHttpOutcome GetLastOutcome() const { return m_lastOutcome; }
  BOOL ReachedService() const;
  // Connections tried by the last operation.
  int GetLastConnectAttempts() const { return m_lastConnectAttempts; }

  // The session settings of each operation (time-outs, connection attempts, back-off).
  static SHttpSessionOptions GetSessionOptions(EHttpOperation op);
  // Replaces them for this process; for tests that need short time-outs.
  static void SetSessionOptions(EHttpOperation op, const SHttpSessionOptions& options);
  // Restores the table's settings.
  static void ResetSessionOptions();

  // The text before the file and the text after it in the multipart body, for a file name.
  static std::string UploadHead(const std::string& utf8FileName);
  static std::string UploadTail();

 private:
  SHttpResult Exchange(EHttpOperation op, SHttpExchange& exchange);
  BOOL ReadText(EHttpOperation op, const char* method, const std::wstring& url, const std::wstring& body,
                const char* contentType, bool textOnFailure, std::wstring& response);

  EHttpOutcome m_lastOutcome = HTTP_OUTCOME_NOT_SENT;
  int m_lastConnectAttempts = 0;
};
