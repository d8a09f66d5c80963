// The command layer of jobspeci-inspect: the whole program but its process, callable in
// process, so that tests and a fuzz target run every subcommand as a user does, with inputs and
// outputs of their own. main.cpp hands it the process's arguments and streams.
//
//   std::istringstream input(dump);
//   std::ostringstream output, error;
//   Console console{input, output, error};
//   int status = RunInspect({"decode", "--annotate"}, console);
//
// Exit status 0 when all went well, 1 when `diff` finds a difference or `compat` a change that
// does more than extend the old contract, 2 for trouble: bad options, unreadable or oversized
// input, bad hex text or JSON, a dump cut short or with bytes left over, raw bytes for a terminal,
// a file that is no descriptor. Trouble is one line on the error stream, and what had
// been written to the output stays there (the annotated view of a damaged dump).
#ifndef JOBSPECI_TOOLS_INSPECT_COMMAND_H
#define JOBSPECI_TOOLS_INSPECT_COMMAND_H

#include <cstddef>
#include <iosfwd>
#include <string>
#include <vector>

namespace zarn::iface::jobspeci::inspect {

inline constexpr int kExitSuccess = 0;
inline constexpr int kExitDifferent = 1;
inline constexpr int kExitTrouble = 2;

// The most bytes that the program reads from one input, and that hex text may stand for, unless
// --max-input says otherwise: as much as the library's JSON reads.
inline constexpr std::size_t kDefaultMaxInput = std::size_t{64} << 20;

// Where a run reads and writes.
struct Console {
  std::istream& input;   // standard input, read only when a file is "-" or left out
  std::ostream& output;  // standard output
  std::ostream& error;   // standard error
  // Standard output is a terminal: raw wire bytes are refused there, as binary output is by
  // well-behaved tools.
  bool output_is_terminal = false;
  // Standard input is a terminal: a run that reads it says so first, since it would seem to hang.
  bool input_is_terminal = false;
};

// Runs jobspeci-inspect with `arguments`, those after the program's name, and returns its exit
// status. Throws nothing.
int RunInspect(const std::vector<std::string>& arguments, Console& console);

}  // namespace zarn::iface::jobspeci::inspect

#endif  // JOBSPECI_TOOLS_INSPECT_COMMAND_H
