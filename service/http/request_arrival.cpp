#include "service/http/request_arrival.h"

#include <strings.h>

#include <algorithm>
#include <cstdlib>

namespace {

// The value of a header field of the head (without the request line), or null.
const char* FieldValue(const std::string& head, const char* name, size_t* length) {
  const size_t name_length = std::char_traits<char>::length(name);
  for (size_t line = head.find("\r\n"); line != std::string::npos && line + 2 < head.size();
       line = head.find("\r\n", line + 2)) {
    size_t start = line + 2;
    if (head.size() - start > name_length && head[start + name_length] == ':' &&
        strncasecmp(head.c_str() + start, name, name_length) == 0) {
      size_t value = head.find_first_not_of(" \t", start + name_length + 1);
      size_t end = head.find("\r\n", start);
      if (value == std::string::npos || value > end) value = end;
      *length = end - value;
      return head.c_str() + value;
    }
  }
  return nullptr;
}

}  // namespace

SArrival ExamineArrival(const std::string& arrived, size_t* scanned) {
  SArrival arrival;
  size_t from = *scanned > 3 ? *scanned - 3 : 0;
  size_t end = arrived.find("\r\n\r\n", from);
  if (end == std::string::npos) {
    *scanned = arrived.size();
    return arrival;
  }
  *scanned = end;
  arrival.head_complete = true;
  arrival.head_bytes = end + 4;
  arrival.wanted = arrival.head_bytes;
  const std::string head = arrived.substr(0, end + 2);
  size_t length = 0;
  if (FieldValue(head, "Transfer-Encoding", &length) || FieldValue(head, "Expect", &length)) return arrival;
  const char* declared = FieldValue(head, "Content-Length", &length);
  if (!declared || length == 0 || length > 7) return arrival;
  const std::string digits(declared, length);
  char* stop = nullptr;
  unsigned long body = std::strtoul(digits.c_str(), &stop, 10);
  if (*stop == '\0' && body <= kBodyReadAhead) arrival.wanted += body;
  return arrival;
}
