// decode --annotate=json, run as a user runs it, against the text view that the same walk writes:
// its parts tile the bytes and agree with the text's lines, a dump cut short ends with the error
// and bytes left over with their object, every line parses as JSON with the members its kind
// has, and hostile texts stay escaped as the text view escapes them.
#include <cstddef>
#include <cstdint>
#include <map>
#include <random>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "command.h"
#include "example_ticket.h"
#include "jobspeci/internal/shown_text.h"
#include "support/inspect_in_process.h"
#include "support/sample_records.h"
#include "support/scratch_files.h"

namespace jobspeci_test {
namespace {

using Bytes = std::vector<std::uint8_t>;

std::string AsText(const Bytes& bytes) { return {bytes.begin(), bytes.end()}; }

std::vector<std::string> LinesOf(const std::string& out) {
  std::vector<std::string> lines;
  std::istringstream stream(out);
  for (std::string line; std::getline(stream, line);) lines.push_back(line);
  return lines;
}

// One object of the JSON view.
struct Object {
  std::string kind;
  std::size_t offset = 0;
  std::size_t length = 0;
  int depth = 0;
  std::string path;
  std::string part;
  std::string value;
  std::string message;
  bool cut_short = false;
};

// The members of each kind, in the order they are written: the format that programs read.
const std::map<std::string, std::vector<std::string>>& MembersByKind() {
  static const std::map<std::string, std::vector<std::string>> members = {
      {"part", {"kind", "offset", "length", "depth", "path", "part", "value"}},
      {"record", {"kind", "offset", "length", "depth", "path", "value", "cut_short"}},
      {"sequence", {"kind", "offset", "length", "depth", "path", "value", "cut_short"}},
      {"error", {"kind", "offset", "length", "depth", "path", "part", "message"}},
      {"left over", {"kind", "offset", "length", "depth", "path", "value"}},
  };
  return members;
}

// Every line of `out` parsed, each checked to be one JSON object with its kind's members.
std::vector<Object> ParsedObjects(const std::string& out) {
  std::vector<Object> objects;
  EXPECT_TRUE(out.empty() || out.back() == '\n');
  for (const std::string& line : LinesOf(out)) {
    SCOPED_TRACE(line);
    // Strict: a byte that is no UTF-8 fails the parse.
    const nlohmann::ordered_json json = nlohmann::ordered_json::parse(line, nullptr, false);
    if (json.is_discarded() || !json.is_object()) {
      ADD_FAILURE() << "no JSON object";
      continue;
    }
    Object object;
    object.kind = json.value("kind", "");
    const auto members = MembersByKind().find(object.kind);
    if (members == MembersByKind().end()) {
      ADD_FAILURE() << "no such kind";
      continue;
    }
    std::vector<std::string> keys;
    for (const auto& member : json.items()) keys.push_back(member.key());
    EXPECT_EQ(keys, members->second);
    object.offset = json.at("offset").get<std::size_t>();
    object.length = json.at("length").get<std::size_t>();
    object.depth = json.at("depth").get<int>();
    object.path = json.at("path").get<std::string>();
    object.part = json.value("part", "");
    object.value = json.value("value", "");
    object.message = json.value("message", "");
    object.cut_short = json.value("cut_short", false);
    objects.push_back(object);
  }
  return objects;
}

// One line of the text view: "%8zu %8zu%c " and the path indented by depth, " = " and the value.
struct TextLine {
  std::size_t offset = 0;
  std::size_t length = 0;
  bool cut_short = false;
  int depth = 0;
  std::string path;
  std::string value;
};

std::vector<TextLine> ParsedTextLines(const std::string& out) {
  std::vector<TextLine> lines;
  for (const std::string& text : LinesOf(out)) {
    TextLine line;
    std::istringstream columns(text);
    columns >> line.offset >> line.length;
    const auto after_length = static_cast<std::size_t>(columns.tellg());
    line.cut_short = text.at(after_length) == '+';
    std::size_t at = after_length + 2;
    while (text.compare(at, 2, "  ") == 0) {
      ++line.depth;
      at += 2;
    }
    const std::size_t equals = text.find(" = ", at);
    line.path = text.substr(at, equals - at);
    if (equals != std::string::npos) line.value = text.substr(equals + 3);
    lines.push_back(line);
  }
  return lines;
}

// The parts and the error, in the order written, each begin where the one before ended, from
// the first byte to `end`: every byte read is covered once.
void ExpectPartsTile(const std::vector<Object>& objects, std::size_t end) {
  std::size_t next = 0;
  for (const Object& object : objects) {
    if (object.kind != "part" && object.kind != "error") continue;
    ASSERT_EQ(object.offset, next) << object.path << " (" << object.part << ")";
    next += object.length;
  }
  EXPECT_EQ(next, end);
}

// The JSON view and the text view of the same dump say the same: each record's and sequence's
// line is its object, and each field's line spans the parts of its path (and the error where it
// was cut short), with the value of the last.
void ExpectAgreement(const std::vector<TextLine>& lines, const std::vector<Object>& objects) {
  std::map<std::pair<std::size_t, std::string>, const Object*> containers;
  std::map<std::string, std::vector<const Object*>> parts_of;
  const Object* left_over = nullptr;
  for (const Object& object : objects) {
    if (object.kind == "record" || object.kind == "sequence") {
      EXPECT_TRUE(containers.emplace(std::make_pair(object.offset, object.path), &object).second);
    } else if (object.kind == "left over") {
      left_over = &object;
    } else {
      parts_of[object.path].push_back(&object);
    }
  }
  std::size_t containers_seen = 0;
  for (const TextLine& line : lines) {
    SCOPED_TRACE(line.path);
    if (line.path == "(left over)") {
      ASSERT_NE(left_over, nullptr);
      EXPECT_EQ(left_over->offset, line.offset);
      EXPECT_EQ(left_over->length, line.length);
      EXPECT_EQ(left_over->value, line.value);
      continue;
    }
    const std::vector<const Object*>& parts = parts_of[line.path];
    const auto container = containers.find({line.offset, line.path});
    if (container != containers.end()) {
      ++containers_seen;
      const Object& object = *container->second;
      EXPECT_EQ(object.length, line.length);
      EXPECT_EQ(object.depth, line.depth);
      EXPECT_EQ(object.cut_short, line.cut_short);
      // The top record's line shows its name as its path only.
      EXPECT_EQ(object.value, line.value.empty() ? line.path : line.value);
      // Its presence byte or its count, where it has one, is its first byte.
      if (!parts.empty()) {
        EXPECT_EQ(parts.front()->offset, line.offset);
      }
      continue;
    }
    ASSERT_FALSE(parts.empty()) << "no part";
    std::size_t next = line.offset;
    for (const Object* part : parts) {
      EXPECT_EQ(part->offset, next) << part->part;
      EXPECT_EQ(part->depth, line.depth);
      next = part->offset + part->length;
    }
    EXPECT_EQ(next, line.offset + line.length);
    EXPECT_EQ(parts.back()->kind == "error", line.cut_short);
    EXPECT_EQ(line.value, line.cut_short ? "(cut short)" : parts.back()->value);
  }
  EXPECT_EQ(containers_seen, containers.size());
  EXPECT_EQ(left_over != nullptr, !lines.empty() && lines.back().path == "(left over)");
}

// The JSON view of a dump, run, and its objects.
struct JsonView {
  Outcome run;
  std::vector<Object> objects;
};

// Both views of `dump` as `type`, checked against each other.
JsonView AnnotatedBoth(const std::string& dump, const std::string& type,
                       std::vector<std::string> options = {}) {
  std::vector<std::string> text_arguments = {"decode", "--annotate", "-t", type};
  std::vector<std::string> json_arguments = {"decode", "--annotate=json", "-t", type};
  text_arguments.insert(text_arguments.end(), options.begin(), options.end());
  json_arguments.insert(json_arguments.end(), options.begin(), options.end());
  const Outcome text = Inspect(text_arguments, dump);
  JsonView json{Inspect(json_arguments, dump), {}};
  EXPECT_EQ(json.run.status, text.status);
  EXPECT_EQ(json.run.err, text.err);
  json.objects = ParsedObjects(json.run.out);
  ExpectAgreement(ParsedTextLines(text.out), json.objects);
  return json;
}

const Object* FindPart(const std::vector<Object>& objects, const std::string& path,
                       const std::string& part) {
  for (const Object& object : objects) {
    if (object.kind == "part" && object.path == path && object.part == part) return &object;
  }
  return nullptr;
}

TEST(AnnotateJsonTest, TheExampleTicketsPartsTileItsBytes) {
  const Bytes bytes = inspect::EncodeExampleTicket();
  const Outcome run = Inspect({"decode", "--annotate=json"}, AsText(bytes));
  EXPECT_EQ(run.status, inspect::kExitSuccess);
  EXPECT_EQ(run.err, "");
  const std::vector<Object> objects = ParsedObjects(run.out);
  ASSERT_FALSE(objects.empty());
  ExpectPartsTile(objects, bytes.size());
  const Object& top = objects.front();
  EXPECT_EQ(top.kind, "record");
  EXPECT_EQ(top.offset, 0u);
  EXPECT_EQ(top.length, bytes.size());
  EXPECT_EQ(top.path, "TicketSettings");
  EXPECT_EQ(top.value, "TicketSettings");

  EXPECT_EQ(AnnotatedBoth(AsText(bytes), "TicketSettings").run.out, run.out);

  // A nested record's object comes before its presence byte; the pincode is masked.
  const Object* media_presence = FindPart(objects, "media", "presence byte");
  ASSERT_NE(media_presence, nullptr);
  EXPECT_EQ(media_presence->value, "present");
  const Object& media = *(media_presence - 1);
  EXPECT_EQ(media.kind, "record");
  EXPECT_EQ(media.path, "media");
  EXPECT_EQ(media.value, "MediaSettings");
  const Object* pincode = FindPart(objects, "misc.pincode", "value");
  ASSERT_NE(pincode, nullptr);
  EXPECT_EQ(pincode->value, "****");
  EXPECT_EQ(pincode->length, 4u);
}

template <class Value>
class AnnotateJsonEveryTypeTest : public ::testing::Test {};

TYPED_TEST_SUITE(AnnotateJsonEveryTypeTest, AllRecordsAndSequences, RecordTypeNames);

// Full values and random ones: texts with NUL and 0xFF bytes, enumeration values without a name,
// empty and absent sequences.
TYPED_TEST(AnnotateJsonEveryTypeTest, PartsTileTheBytesAndAgreeWithTheText) {
  const std::string type(internal::TypeName<TypeParam>());
  std::vector<TypeParam> values = {FullValue<TypeParam>()};
  std::mt19937 random(25);
  for (int i = 0; i < 20; ++i) values.push_back(RandomValue<TypeParam>(random));
  for (const TypeParam& value : values) {
    const Bytes bytes = EncodeBytes(value);
    const JsonView json = AnnotatedBoth(AsText(bytes), type);
    EXPECT_EQ(json.run.status, inspect::kExitSuccess) << json.run.err;
    ExpectPartsTile(json.objects, bytes.size());
  }
}

TEST(AnnotateJsonTest, ADumpCutShortEndsWithTheError) {
  const std::string example = AsText(inspect::EncodeExampleTicket());
  const std::string prefix = "jobspeci-inspect: standard input: ";
  for (std::size_t cut = 1; cut < example.size(); ++cut) {
    SCOPED_TRACE("cut at " + std::to_string(cut));
    const JsonView json = AnnotatedBoth(example.substr(0, cut), "TicketSettings");
    EXPECT_EQ(json.run.status, inspect::kExitTrouble);
    const std::vector<Object>& objects = json.objects;
    ASSERT_FALSE(objects.empty());
    const Object& error = objects.back();
    ASSERT_EQ(error.kind, "error");
    // The error holds the part that ran out, from where it began to the end.
    ExpectPartsTile(objects, cut);
    ASSERT_EQ(json.run.err.rfind(prefix, 0), 0u);
    EXPECT_EQ(error.message + "\n", json.run.err.substr(prefix.size()));
    EXPECT_NE(error.message.find(" in " + error.path + " (" + error.part + "): "),
              std::string::npos);
    // It began where the bytes ran out, but for a sibling library's value that read some of
    // its bytes first.
    const std::string at = " at offset " + std::to_string(error.offset) + " in ";
    if (error.part != "pagemarks value") {
      EXPECT_NE(error.message.find(at), std::string::npos) << error.message;
    }
    // What the dump ended inside runs to its end; the rest ends before the error.
    for (const Object& object : objects) {
      if (object.kind != "record" && object.kind != "sequence") continue;
      if (object.cut_short) {
        EXPECT_LE(object.offset, error.offset) << object.path;
        EXPECT_EQ(object.offset + object.length, cut) << object.path;
      } else {
        EXPECT_LE(object.offset + object.length, error.offset) << object.path;
      }
    }
  }
}

TEST(AnnotateJsonTest, BytesLeftOverEndWithTheirObject) {
  const Bytes bytes = inspect::EncodeExampleTicket();
  const std::string dump = AsText(bytes) + "xyz";
  for (const bool allowed : {false, true}) {
    SCOPED_TRACE(allowed ? "allowed" : "refused");
    const std::vector<std::string> options =
        allowed ? std::vector<std::string>{"--allow-trailing"} : std::vector<std::string>{};
    const JsonView json = AnnotatedBoth(dump, "TicketSettings", options);
    EXPECT_EQ(json.run.status, allowed ? inspect::kExitSuccess : inspect::kExitTrouble);
    const std::vector<Object>& objects = json.objects;
    ExpectPartsTile(objects, bytes.size());
    ASSERT_FALSE(objects.empty());
    const Object& last = objects.back();
    EXPECT_EQ(last.kind, "left over");
    EXPECT_EQ(last.offset, bytes.size());
    EXPECT_EQ(last.length, 3u);
    EXPECT_EQ(last.path, "(left over)");
    EXPECT_EQ(last.value, "3 bytes after the TicketSettings");
  }
}

// Texts that would act on a terminal, break a JSON string or be no UTF-8: the JSON view holds
// them escaped as the text view shows them, and is printable ASCII, a JSON object a line.
TEST(AnnotateJsonTest, HostileTextsStayEscaped) {
  const std::string hostile[] = {
      std::string("nul\0inside", 10),
      "\x01\x1b[2J\x07\x7f",
      "\xc2\x9b\xc2\x85 C1 controls",
      "\xff\xfe\xc3 no UTF-8 \x80\xc0\xaf",
      R"(quote " and backslash \ and \u0041 and \x41)",
      "\xef\xbb\xbf byte-order mark, \xe2\x80\xa8 line separator, caf\xc3\xa9",
      "new\nline\ttab\r",
  };
  for (const std::string& text : hostile) {
    SCOPED_TRACE(internal::Quoted(text));
    UncategorizedSettings misc;
    misc.setCostCentre(text);
    pagemarks::PageNumberSettings numbers;
    numbers.setPrefix(text);
    misc.setPageNumbers(numbers);
    const std::string dump = AsText(EncodeBytes(misc));
    const JsonView json = AnnotatedBoth(dump, "UncategorizedSettings");
    EXPECT_EQ(json.run.status, inspect::kExitSuccess);
    for (const char c : json.run.out) {
      ASSERT_TRUE(c == '\n' || (c >= 0x20 && c < 0x7F)) << static_cast<int>(c);
    }
    const std::vector<Object>& objects = json.objects;
    ExpectPartsTile(objects, dump.size());
    const Object* cost_centre = FindPart(objects, "cost_centre", "text");
    ASSERT_NE(cost_centre, nullptr);
    EXPECT_EQ(cost_centre->value, internal::Quoted(text));
    EXPECT_EQ(cost_centre->length, text.size());
    const Object* page_numbers = FindPart(objects, "page_numbers", "pagemarks value");
    ASSERT_NE(page_numbers, nullptr);
    EXPECT_NE(page_numbers->value.find(internal::Escaped(text)), std::string::npos)
        << page_numbers->value;
  }
}

// --annotate alone and -a are the text view, as before; the form follows "=" only, so that the
// word after --annotate is still the file.
TEST(AnnotateJsonTest, TheFormFollowsAnEqualsSign) {
  ScratchFiles files("jobspeci_annotate_json_");
  const std::string example = AsText(inspect::EncodeExampleTicket());
  const std::string file = files.File("example.bin", example);
  const Outcome text = Inspect({"decode", "--annotate"}, example);
  ASSERT_EQ(text.status, inspect::kExitSuccess);
  ASSERT_EQ(text.out.rfind("       0 ", 0), 0u) << text.out;
  const Outcome json = Inspect({"decode", "--annotate=json"}, example);
  ASSERT_EQ(json.status, inspect::kExitSuccess);
  const struct {
    std::vector<std::string> arguments;
    const std::string& out;
  } same[] = {{{"decode", "-a"}, text.out},
              {{"decode", "--annotate=text"}, text.out},
              {{"decode", "--annotate", file}, text.out},
              {{"decode", "-a", file}, text.out},
              {{"decode", "--annotate=json", file}, json.out},
              {{"decode", file, "--annotate=json"}, json.out}};
  for (const auto& run : same) {
    SCOPED_TRACE(run.arguments.back());
    const Outcome outcome = Inspect(run.arguments, example);
    EXPECT_EQ(outcome.status, inspect::kExitSuccess) << outcome.err;
    EXPECT_EQ(outcome.out, run.out);
  }
  const struct {
    std::vector<std::string> arguments;
    const char* err;
  } refused[] = {
      {{"decode", "--annotate=xml"},
       "jobspeci-inspect: --annotate: xml not in {text,json} (--help lists the options)\n"},
      {{"decode", "--annotate=json", "--compact"},
       "jobspeci-inspect: --compact excludes --annotate (--help lists the options)\n"},
      {{"decode", "--annotate=json", "--json"},
       "jobspeci-inspect: --annotate excludes --json (--help lists the options)\n"},
  };
  for (const auto& run : refused) {
    SCOPED_TRACE(run.arguments.at(1));
    const Outcome outcome = Inspect(run.arguments, example);
    EXPECT_EQ(outcome.status, inspect::kExitTrouble);
    EXPECT_EQ(outcome.out, "");
    EXPECT_EQ(outcome.err, run.err);
  }
}

}  // namespace
}  // namespace jobspeci_test
