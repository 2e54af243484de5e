#include "service/http/request_arrival.h"

#include <strings.h>

#include <cctype>
#include <cstdlib>
#include <cstring>

namespace {

struct SField {
  size_t line = 0;   // where its line begins
  size_t end = 0;    // where its line's CRLF begins
  size_t value = 0;  // where its value begins
};

// A header field of the head (the request line is never one), or false.
bool FindField(const std::string& head, const char* name, SField* field) {
  const size_t name_length = std::strlen(name);
  for (size_t line = head.find("\r\n"); line != std::string::npos && line + 2 < head.size();
       line = head.find("\r\n", line + 2)) {
    size_t start = line + 2;
    if (head.size() - start > name_length && head[start + name_length] == ':' &&
        strncasecmp(head.c_str() + start, name, name_length) == 0) {
      field->line = start;
      field->end = head.find("\r\n", start);
      field->value = head.find_first_not_of(" \t", start + name_length + 1);
      if (field->value == std::string::npos || field->value > field->end) field->value = field->end;
      return true;
    }
  }
  return false;
}

// The field's value without the blanks around it.
std::string ValueOf(const std::string& head, const SField& field) {
  size_t end = field.end;
  while (end > field.value && (head[end - 1] == ' ' || head[end - 1] == '\t')) --end;
  return head.substr(field.value, end - field.value);
}

bool ValueIs(const std::string& head, const SField& field, const char* value) {
  return strcasecmp(ValueOf(head, field).c_str(), value) == 0;
}

}  // namespace

SArrival ExamineArrival(const std::string& arrived, size_t* scanned, size_t most_body) {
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
  SField field;
  arrival.expects_continue = FindField(head, "Expect", &field) && ValueIs(head, field, "100-continue");
  // As the serving library reads it: a transfer coding wins over a length.
  if (FindField(head, "Transfer-Encoding", &field)) {
    if (ValueIs(head, field, "chunked")) arrival.framing = EBodyFraming::Chunked;
    return arrival;
  }
  if (!FindField(head, "Content-Length", &field)) return arrival;
  const std::string digits = ValueOf(head, field);
  if (digits.size() > 19) return arrival;
  char* stop = nullptr;
  unsigned long long body = std::strtoull(digits.c_str(), &stop, 10);
  if (digits.empty() || *stop != '\0' || digits[0] == '-' || digits[0] == '+' || body > most_body) return arrival;
  arrival.framing = EBodyFraming::Length;
  arrival.wanted += static_cast<size_t>(body);
  return arrival;
}

void TakeContinueExpectation(std::string* arrived, SArrival* arrival) {
  SField field;
  const std::string head = arrived->substr(0, arrival->head_bytes - 2);
  if (!FindField(head, "Expect", &field)) return;
  size_t removed = field.end + 2 - field.line;
  arrived->erase(field.line, removed);
  arrival->head_bytes -= removed;
  arrival->wanted -= removed;
  arrival->expects_continue = false;
}

size_t CChunkedBodyScan::LineEnd(const std::string& arrived) {
  size_t end = arrived.find("\r\n", at_);
  size_t length = (end == std::string::npos ? arrived.size() : end) - at_;
  if (length > line_limit_) {
    state_ = EState::Broken;
    return std::string::npos;
  }
  return end;
}

CChunkedBodyScan::EState CChunkedBodyScan::Scan(const std::string& arrived) {
  while (state_ == EState::More) {
    if (part_ == EPart::Data) {
      if (arrived.size() - at_ < chunk_ + 2) return state_;
      if (arrived.compare(at_ + chunk_, 2, "\r\n") != 0) return state_ = EState::Broken;
      at_ += chunk_ + 2;
      part_ = EPart::SizeLine;
      continue;
    }
    size_t end = LineEnd(arrived);
    if (end == std::string::npos) return state_;
    if (part_ == EPart::Trailer) {
      if (end == at_) state_ = EState::Complete;
      at_ = end + 2;
      continue;
    }
    // A size in hexadecimal, perhaps followed by extensions after ';'.
    size_t i = at_;
    chunk_ = 0;
    for (; i < end && std::isxdigit(static_cast<unsigned char>(arrived[i])); ++i) {
      char c = static_cast<char>(std::tolower(static_cast<unsigned char>(arrived[i])));
      chunk_ = chunk_ * 16 + static_cast<size_t>(c <= '9' ? c - '0' : c - 'a' + 10);
      if (chunk_ > most_chunk_) return state_ = EState::Broken;
    }
    if (i == at_ || (i < end && arrived[i] != ';' && arrived[i] != ' ' && arrived[i] != '\t'))
      return state_ = EState::Broken;
    part_ = chunk_ == 0 ? EPart::Trailer : EPart::Data;
    at_ = end + 2;
  }
  return state_;
}
