// diaglib: the controller's diagnostics log.
//
// This is the project's stand-in for the real component. A report is two calls made as a pair:
// diag_fatal builds the message, diag_log emits it and takes ownership of it.
//
//   diag_log("source_file", __LINE__, "ns::Function", "COMPONENT",
//            diag_fatal(1, 11504, "Value is not a %s", text));
//
// Without a capture, one report is one line on standard error. Tests observe reports with a
// diaglib::ScopedCapture, which receives them instead:
//
//   diaglib::ScopedCapture capture;
//   ...;                                        // code that may report
//   EXPECT_EQ(capture.reports().size(), 1u);
#ifndef DIAGLIB_DIAGLIB_H
#define DIAGLIB_DIAGLIB_H

#include <string>
#include <vector>

extern "C" {

// An opaque message built by diag_fatal and released by diag_log.
typedef struct diag_message diag_message;

// Builds a message of fatal severity: `format` and its values as printf formats them.
diag_message* diag_fatal(int severity, int code, const char* format, ...)
#if defined(__GNUC__)
    __attribute__((format(printf, 3, 4)))
#endif
    ;

// Emits `message` with where it came from, then releases it.
void diag_log(const char* file, int line, const char* function, const char* component,
              diag_message* message);
}

namespace diaglib {

// One report, as diag_fatal and diag_log were given it.
struct Report {
  int severity;      // as given to diag_fatal
  int code;          // as given to diag_fatal
  std::string text;  // the formatted message
  std::string file;  // as given to diag_log
  int line;
  std::string function;
  std::string component;
};

// While one is alive, every report is appended to it instead of being written to standard
// error; the innermost live capture receives. Safe to use while other threads report.
class ScopedCapture {
 public:
  ScopedCapture();
  ~ScopedCapture();
  ScopedCapture(const ScopedCapture&) = delete;
  ScopedCapture& operator=(const ScopedCapture&) = delete;

  // A copy of the reports received so far, oldest first.
  std::vector<Report> reports() const;
  // Forgets the reports received so far.
  void clear();

 private:
  friend void Deliver(Report report);
  std::vector<Report> reports_;
  ScopedCapture* outer_;
};

}  // namespace diaglib

#endif  // DIAGLIB_DIAGLIB_H
