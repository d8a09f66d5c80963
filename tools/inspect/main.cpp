// jobspeci-inspect: decodes wire dumps of tickets and their parts for the people who debug
// them, and writes them as JSON and back. Exit status 0 when all went well, 1 when `diff` finds
// a difference, 2 for trouble: bad options, unreadable input, bad hex text or JSON, a dump cut
// short or with bytes left over.
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <sstream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include <CLI/CLI.hpp>

#include "annotate.h"
#include "dump_types.h"
#include "example_ticket.h"
#include "hex_dump.h"
#include "hex_text.h"
#include "jobspeci/json.h"
#include "jobspeci/version.h"
#include "json_form.h"

namespace {

namespace inspect = zarn::iface::jobspeci::inspect;

constexpr int kSuccess = 0;
constexpr int kDifferent = 1;
constexpr int kTrouble = 2;

constexpr const char* kProgram = "jobspeci-inspect";
constexpr const char* kDefaultType = "TicketSettings";

// Trouble that ends the run with one line on standard error and exit status 2.
class Trouble : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// "MediaSettings, ..., TraysConfigurationList".
std::string TypeList() {
  std::string list;
  for (const std::string_view name : inspect::DumpTypeNames()) {
    if (!list.empty()) list += ", ";
    list += name;
  }
  return list;
}

// What a file name stands for in messages.
std::string Source(const std::string& file) { return file == "-" ? "standard input" : file; }

std::vector<std::uint8_t> ReadAll(const std::string& file) {
  std::FILE* stream = file == "-" ? stdin : std::fopen(file.c_str(), "rb");
  if (stream == nullptr) {
    throw Trouble("cannot open " + file + ": " + std::strerror(errno));
  }
  std::vector<std::uint8_t> bytes;
  std::uint8_t buffer[1 << 16];
  std::size_t count = 0;
  while ((count = std::fread(buffer, 1, sizeof buffer, stream)) > 0) {
    bytes.insert(bytes.end(), buffer, buffer + count);
  }
  const bool failed = std::ferror(stream) != 0;
  const int error = errno;
  if (stream != stdin) std::fclose(stream);
  if (failed) throw Trouble("cannot read " + Source(file) + ": " + std::strerror(error));
  return bytes;
}

// The options that every subcommand that reads dumps shares.
struct DumpOptions {
  std::string type = kDefaultType;
  bool hex = false;
  bool allow_trailing = false;
};

void AddDumpOptions(CLI::App& command, DumpOptions& options) {
  command.add_option("-t,--type", options.type, "The type the dump holds (below)")
      ->type_name("TYPE");
  command.add_flag("-x,--hex", options.hex, "The input is hex text (below), not bytes");
  command.add_flag("--allow-trailing", options.allow_trailing,
                   "Bytes after the value are no error");
}

void CheckType(const DumpOptions& options) {
  if (inspect::IsDumpType(options.type)) return;
  throw Trouble("unknown type '" + options.type + "'; the types are " + TypeList());
}

// The bytes of a dump as hex text, read back.
std::vector<std::uint8_t> FromHex(const std::string& file, const std::vector<std::uint8_t>& bytes) {
  try {
    return inspect::ParseHexText(
        std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()),
        std::size_t{64} << 20);
  } catch (const inspect::HexTextError& error) {
    throw Trouble(Source(file) + ": bad hex text: " + error.what());
  }
}

// The bytes of a dump, from a file or standard input, raw or as hex text.
std::vector<std::uint8_t> ReadDumpBytes(const std::string& file, const DumpOptions& options) {
  std::vector<std::uint8_t> bytes = ReadAll(file);
  if (!options.hex) return bytes;
  return FromHex(file, bytes);
}

std::string LeftOverMessage(const std::string& file, std::size_t consumed, std::size_t size,
                            const std::string& type) {
  const std::size_t left = size - consumed;
  return Source(file) + ": " + std::to_string(left) + (left == 1 ? " byte" : " bytes") +
         " left over after the " + type + ", from offset " + std::to_string(consumed) +
         " (--allow-trailing accepts them)";
}

// The dump's value, once it decoded whole and, unless allowed, took every byte.
inspect::DumpValue ReadDumpOf(const std::string& file, const std::vector<std::uint8_t>& bytes,
                              const DumpOptions& options) {
  try {
    inspect::DecodedDump dump = inspect::DecodeDump(options.type, bytes.data(), bytes.size());
    if (dump.size != bytes.size() && !options.allow_trailing) {
      throw Trouble(LeftOverMessage(file, dump.size, bytes.size(), options.type));
    }
    return std::move(dump.value);
  } catch (const zarn::iface::jobspeci::DecodeError& error) {
    throw Trouble(Source(file) + ": " + error.what());
  }
}

inspect::DumpValue ReadDumpFile(const std::string& file, const DumpOptions& options) {
  return ReadDumpOf(file, ReadDumpBytes(file, options), options);
}

std::string_view AsText(const std::vector<std::uint8_t>& bytes) {
  return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}

// The value that JSON text describes; JSON's errors name the field.
inspect::DumpValue ValueOfJson(const std::string& file, std::string_view json,
                               const std::string& type) {
  try {
    return inspect::ValueOfJson(type, json);
  } catch (const zarn::iface::jobspeci::JsonError& error) {
    throw Trouble(Source(file) + ": " + error.what());
  }
}

// The value of a file that holds either JSON or a dump (raw or, with --hex, as hex text). A
// file that opens like JSON and is JSON is read as JSON; one that only opens like it (a dump can
// begin with the byte of "{" or "[") is read as a dump.
inspect::DumpValue ReadValueFile(const std::string& file, const DumpOptions& options) {
  const std::vector<std::uint8_t> content = ReadAll(file);
  if (inspect::LooksLikeJson(AsText(content))) {
    try {
      return inspect::ValueOfJson(options.type, AsText(content));
    } catch (const zarn::iface::jobspeci::JsonError& error) {
      const bool not_json = error.path().empty() && error.problem().rfind("not JSON", 0) == 0;
      if (!not_json) throw Trouble(Source(file) + ": " + error.what());
    }
  }
  return ReadDumpOf(file, options.hex ? FromHex(file, content) : content, options);
}

void Print(const std::string& text) { std::fwrite(text.data(), 1, text.size(), stdout); }

// How decode prints the value.
struct DecodeOutput {
  bool compact = false;
  bool annotate = false;
  bool json = false;
  bool reveal_pincode = false;
};

int Decode(const std::string& file, const DumpOptions& options, const DecodeOutput& output) {
  CheckType(options);
  if (!output.annotate) {
    const inspect::DumpValue value = ReadDumpFile(file, options);
    if (output.json) {
      Print(inspect::JsonOf(value, output.reveal_pincode, false) + '\n');
    } else {
      // The text of a large dump runs to many times its bytes: it goes out as it is written.
      inspect::WriteTextOf(value, output.compact, [](std::string_view piece) {
        std::fwrite(piece.data(), 1, piece.size(), stdout);
      });
      Print("\n");
    }
    return kSuccess;
  }

  // The annotated view shows what was read even when the bytes end too soon or go on too long,
  // a line at a time as the decoder reads them.
  const std::vector<std::uint8_t> bytes = ReadDumpBytes(file, options);
  const inspect::Annotation annotation = inspect::Annotate(
      options.type, bytes.data(), bytes.size(), [](const inspect::AnnotationLine& line) {
        Print(inspect::FormatAnnotationLine(line) + '\n');
      });
  if (annotation.error) throw Trouble(Source(file) + ": " + annotation.error->what());
  const std::size_t left = bytes.size() - annotation.size;
  if (left != 0) {
    const std::string value =
        std::to_string(left) + (left == 1 ? " byte" : " bytes") + " after the " + options.type;
    Print(inspect::FormatAnnotationLine({annotation.size, left, false, 0, "(left over)", value}) +
          '\n');
    if (!options.allow_trailing) {
      throw Trouble(LeftOverMessage(file, annotation.size, bytes.size(), options.type));
    }
  }
  return kSuccess;
}

int DiffDumps(const std::string& first, const std::string& second, const DumpOptions& options) {
  CheckType(options);
  if (first == "-" && second == "-") throw Trouble("only one of the two dumps can be read from -");
  const inspect::DumpValue a = ReadValueFile(first, options);
  const inspect::DumpValue b = ReadValueFile(second, options);
  std::ostringstream text;
  const std::vector<zarn::iface::jobspeci::FieldDifference> differences = inspect::DiffOf(a, b);
  for (const auto& difference : differences) text << difference << '\n';
  Print(text.str());
  return differences.empty() ? kSuccess : kDifferent;
}

// Wire bytes to standard output, raw or as xxd writes them.
void PrintBytes(const std::vector<std::uint8_t>& bytes, bool hex) {
  if (hex) {
    Print(inspect::HexDump(bytes));
  } else {
    std::fwrite(bytes.data(), 1, bytes.size(), stdout);
  }
}

int Encode(const std::string& file, const DumpOptions& options) {
  CheckType(options);
  const std::vector<std::uint8_t> json = ReadAll(file);
  PrintBytes(inspect::EncodedBytes(ValueOfJson(file, AsText(json), options.type)), options.hex);
  return kSuccess;
}

int WriteExample(bool hex) {
  PrintBytes(inspect::EncodeExampleTicket(), hex);
  return kSuccess;
}

// The types, wrapped for the help text.
std::string TypeHelp() {
  std::string help = "TYPE is one of";
  std::size_t line_length = help.size();
  for (const std::string_view name : inspect::DumpTypeNames()) {
    if (line_length + 1 + name.size() + 1 > 78) {
      help += "\n ";
      line_length = 1;
    }
    help += ' ';
    help += name;
    help += name == inspect::DumpTypeNames().back() ? '.' : ',';
    line_length += 1 + name.size() + 1;
  }
  return help + "\nThe default is " + kDefaultType + ".\n";
}

constexpr const char* kHexHelp =
    "With --hex the input is hex text: plain hex digits in groups of any even\n"
    "length, or what xxd (also -p, -g, -a), `od -A x -t x1` (also x1z) or\n"
    "`hexdump -C` print; their offset and character columns are skipped.\n";

constexpr const char* kAnnotateHelp =
    "--annotate prints, instead of the text, one line per field in declared\n"
    "order, absent fields included:\n"
    "    OFFSET LENGTH  PATH = VALUE\n"
    "OFFSET and LENGTH count bytes, in decimal; an optional field's presence\n"
    "byte is its first byte. PATH is indented by its depth. VALUE is 'none'\n"
    "for an absent field, a text in double quotes with odd bytes escaped, ****\n"
    "for the pincode; a nested record or a sequence element has a line of its\n"
    "own, with the record's name, before its fields; a sequence's line gives\n"
    "its count. A LENGTH with + belongs to what the dump ended inside, and\n"
    "bytes left over get a last line, \"(left over)\".\n";

constexpr const char* kJsonHelp =
    "The JSON form has a value's fields by name in declared order, absent fields\n"
    "left out; enumerations by name (a number where a value has none); texts as\n"
    "strings, or {\"base64\": ...} when they are not UTF-8. The pincode is ****\n"
    "unless revealed, and encode refuses it masked. encode reads strictly: an\n"
    "unknown field, a wrong type or a missing required field is an error that\n"
    "names the field's path.\n";

constexpr const char* kExitHelp =
    "Exit status: 0 when all went well, 1 when diff finds a difference, 2 for\n"
    "trouble: bad options, unreadable input, bad hex text or JSON, a dump cut\n"
    "short or with bytes left over.";

int Run(int argc, char** argv) {
  CLI::App app("Decodes wire dumps of job tickets and of their records and sequences.", kProgram);
  app.set_version_flag("--version", std::string(kProgram) + " " + JOBSPECI_VERSION_STRING);
  app.require_subcommand(1);
  app.failure_message([](const CLI::App*, const CLI::Error& error) {
    return std::string(kProgram) + ": " + error.what() + " (--help lists the options)\n";
  });

  DumpOptions decode_options;
  std::string decode_file = "-";
  DecodeOutput output;
  CLI::App* decode =
      app.add_subcommand("decode", "Decodes a dump and prints its one-line text (toString)");
  AddDumpOptions(*decode, decode_options);
  CLI::Option* compact = decode->add_flag(
      "-c,--compact", output.compact, "Prints the compact text instead: the assigned fields only");
  CLI::Option* annotate = decode->add_flag("-a,--annotate", output.annotate,
                                           "Prints where every field is and its value (below)");
  CLI::Option* json =
      decode->add_flag("-j,--json", output.json, "Prints the JSON form instead (below)");
  json->excludes(compact)->excludes(annotate);
  compact->excludes(annotate);
  decode
      ->add_flag("--reveal-pincode", output.reveal_pincode,
                 "With --json: writes the pincode's value instead of ****, so that `encode` can "
                 "read the JSON back")
      ->needs(json);
  decode->add_option("file", decode_file, "The dump; - or nothing for standard input")
      ->type_name("FILE");
  decode->footer(TypeHelp() + "\n" + kHexHelp + "\n" + kAnnotateHelp + "\n" + kJsonHelp + "\n" +
                 kExitHelp);

  DumpOptions encode_options;
  std::string encode_file = "-";
  CLI::App* encode = app.add_subcommand(
      "encode", "Reads the JSON form of a value (decode --json) and writes its wire bytes");
  encode->add_option("-t,--type", encode_options.type, "The type the JSON holds (below)")
      ->type_name("TYPE");
  encode->add_flag("-x,--hex", encode_options.hex,
                   "Writes the bytes as xxd writes them, which `decode --hex` reads back");
  encode->add_option("file", encode_file, "The JSON; - or nothing for standard input")
      ->type_name("FILE");
  encode->footer(TypeHelp() + "\n" + kJsonHelp + "\n" + kExitHelp);

  DumpOptions diff_options;
  std::string first;
  std::string second;
  CLI::App* diff = app.add_subcommand(
      "diff", "Lists the fields in which two dumps differ, as \"path: A's value != B's value\"");
  AddDumpOptions(*diff, diff_options);
  diff->add_option("A", first, "The first dump (- for standard input)")
      ->required()
      ->type_name("FILE");
  diff->add_option("B", second, "The second dump (- for standard input)")
      ->required()
      ->type_name("FILE");
  diff->footer(TypeHelp() + "\n" + kHexHelp + "\n" +
               "A or B may be JSON (decode --json) instead of a dump: a file whose first\n"
               "character other than white space is { or [ and that is JSON is read as JSON.\n\n" +
               kExitHelp);

  bool example_hex = false;
  CLI::App* example = app.add_subcommand(
      "example", "Writes the encoding of the ticket exchange's ticket, a sample dump");
  example->add_flag("-x,--hex", example_hex,
                    "Writes it as xxd writes it, which `decode --hex` and `xxd -r` read back");
  app.footer(kExitHelp);

  try {
    app.parse(argc, argv);
  } catch (const CLI::ParseError& error) {
    const int status = app.exit(error);
    return status == 0 ? kSuccess : kTrouble;
  }

  if (*decode) return Decode(decode_file, decode_options, output);
  if (*encode) return Encode(encode_file, encode_options);
  if (*diff) return DiffDumps(first, second, diff_options);
  return WriteExample(example_hex);
}

}  // namespace

int main(int argc, char** argv) {
  try {
    const int status = Run(argc, argv);
    // Output that did not reach its file is trouble too: a full disk, a closed descriptor.
    if (std::fflush(stdout) != 0 || std::ferror(stdout) != 0) {
      std::fprintf(stderr, "%s: cannot write the output: %s\n", kProgram, std::strerror(errno));
      return kTrouble;
    }
    return status;
  } catch (const std::exception& error) {
    std::fflush(stdout);
    std::fprintf(stderr, "%s: %s\n", kProgram, error.what());
  } catch (...) {
    std::fprintf(stderr, "%s: failed\n", kProgram);
  }
  return kTrouble;
}
