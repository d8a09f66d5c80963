// jobspeci-inspect's command layer run in process, as the program runs it: arguments and
// standard input in, exit status and both output streams out.
#ifndef JOBSPECI_TESTS_SUPPORT_INSPECT_IN_PROCESS_H
#define JOBSPECI_TESTS_SUPPORT_INSPECT_IN_PROCESS_H

#include <sstream>
#include <string>
#include <vector>

#include "command.h"

namespace jobspeci_test {

struct Outcome {
  int status = -1;
  std::string out;
  std::string err;
};

// `terminal`: whether the console says that its output is a terminal.
inline Outcome Inspect(const std::vector<std::string>& arguments, const std::string& input = "",
                       bool terminal = false) {
  std::istringstream in(input);
  std::ostringstream out;
  std::ostringstream err;
  zarn::iface::jobspeci::inspect::Console console{in, out, err, terminal};
  Outcome outcome;
  outcome.status = zarn::iface::jobspeci::inspect::RunInspect(arguments, console);
  outcome.out = out.str();
  outcome.err = err.str();
  return outcome;
}

}  // namespace jobspeci_test

#endif  // JOBSPECI_TESTS_SUPPORT_INSPECT_IN_PROCESS_H
