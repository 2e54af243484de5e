#pragma once
// A plain TCP connection to the service, for requests no HTTP client would send:
// cut short, trickled, endless.
#include <chrono>
#include <string>

// The signature header lines (each ending in CRLF) of a request, as a client signs it.
std::string SignatureLines(const std::string& client_key, const std::string& method, const std::string& path,
                           const std::string& body_digest);

class CRawConnection {
 public:
  explicit CRawConnection(int port);
  ~CRawConnection();
  CRawConnection(const CRawConnection&) = delete;
  CRawConnection& operator=(const CRawConnection&) = delete;

  bool Connected() const { return fd_ >= 0; }
  // Sends all of the text; false when the service closed or reset the connection.
  bool Send(const std::string& text);
  // Sends nothing more (the service reads the end of the stream).
  void EndSending();
  // Sends the text again and again while the service does not answer, up to the
  // given number of bytes; returns the bytes sent. The answer is then read by Reply.
  size_t Flood(const std::string& text, size_t most);
  // What the service answers up to the end of its reply (or of the connection), at
  // most the given time; its status code, 0 when none came. An interim reply (1xx) is
  // taken off once read: the next call reads the one after it.
  int Reply(std::chrono::milliseconds wait, std::string* text = nullptr);
  // True when the service closes the connection within the time.
  bool ClosedWithin(std::chrono::milliseconds wait);

 private:
  int fd_ = -1;
  std::string received_;
};
