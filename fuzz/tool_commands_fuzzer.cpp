// A libFuzzer target for jobspeci-inspect as a whole, through its command layer: fixed arguments,
// the fuzzed input on standard input. The first byte picks the scenario (its value modulo four)
// and the type (the rest of it divided by four, modulo eight: the records in the order of the
// record list, then PageRangesList and TraysConfigurationList); the rest is the input.
//
//   0  decode, decode --annotate and decode --json --reveal-pincode of a dump;
//   1  decode --hex and decode --hex --annotate of hex text;
//   2  diff of a ticket against the example ticket, given as a dump, as JSON and as hex text;
//   3  encode and encode --hex of JSON.
//
// Every run ends with exit status 0, 1 (diff only) or 2, and trouble is exactly one line on the
// error stream, which is otherwise empty; and the paths agree with each other:
//   - a dump decodes as text exactly when it decodes annotated and as JSON, with the same
//     trouble, and its JSON encodes to the bytes that the library encodes its value to, which
//     decode to the same text again;
//   - hex text decodes exactly when it decodes annotated, to the text of the bytes it shows;
//   - diff against the example ticket's dump says what diff against its JSON says;
//   - what encode writes decodes, and encode --hex writes it as xxd does.
// All with --max-input 1M, so that the copies of a "*" line stay small.
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "command.h"
#include "diaglib/diaglib.h"
#include "dump_types.h"
#include "example_ticket.h"
#include "fuzz_check.h"
#include "hex_dump.h"
#include "hex_text.h"
#include "jobspeci/json.h"

namespace {

namespace jobspeci = zarn::iface::jobspeci;
namespace inspect = zarn::iface::jobspeci::inspect;

constexpr const char* kMaxInput = "1M";

struct Outcome {
  int status = -1;
  std::string out;
  std::string err;
};

Outcome Inspect(std::vector<std::string> arguments, const std::string& input) {
  arguments.insert(arguments.begin() + 1, {"--max-input", kMaxInput});
  std::istringstream in(input);
  std::ostringstream out;
  std::ostringstream err;
  inspect::Console console{in, out, err};
  Outcome outcome;
  outcome.status = inspect::RunInspect(arguments, console);
  outcome.out = out.str();
  outcome.err = err.str();
  // Trouble is one line; all else is silent on the error stream.
  if (outcome.status == inspect::kExitTrouble) {
    JOBSPECI_FUZZ_CHECK(outcome.err.rfind("jobspeci-inspect: ", 0) == 0);
    JOBSPECI_FUZZ_CHECK(outcome.err.find('\n') == outcome.err.size() - 1);
  } else {
    JOBSPECI_FUZZ_CHECK(outcome.status == inspect::kExitSuccess ||
                        (outcome.status == inspect::kExitDifferent && arguments[0] == "diff"));
    JOBSPECI_FUZZ_CHECK(outcome.err.empty());
  }
  return outcome;
}

// The example ticket as the files that diff compares against.
struct ExampleFiles {
  std::string dump;
  std::string json;
  std::string hex;
};
const ExampleFiles* example_files = nullptr;

std::string WriteFile(const std::string& folder, const std::string& name,
                      const std::string& bytes) {
  const std::string path = folder + "/" + name;
  std::ofstream(path, std::ios::binary) << bytes;
  return path;
}

void Decode(const std::string& type, const std::string& input) {
  const Outcome text = Inspect({"decode", "-t", type}, input);
  const Outcome annotated = Inspect({"decode", "--annotate", "-t", type}, input);
  const Outcome json = Inspect({"decode", "--json", "--reveal-pincode", "-t", type}, input);
  JOBSPECI_FUZZ_CHECK(annotated.status == text.status);
  JOBSPECI_FUZZ_CHECK(json.status == text.status);
  if (text.status != inspect::kExitSuccess) {
    JOBSPECI_FUZZ_CHECK(text.out.empty() && json.out.empty());
    JOBSPECI_FUZZ_CHECK(annotated.err == text.err && json.err == text.err);
    return;
  }
  const Outcome encoded = Inspect({"encode", "-t", type}, json.out);
  JOBSPECI_FUZZ_CHECK(encoded.status == inspect::kExitSuccess);
  // Any byte but 0x00 reads as present, or as true, and is written again as 0x01.
  const auto* bytes = reinterpret_cast<const std::uint8_t*>(input.data());
  const std::vector<std::uint8_t> canonical =
      inspect::EncodedBytes(inspect::DecodeDump(type, bytes, input.size()).value);
  JOBSPECI_FUZZ_CHECK(encoded.out == std::string(canonical.begin(), canonical.end()));
  JOBSPECI_FUZZ_CHECK(Inspect({"decode", "-t", type}, encoded.out).out == text.out);
}

void DecodeHex(const std::string& type, const std::string& input) {
  const Outcome text = Inspect({"decode", "--hex", "-t", type}, input);
  const Outcome annotated = Inspect({"decode", "--hex", "--annotate", "-t", type}, input);
  JOBSPECI_FUZZ_CHECK(annotated.status == text.status);
  if (text.status != inspect::kExitSuccess) return;
  const std::vector<std::uint8_t> bytes = inspect::ParseHexText(input, std::size_t{1} << 20);
  const Outcome raw = Inspect({"decode", "-t", type}, std::string(bytes.begin(), bytes.end()));
  JOBSPECI_FUZZ_CHECK(raw.status == inspect::kExitSuccess && raw.out == text.out);
}

void Diff(const std::string& input) {
  const Outcome against_dump = Inspect({"diff", "-", example_files->dump}, input);
  const Outcome against_json = Inspect({"diff", "-", example_files->json}, input);
  JOBSPECI_FUZZ_CHECK(against_json.status == against_dump.status);
  JOBSPECI_FUZZ_CHECK(against_json.out == against_dump.out);
  JOBSPECI_FUZZ_CHECK(against_json.err == against_dump.err);
  JOBSPECI_FUZZ_CHECK(against_dump.out.empty() == (against_dump.status != inspect::kExitDifferent));
  Inspect({"diff", "--hex", "-", example_files->hex}, input);
}

void Encode(const std::string& type, const std::string& input) {
  const Outcome raw = Inspect({"encode", "-t", type}, input);
  const Outcome hex = Inspect({"encode", "--hex", "-t", type}, input);
  JOBSPECI_FUZZ_CHECK(hex.status == raw.status);
  if (raw.status != inspect::kExitSuccess) return;
  JOBSPECI_FUZZ_CHECK(hex.out == inspect::HexDump({raw.out.begin(), raw.out.end()}));
  JOBSPECI_FUZZ_CHECK(Inspect({"decode", "-t", type}, raw.out).status == inspect::kExitSuccess);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  static std::string folder = [] {
    char name[] = "/tmp/jobspeci-inspect-fuzz.XXXXXX";
    if (::mkdtemp(name) == nullptr) std::abort();
    return std::string(name);
  }();
  jobspeci::JsonOptions revealed;
  revealed.reveal_pincode = true;
  const std::vector<std::uint8_t> bytes = inspect::EncodeExampleTicket();
  static const ExampleFiles files{
      WriteFile(folder, "example.bin", std::string(bytes.begin(), bytes.end())),
      WriteFile(folder, "example.json", jobspeci::ToJson(inspect::BuildExampleTicket(), revealed)),
      WriteFile(folder, "example.hex", inspect::HexDump(bytes))};
  example_files = &files;
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  diaglib::ScopedCapture capture;
  const std::vector<std::string_view>& types = inspect::DumpTypeNames();
  const std::string type(types[data[0] / 4 % types.size()]);
  const std::string input(reinterpret_cast<const char*>(data) + 1, size - 1);
  switch (data[0] % 4) {
    case 0:
      Decode(type, input);
      break;
    case 1:
      DecodeHex(type, input);
      break;
    case 2:
      Diff(input);
      break;
    default:
      Encode(type, input);
      break;
  }
  JOBSPECI_FUZZ_CHECK(capture.reports().empty());
  return 0;
}
