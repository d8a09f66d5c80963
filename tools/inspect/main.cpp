// jobspeci-inspect: decodes wire dumps of tickets and their parts for the people who debug
// them, and writes them as JSON and back. The program is its command layer (command.h) run on
// the process's arguments and streams.
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <string>
#include <vector>

#include "command.h"

int main(int argc, char** argv) {
  namespace inspect = zarn::iface::jobspeci::inspect;
  const std::vector<std::string> arguments(argv + 1, argv + argc);
  inspect::Console console{std::cin, std::cout, std::cerr, ::isatty(STDOUT_FILENO) == 1,
                           ::isatty(STDIN_FILENO) == 1};
  const int status = inspect::RunInspect(arguments, console);
  // Output that did not reach its file is trouble too: a full disk, a closed descriptor.
  if (std::fflush(stdout) != 0 || std::ferror(stdout) != 0) {
    std::fprintf(stderr, "jobspeci-inspect: cannot write the output: %s\n", std::strerror(errno));
    return inspect::kExitTrouble;
  }
  return status;
}
