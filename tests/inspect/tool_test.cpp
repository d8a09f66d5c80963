// jobspeci-inspect run as a process, as a user runs it: on the example dump, on copies of it cut
// short or with bytes after it, on bad hex text and on the hex text of xxd and od, on pairs of
// tickets that differ, and with a terminal for its output; each run checked for its standard
// output, its standard error and its exit status.
#include <fcntl.h>
#include <pty.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "example_ticket.h"
#include "hex_dump.h"
#include "jobspeci/jobspeci.h"
#include "jobspeci/json.h"
#include "support/scratch_files.h"

// The tests start the built program as a child process and compare its exit status, standard
// output and standard error with values that are mostly computed in this process from the same
// example ticket. RunProgram passes input and collects both outputs through scratch files, and
// Inspect is its short form for the inspector. InspectOnTerminal puts a pseudo-terminal in the
// place of one stream, for behaviour that depends on a terminal being there. Files named in
// arguments belong to the ToolTest fixture, while the streams of a run belong to the helper that
// started it. Exit status 0 stands for success or equal tickets, 1 for tickets that differ and 2
// for trouble.
extern char** environ;

namespace jobspeci_test {
namespace {

using namespace zarn::iface::jobspeci;

using Bytes = std::vector<std::uint8_t>;

struct Outcome {
  int status = -1;  // the exit status, or -1 if the program did not exit
  std::string out;
  std::string err;
};

constexpr const char* kScratchPrefix = "jobspeci_inspect_";

// Binary mode keeps the bytes as the program wrote them. The stream's state is not checked, so a
// file that cannot be opened reads as an empty string.
std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Copies byte for byte, zero bytes included, since the length comes from the iterators and not
// from a terminator.
std::string AsText(const Bytes& bytes) { return {bytes.begin(), bytes.end()}; }

// Runs `program` with `arguments`, `input` on its standard input.
Outcome RunProgram(const std::string& program, const std::vector<std::string>& arguments,
                   const std::string& input = "") {
  // Lives until the function returns: the child's three streams are files in it, and they are read
  // back before it goes out of scope.
  ScratchFiles files(kScratchPrefix);
  const std::string in = files.File("stdin", input);
  const std::string out = files.File("stdout", "");
  const std::string err = files.File("stderr", "");
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // Files rather than pipes carry the streams, so neither side can block on a full pipe and the
  // output can be left unread until the child has ended. The default empty input gives the child
  // an immediate end of file instead of the test's own standard input.
  posix_spawn_file_actions_addopen(&actions, 0, in.c_str(), O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  posix_spawn_file_actions_addopen(&actions, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  std::vector<std::string> words = {program};
  words.insert(words.end(), arguments.begin(), arguments.end());
  std::vector<char*> argv;
  // argv points into the strings of `words`, so `words` must not grow or change from here until
  // the spawn. posix_spawn takes pointers to non-const characters, which is why data() of a
  // non-const string is used.
  for (std::string& word : words) argv.push_back(word.data());
  argv.push_back(nullptr);
  pid_t pid = 0;
  Outcome run;
  // posix_spawn takes `program` as a path and does not search PATH. It returns the error number
  // itself rather than setting errno, so the message below is made from `spawned`.
  const int spawned = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (spawned != 0) {
    ADD_FAILURE() << "cannot run " << program << ": " << std::strerror(spawned);
    // The status is still -1 here, so a caller's check for 0, 1 or 2 fails as well.
    return run;
  }
  int wait_status = 0;
  // The child must have ended before its files are read, or the output could be incomplete.
  waitpid(pid, &wait_status, 0);
  // A child killed by a signal has no exit status: it keeps -1, so a crash cannot pass for an
  // expected exit status of 2.
  if (WIFEXITED(wait_status)) run.status = WEXITSTATUS(wait_status);
  run.out = ReadFile(out);
  run.err = ReadFile(err);
  return run;
}

Outcome Inspect(const std::vector<std::string>& arguments, const std::string& input = "") {
  return RunProgram(JOBSPECI_INSPECT_PROGRAM, arguments, input);
}

std::string Example() { return AsText(inspect::EncodeExampleTicket()); }

// The example dump's size: derived, so that a field added to the tables moves it.
std::size_t ExampleSize() { return inspect::EncodeExampleTicket().size(); }

// `number` right-aligned in a column of eight, as the annotated view writes offsets and lengths.
std::string Column(std::size_t number) {
  // 459 has three digits and gets five blanks before it. The comparison comes before the
  // subtraction because the sizes are unsigned: for nine digits, 8 - 9 would wrap to a huge count.
  // Numbers of eight digits or more are written unpadded.
  const std::string digits = std::to_string(number);
  return std::string(digits.size() < 8 ? 8 - digits.size() : 0, ' ') + digits;
}

std::string ExampleText() { return inspect::BuildExampleTicket().toString() + "\n"; }

// For JSON that is to be read back: the default form masks the pincode, and `encode` refuses a
// masked one (EncodeRefusesBadJsonNamingTheField).
JsonOptions Revealed() {
  JsonOptions options;
  options.reveal_pincode = true;
  return options;
}

// Files holding the inputs of a test, removed again with the fixture.
class ToolTest : public ::testing::Test {
 protected:
  std::string File(const std::string& name, const std::string& bytes) {
    return scratch_.File(name, bytes);
  }
  // Names a file without making it, which the unreadable_file case relies on.
  std::string Path(const std::string& name) const { return scratch_.Path(name); }

 private:
  // GoogleTest builds a new fixture for each test, so these files last for one test and different
  // tests can use the same file name.
  ScratchFiles scratch_{kScratchPrefix};
};

// The bytes that `example` writes are fed back to `decode`, once through standard input and once
// as a file argument, so both ways of reading are covered.
TEST_F(ToolTest, ExampleDecodesToTheTicketOfTheExchange) {
  const Outcome example = Inspect({"example"});
  EXPECT_EQ(example.status, 0);
  EXPECT_EQ(example.out, Example());

  const Outcome decoded = Inspect({"decode"}, example.out);
  EXPECT_EQ(decoded.status, 0);
  EXPECT_EQ(decoded.out, ExampleText());
  EXPECT_EQ(decoded.err, "");

  const Outcome compact = Inspect({"decode", "--compact", File("example.bin", example.out)});
  EXPECT_EQ(compact.status, 0);
  EXPECT_EQ(compact.out, ToCompactString(inspect::BuildExampleTicket()) + "\n");
}

// The expected text comes from the library's HexDump of the same bytes, and the program's own
// output is then what `decode --hex` has to read.
TEST_F(ToolTest, ExampleAsHexIsTheXxdDumpAndReadsBack) {
  const Outcome hex = Inspect({"example", "--hex"});
  EXPECT_EQ(hex.status, 0);
  EXPECT_EQ(hex.out, inspect::HexDump(inspect::EncodeExampleTicket()));
  const Outcome decoded = Inspect({"decode", "--hex"}, hex.out);
  EXPECT_EQ(decoded.status, 0);
  EXPECT_EQ(decoded.out, ExampleText());
}

// The total size is derived from the encoder, but the offsets further down are literals: a change
// to the example or to the fields before them has to be carried over by hand.
TEST_F(ToolTest, AnnotateListsEveryFieldWithOffsetLengthAndPath) {
  const Outcome run = Inspect({"decode", "--annotate"}, Example());
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.err, "");
  // The example ticket's layout: hostname is its first field, media starts at byte 121.
  EXPECT_EQ(run.out.rfind("       0 " + Column(ExampleSize()) +
                              "  TicketSettings\n"
                              "       0       16    hostname = \"prepress-07\"\n",
                          0),
            0u)
      << run.out;
  // The lengths follow the wire form. The unset submitter_doc_id takes one byte; media_type takes
  // five, a leading byte and four of value. media starts at 121 with a leading byte of its own, so
  // its first field is at 122. tray_id has no leading byte and takes four.
  for (const char* line : {"     121       55    media = MediaSettings\n",
                           "     122        5      media.media_type = MEDIATYPE_PLAIN\n",
                           "     106        1    submitter_doc_id = 'none'\n",
                           "     459        4        tray_to_media_mapping[0].tray_id = 1\n"}) {
    // Each search starts at the beginning of the output, so the order of the lines is not checked
    // here; the blanks, which show the nesting, are.
    EXPECT_NE(run.out.find(line), std::string::npos) << line;
  }
  // The pincode is masked in the annotated view without an option asking for it.
  EXPECT_NE(run.out.find("    misc.pincode = ****\n"), std::string::npos);
}

struct CutCase {
  // The number of bytes kept, which is also the offset of the first missing byte.
  std::size_t cut;
  std::string message;  // after "jobspeci-inspect: standard input: "
};

// The example ticket cut short at a few places: in the first field, in a text of a nested
// record, in a sibling library's value, in a sequence element, one byte before the end (its last
// field, an enumeration value, begins four bytes before it).
const std::vector<CutCase>& Cuts() {
  // Other tests pick entries by index: AnnotatedDumpCutShortShowsWhatWasRead uses [2] and
  // DiffListsTheDifferingFieldsByPath uses [1], so new cases belong at the end. What remains is
  // the cut minus the offset where the value starts: the length of media_name starts at 128, so a
  // cut at 130 leaves 2 bytes, and its text starts at 132, so a cut at 138 leaves 6 of the 9
  // needed.
  static const std::vector<CutCase> cuts = {
      {1, "truncated at offset 1 in hostname (length): 4 bytes needed, 0 remain"},
      {130, "truncated at offset 128 in media.media_name (length): 4 bytes needed, 2 remain"},
      {138, "truncated at offset 132 in media.media_name (text): 9 bytes needed, 6 remain"},
      {230,
       "truncated at offset 227 in misc.cmyk_rendering_intent (colorprefs value): 4 bytes "
       "needed, 3 remain"},
      {400,
       "truncated at offset 399 in page_program[1].media.media_type (value): 4 bytes needed, "
       "1 remains"},
      {ExampleSize() - 1,
       "truncated at offset " + std::to_string(ExampleSize() - 4) +
           " in tray_to_media_mapping[1].media.preferred_feed_edge (value): 4 bytes needed, 3 "
           "remain"},
  };
  return cuts;
}

TEST_F(ToolTest, DumpCutShortSaysWhereItStopped) {
  // No input at all has a message of its own rather than a truncation at offset 0.
  const Outcome empty = Inspect({"decode"}, "");
  EXPECT_EQ(empty.status, 2);
  EXPECT_EQ(empty.err, "jobspeci-inspect: standard input is empty\n");
  for (const CutCase& cut : Cuts()) {
    SCOPED_TRACE("cut at " + std::to_string(cut.cut));
    const Outcome run = Inspect({"decode"}, Example().substr(0, cut.cut));
    EXPECT_EQ(run.status, 2);
    // Plain decode prints nothing of a damaged dump; only the annotated view shows the part that
    // was read.
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err, std::string("jobspeci-inspect: standard input: ") + cut.message + "\n");
  }
}

TEST_F(ToolTest, AnnotatedDumpCutShortShowsWhatWasRead) {
  // The cut of Cuts()[2], whose message is expected below. The lengths marked with "+" run up to
  // the cut: 138 - 121 = 17 for media and 138 - 127 = 11 for media_name, which stopped inside its
  // text.
  const Outcome run = Inspect({"decode", "--annotate"}, Example().substr(0, 138));
  EXPECT_EQ(run.status, 2);
  EXPECT_EQ(run.out.rfind("       0      138+ TicketSettings\n", 0), 0u) << run.out;
  EXPECT_NE(run.out.find("     121       17+   media = MediaSettings\n"), std::string::npos);
  const std::string last = "     127       11+     media.media_name = (cut short)\n";
  // Stops the test if the output is shorter than the expected line. Otherwise the unsigned
  // subtraction below would wrap and substr would throw.
  ASSERT_GE(run.out.size(), last.size());
  EXPECT_EQ(run.out.substr(run.out.size() - last.size()), last);
  EXPECT_EQ(run.err, std::string("jobspeci-inspect: standard input: ") + Cuts()[2].message + "\n");
}

TEST_F(ToolTest, BytesLeftOverAreAnErrorUnlessAllowed) {
  // The three extra bytes start at the offset that equals the example's size, the one both the
  // error and the annotated view give.
  const std::string dump = Example() + "xyz";
  const Outcome strict = Inspect({"decode"}, dump);
  EXPECT_EQ(strict.status, 2);
  EXPECT_EQ(strict.out, "");
  EXPECT_EQ(strict.err,
            "jobspeci-inspect: standard input: 3 bytes left over after the TicketSettings, from "
            "offset " +
                std::to_string(ExampleSize()) + " (--allow-trailing accepts them)\n");

  const Outcome allowed = Inspect({"decode", "--allow-trailing"}, dump);
  EXPECT_EQ(allowed.status, 0);
  EXPECT_EQ(allowed.out, ExampleText());
  EXPECT_EQ(allowed.err, "");

  const Outcome annotated = Inspect({"decode", "--annotate", "--allow-trailing"}, dump);
  EXPECT_EQ(annotated.status, 0);
  const std::string last =
      Column(ExampleSize()) + "        3  (left over) = 3 bytes after the TicketSettings\n";
  // Guards the substr below against an output shorter than the expected line.
  ASSERT_GE(annotated.out.size(), last.size());
  EXPECT_EQ(annotated.out.substr(annotated.out.size() - last.size()), last);
}

TEST_F(ToolTest, OtherTypesByName) {
  MediaSettings media;
  media.setMediaWeight(80);
  auto stream = std::make_shared<ByteStream>();
  MediaSettingsMarshaller::Encode(stream, media, nullptr, nullptr);
  const Outcome run =
      Inspect({"decode", "--type", "MediaSettings", "--compact"}, AsText(stream->Bytes()));
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.out, "MediaSettings; media_weight=80\n");

  // Four zero bytes are a sequence's count of zero. The length 4 is given explicitly because a
  // string made from the literal alone would end at its first zero byte.
  const Outcome sequence = Inspect({"decode", "-t", "PageRangesList"}, std::string("\0\0\0\0", 4));
  EXPECT_EQ(sequence.status, 0);
  EXPECT_EQ(sequence.out, "[]\n");
}

struct TroubleCase {
  const char* name;
  std::vector<std::string> arguments;
  // Given on standard input in every case, including those that fail before they read it.
  std::string input;
  std::string err;  // the whole of standard error
};

// Standard error is compared as a whole, so an extra line or a lost newline fails the test too.
// The unknown_type case gets a good dump, which leaves the type name as the only thing wrong; the
// directory case shows that a path that opens but cannot be read has a message different from one
// that cannot be opened.
TEST_F(ToolTest, TroubleIsOneLineOnStandardErrorAndExitStatusTwo) {
  const std::string missing = Path("no_such_file");
  const TroubleCase cases[] = {
      {"bad_hex",
       {"decode", "--hex"},
       "01 0b 00 zz\n",
       "jobspeci-inspect: standard input: bad hex text: line 1, column 10: \"z\" is not a hex "
       "digit\n"},
      {"odd_hex",
       {"decode", "--hex"},
       "01 0b0\n",
       "jobspeci-inspect: standard input: bad hex text: line 1, column 4: an odd number of hex "
       "digits (3)\n"},
      {"unknown_type",
       {"decode", "--type", "Ticket"},
       Example(),
       "jobspeci-inspect: unknown type \"Ticket\"; the types are MediaSettings, FinishingSettings, "
       "UncategorizedSettings, PageRangeSettings, TrayConfiguration, TicketSettings, "
       "PageRangesList, TraysConfigurationList\n"},
      {"unreadable_file",
       {"decode", missing},
       "",
       "jobspeci-inspect: cannot open " + missing + ": No such file or directory\n"},
      {"directory", {"decode", "/"}, "", "jobspeci-inspect: cannot read /: Is a directory\n"},
      {"unknown_option",
       {"decode", "--bogus"},
       "",
       "jobspeci-inspect: The following argument was not expected: --bogus (--help lists the "
       "options)\n"},
      {"no_subcommand",
       {},
       "",
       "jobspeci-inspect: A subcommand is required (--help lists the options)\n"},
      {"both_from_standard_input",
       {"diff", "-", "-"},
       Example(),
       "jobspeci-inspect: only one of the two dumps can be read from -\n"},
  };
  for (const TroubleCase& trouble : cases) {
    SCOPED_TRACE(trouble.name);
    const Outcome run = Inspect(trouble.arguments, trouble.input);
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err, trouble.err);
  }
}

TEST_F(ToolTest, HelpOnEverySubcommandAndTheVersion) {
  // The element type of the list is deduced from the first entry, which is why only that one
  // spells it out.
  for (const std::vector<std::string>& arguments : {std::vector<std::string>{"--help"},
                                                    {"decode", "--help"},
                                                    {"diff", "--help"},
                                                    {"example", "--help"}}) {
    const Outcome run = Inspect(arguments);
    EXPECT_EQ(run.status, 0);
    EXPECT_NE(run.out.find("Usage: jobspeci-inspect"), std::string::npos) << arguments[0];
  }
  EXPECT_NE(Inspect({"decode", "--help"}).out.find("TraysConfigurationList"), std::string::npos);
  const Outcome version = Inspect({"--version"});
  EXPECT_EQ(version.status, 0);
  // The version macro is a string literal, joined with its neighbours at compile time.
  EXPECT_EQ(version.out, "jobspeci-inspect " JOBSPECI_VERSION_STRING "\n");
}

// Where a run's terminal is: its standard output, or its standard input.
enum class TerminalAt { kOutput, kInput };

// Runs the program as from a shell in a terminal. With the terminal as its standard output, what
// reaches the terminal is returned as `out`, without the carriage returns that the terminal adds;
// with the terminal as its standard input, the terminal ends the input at once (Ctrl-D) and `out`
// is what the program wrote to its standard output.
Outcome InspectOnTerminal(const std::vector<std::string>& arguments,
                          TerminalAt at = TerminalAt::kOutput) {
  Outcome run;
  int terminal = -1;
  int program_side = -1;
  // `terminal` is the end the test holds, reading what is printed and writing what is typed;
  // `program_side` is the end that behaves as a terminal for the program.
  if (::openpty(&terminal, &program_side, nullptr, nullptr, nullptr) != 0) {
    ADD_FAILURE() << "no pseudo-terminal: " << std::strerror(errno);
    return run;
  }
  ScratchFiles files(kScratchPrefix);
  const std::string out = files.File("terminal_stdout", "");
  const std::string err = files.File("terminal_stderr", "");
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  if (at == TerminalAt::kOutput) {
    // An empty standard input, so that the program never reads the one of the test run.
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, program_side, 1);
  } else {
    posix_spawn_file_actions_adddup2(&actions, program_side, 0);
    posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  }
  // Standard error goes to a file in both modes. It therefore stays out of what the terminal
  // receives, and a test can require that nothing at all reached the terminal.
  posix_spawn_file_actions_addopen(&actions, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  // File actions run in the order they were added, so these closes must follow the dup2 calls
  // above. The program then holds the terminal only as its standard stream.
  posix_spawn_file_actions_addclose(&actions, terminal);
  posix_spawn_file_actions_addclose(&actions, program_side);
  std::vector<std::string> words = {JOBSPECI_INSPECT_PROGRAM};
  words.insert(words.end(), arguments.begin(), arguments.end());
  std::vector<char*> argv;
  for (std::string& word : words) argv.push_back(word.data());
  argv.push_back(nullptr);
  pid_t pid = 0;
  const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  ::close(program_side);
  // The test's own copy of program_side is closed by now. Were it still open, the terminal would
  // not hang up when the program exits, and the read loop below would wait forever.
  if (spawned == 0) {
    if (at == TerminalAt::kOutput) {
      // Read while the program writes, so that a full terminal never holds it up.
      char buffer[4096];
      // When the program's side is gone, Linux makes read fail with EIO instead of returning 0.
      // Both end the loop, so a negative count is the normal end here and not reported.
      ssize_t count = 0;
      while ((count = ::read(terminal, buffer, sizeof buffer)) > 0) run.out.append(buffer, count);
    } else {
      // Ctrl-D at the start of a line is what a terminal in its default line mode turns into end
      // of input. The terminal keeps it until the program reads, so it does not matter which of
      // the two is faster.
      const char end_of_input = 0x04;
      EXPECT_EQ(::write(terminal, &end_of_input, 1), 1) << std::strerror(errno);
    }
    // In output mode the loop above has already drained the terminal, so the program cannot be
    // stuck on a write while this waits.
    int wait_status = 0;
    waitpid(pid, &wait_status, 0);
    if (WIFEXITED(wait_status)) run.status = WEXITSTATUS(wait_status);
  } else {
    ADD_FAILURE() << "cannot run the program: " << std::strerror(spawned);
  }
  ::close(terminal);
  if (at == TerminalAt::kOutput) {
    // The terminal turns each "\n" into "\r\n". All carriage returns are dropped, so one that the
    // program wrote itself would not show in `out` either.
    run.out.erase(std::remove(run.out.begin(), run.out.end(), '\r'), run.out.end());
  } else {
    run.out = ReadFile(out);
  }
  run.err = ReadFile(err);
  return run;
}

// decode without a file, at a terminal, says that it reads standard input rather than wait in
// silence; from a pipe it says nothing (DumpCutShortSaysWhereItStopped).
TEST_F(ToolTest, DecodeFromATerminalSaysItReadsStandardInput) {
  // The terminal supplies no data, so the notice is followed by the same error and exit status as
  // for an empty file.
  const Outcome run = InspectOnTerminal({"decode"}, TerminalAt::kInput);
  EXPECT_EQ(run.status, 2);
  EXPECT_EQ(run.out, "");
  EXPECT_EQ(run.err,
            "jobspeci-inspect: reading a dump from standard input, a terminal, until Ctrl-D; a "
            "FILE argument reads a file instead\n"
            "jobspeci-inspect: standard input is empty\n");
}

// Raw wire bytes would reach the terminal and could change its settings: they are refused there,
// while hex text is written, and raw bytes still go to a pipe or a file.
TEST_F(ToolTest, RawBytesAreNotWrittenToATerminal) {
  const std::string refusal =
      "jobspeci-inspect: the wire bytes are binary and standard output is a terminal: --hex "
      "writes them as hex text, or send them to a file or a pipe (> ticket.bin)\n";
  // The JSON of the example ticket with its pincode revealed: `encode` then yields the same bytes
  // as `example`, and one set of expectations serves both commands.
  const std::string json = File("ticket.json", ToJson(inspect::BuildExampleTicket(), Revealed()));
  for (const std::vector<std::string>& arguments :
       {std::vector<std::string>{"example"}, std::vector<std::string>{"encode", json}}) {
    SCOPED_TRACE(arguments.front());
    const Outcome raw = InspectOnTerminal(arguments);
    EXPECT_EQ(raw.status, 2);
    EXPECT_EQ(raw.out, "") << "nothing reaches the terminal";
    EXPECT_EQ(raw.err, refusal);

    std::vector<std::string> hex = arguments;
    // Goes right after the subcommand, so {"encode", json} becomes {"encode", "--hex", json}.
    hex.insert(hex.begin() + 1, "--hex");
    const Outcome as_hex = InspectOnTerminal(hex);
    EXPECT_EQ(as_hex.status, 0) << as_hex.err;
    EXPECT_EQ(as_hex.out, inspect::HexDump(inspect::EncodeExampleTicket()));

    // Inspect sends standard output to a scratch file, so the same arguments are accepted here.
    EXPECT_EQ(Inspect(arguments).out, Example()) << "to a file, the bytes";
  }
}

// The hex text that the real xxd and od make of the example dump, where they are installed.
TEST_F(ToolTest, HexTextOfXxdAndOd) {
  const std::string dump = File("example.bin", Example());
  const struct {
    const char* program;
    std::vector<std::string> arguments;
  } dumpers[] = {{JOBSPECI_XXD, {dump}},
                 {JOBSPECI_XXD, {"-a", "-g", "1", dump}},
                 {JOBSPECI_XXD, {"-p", dump}},
                 {JOBSPECI_OD, {"-A", "x", "-t", "x1", dump}},
                 {JOBSPECI_OD, {"-A", "x", "-t", "x1z", dump}}};
  // Counts the dumps checked, so that the test is reported as skipped rather than passed when
  // there was no tool to run.
  int ran = 0;
  for (const auto& dumper : dumpers) {
    // An empty path marks a tool that is not installed; its rows are passed over and the other
    // tool is still tested.
    if (std::string(dumper.program).empty()) continue;
    const Outcome hex = RunProgram(dumper.program, dumper.arguments);
    ASSERT_EQ(hex.status, 0) << dumper.program << ": " << hex.err;
    const Outcome decoded = Inspect({"decode", "--hex"}, hex.out);
    EXPECT_EQ(decoded.status, 0) << dumper.program << " " << dumper.arguments[0] << ": "
                                 << decoded.err;
    EXPECT_EQ(decoded.out, ExampleText());
    ++ran;
  }
  if (ran == 0) GTEST_SKIP() << "neither xxd nor od is installed";
  // The way back needs xxd, so with od alone the test ends here.
  if (std::string(JOBSPECI_XXD).empty()) return;
  // And back: xxd -r makes the bytes of what example --hex writes.
  const Outcome reverted = RunProgram(JOBSPECI_XXD, {"-r"}, Inspect({"example", "--hex"}).out);
  EXPECT_EQ(reverted.out, Example());
}

// The example ticket, changed in a field of a nested record, in a field of a sequence element,
// and by one more sequence element.
TicketSettings Changed() {
  TicketSettings ticket = inspect::BuildExampleTicket();
  // Nested records and sequences are changed in a local copy and then set on the ticket again;
  // changing the copy alone would leave the ticket as it was.
  MediaSettings media = ticket.getMedia();
  media.setMediaWeight(170);
  ticket.setMedia(media);
  std::vector<PageRangeSettings> program = ticket.getPageProgram();
  program[1].setPageRangeEnd(2);
  ticket.setPageProgram(program);
  std::vector<TrayConfiguration> trays = ticket.getTrayToMediaMapping();
  // The example has two trays, so this one gets index 2, a place where the other ticket has
  // nothing.
  trays.push_back(TrayConfiguration(3, MediaSettings()));
  ticket.setTrayToMediaMapping(trays);
  return ticket;
}

TEST_F(ToolTest, DiffListsTheDifferingFieldsByPath) {
  auto stream = std::make_shared<ByteStream>();
  TicketSettingsMarshaller::Encode(stream, Changed(), nullptr, nullptr);
  const std::string a = File("a.bin", Example());
  const std::string b = File("b.bin", AsText(stream->Bytes()));

  const Outcome differ = Inspect({"diff", a, b});
  // Differences are a result and not trouble: status 1 with an empty standard error, against 2 for
  // a dump that cannot be read.
  EXPECT_EQ(differ.status, 1);
  EXPECT_EQ(differ.out,
            "media.media_weight: 150 != 170\n"
            "page_program[1].page_range_end: 1 != 2\n"
            "tray_to_media_mapping[2]: 'none' != TrayConfiguration; tray_id=3; "
            "media=MediaSettings\n");
  EXPECT_EQ(differ.err, "");

  // "-" takes one side from standard input. Equal tickets give status 0 and no output.
  const Outcome same = Inspect({"diff", a, "-"}, Example());
  EXPECT_EQ(same.status, 0);
  EXPECT_EQ(same.out, "");

  // --hex applies to both sides, the file and standard input, and the differences read the same as
  // for the raw dumps.
  const Outcome hex = Inspect(
      {"diff", "--hex", File("a.hex", inspect::HexDump(inspect::EncodeExampleTicket())), "-"},
      inspect::HexDump(stream->Bytes()));
  EXPECT_EQ(hex.status, 1);
  EXPECT_EQ(hex.out, differ.out);

  // The cut at 130 is that of Cuts()[1]. The message names the file instead of standard input,
  // which tells the user which of the two dumps is damaged.
  const Outcome damaged = Inspect({"diff", a, File("cut.bin", Example().substr(0, 130))});
  EXPECT_EQ(damaged.status, 2);
  EXPECT_EQ(damaged.out, "");
  EXPECT_EQ(damaged.err, "jobspeci-inspect: " + Path("cut.bin") + ": " + Cuts()[1].message + "\n");
}

// --- JSON ---------------------------------------------------------------------------------------

TEST_F(ToolTest, DecodeJsonIsTheJsonFormWithThePincodeMaskedUnlessRevealed) {
  const TicketSettings ticket = inspect::BuildExampleTicket();
  const Outcome masked = Inspect({"decode", "--json"}, Example());
  EXPECT_EQ(masked.status, 0);
  EXPECT_EQ(masked.out, ToJson(ticket) + "\n");
  // Searches the whole output, so the digits may not turn up under another field either.
  EXPECT_EQ(masked.out.find("4711"), std::string::npos);

  const Outcome revealed = Inspect({"decode", "--json", "--reveal-pincode"}, Example());
  EXPECT_EQ(revealed.status, 0);
  // Compared as tickets rather than as text: the revealed JSON has to read back with no field lost
  // or changed.
  EXPECT_EQ(FromJson<TicketSettings>(revealed.out), ticket);
}

TEST_F(ToolTest, EncodeWritesTheWireBytesOfTheJson) {
  const std::string json = ToJson(inspect::BuildExampleTicket(), Revealed());
  const Outcome raw = Inspect({"encode"}, json);
  EXPECT_EQ(raw.status, 0);
  EXPECT_EQ(raw.out, Example());
  EXPECT_EQ(raw.err, "");

  const Outcome hex = Inspect({"encode", "--hex", File("ticket.json", json)});
  EXPECT_EQ(hex.status, 0);
  EXPECT_EQ(hex.out, inspect::HexDump(inspect::EncodeExampleTicket()));

  MediaSettings media;
  media.setMediaWeight(80);
  // The typed bytes are not compared with a literal but decoded again below, under the same type
  // name.
  const Outcome typed = Inspect({"encode", "--type", "MediaSettings"}, ToJson(media));
  EXPECT_EQ(typed.status, 0);
  EXPECT_EQ(Inspect({"decode", "--type", "MediaSettings", "--compact"}, typed.out).out,
            "MediaSettings; media_weight=80\n");
}

// The messages are searched for within standard error, after the prefix that names the input. A
// nested field is given by its full path with the sequence index, as in
// page_program[0].media.media_weight.
TEST_F(ToolTest, EncodeRefusesBadJsonNamingTheField) {
  struct Case {
    const char* json;
    const char* message;
  };
  const Case cases[] = {
      {R"({"misc":{"pincode":"****"}})",
       "misc.pincode: masked; write the JSON with the pincode revealed to read it back"},
      {R"({"page_program":[{"page_range_type":"SUBSETFLAG_BODY","media":{"media_weight":"80"}}]})",
       "page_program[0].media.media_weight: expected an integer, not a string"},
      {R"({"hostnam":"x"})", "hostnam: no field of that name in TicketSettings"},
      {R"({"hostname":)", "not JSON"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.json);
    const Outcome run = Inspect({"encode"}, c.json);
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err.rfind("jobspeci-inspect: standard input: ", 0), 0u) << run.err;
    EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
    EXPECT_EQ(run.err.back(), '\n');
  }
  // --json and --compact each choose an output form, so together they are refused;
  // --reveal-pincode is refused without --json.
  EXPECT_EQ(Inspect({"decode", "--json", "--compact"}, Example()).status, 2);
  EXPECT_EQ(Inspect({"decode", "--reveal-pincode"}, Example()).status, 2) << "needs --json";
}

TEST_F(ToolTest, DiffTakesJsonAsWellAsDumps) {
  TicketSettings edited = inspect::BuildExampleTicket();
  MediaSettings media = edited.getMedia();
  media.setMediaWeight(170);
  edited.setMedia(media);
  const std::string dump = File("ticket.bin", Example());
  // Revealed, because a masked pincode would be refused on reading, and the media weight is meant
  // to be the only difference.
  const std::string json = File("edited.json", ToJson(edited, Revealed()));
  const Outcome differs = Inspect({"diff", dump, json});
  EXPECT_EQ(differs.status, 1);
  EXPECT_EQ(differs.out, "media.media_weight: 150 != 170\n");

  // Here the JSON is the first argument and the dump the second, the other way round from above.
  const std::string same = File("same.json", ToJson(inspect::BuildExampleTicket(), Revealed()));
  const Outcome equal = Inspect({"diff", same, dump});
  EXPECT_EQ(equal.status, 0);
  EXPECT_EQ(equal.out, "");

  // A file that only opens like JSON is read as a dump: here a sequence of 91 trays, whose count
  // begins with the byte of "[", cut short.
  const Outcome bracket = Inspect({"diff", "--type", "TraysConfigurationList",
                                   File("bracket.bin", std::string("[\0\0\0", 4)), dump});
  EXPECT_EQ(bracket.status, 2);
  // "[" is 0x5B, so the four bytes are the little-endian count 91. The count is complete, and the
  // dump ends at offset 4, where the first tray would begin. Had the file been taken for JSON, the
  // error would not speak of a truncation at an offset.
  EXPECT_NE(bracket.err.find("truncated at offset 4"), std::string::npos) << bracket.err;
}

}  // namespace
}  // namespace jobspeci_test
