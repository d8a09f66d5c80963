/*
 * Turns printf-style diagnostics into reports and routes each one to a single destination.
 * diag_fatal allocates a message, and diag_log takes it back, pairs it with its source location
 * and passes it to Deliver. Deliver appends to the innermost live ScopedCapture, or prints to
 * standard error when there is none. Captures link and unlink themselves as they are constructed
 * and destroyed.
 */
#include "diaglib/diaglib.h"

#include <cstdarg>
#include <cstdio>
#include <memory>
#include <mutex>
#include <utility>

struct diag_message {
  int severity;
  int code;
  std::string text;
};

namespace diaglib {
namespace {

// The captures form a stack through their outer_ links; one lock guards the stack and every
// capture's reports, so threads may report while a test reads.
std::mutex& CaptureLock() {
  static std::mutex lock;
  return lock;
}

// Returns a reference to the pointer itself, so captures can relink the stack through it. Call it
// with CaptureLock held.
ScopedCapture*& InnermostCapture() {
  static ScopedCapture* innermost = nullptr;
  return innermost;
}

std::string Format(const char* format, std::va_list values) {
  std::va_list copy;
  // The measuring pass consumes its argument list, so it runs on a copy and leaves `values` for
  // the second pass.
  va_copy(copy, values);
  const int length = std::vsnprintf(nullptr, 0, format, copy);
  va_end(copy);
  // Zero means empty text and a negative length a formatting error; both give an empty string.
  if (length <= 0) return std::string();
  std::string text(static_cast<std::size_t>(length), '\0');
  std::vsnprintf(text.data(), text.size() + 1, format, values);
  return text;
}

}  // namespace

void Deliver(Report report) {
  std::lock_guard<std::mutex> guard(CaptureLock());
  if (ScopedCapture* capture = InnermostCapture()) {
    capture->reports_.push_back(std::move(report));
    return;
  }
  std::fprintf(stderr, "%s %s:%d %s: %s\n", report.component.c_str(), report.file.c_str(),
               report.line, report.function.c_str(), report.text.c_str());
}

ScopedCapture::ScopedCapture() {
  std::lock_guard<std::mutex> guard(CaptureLock());
  outer_ = InnermostCapture();
  InnermostCapture() = this;
}

ScopedCapture::~ScopedCapture() {
  std::lock_guard<std::mutex> guard(CaptureLock());
  // Captures normally end innermost first; one that ends out of turn is unlinked where it is.
  for (ScopedCapture** link = &InnermostCapture(); *link != nullptr; link = &(*link)->outer_) {
    // With C inside B inside A, destroying B first points C's outer_ at A.
    if (*link == this) {
      *link = outer_;
      break;
    }
  }
}

std::vector<Report> ScopedCapture::reports() const {
  std::lock_guard<std::mutex> guard(CaptureLock());
  return reports_;
}

void ScopedCapture::clear() {
  std::lock_guard<std::mutex> guard(CaptureLock());
  reports_.clear();
}

}  // namespace diaglib

extern "C" diag_message* diag_fatal(int severity, int code, const char* format, ...) {
  std::va_list values;
  va_start(values, format);
  auto* message = new diag_message{severity, code, diaglib::Format(format, values)};
  va_end(values);
  return message;
}

extern "C" void diag_log(const char* file, int line, const char* function, const char* component,
                         diag_message* message) {
  // Ownership starts here, so the message is freed even if building the report throws.
  std::unique_ptr<diag_message> owned(message);
  diaglib::Deliver(diaglib::Report{owned ? owned->severity : 0, owned ? owned->code : 0,
                                   owned ? owned->text : std::string(), file ? file : "", line,
                                   function ? function : "", component ? component : ""});
}
