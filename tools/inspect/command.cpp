#include "command.h"

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <istream>
#include <memory>
#include <optional>
#include <ostream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <CLI/CLI.hpp>

#include "annotate.h"
#include "annotate_json.h"
#include "compat.h"
#include "dissector.h"
#include "dump_types.h"
#include "example_ticket.h"
#include "hex_dump.h"
#include "hex_text.h"
#include "jobspeci/contract_compare.h"
#include "jobspeci/descriptor_json.h"
#include "jobspeci/internal/decode_observer.h"
#include "jobspeci/internal/nearest_names.h"
#include "jobspeci/internal/shown_text.h"
#include "jobspeci/json.h"
#include "jobspeci/version.h"
#include "json_form.h"
#include "viewer_page.h"

namespace zarn::iface::jobspeci::inspect {
namespace {

constexpr const char* kProgram = "jobspeci-inspect";
constexpr const char* kDefaultType = "TicketSettings";
// The forms of decode --annotate: text for a person, the default, and JSON Lines for programs.
constexpr const char* kAnnotateText = "text";
constexpr const char* kAnnotateJson = "json";
constexpr const char* kSubcommands[] = {"decode",   "encode", "diff",   "view",     "example",
                                        "describe", "schema", "compat", "dissector"};

// Trouble that ends the run with one line on the error stream and exit status 2.
class Trouble : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// "a, b, c and d".
template <class Names>
std::string ListOf(const Names& names, const char* last_separator) {
  // `left` counts the names still to come, which picks the separator. With the four subcommands
  // and " and ", it is 3 and 2 after the first two (", "), 1 after "diff" (" and ") and 0 after
  // "example", giving "decode, encode, diff and example". No names give an empty string.
  std::string list;
  std::size_t left = std::size(names);
  for (const std::string_view name : names) {
    --left;
    list += name;
    if (left > 1) list += ", ";
    if (left == 1) list += last_separator;
  }
  return list;
}

// What a file name stands for in messages: escaped as whatever a message shows, so that no byte
// of a name acts on the terminal.
std::string Source(const std::string& file) {
  return file == "-" ? "standard input" : internal::Escaped(file);
}

// The view borrows the vector's storage: it holds while the vector lives and is not resized.
std::string_view AsText(const std::vector<std::uint8_t>& bytes) {
  return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}

// The options that every subcommand that reads shares.
struct InputOptions {
  std::string type = kDefaultType;
  bool hex = false;
  // Without this, bytes after the value are trouble: a dump of another type can decode as a
  // shorter value and leave a rest.
  bool allow_trailing = false;
  // Applies twice to hex input, to the text and then to the bytes it stands for. Plain hex takes
  // two digits a byte, so a 40M dump is at least 80M of text and needs a limit above the default
  // even though its bytes would fit.
  std::size_t max_input = kDefaultMaxInput;
};

void AddMaxInputOption(CLI::App& command, InputOptions& options) {
  command
      .add_option("--max-input", options.max_input,
                  "The most bytes to read, and that hex text may stand for (default 64M; K, M "
                  "and G count in 1024s)")
      ->type_name("SIZE")
      ->transform(CLI::Validator(
          [](std::string& text) {
            try {
              text = std::to_string(SizeFromText(text));
              return std::string();
            } catch (const std::invalid_argument& fault) {
              return std::string(fault.what());
            }
          },
          ""));
}

void AddDumpOptions(CLI::App& command, InputOptions& options) {
  command.add_option("-t,--type", options.type, "The type the dump holds (below)")
      ->type_name("TYPE");
  command.add_flag("-x,--hex", options.hex, "The input is hex text (below), not bytes");
  command.add_flag("--allow-trailing", options.allow_trailing,
                   "Bytes after the value are no error");
  AddMaxInputOption(command, options);
}

// "; did you mean X?" for a name near to one of `names`, or nothing.
template <class Names>
std::string NearHint(std::string_view name, const Names& names) {
  const std::string hint = internal::DidYouMean(internal::NearestNames(name, names));
  return hint.empty() ? hint : "; " + hint;
}

void CheckType(const InputOptions& options) {
  if (IsDumpType(options.type)) return;
  throw Trouble("unknown type " + internal::QuotedFragment(options.type) + "; the types are " +
                ListOf(DumpTypeNames(), ", ") + NearHint(options.type, DumpTypeNames()));
}

// The trouble of JSON that did not read: the library's message, with the option that writes a
// pincode back where it was masked, and first what the input is where it is no JSON at all but a
// dump or its hex text.
std::string JsonProblem(const JsonError& error, std::string_view input) {
  std::string problem = error.what();
  if (error.problem().rfind("masked", 0) == 0) {
    problem += " (decode --json --reveal-pincode writes it)";
  }
  if (internal::LooksLikeJson(input)) return problem;
  const auto* data = reinterpret_cast<const std::uint8_t*>(input.data());
  const std::vector<std::string_view> types = internal::WholeDumpTypes(data, input.size());
  if (!types.empty()) {
    const std::string dump = types.size() == 1 ? "a whole " + std::string(types.front()) + " dump"
                                               : "a whole dump of a " + ListOf(types, " or a ");
    return "it is " + dump + ", which `decode` reads; as JSON: " + problem;
  }
  if (internal::LooksLikeHexText(input)) {
    return "it looks like hex text of a dump, which `decode --hex` reads; as JSON: " + problem;
  }
  return problem;
}

// Runs a subcommand; what it prints is gathered and written in blocks, since the annotated view
// of a large dump is millions of short lines.
class Runner {
 public:
  explicit Runner(Console& console) : console_(console) {}
  // A copy would hold the same pending text and its destructor would write that text a second
  // time.
  Runner(const Runner&) = delete;
  Runner& operator=(const Runner&) = delete;
  // What was printed reaches the output before any trouble is told.
  ~Runner() { Flush(); }

  int Decode(const std::string& file, const InputOptions& options, bool compact,
             const std::string& annotate, bool json, bool reveal_pincode);
  int Encode(const std::string& file, const InputOptions& options, bool hex);
  int Diff(const std::string& first, const std::string& second, const InputOptions& options,
           const DiffOptions& left_out);
  int View(const std::vector<std::string>& files, const std::string& output,
           const InputOptions& options, const DiffOptions& left_out);
  int Example(bool hex);
  int Describe(const std::string& canonical);
  int Schema();
  int Compat(const std::string& old_file, const std::string& new_file);
  int Dissector();

 private:
  // Keeps pending_ below kBlock and the output in order. With 65,000 bytes pending, a text of 600
  // would reach 65,600, past the 65,536 of a block, so the pending bytes are written first and the
  // 600 start the next block. A text of a whole block or more skips the buffer, but still after
  // what came before it.
  void Print(std::string_view text) {
    if (pending_.size() + text.size() < kBlock) {
      pending_ += text;
      return;
    }
    Flush();
    if (text.size() < kBlock) {
      pending_ += text;
    } else {
      Write(text);
    }
  }
  void Flush() {
    Write(pending_);
    pending_.clear();
  }
  void Write(std::string_view text) {
    console_.output.write(text.data(), static_cast<std::streamsize>(text.size()));
  }

  std::vector<std::uint8_t> ReadAll(const std::string& file, std::size_t limit, const char* what);
  std::vector<std::uint8_t> ReadDumpBytes(const std::string& file, const InputOptions& options);
  DumpValue ReadValueFile(const std::string& file, const InputOptions& options);
  void PrintBytes(const std::vector<std::uint8_t>& bytes, bool hex);

  static constexpr std::size_t kBlock = std::size_t{64} << 10;

  // Borrowed: the console must outlive the Runner, whose destructor still writes to it.
  Console& console_;
  std::string pending_;
};

// The message gives the limit and not the input's size, since ReadAll stops one byte past the
// limit and does not learn how much more there is.
[[noreturn]] void RefuseLarger(const std::string& file, std::size_t limit) {
  throw Trouble(Source(file) + ": larger than the input limit of " + SizeText(limit) +
                " (--max-input raises it)");
}

// The whole of a file, or of standard input for "-", refused past `limit` bytes without reading
// further, and refused when empty. `what` names what it holds, for the notice that a terminal
// is read.
std::vector<std::uint8_t> Runner::ReadAll(const std::string& file, std::size_t limit,
                                          const char* what) {
  std::vector<std::uint8_t> bytes;
  constexpr std::size_t kChunk = std::size_t{1} << 16;
  // Room for `wanted` more bytes, but for no more than one past the limit.
  const auto room = [&](std::size_t wanted) {
    const std::size_t allowed = limit - bytes.size();
    bytes.resize(bytes.size() + (wanted <= allowed ? wanted : allowed + 1));
  };
  if (file == "-") {
    if (console_.input_is_terminal) {
      console_.error << kProgram << ": reading " << what
                     << " from standard input, a terminal, until Ctrl-D; a FILE argument reads a "
                        "file instead\n";
    }
    std::istream& in = console_.input;
    while (in && bytes.size() <= limit) {
      const std::size_t before = bytes.size();
      room(kChunk);
      in.read(reinterpret_cast<char*>(bytes.data() + before),
              static_cast<std::streamsize>(bytes.size() - before));
      bytes.resize(before + static_cast<std::size_t>(in.gcount()));
    }
    if (in.bad()) throw Trouble("cannot read standard input");
  } else {
    std::FILE* stream = std::fopen(file.c_str(), "rb");
    if (stream == nullptr) {
      throw Trouble("cannot open " + internal::Escaped(file) + ": " + std::strerror(errno));
    }
    // A regular file's size sizes the buffer at once.
    struct stat status {};
    if (::fstat(::fileno(stream), &status) == 0 && S_ISREG(status.st_mode) && status.st_size > 0) {
      bytes.reserve(std::min(static_cast<std::size_t>(status.st_size), limit) + 1);
    }
    std::size_t count = 0;
    do {
      const std::size_t before = bytes.size();
      room(std::max(kChunk, bytes.capacity() - before));
      count = std::fread(bytes.data() + before, 1, bytes.size() - before, stream);
      bytes.resize(before + count);
    } while (count > 0 && bytes.size() <= limit);
    const bool failed = std::ferror(stream) != 0;
    const int error = errno;
    std::fclose(stream);
    if (failed)
      throw Trouble("cannot read " + internal::Escaped(file) + ": " + std::strerror(error));
  }
  if (bytes.size() > limit) RefuseLarger(file, limit);
  if (bytes.empty()) throw Trouble(Source(file) + " is empty");
  return bytes;
}

constexpr const char* kNoHexBytes = "the hex text shows no bytes";

// What is wrong with hex text, with the option that helps where there is one.
std::string HexProblem(const HexTextError& error) {
  return std::string("bad hex text: ") + error.what() +
         (error.beyond_limit() ? " (--max-input raises it)" : "");
}

// The bytes of a dump as hex text, read back.
std::vector<std::uint8_t> FromHex(const std::string& file, const std::vector<std::uint8_t>& text,
                                  std::size_t limit) {
  // Turns the parser's error into Trouble that names the file. ReadValueFile calls ParseHexText
  // itself instead, because it may have to join the reason to that of a failed JSON reading.
  try {
    return ParseHexText(AsText(text), limit);
  } catch (const HexTextError& error) {
    throw Trouble(Source(file) + ": " + HexProblem(error));
  }
}

// The bytes of a dump, from a file or standard input, raw or as hex text; never none.
std::vector<std::uint8_t> Runner::ReadDumpBytes(const std::string& file,
                                                const InputOptions& options) {
  std::vector<std::uint8_t> bytes = ReadAll(file, options.max_input, "a dump");
  if (!options.hex) return bytes;
  bytes = FromHex(file, bytes, options.max_input);
  if (bytes.empty()) throw Trouble(Source(file) + ": " + kNoHexBytes);
  return bytes;
}

// The trouble of a dump that did not decode or left bytes over: the library's message with its
// hint, which this program words with its own options. A hint that explains the whole failure
// (the bytes are another type's dump, JSON or hex text) comes first. `explained`, where given,
// tells whether there is such a hint: the bytes are likely no dump of the type at all.
std::string DecodeProblem(const DecodeError& error, const std::vector<std::uint8_t>& bytes,
                          const InputOptions& options, bool json_tried, bool* explained = nullptr) {
  using Mistake = DecodeHint::Mistake;
  DecodeHint hint = HintOf(options.type, error, bytes.data(), bytes.size());
  // Bytes read from hex text, or JSON that failed already, are no text to be read as such again:
  // with a size past them, they are likely no dump at all.
  const bool text_read_already = options.hex || (json_tried && hint.mistake == Mistake::kJson);
  if (text_read_already && (hint.mistake == Mistake::kJson || hint.mistake == Mistake::kHexText)) {
    hint.mistake = hint.beyond.empty() ? Mistake::kNone : Mistake::kNoDump;
    hint.words = "it is likely no " + options.type + " dump";
  }
  if (explained != nullptr) *explained = hint.mistake != Mistake::kNone;
  std::string problem = error.what();
  if (!hint.beyond.empty()) problem += "; " + hint.beyond;
  if (error.kind() == DecodeError::Kind::kLeftOver) problem += " (--allow-trailing accepts them)";
  switch (hint.mistake) {
    case Mistake::kNone:
      return problem;
    case Mistake::kNoDump:
      return problem + ": " + hint.words + " (--type names the type)";
    case Mistake::kJson:
      return hint.words + ", which `encode` turns into a dump; as a " + options.type + ": " +
             problem;
    case Mistake::kHexText:
      return hint.words + ", which --hex reads; as a " + options.type + ": " + problem;
    case Mistake::kOtherTypes:
      return hint.words +
             (hint.types.size() == 1 ? " (--type " + hint.types.front() + ")"
                                     : std::string(" (--type names the type)")) +
             "; as a " + options.type + ": " + problem;
  }
  return problem;
}

std::string LeftOverProblem(std::size_t consumed, const std::vector<std::uint8_t>& bytes,
                            const InputOptions& options, bool* explained = nullptr) {
  return DecodeProblem(internal::LeftOverError(options.type, consumed, bytes.size()), bytes,
                       options, false, explained);
}

// A value read from an input, or what was wrong with it, to follow the input's name.
struct Reading {
  // Set when the reading succeeded; when it is empty, `problem` says why. Returning the reason
  // instead of throwing lets ReadValueFile join it to a JSON error.
  std::optional<DumpValue> value;
  std::string problem;
};

// The dump's value, once it decoded whole and, unless allowed, took every byte.
Reading ReadDumpOf(const std::vector<std::uint8_t>& bytes, const InputOptions& options,
                   bool json_tried) {
  try {
    DecodedDump dump = DecodeDump(options.type, bytes.data(), bytes.size());
    if (dump.size != bytes.size() && !options.allow_trailing) {
      return {std::nullopt, LeftOverProblem(dump.size, bytes, options)};
    }
    return {std::move(dump.value), {}};
  } catch (const DecodeError& error) {
    return {std::nullopt, DecodeProblem(error, bytes, options, json_tried)};
  }
}

DumpValue ValueOrTrouble(Reading reading, const std::string& file) {
  // The input's name is put in front here, which is why the problem texts are written to follow a
  // name and a colon.
  if (!reading.value) throw Trouble(Source(file) + ": " + reading.problem);
  return std::move(*reading.value);
}

// The value of a file that holds either JSON or a dump (raw or, with --hex, as hex text). A file
// that looks like JSON is read as JSON, and, where that fails, as a dump, since a dump can begin
// with the byte of "{" or "["; only when neither reads is it trouble, with both reasons.
DumpValue Runner::ReadValueFile(const std::string& file, const InputOptions& options) {
  const std::vector<std::uint8_t> content = ReadAll(file, options.max_input, "a dump or JSON");
  std::optional<JsonError> json_error;
  if (internal::LooksLikeJson(AsText(content))) {
    try {
      return ValueOfJson(options.type, AsText(content), options.max_input);
    } catch (const JsonError& error) {
      json_error = error;
    }
  }
  Reading dump;
  if (options.hex) {
    try {
      const std::vector<std::uint8_t> bytes = ParseHexText(AsText(content), options.max_input);
      dump = bytes.empty() ? Reading{std::nullopt, kNoHexBytes}
                           : ReadDumpOf(bytes, options, json_error.has_value());
    } catch (const HexTextError& error) {
      dump.problem = HexProblem(error);
    }
  } else {
    dump = ReadDumpOf(content, options, json_error.has_value());
  }
  if (!dump.value && json_error) {
    throw Trouble(Source(file) + ": neither JSON nor a " + options.type + " dump: as JSON, " +
                  JsonProblem(*json_error, AsText(content)) + "; as a dump, " + dump.problem);
  }
  return ValueOrTrouble(std::move(dump), file);
}

int Runner::Decode(const std::string& file, const InputOptions& options, bool compact,
                   const std::string& annotate, bool json, bool reveal_pincode) {
  CheckType(options);
  std::vector<std::uint8_t> bytes = ReadDumpBytes(file, options);
  if (annotate.empty()) {
    const DumpValue value = ValueOrTrouble(ReadDumpOf(bytes, options, false), file);
    // The value holds what the dump said: the bytes are released before the text is made, and
    // the text is handed on as it is made, so that the value and its text are all that is held.
    std::vector<std::uint8_t>().swap(bytes);
    if (json) {
      Print(JsonOf(value, reveal_pincode, false));
      Print("\n");
    } else {
      // To a terminal, escaped, so that no byte of a text acts on it; elsewhere exactly the text.
      std::string escaped;
      WriteTextOf(value, compact, [&](std::string_view piece) {
        if (!console_.output_is_terminal) return Print(piece);
        escaped.clear();
        internal::AppendEscaped(escaped, piece);
        Print(escaped);
      });
      Print("\n");
    }
    return kExitSuccess;
  }

  // The annotated view shows what was read even when the bytes end too soon or go on too long,
  // a line at a time as the decoder reads them: as text, or as JSON from the same walk.
  const bool as_json = annotate == kAnnotateJson;
  const auto print_line = [&](const AnnotationLine& line) {
    Print(FormatAnnotationLine(line));
    Print("\n");
  };
  AnnotationJsonPrinter json_view([&](std::string_view object) { Print(object); });
  const Annotation annotation =
      as_json ? Annotate(options.type, bytes.data(), bytes.size(), json_view)
              : Annotate(options.type, bytes.data(), bytes.size(), print_line);
  if (annotation.error) {
    const std::string problem = DecodeProblem(*annotation.error, bytes, options, false);
    if (as_json) Print(AnnotationErrorJson(annotation, problem));
    throw Trouble(Source(file) + ": " + problem);
  }
  const std::size_t left = bytes.size() - annotation.size;
  if (left != 0) {
    const std::string value =
        std::to_string(left) + (left == 1 ? " byte" : " bytes") + " after the " + options.type;
    AnnotationLine left_over{annotation.size, left, false, 0, "(left over)", value};
    left_over.kind = AnnotationKind::kLeftOver;
    if (as_json) {
      json_view.Line(left_over);
    } else {
      print_line(left_over);
    }
    if (!options.allow_trailing) {
      throw Trouble(Source(file) + ": " + LeftOverProblem(annotation.size, bytes, options));
    }
  }
  return kExitSuccess;
}

int Runner::Diff(const std::string& first, const std::string& second, const InputOptions& options,
                 const DiffOptions& left_out) {
  CheckType(options);
  if (first == "-" && second == "-") throw Trouble("only one of the two dumps can be read from -");
  const DumpValue a = ReadValueFile(first, options);
  const DumpValue b = ReadValueFile(second, options);
  bool differ = false;
  std::string line;
  ForEachDifferenceOf(
      a, b,
      [&](const FieldDifference& difference) {
        differ = true;
        line.assign(difference.path).append(": ").append(difference.left);
        line.append(" != ").append(difference.right).append("\n");
        Print(line);
      },
      left_out);
  return differ ? kExitDifferent : kExitSuccess;
}

// What --ignore and --only leave out, as the page's heading shows it.
std::string LeftOutText(const DiffOptions& left_out) {
  std::string text;
  for (const std::string& path : left_out.only)
    text += (text.empty() ? "" : ", ") + ("only " + path);
  for (const std::string& path : left_out.ignore)
    text += (text.empty() ? "" : ", ") + ("ignoring " + path);
  return text;
}

// The page of one dump, or of two side by side with their differences. A dump that did not
// decode whole still has its page, which shows what was read and the message, and the run then
// ends in trouble as `decode --annotate` does; bytes that are likely no dump of the type at all
// (another type's, JSON, hex text) get the message and no page. Two dumps must both decode, as
// `diff` reads them.
int Runner::View(const std::vector<std::string>& files, const std::string& output,
                 const InputOptions& options, const DiffOptions& left_out) {
  CheckType(options);
  const bool compared = files.size() == 2;
  if (compared && files[0] == "-" && files[1] == "-") {
    throw Trouble("only one of the two dumps can be read from -");
  }
  if (!compared && !(left_out.ignore.empty() && left_out.only.empty())) {
    throw Trouble("--ignore and --only compare two dumps: view A B");
  }
  std::vector<std::unique_ptr<PageDump>> dumps;
  std::vector<DumpValue> values;
  std::string trouble;
  for (const std::string& file : files) {
    std::vector<std::uint8_t> bytes = ReadDumpBytes(file, options);
    auto dump = std::make_unique<PageDump>(Source(file), options.type, bytes);
    const Annotation annotation = Annotate(options.type, bytes.data(), bytes.size(), *dump);
    bool no_dump = false;
    std::string problem;
    if (annotation.error) {
      problem = DecodeProblem(*annotation.error, bytes, options, false, &no_dump);
    } else if (annotation.size != bytes.size() && !options.allow_trailing) {
      problem = LeftOverProblem(annotation.size, bytes, options, &no_dump);
    }
    if (no_dump || (compared && !problem.empty())) throw Trouble(Source(file) + ": " + problem);
    if (!problem.empty()) trouble = Source(file) + ": " + problem;
    dump->End(annotation, problem);
    if (compared) values.push_back(DecodeDump(options.type, bytes.data(), bytes.size()).value);
    dumps.push_back(std::move(dump));
  }
  std::vector<FieldDifference> differences;
  if (compared) {
    ForEachDifferenceOf(
        values[0], values[1],
        [&](const FieldDifference& difference) { differences.push_back(difference); }, left_out);
  }
  std::vector<PageDump*> pages;
  pages.reserve(dumps.size());
  for (const auto& dump : dumps) pages.push_back(dump.get());
  const std::string page = ViewerPage(pages, differences, LeftOutText(left_out));
  if (output == "-") {
    Print(page);
  } else {
    std::ofstream out(output, std::ios::binary | std::ios::trunc);
    out.write(page.data(), static_cast<std::streamsize>(page.size()));
    out.close();
    if (!out) throw Trouble("cannot write " + internal::Escaped(output));
  }
  if (!trouble.empty()) throw Trouble(trouble);
  return kExitSuccess;
}

// Wire bytes to the output, raw or as xxd writes them; raw bytes never to a terminal, whose
// settings they could change.
void Runner::PrintBytes(const std::vector<std::uint8_t>& bytes, bool hex) {
  // Hex comes first because it is text and may go to a terminal.
  if (hex) {
    Print(HexDump(bytes));
    return;
  }
  if (console_.output_is_terminal) {
    throw Trouble(
        "the wire bytes are binary and standard output is a terminal: --hex writes them as hex "
        "text, or send them to a file or a pipe (> ticket.bin)");
  }
  Print(AsText(bytes));
}

int Runner::Encode(const std::string& file, const InputOptions& options, bool hex) {
  CheckType(options);
  const std::vector<std::uint8_t> json = ReadAll(file, options.max_input, "JSON");
  DumpValue value = [&] {
    try {
      return ValueOfJson(options.type, AsText(json), options.max_input);
    } catch (const JsonError& error) {
      throw Trouble(Source(file) + ": " + JsonProblem(error, AsText(json)));
    }
  }();
  PrintBytes(EncodedBytes(value), hex);
  return kExitSuccess;
}

int Runner::Example(bool hex) {
  PrintBytes(EncodeExampleTicket(), hex);
  return kExitSuccess;
}

int Runner::Describe(const std::string& canonical) {
  const Descriptor descriptor = jobspeci::Describe();
  if (canonical.empty()) {
    Print(DescriptorToJson(descriptor));
    Print("\n");
  } else {
    Print(CanonicalText(descriptor,
                        canonical == "wire" ? FingerprintScope::kWire : FingerprintScope::kNames));
  }
  return kExitSuccess;
}

int Runner::Schema() {
  Print(JsonFormSchema(jobspeci::Describe()));
  Print("\n");
  return kExitSuccess;
}

int Runner::Compat(const std::string& old_file, const std::string& new_file) {
  if (old_file == "-" && new_file == "-") {
    throw Trouble("only one of the two descriptors can be read from -");
  }
  const auto read = [&](const std::string& file) {
    const std::vector<std::uint8_t> json = ReadAll(file, kDefaultMaxInput, "a descriptor");
    try {
      return ReadDescriptor(AsText(json), Source(file));
    } catch (const std::invalid_argument& problem) {
      throw Trouble(problem.what());
    }
  };
  const Descriptor old_contract = read(old_file);
  const Descriptor new_contract = read(new_file);
  const std::vector<ContractChange> changes = CompareContracts(old_contract, new_contract);
  Print(CompatLines(changes));
  return CompatStatus(changes);
}

int Runner::Dissector() {
  Print(DissectorOf(jobspeci::Describe()));
  return kExitSuccess;
}

// The types, wrapped for the help text.
std::string TypeHelp() {
  std::string help = "TYPE is one of";
  std::size_t line_length = help.size();
  for (const std::string_view name : DumpTypeNames()) {
    // Each name costs a space before it and a comma or full stop after it. At a line length of 60,
    // a name of 17 letters would reach 79, past 78, so a new line starts. It begins with one
    // space, counted as 1, and the name's own space makes the indent two.
    if (line_length + 1 + name.size() + 1 > 78) {
      help += "\n ";
      line_length = 1;
    }
    help += ' ';
    help += name;
    help += name == DumpTypeNames().back() ? '.' : ',';
    line_length += 1 + name.size() + 1;
  }
  return help + "\nThe default is " + kDefaultType + ".\n";
}

constexpr const char* kHexHelp =
    "With --hex the input is hex text: plain hex digits in groups of any even\n"
    "length, or what xxd (also -p, -g, -a), `od -A x -t x1` (also x1z) or\n"
    "`hexdump -C` print; their offset and character columns are skipped, once\n"
    "the characters are found to match the bytes. Hex text in groups of bytes\n"
    "in the machine's order (`od -t x2`, plain hexdump, `xxd -e`) is refused, and\n"
    "so are groups of more than one byte whose order nothing shows: `xxd -g 4`\n"
    "without a printable byte, `od -A n -t x2`.\n";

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
    "bytes left over get a last line, \"(left over)\".\n"
    "\n"
    "--annotate=json prints the same walk as JSON Lines, one object a line, for\n"
    "programs. Every object has kind, offset, length, depth and path; by kind:\n"
    "  part      one part of the bytes: part (presence byte, value, length,\n"
    "            text, count, colorprefs value, pagemarks value) and value, what\n"
    "            it says as the text shows it (the presence byte 'none' or\n"
    "            present, the pincode ****, texts escaped)\n"
    "  record    a record or sequence element, before its parts: value (its\n"
    "            type name) and cut_short (true where the dump ended inside it)\n"
    "  sequence  a sequence, before its count: value (its count), cut_short\n"
    "  error     last, where a dump cut short ended: part, message\n"
    "  left over last, the bytes after the value: value\n"
    "The parts and the error tile the bytes: each begins where the one before\n"
    "it ended. A field's parts have its path.\n";

constexpr const char* kJsonHelp =
    "The JSON form has a value's fields by name in declared order, absent fields\n"
    "left out; enumerations by name (a number where a value has none); texts as\n"
    "strings, or {\"base64\": ...} when they are not UTF-8. The pincode is ****\n"
    "unless revealed, and encode refuses it masked. encode reads strictly: an\n"
    "unknown field, a wrong type or a missing required field is an error that\n"
    "names the field's path.\n";

constexpr const char* kExitHelp =
    "Exit status: 0 when all went well, 1 when diff finds a difference or compat\n"
    "a change that does more than extend, 2 for trouble: bad options,\n"
    "unreadable or oversized input, bad hex text or JSON, a dump cut short or\n"
    "with bytes left over, raw bytes for a terminal, a file that is no\n"
    "descriptor.";

// "decod" is not taken for a stray argument: the first word that is no option names the
// subcommand.
void CheckSubcommand(const std::vector<std::string>& arguments) {
  if (arguments.empty() || arguments.front().empty() || arguments.front().front() == '-') return;
  for (const std::string_view name : kSubcommands) {
    if (arguments.front() == name) return;
  }
  throw Trouble("unknown subcommand " + internal::QuotedFragment(arguments.front()) +
                "; the subcommands are " + ListOf(kSubcommands, " and ") +
                NearHint(arguments.front(), kSubcommands));
}

int Run(const std::vector<std::string>& arguments, Console& console) {
  CheckSubcommand(arguments);
  CLI::App app("Decodes wire dumps of job tickets and of their records and sequences.", kProgram);
  app.set_version_flag("--version", std::string(kProgram) + " " + JOBSPECI_VERSION_STRING);
  app.require_subcommand(1);
  // CLI11's own messages quote the arguments as they were given, and are escaped here; those of
  // this program's validators are escaped already and printable, and are left as they are.
  app.failure_message([](const CLI::App*, const CLI::Error& error) {
    const std::string_view what = error.what();
    const bool printable =
        std::all_of(what.begin(), what.end(), [](char c) { return c >= 0x20 && c < 0x7F; });
    return std::string(kProgram) + ": " +
           (printable ? std::string(what) : internal::Escaped(what)) +
           " (--help lists the options)\n";
  });

  InputOptions decode_options;
  std::string decode_file = "-";
  bool compact_text = false;
  std::string annotated;
  bool as_json = false;
  bool reveal_pincode = false;
  CLI::App* decode =
      app.add_subcommand("decode", "Decodes a dump and prints its one-line text (toString)");
  AddDumpOptions(*decode, decode_options);
  CLI::Option* compact = decode->add_flag(
      "-c,--compact", compact_text, "Prints the compact text instead: the assigned fields only");
  // A flag, so that `--annotate FILE` reads FILE, that takes a form only after "=": alone it
  // reads "true", which stands for the text.
  CLI::Option* annotate =
      decode
          ->add_flag("-a,--annotate", annotated,
                     "Prints where every field is and its value (below): as text, or with "
                     "=json as JSON Lines")
          ->transform(CLI::Validator(
              [](std::string& form) {
                if (form == "true") form = kAnnotateText;
                return std::string();
              },
              ""))
          ->check(CLI::IsMember({kAnnotateText, kAnnotateJson}))
          ->option_text("[=FORMAT]");
  CLI::Option* json =
      decode->add_flag("-j,--json", as_json, "Prints the JSON form instead (below)");
  json->excludes(compact)->excludes(annotate);
  compact->excludes(annotate);
  decode
      ->add_flag("--reveal-pincode", reveal_pincode,
                 "With --json: writes the pincode's value instead of ****, so that `encode` can "
                 "read the JSON back")
      ->needs(json);
  decode->add_option("file", decode_file, "The dump; - or nothing for standard input")
      ->type_name("FILE");
  decode->footer(TypeHelp() + "\n" + kHexHelp + "\n" + kAnnotateHelp + "\n" + kJsonHelp + "\n" +
                 kExitHelp);

  InputOptions encode_options;
  std::string encode_file = "-";
  bool encode_hex = false;
  CLI::App* encode = app.add_subcommand(
      "encode", "Reads the JSON form of a value (decode --json) and writes its wire bytes");
  encode->add_option("-t,--type", encode_options.type, "The type the JSON holds (below)")
      ->type_name("TYPE");
  encode->add_flag("-x,--hex", encode_hex,
                   "Writes the bytes as xxd writes them, which `decode --hex` reads back");
  AddMaxInputOption(*encode, encode_options);
  encode->add_option("file", encode_file, "The JSON; - or nothing for standard input")
      ->type_name("FILE");
  encode->footer(TypeHelp() + "\n" + kJsonHelp + "\n" +
                 "The wire bytes go to a terminal only with --hex.\n\n" + kExitHelp);

  InputOptions diff_options;
  DiffOptions left_out;
  std::string first;
  std::string second;
  CLI::App* diff = app.add_subcommand(
      "diff", "Lists the fields in which two dumps differ, as \"path: A's value != B's value\"");
  AddDumpOptions(*diff, diff_options);
  diff->add_option("--ignore", left_out.ignore,
                   "Leaves out the field at PATH and all under it (repeatable; below)")
      ->type_name("PATH")
      ->expected(1)
      ->multi_option_policy(CLI::MultiOptionPolicy::TakeAll);
  diff->add_option("--only", left_out.only,
                   "Compares only the fields at PATH and under them (repeatable; below)")
      ->type_name("PATH")
      ->expected(1)
      ->multi_option_policy(CLI::MultiOptionPolicy::TakeAll);
  diff->add_option("A", first, "The first dump (- for standard input)")
      ->required()
      ->type_name("FILE");
  diff->add_option("B", second, "The second dump (- for standard input)")
      ->required()
      ->type_name("FILE");
  diff->footer(TypeHelp() + "\n" + kHexHelp + "\n" +
               "A or B may be JSON (decode --json) instead of a dump: a file whose first\n"
               "character other than white space is { or [ is read as JSON and, if it is\n"
               "none, as a dump. Values show as --annotate shows them: texts quoted, an\n"
               "enumeration value without a name with its number.\n\n"
               "A PATH is written as the lines write it, with [*] for any element:\n"
               "job_name, media, page_program[*].media.media_weight; a record's or a\n"
               "sequence's PATH covers all under it, and --ignore wins over --only. A\n"
               "PATH that names no field is trouble, with the nearest names.\n\n" +
               kExitHelp);

  InputOptions view_options;
  DiffOptions view_left_out;
  std::string view_first;
  std::string view_second;
  std::string view_output;
  CLI::App* view = app.add_subcommand(
      "view",
      "Writes a page for a browser that shows a dump's bytes beside its fields, or two dumps "
      "side by side with their differences marked");
  AddDumpOptions(*view, view_options);
  view->add_option("-o,--output", view_output, "The page to write (- for standard output)")
      ->required()
      ->type_name("FILE");
  view->add_option("--ignore", view_left_out.ignore,
                   "With two dumps: leaves out the field at PATH and all under it, as diff does")
      ->type_name("PATH")
      ->expected(1)
      ->allow_extra_args(false)
      ->multi_option_policy(CLI::MultiOptionPolicy::TakeAll);
  view->add_option("--only", view_left_out.only,
                   "With two dumps: compares only the fields at PATH and under them, as diff does")
      ->type_name("PATH")
      ->expected(1)
      ->allow_extra_args(false)
      ->multi_option_policy(CLI::MultiOptionPolicy::TakeAll);
  view->add_option("DUMP", view_first,
                   "The dump, or the first of two to compare (- for standard "
                   "input)")
      ->required()
      ->type_name("FILE");
  view->add_option("B", view_second, "The second dump to compare (- for standard input)")
      ->type_name("FILE");
  view->footer(TypeHelp() + "\n" + kHexHelp + "\n" +
               "The page is one HTML file that needs nothing else, no server and no network:\n"
               "the hex and the characters on the left, the fields as a tree on the right, as\n"
               "--annotate shows them. Hovering or selecting a field lights its bytes; a byte\n"
               "lights its field, the records that hold it and its part. The pincode's bytes\n"
               "show as **. A dump cut short shows what was read and where it stopped, and\n"
               "the run ends in trouble as decode --annotate does; a file that is no dump of\n"
               "the type gets the message and no page. Two dumps show side by side, with the\n"
               "fields that diff lists marked; --ignore and --only as for diff.\n"
               "    jobspeci-inspect view ticket.bin -o ticket.html\n\n" +
               kExitHelp);

  bool example_hex = false;
  CLI::App* example = app.add_subcommand(
      "example", "Writes the encoding of the ticket exchange's ticket, a sample dump");
  example->add_flag("-x,--hex", example_hex,
                    "Writes it as xxd writes it, which `decode --hex` and `xxd -r` read back");
  example->footer("The wire bytes go to a terminal only with --hex.");
  std::string canonical;
  CLI::App* describe = app.add_subcommand(
      "describe", "Prints the contract that this build speaks, as JSON: its descriptor");
  describe
      ->add_option("--canonical", canonical,
                   "Prints instead the canonical text that a fingerprint hashes: wire or names")
      ->check(CLI::IsMember({"wire", "names"}))
      ->type_name("SCOPE");
  describe->footer(
      "The descriptor lists every record with its fields (name, position, kind, value type,\n"
      "required or optional, secret, wire form), the sequences and the enumerations, and the\n"
      "two fingerprints: of what the bytes depend on (wire) and of that and the names\n"
      "(names). docs/descriptor.md gives its format.");
  CLI::App* schema = app.add_subcommand(
      "schema", "Prints the JSON Schema (draft 2020-12) of the JSON form that encode reads");
  schema->footer(
      "Its root is a TicketSettings, and $defs holds a schema for each record,\n"
      "sequence and enumeration (#/$defs/MediaSettings), made from the descriptor.\n"
      "It is installed as share/jobspeci/ticket-settings.schema.json. It refuses\n"
      "what encode refuses, but for what no schema says: a key given twice, a lone\n"
      "surrogate (\"\\ud800\"), input past encode's --max-input, an integer written as\n"
      "1.0 or 1e2.");
  std::string old_descriptor;
  std::string new_descriptor;
  CLI::App* compat = app.add_subcommand(
      "compat",
      "Compares two contracts' descriptors (describe) and lists each change with its class");
  compat
      ->add_option("OLD", old_descriptor,
                   "The descriptor of the contract that peers speak now, such as the released "
                   "one (- for standard input)")
      ->required()
      ->type_name("FILE");
  compat
      ->add_option("NEW", new_descriptor,
                   "The descriptor of the contract to hold against it (- for standard input)")
      ->required()
      ->type_name("FILE");
  compat->footer(kCompatHelp);
  CLI::App* dissector = app.add_subcommand(
      "dissector",
      "Writes a dissector of the tickets on a TCP stream for tshark and Wireshark, as Lua");
  dissector->footer(
      "The dissector is made from the descriptor (describe): one protocol field a record\n"
      "field, named jobspeci.<Record>.<field>, with the presence bytes, the lengths and the\n"
      "counts as items of their own, values shown as --annotate shows them, the pincode\n"
      "masked, and a ticket that does not decode reported with the decoder's message.\n"
      "Its preferences: jobspeci.record, the record that a stream carries (TicketSettings\n"
      "unless set), jobspeci.tcp_port (7641) and jobspeci.largest_ticket. Used as\n"
      "    jobspeci-inspect dissector > jobspeci.lua\n"
      "    tshark -X lua_script:jobspeci.lua -r capture.pcap\n"
      "The installed one is share/jobspeci/jobspeci.lua.");
  app.footer(kExitHelp);

  // CLI11 takes the arguments last first.
  std::vector<std::string> reversed(arguments.rbegin(), arguments.rend());
  try {
    app.parse(reversed);
  } catch (const CLI::ParseError& error) {
    const int status = app.exit(error, console.output, console.error);
    return status == 0 ? kExitSuccess : kExitTrouble;
  }

  Runner runner(console);
  if (*decode) {
    return runner.Decode(decode_file, decode_options, compact_text, annotated, as_json,
                         reveal_pincode);
  }
  if (*encode) return runner.Encode(encode_file, encode_options, encode_hex);
  if (*diff) return runner.Diff(first, second, diff_options, left_out);
  if (*view) {
    std::vector<std::string> files{view_first};
    if (!view_second.empty()) files.push_back(view_second);
    return runner.View(files, view_output, view_options, view_left_out);
  }
  if (*describe) return runner.Describe(canonical);
  if (*schema) return runner.Schema();
  if (*compat) return runner.Compat(old_descriptor, new_descriptor);
  if (*dissector) return runner.Dissector();
  return runner.Example(example_hex);
}

}  // namespace

int RunInspect(const std::vector<std::string>& arguments, Console& console) {
  try {
    return Run(arguments, console);
  } catch (const std::exception& error) {
    // Pushes the partial output out ahead of the error line, so the two keep their order where
    // both streams go to the same place.
    console.output.flush();
    console.error << kProgram << ": " << error.what() << '\n';
  } catch (...) {
    console.error << kProgram << ": failed\n";
  }
  return kExitTrouble;
}

}  // namespace zarn::iface::jobspeci::inspect
