#pragma once
// A refusal of one request: the reply's code (never 0) and the message for the caller.
// Handlers throw it; the dispatcher rolls the request's transaction back and answers
// with it, so a refused request leaves the database as it was.
#include <stdexcept>
#include <string>

enum EServiceCode {
  SC_OK = 0,
  SC_BAD_REQUEST = 1,   // malformed JSON, a missing or malformed field
  SC_UNKNOWN_CODE = 2,  // no handler for the request code
  SC_NOT_FOUND = 3,     // an id that names no record
  SC_CONFLICT = 4,      // the request contradicts what is stored (duplicate names, wrong kind)
  SC_DENIED = 5,        // a signature, verification code or ownership that does not hold
  SC_INTERNAL = 9,      // the service itself failed (storage, file system)
};

class CServiceError : public std::runtime_error {
 public:
  CServiceError(int code, const std::string& message) : std::runtime_error(message), code_(code) {}
  int Code() const { return code_; }

 private:
  int code_;
};

[[noreturn]] inline void ThrowNotFound(const std::string& what, long long id) {
  throw CServiceError(SC_NOT_FOUND, "unknown " + what + " id " + std::to_string(id));
}
