// Writes the seed corpora of the fuzz targets: the encodings of sample records and sequences
// (default, a few fields, every field at every depth, and the full one cut short), a few
// enumeration texts, for jobspeci-inspect's readers typed dumps and hex texts, and for the
// inspector as a whole the inputs of each of its scenarios, right and wrong; JSON texts for the
// JSON targets.
//
//   jobspeci_fuzz_seed_maker <folder>     writes <folder>/<target>/<seed> for every target
//
// The corpora committed in fuzz/corpus/ are this program's output.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "hex_dump.h"
#include "jobspeci/jobspeci.h"
#ifdef JOBSPECI_FUZZ_JSON_SEEDS
#include "jobspeci/json.h"
#endif

// Inside the library's namespace only to spell its names short; nothing here is the library's.
namespace zarn::iface::jobspeci {
namespace {

namespace linkio = proglibs::linkio;

using Bytes = std::vector<std::uint8_t>;

template <class T>
struct Tag {};

template <class T>
T Sample(int seed);

// A record with every field assigned, nested records and sequence elements included; `seed`
// varies the values from field to field and from record to record.
#define JOBSPECI_FUZZ_SET_FIELD(kind, name, Stem, T) record.set##Stem(Sample<T>(seed++));
#define JOBSPECI_FUZZ_FULL_RECORD(Record, FIELDS) \
  Record Full(Tag<Record>, int seed) {            \
    Record record;                                \
    FIELDS(JOBSPECI_FUZZ_SET_FIELD)               \
    return record;                                \
  }
#define JOBSPECI_RECORD_ROW(Record, FIELDS) JOBSPECI_FUZZ_FULL_RECORD(Record, FIELDS)
#include "jobspeci/internal/record_list.def"
#undef JOBSPECI_FUZZ_FULL_RECORD
#undef JOBSPECI_FUZZ_SET_FIELD

template <class T>
T Sample(int seed) {
  if constexpr (std::is_same_v<T, bool>) {
    return seed % 2 == 0;
  } else if constexpr (std::is_same_v<T, int>) {
    return seed * 37 - 100;
  } else if constexpr (std::is_same_v<T, std::string>) {
    // Now and then a text with a NUL byte and a two-byte character in it.
    return seed % 11 == 0 ? std::string("n\0\xc3\xa9", 4) : "t" + std::to_string(seed);
  } else if constexpr (std::is_enum_v<T>) {
    // Mostly named values; every fourth one has no name.
    return static_cast<T>(seed % 4 == 3 ? 40 + seed : 1 + seed % 2);
  } else if constexpr (std::is_same_v<T, pagemarks::PageNumberSettings>) {
    pagemarks::PageNumberSettings numbers;
    numbers.setEnabled(true);
    numbers.setFirstNumber(seed);
    numbers.setPrefix("p-");
    return numbers;
  } else if constexpr (std::is_same_v<T, std::vector<PageRangeSettings>> ||
                       std::is_same_v<T, std::vector<TrayConfiguration>>) {
    using Element = typename T::value_type;
    return {Full(Tag<Element>{}, seed * 3), Full(Tag<Element>{}, seed * 5)};
  } else {
    return Full(Tag<T>{}, seed * 7);
  }
}

// Records with a few fields assigned, as a job usually has them.
MediaSettings Few(Tag<MediaSettings>) {
  MediaSettings media;
  media.setMediaName("Plain");
  media.setMediaWeight(80);
  media.setPreferredFeedEdge(FEEDEDGE_SHORT);
  return media;
}

FinishingSettings Few(Tag<FinishingSettings>) {
  FinishingSettings finishing;
  finishing.setStapleDetails(STAPLEDETAILS_TOP_LEFT);
  finishing.setCollate(true);
  finishing.setTrimming(TRIMTYPE_THREE_WAY_CUT);
  return finishing;
}

UncategorizedSettings Few(Tag<UncategorizedSettings>) {
  UncategorizedSettings misc;
  misc.setPlexity(PLEXITY_DUPLEX);
  misc.setCmykRenderingIntent(colorprefs::RENDERINGINTENT_PERCEPTUAL);
  misc.setFontPtSize(10);
  misc.setPincode(1234);
  pagemarks::PageNumberSettings numbers;
  numbers.setEnabled(true);
  numbers.setFirstNumber(3);
  misc.setPageNumbers(numbers);
  return misc;
}

PageRangeSettings Few(Tag<PageRangeSettings>) {
  PageRangeSettings insert;
  insert.setPageRangeType(SUBSETFLAG_INSERT);
  insert.setPageRangeStart(5);
  insert.setMedia(Few(Tag<MediaSettings>{}));
  return insert;
}

TrayConfiguration Few(Tag<TrayConfiguration>) {
  return TrayConfiguration(2, Few(Tag<MediaSettings>{}));
}

TicketSettings Few(Tag<TicketSettings>) {
  TicketSettings ticket;
  ticket.setJobName("annual-report");
  ticket.setDestination(DESTINATION_IP);
  PageRangeSettings body;
  body.setPageRangeType(SUBSETFLAG_BODY);
  ticket.setPageProgram({body, Few(Tag<PageRangeSettings>{})});
  ticket.setTrayToMediaMapping({Few(Tag<TrayConfiguration>{})});
  return ticket;
}

template <class Marshaller, class Value>
Bytes Encoded(const Value& value) {
  auto stream = std::make_shared<linkio::ByteStream>();
  Marshaller::Encode(stream, value, nullptr, MakeInterfaceBrokers());
  return stream->Bytes();
}

// The first half of `bytes`: a decoder runs out of input in the middle.
Bytes CutShort(Bytes bytes) {
  bytes.resize(bytes.size() / 2);
  return bytes;
}

void Write(const std::filesystem::path& folder, const std::string& target, const std::string& seed,
           const Bytes& bytes) {
  const std::filesystem::path directory = folder / target;
  std::filesystem::create_directories(directory);
  std::ofstream out(directory / seed, std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()),
            static_cast<std::streamsize>(bytes.size()));
  if (!out) throw std::runtime_error("cannot write " + (directory / seed).string());
}

template <class Marshaller, class Record>
void WriteRecordSeeds(const std::filesystem::path& folder, const std::string& target) {
  const Bytes full = Encoded<Marshaller>(Full(Tag<Record>{}, 1));
  Write(folder, target, "default", Encoded<Marshaller>(Record()));
  Write(folder, target, "few", Encoded<Marshaller>(Few(Tag<Record>{})));
  Write(folder, target, "full", full);
  Write(folder, target, "truncated", CutShort(full));
}

template <class Marshaller, class Element>
void WriteSequenceSeeds(const std::filesystem::path& folder, const std::string& target) {
  const Bytes full = Encoded<Marshaller>(Sample<std::vector<Element>>(1));
  Write(folder, target, "empty", Encoded<Marshaller>(std::vector<Element>()));
  Write(folder, target, "defaults", Encoded<Marshaller>(std::vector<Element>(2)));
  Write(folder, target, "few", Encoded<Marshaller>(std::vector<Element>{Few(Tag<Element>{})}));
  Write(folder, target, "full", full);
  Write(folder, target, "negative_count", {0xff, 0xff, 0xff, 0xff});
  Write(folder, target, "truncated", CutShort(full));
}

// The type names of the enumerations in the order of enumerations.def.
constexpr std::string_view kEnumerationNames[] = {
#define JOBSPECI_ENUMERATION(Name, ...) #Name,
#include "jobspeci/enumerations.def"
};

// The input that gives `text` to FromString of the enumeration named `type_name`: its position
// in enumerations.def, then the text.
Bytes EnumerationInput(std::string_view type_name, const std::string& text) {
  const auto* found =
      std::find(std::begin(kEnumerationNames), std::end(kEnumerationNames), type_name);
  if (found == std::end(kEnumerationNames)) {
    throw std::runtime_error("no enumeration " + std::string(type_name));
  }
  Bytes bytes{static_cast<std::uint8_t>(found - std::begin(kEnumerationNames))};
  bytes.insert(bytes.end(), text.begin(), text.end());
  return bytes;
}

void WriteEnumerationSeeds(const std::filesystem::path& folder, const std::string& target) {
  Write(folder, target, "name", EnumerationInput("ColorMode", "COLORMODE_MONOCHROME"));
  Write(folder, target, "last_name", EnumerationInput("LeafingEdge", "LEAFINGEDGE_UNKNOWN"));
  Write(folder, target, "lower_case", EnumerationInput("ColorMode", "colormode_monochrome"));
  Write(folder, target, "other_enumeration", EnumerationInput("ColorMode", "PLEXITY_DUPLEX"));
  Write(folder, target, "nul_inside",
        EnumerationInput("Plexity", std::string("PLEXITY_DUPLEX\0", 15)));
  Write(folder, target, "empty_text", EnumerationInput("ActionPoint", ""));
}

// The folder of a target: "decode_" and the record or list name in snake case, as the build
// names the targets (MediaSettings gives decode_media_settings).
std::string DecodeTarget(std::string_view name) {
  std::string target = "decode";
  for (std::size_t i = 0; i < name.size(); ++i) {
    const char c = name[i];
    const bool upper = c >= 'A' && c <= 'Z';
    if (upper && (i == 0 || !(name[i - 1] >= 'A' && name[i - 1] <= 'Z'))) target += '_';
    target += upper ? static_cast<char>(c - 'A' + 'a') : c;
  }
  return target;
}

// The seeds of the annotated view's target: the index of the type (the records in the order of
// the record list, then the sequences), then a dump of it with a few fields, and one cut short.
void WriteAnnotateSeeds(const std::filesystem::path& folder, const std::string& target) {
  std::uint8_t index = 0;
  const auto write = [&](const std::string& name, const Bytes& few, const Bytes& full) {
    Bytes seed{index};
    seed.insert(seed.end(), few.begin(), few.end());
    Write(folder, target, name + "_few", seed);
    seed.resize(1);
    const Bytes cut = CutShort(full);
    seed.insert(seed.end(), cut.begin(), cut.end());
    Write(folder, target, name + "_truncated", seed);
    ++index;
  };
#define JOBSPECI_FUZZ_INSPECT_RECORD(Record, FIELDS)                                      \
  write(DecodeTarget(#Record).substr(7), Encoded<Record##Marshaller>(Few(Tag<Record>{})), \
        Encoded<Record##Marshaller>(Full(Tag<Record>{}, 1)));
#define JOBSPECI_RECORD_ROW(Record, FIELDS) JOBSPECI_FUZZ_INSPECT_RECORD(Record, FIELDS)
#include "jobspeci/internal/record_list.def"
#undef JOBSPECI_FUZZ_INSPECT_RECORD
#define JOBSPECI_FUZZ_INSPECT_SEQUENCE(List, Element)                         \
  write(DecodeTarget(#List).substr(7),                                        \
        Encoded<List##Marshaller>(std::vector<Element>{Few(Tag<Element>{})}), \
        Encoded<List##Marshaller>(Sample<std::vector<Element>>(1)));
#define JOBSPECI_SEQUENCE_ROW(List, Element) JOBSPECI_FUZZ_INSPECT_SEQUENCE(List, Element)
#include "jobspeci/internal/record_list.def"
#undef JOBSPECI_FUZZ_INSPECT_SEQUENCE
}

// The seeds of the hex text reader's target: the layouts it reads, and the mistakes it names.
void WriteHexTextSeeds(const std::filesystem::path& folder, const std::string& target) {
  const auto write = [&](const std::string& name, const std::string& text) {
    Write(folder, target, name, Bytes(text.begin(), text.end()));
  };
  write("xxd",
        "00000000: 0100 0000 0541 6e6e 7561 6c20 7265 706f  .....Annual repo\n"
        "00000010: 7274 0000                                rt..\n");
  write("xxd_autoskip",
        "00000000: 0000 0000 0000 0000 0000 0000 0000 0000  ................\n*\n"
        "00000030: 0102                                     ..\n");
  write("od", "000000 01 0b 00 00 00 63 61 66 65\n000009\n");
  write("od_repeats",
        "000000 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00  >................<\n*\n"
        "000020 01 02                                            >..<\n000022\n");
  write("hexdump", "00000000  01 0b 00 00 00 63 61 66  65  |.....cafe|\n00000009\n");
  write("plain", "01 0b00 0000\r\n63616665\n");
  write("odd_digits", "01 0b0\n");
  write("octal_offsets", "0000000 01 02 03 04 05 06 07 08 09 0a 0b 0c 0d 0e 0f 10\n0000020 11\n");
  // xxd's groups of four, whose order only a printable byte shows, and od's without offsets.
  write("xxd_words", "00000000: 41000000 00000000  A.......\n00000008: 00000000  ....\n");
  write("od_without_offsets", " 0002 0000 0000 0000 0000 0000 0000 0000\n*\n 0000 0001\n");
  write("xxd_bits", "00000000: 00000001 01000001  .A\n");
}

// The seeds of the inspector's command layer: the first byte is the scenario (decode, decode
// --hex, diff, encode) plus four times the type's index (TicketSettings is 5), then the input,
// as tool_commands_fuzzer.cpp reads them; each scenario with a right input and the mistakes
// people make.
void WriteInspectCommandSeeds(const std::filesystem::path& folder, const std::string& target) {
  constexpr std::uint8_t kDecode = 0, kDecodeHex = 1, kDiff = 2, kEncode = 3;
  constexpr std::uint8_t kFinishing = 1 * 4, kTicket = 5 * 4;
  const auto write = [&](const std::string& name, std::uint8_t first, const std::string& input) {
    Bytes seed{first};
    seed.insert(seed.end(), input.begin(), input.end());
    Write(folder, target, name, seed);
  };
  const Bytes dump = Encoded<TicketSettingsMarshaller>(Few(Tag<TicketSettings>{}));
  const std::string bytes(dump.begin(), dump.end());
  // The JSON of the same ticket, as ToJson writes it: written out here, since the JSON library
  // is an optional part that the seeds do not need.
  const std::string json =
      R"({"job_name":"annual-report","destination":"DESTINATION_IP","page_program":)"
      R"([{"page_range_type":"SUBSETFLAG_BODY"},{"page_range_type":"SUBSETFLAG_INSERT",)"
      R"("page_range_start":5,"media":{"media_name":"Plain","media_weight":80,)"
      R"("preferred_feed_edge":"FEEDEDGE_SHORT"}}],"tray_to_media_mapping":[{"tray_id":2,)"
      R"("media":{"media_name":"Plain","media_weight":80,"preferred_feed_edge":"FEEDEDGE_SHORT"}}]})";
  const std::string byte_order_mark = "\xEF\xBB\xBF";

  write("decode_ticket", kDecode + kTicket, bytes);
  write("decode_cut_short", kDecode + kTicket, bytes.substr(0, bytes.size() / 2));
  write("decode_left_over", kDecode + kTicket, bytes + "xyz");
  write("decode_wrong_type", kDecode, bytes);
  write("decode_json", kDecode + kTicket, json);
  write("decode_brackets", kDecode + kFinishing, std::string(116, '['));
  write("hex_xxd", kDecodeHex + kTicket, inspect::HexDump(dump));
  write("hex_od_words", kDecodeHex + kTicket, "000000 0b01 0000 7000 6572\n000008\n");
  write("hex_xxd_e", kDecodeHex + kTicket,
        "00000000: 00000b01 65727000 73657270 37302d73  .....prepress-07\n");
  write("hex_star", kDecodeHex + kFinishing,
        "00000000: 5b5b 5b5b 5b5b 5b5b 5b5b 5b5b 5b5b 5b5b  [[[[[[[[[[[[[[[[\n*\n"
        "00000070: 5b5b 5b5b                                [[[[\n");
  write("diff_dump", kDiff, bytes);
  write("diff_json", kDiff, json);
  write("diff_json_after_a_byte_order_mark", kDiff, byte_order_mark + json);
  write("diff_neither", kDiff, "{\"hostname\": 7");
  write("encode_ticket", kEncode + kTicket, json);
  write("encode_after_a_byte_order_mark", kEncode + kTicket, byte_order_mark + json);
  write("encode_deep", kEncode + kTicket, std::string(40, '['));
  write("encode_nul", kEncode + kTicket, std::string("{\"job_name\":\"x\"}\0{}", 19));
  write("encode_media", kEncode, "{\"media_weight\": 80, \"media_name\": \"Plain\"}");
}

void WriteText(const std::filesystem::path& folder, const std::string& target,
               const std::string& seed, std::string_view text) {
  Write(folder, target, seed, Bytes(text.begin(), text.end()));
}

// `depth` arrays, one inside the other, as the value of a ticket's job_name.
std::string NestedInJobName(int depth) {
  const auto count = static_cast<std::size_t>(depth);
  return R"({"job_name":)" + std::string(count, '[') + std::string(count, ']') + "}";
}

// The seeds of FromJson's target, JSON of a TicketSettings: tickets as people write them, one of
// each fault that strict reading refuses, and the shapes of hostile input: nesting at and past
// the limit, many keys, NUL bytes, a byte order mark, integers far past 32 bits.
void WriteJsonSeeds(const std::filesystem::path& folder, const std::string& target) {
  const auto write = [&](const std::string& name, std::string_view text) {
    WriteText(folder, target, name, text);
  };
  write("empty", "{}");
  write("ticket",
        R"({"job_name":"Annual report","run_length":250,"destination":"DESTINATION_IP",)"
        R"("media":{"media_name":"Satin 150","media_weight":150,"media_format":"FORMAT_SIZE_A4"},)"
        R"("misc":{"page_numbers":{"enabled":true,"first_number":3,"prefix":"p-"},)"
        R"("pincode":4711,"plexity":"PLEXITY_DUPLEX",)"
        R"("cmyk_rendering_intent":"RENDERINGINTENT_PERCEPTUAL"},"page_program":[)"
        R"({"page_range_type":"SUBSETFLAG_BODY","page_range_start":1,"page_range_end":48},)"
        R"({"page_range_type":"SUBSETFLAG_INSERT","media":{"media_name":{"base64":"/w=="}}}],)"
        R"("tray_to_media_mapping":[{"tray_id":1,"media":{}}]})");
  write("bytes_and_numbers",
        R"({"job_name":{"base64":"YQBi/w=="},"destination":7,"misc":{"rotation":-1}})");
  write("masked", R"({"misc":{"pincode":"****"}})");
  write("missing_required", R"({"page_program":[{"page_range_start":1}]})");
  write("twice", R"({"media":{"media_weight":1,"media_weight":2}})");
  write("deep", std::string(40, '[') + std::string(40, ']'));
  write("deep_at_the_limit", NestedInJobName(31));
  write("deep_past_the_limit", NestedInJobName(32));
  std::string many_keys = R"({"media":{)";
  for (int i = 0; i < 300; ++i)
    many_keys += "\"k" + std::to_string(i) + "\":" + std::to_string(i) + ",";
  write("many_keys", many_keys + R"("media_weight":80}})");
  write("nul_after_the_value", std::string("{\"job_name\":\"x\"}\0{\"job_name\":\"y\"}", 33));
  write("nul_in_a_key", R"({"media":{"media_weight\u0000x":1}})");
  write("nul_in_a_text", std::string("{\"job_name\":\"a\0b\"}", 18));
  write("byte_order_mark", "\xef\xbb\xbf{\"job_name\":\"x\"} \n");
  write("text_after_the_value", "{\"job_name\":\"x\"} x");
  write("long_integer",
        R"({"run_length":123456789012345678901234567890,"destination":-99999999999})");
  write("integer_past_a_double", R"({"run_length":1)" + std::string(400, '0') + "}");
}

#ifdef JOBSPECI_FUZZ_JSON_SEEDS
// The seeds of the JSON round trip's target: the index of the type, as the annotated view's
// seeds have it, then the JSON of a value of it with a few fields, and with every field where
// that JSON stays short.
void WriteJsonRoundTripSeeds(const std::filesystem::path& folder, const std::string& target) {
  JsonOptions revealed;
  revealed.reveal_pincode = true;
  std::uint8_t index = 0;
  const auto write = [&](const std::string& name, const std::string& few, const std::string& full) {
    WriteText(folder, target, name + "_few", std::string(1, static_cast<char>(index)) + few);
    if (full.size() <= 4096) {
      WriteText(folder, target, name + "_full", std::string(1, static_cast<char>(index)) + full);
    }
    ++index;
  };
#define JOBSPECI_FUZZ_JSON_RECORD(Record, FIELDS)                              \
  write(DecodeTarget(#Record).substr(7), ToJson(Few(Tag<Record>{}), revealed), \
        ToJson(Full(Tag<Record>{}, 1), revealed));
#define JOBSPECI_RECORD_ROW(Record, FIELDS) JOBSPECI_FUZZ_JSON_RECORD(Record, FIELDS)
#include "jobspeci/internal/record_list.def"
#undef JOBSPECI_FUZZ_JSON_RECORD
#define JOBSPECI_FUZZ_JSON_SEQUENCE(List, Element)                   \
  write(DecodeTarget(#List).substr(7),                               \
        ToJson(std::vector<Element>{Few(Tag<Element>{})}, revealed), \
        ToJson(Sample<std::vector<Element>>(1), revealed));
#define JOBSPECI_SEQUENCE_ROW(List, Element) JOBSPECI_FUZZ_JSON_SEQUENCE(List, Element)
#include "jobspeci/internal/record_list.def"
#undef JOBSPECI_FUZZ_JSON_SEQUENCE
  // A value that the JSON form writes with base64 and escapes, and numbers without names.
  MediaSettings odd;
  odd.setMediaName(std::string("\0\x01\"\\\x7f\xff", 6));
  odd.setMediaType(static_cast<MediaType>(-7));
  WriteText(folder, target, "media_settings_odd", std::string(1, '\0') + ToJson(odd, revealed));
}
#endif

// The seeds of every target, each in the folder named after its target.
void WriteEverySeed(const std::filesystem::path& folder) {
#define JOBSPECI_FUZZ_RECORD_SEEDS(Record, FIELDS) \
  WriteRecordSeeds<Record##Marshaller, Record>(folder, DecodeTarget(#Record));
#define JOBSPECI_RECORD_ROW(Record, FIELDS) JOBSPECI_FUZZ_RECORD_SEEDS(Record, FIELDS)
#include "jobspeci/internal/record_list.def"
#undef JOBSPECI_FUZZ_RECORD_SEEDS
#define JOBSPECI_FUZZ_SEQUENCE_SEEDS(List, Element) \
  WriteSequenceSeeds<List##Marshaller, Element>(folder, DecodeTarget(#List));
#define JOBSPECI_SEQUENCE_ROW(List, Element) JOBSPECI_FUZZ_SEQUENCE_SEEDS(List, Element)
#include "jobspeci/internal/record_list.def"
#undef JOBSPECI_FUZZ_SEQUENCE_SEEDS
  WriteEnumerationSeeds(folder, "enumeration_from_string");
  WriteAnnotateSeeds(folder, "annotate");
  WriteHexTextSeeds(folder, "hex_text");
  WriteInspectCommandSeeds(folder, "tool_commands");
  WriteJsonSeeds(folder, "json_from_string");
#ifdef JOBSPECI_FUZZ_JSON_SEEDS
  WriteJsonRoundTripSeeds(folder, "json_round_trip");
#endif
}

}  // namespace
}  // namespace zarn::iface::jobspeci

int main(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "usage: " << argv[0] << " <folder>\n";
    return 2;
  }
  const std::filesystem::path folder = argv[1];
  try {
    zarn::iface::jobspeci::WriteEverySeed(folder);
  } catch (const std::exception& error) {
    std::cerr << error.what() << '\n';
    return 1;
  }
  return 0;
}
