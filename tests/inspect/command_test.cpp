// jobspeci-inspect's command layer run in process on hostile and careless inputs, a table per
// surface: dumps, hex text, the command line and the inputs of diff. Each run is checked for its
// exit status, its output and its one line of trouble.
#include "command.h"

#include <cstdint>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "example_ticket.h"
#include "hex_dump.h"
#include "jobspeci/internal/shown_text.h"
#include "jobspeci/jobspeci.h"
#include "jobspeci/json.h"
#include "support/inspect_in_process.h"
#include "support/scratch_files.h"

namespace jobspeci_test {
namespace {

using namespace zarn::iface::jobspeci;

// Encodes a record or sequence with the library and copies the bytes into a string, the form in
// which Inspect takes standard input. A std::string keeps NUL bytes and its own length, so binary
// dumps pass through unshortened.
template <class Value>
std::string Dump(const Value& value) {
  const std::vector<std::uint8_t> bytes = EncodeBytes(value);
  return {bytes.begin(), bytes.end()};
}

// Built afresh at each call from the example ticket. ExampleSize and the LengthAt calls work on
// the same bytes, so offsets and figures in the expected messages agree with the input that the
// command is given.
std::string Example() { return Dump(inspect::BuildExampleTicket()); }

// The example dump's size less `less`, as a message writes it: derived, so that a field added to
// the tables moves these figures with it.
std::string ExampleSize(std::size_t less = 0) { return std::to_string(Example().size() - less); }

// The example ticket as JSON that `encode` accepts, so that encoding it gives the bytes of
// Example().
std::string ExampleJson() {
  JsonOptions options;
  // Without this the pincode is written masked, and `encode` refuses a masked pincode, as the case
  // encode_a_masked_pincode shows.
  options.reveal_pincode = true;
  return ToJson(inspect::BuildExampleTicket(), options);
}

// The four bytes at `offset` as a decoder reads a text's length: least significant first.
std::uint32_t LengthAt(const std::string& bytes, std::size_t offset) {
  // Throws std::out_of_range through at() where fewer than four bytes follow `offset`, so a wrong
  // offset in a table cannot yield a made-up length.
  std::uint32_t length = 0;
  // Counts 3, 2, 1, 0, because the test happens before the decrement. The last byte is the most
  // significant and has to be shifted in first. For the bytes 01 02 00 00 `length` goes 0, 0, 2,
  // and then 2 * 256 + 1 = 513.
  for (std::size_t i = 4; i-- > 0;) {
    // The cast matters where char is signed: a byte such as 0xEF, the first of a byte order mark,
    // would otherwise widen to a negative number and set all the higher bits. The shift binds
    // tighter than the bitwise or.
    length = length << 8 | static_cast<std::uint8_t>(bytes.at(offset + i));
  }
  return length;
}

// A table's case: the arguments, standard input, and the whole of standard error.
struct TroubleCase {
  // Shown by SCOPED_TRACE with a failure, to tell which row of the table failed.
  const char* name;
  std::vector<std::string> arguments;
  std::string input;
  // Compared as a whole, final newline included, so a second line of trouble or a changed word
  // fails the case.
  std::string err;
};

// Runs one case through the command and checks exit status and standard error. It leaves standard
// output unchecked; a test to which that matters runs the command again and looks at it. The
// checks are EXPECTs, so the remaining rows of a table still run after a failure.
void ExpectTrouble(const TroubleCase& trouble) {
  SCOPED_TRACE(trouble.name);
  const Outcome run = Inspect(trouble.arguments, trouble.input);
  EXPECT_EQ(run.status, inspect::kExitTrouble);
  EXPECT_EQ(run.err, trouble.err);
}

// What the command puts before trouble found in the content of standard input. It is a plain
// pointer, so the tables wrap it in std::string before joining it with +; two string literals
// cannot be added.
constexpr const char* kPrefix = "jobspeci-inspect: standard input: ";

// A dump that the type reads a length or a count from that the whole input cannot back gets the
// likely mistake named; one merely cut short keeps the library's message.
TEST(CommandTest, DumpTroubleNamesTheLikelyMistake) {
  // Hex text used as if it were a raw dump. Its figures in the table are computed from this
  // string, since its first characters are what the decoder takes for a length.
  const std::string hex = inspect::HexDump(inspect::EncodeExampleTicket());
  const std::string json = ExampleJson();
  // A TicketSettings opens with one byte for the hostname's presence and four for its length, so
  // the text starts at offset 5. In no_type_takes_it the bytes ff ff ff 7f read as 2147483647, and
  // 9 - 5 = 4 bytes remain. A byte order mark adds three bytes in front, so its case has size + 3
  // in all and size + 3 - 5 = size - 2 remaining. As a MediaSettings the same dump is read
  // differently: the length is at 6 and the text at 10.
  const TroubleCase cases[] = {
      {"empty", {"decode"}, "", "jobspeci-inspect: standard input is empty\n"},
      {"empty_annotated",
       {"decode", "--annotate"},
       "",
       "jobspeci-inspect: standard input is empty\n"},
      {"empty_hex",
       {"decode", "--hex"},
       " \n",
       std::string(kPrefix) + "the hex text shows no bytes\n"},
      {"hex_without_hex",
       {"decode"},
       hex,
       std::string(kPrefix) +
           "it looks like hex text, which --hex reads; as a TicketSettings: truncated at offset 5 "
           "in hostname (text): " +
           std::to_string(LengthAt(hex, 1)) + " bytes needed, " + std::to_string(hex.size() - 5) +
           " remain; the whole input is only " + std::to_string(hex.size()) + " bytes\n"},
      {"json",
       {"decode"},
       json,
       std::string(kPrefix) +
           "it looks like JSON, which `encode` turns into a dump; as a TicketSettings: truncated "
           "at offset 5 in hostname (text): " +
           std::to_string(LengthAt(json, 1)) + " bytes needed, " + std::to_string(json.size() - 5) +
           " remain; the whole input is only " + std::to_string(json.size()) + " bytes\n"},
      {"json_after_a_byte_order_mark",
       {"decode", "--compact"},
       "\xEF\xBB\xBF" + json,
       std::string(kPrefix) +
           "it looks like JSON, which `encode` turns into a dump; as a TicketSettings: truncated "
           "at offset 5 in hostname (text): " +
           std::to_string(LengthAt("\xEF\xBB\xBF" + json, 1)) + " bytes needed, " +
           std::to_string(json.size() - 2) + " remain; the whole input is only " +
           std::to_string(json.size() + 3) + " bytes\n"},
      {"wrong_type",
       {"decode", "--type", "MediaSettings"},
       Example(),
       std::string(kPrefix) +
           "it is a whole TicketSettings dump (--type TicketSettings); as a MediaSettings: "
           "truncated at offset 10 in media_name (text): " +
           std::to_string(LengthAt(Example(), 6)) + " bytes needed, " + ExampleSize(10) +
           " remain; the whole input is only " + ExampleSize() + " bytes\n"},
      {"wrong_type_annotated",
       {"decode", "--annotate", "-t", "MediaSettings"},
       Example(),
       std::string(kPrefix) +
           "it is a whole TicketSettings dump (--type TicketSettings); as a MediaSettings: "
           "truncated at offset 10 in media_name (text): " +
           std::to_string(LengthAt(Example(), 6)) + " bytes needed, " + ExampleSize(10) +
           " remain; the whole input is only " + ExampleSize() + " bytes\n"},
      {"count_beyond_the_input",
       {"decode", "-t", "PageRangesList"},
       Example(),
       std::string(kPrefix) +
           "it is a whole TicketSettings dump (--type TicketSettings); as a PageRangesList: "
           "truncated at offset 32 in [0].media.media_name (text): " +
           std::to_string(LengthAt(Example(), 28)) + " bytes needed, " + ExampleSize(32) +
           " remain; the count at offset 0 of PageRangesList, " +
           std::to_string(LengthAt(Example(), 0)) + " elements, is more than the whole input of " +
           ExampleSize() + " bytes can hold\n"},
      {"no_type_takes_it",
       {"decode"},
       std::string("\x01\xff\xff\xff\x7f", 5) + "rest",
       std::string(kPrefix) +
           "truncated at offset 5 in hostname (text): 2147483647 bytes needed, 4 remain; the "
           "whole input is only 9 bytes: it is likely no TicketSettings dump (--type names the "
           "type)\n"},
      // Cut short: today's messages, as the README shows one.
      {"cut_short",
       {"decode"},
       Example().substr(0, 400),
       std::string(kPrefix) +
           "truncated at offset 399 in page_program[1].media.media_type (value): 4 bytes needed, 1 "
           "remains\n"},
      {"cut_in_a_text",
       {"decode", "--annotate"},
       Example().substr(0, 138),
       std::string(kPrefix) +
           "truncated at offset 132 in media.media_name (text): 9 bytes needed, 6 remain\n"},
      {"cut_in_a_sequence",
       {"decode", "-t", "TraysConfigurationList"},
       std::string("\x02\x00\x00\x00\x01\x00\x00", 7),
       std::string(kPrefix) +
           "truncated at offset 4 in [0].tray_id (value): 4 bytes needed, 3 remain\n"},
  };
  // The last rows are cut by hand, and their figures follow from the cut: 400 bytes leave 1 at
  // offset 399, 138 leave 6 at offset 132, and 7 leave 3 after the four bytes of the count. They
  // move when fields ahead of the cut change in the example or the tables.
  for (const TroubleCase& trouble : cases) ExpectTrouble(trouble);
}

// Input past the limit is refused without reading on; --max-input raises the limit, for hex
// text's '*' lines as for the bytes read.
TEST(CommandTest, InputHasALimitThatAnOptionRaises) {
  const std::string repeated =
      "00000000: 0000 0000 0000 0000 0000 0000 0000 0000  ................\n*\n"
      "00100010: 0102                                     ..\n";
  // The limit applies twice to hex text: to the characters read, as in hex_text_itself, and to the
  // bytes they stand for, as in star_line. In the diff case standard input fails first, so the
  // file that does not exist is not mentioned.
  const TroubleCase cases[] = {
      {"dump",
       {"decode", "--max-input", ExampleSize(1)},
       Example(),
       std::string(kPrefix) + "larger than the input limit of " + ExampleSize(1) +
           " bytes (--max-input raises it)\n"},
      {"json",
       {"encode", "--max-input", "1K"},
       ExampleJson(),
       std::string(kPrefix) + "larger than the input limit of 1 KiB (--max-input raises it)\n"},
      {"hex_text_itself",
       {"decode", "--hex", "--max-input", "100"},
       repeated,
       std::string(kPrefix) + "larger than the input limit of 100 bytes (--max-input raises it)\n"},
      {"star_line",
       {"decode", "--hex", "--max-input", "1M"},
       repeated,
       std::string(kPrefix) +
           "bad hex text: line 3, column 1: the '*' line stands for more bytes than the limit of "
           "1 MiB (--max-input raises it)\n"},
      {"diff",
       {"diff", "--max-input", ExampleSize(1), "-", "no-such-file"},
       Example(),
       std::string(kPrefix) + "larger than the input limit of " + ExampleSize(1) +
           " bytes (--max-input raises it)\n"},
  };
  for (const TroubleCase& trouble : cases) ExpectTrouble(trouble);

  // The boundary: a limit equal to the dump's size lets it through, while the table above refuses
  // the same dump at one byte less.
  EXPECT_EQ(Inspect({"decode", "--max-input", ExampleSize(), "--compact"}, Example()).status, 0);
  // The zeros run far past the end of a FinishingSettings, hence --allow-trailing; what counts
  // here is that the '*' line is expanded under 2M.
  const Outcome raised = Inspect({"decode", "--hex", "--max-input", "2M", "--allow-trailing", "-t",
                                  "FinishingSettings", "--compact"},
                                 repeated);
  EXPECT_EQ(raised.status, 0) << raised.err;
  // No --max-input: slightly more than 1 MiB of expanded bytes fits the default limit.
  EXPECT_EQ(Inspect({"decode", "--hex", "--allow-trailing"}, repeated).status, 0)
      << "the default limit is 64 MiB";

  // The limit is the JSON reader's too: JSON past 64 MiB is read once it is raised.
  TicketSettings long_name;
  // 65 MiB of a letter that JSON writes unescaped, so the name alone takes the JSON past the
  // default 64 MiB. The 66M given below leaves 1 MiB for the other fields. Starting from a size_t
  // keeps the shift in that type.
  long_name.setJobName(std::string(std::size_t{65} << 20, 'j'));
  const Outcome encoded = Inspect({"encode", "--max-input", "66M"}, ToJson(long_name));
  EXPECT_EQ(encoded.status, 0) << encoded.err;
  // Compares with the library's own encoding of the record, so a name shortened on the way through
  // JSON would show.
  EXPECT_EQ(encoded.out, Dump(long_name));
}

// A size is a whole number of bytes, or of K, M or G, more than 0 and no more than a size_t holds;
// anything else is refused with the rule before it is used, and none is taken modulo 2^64.
TEST(CommandTest, MaxInputTakesOnlyASizeByTheRule) {
  // The common end of each refusal. It is checked apart from the fault because one row gives only
  // the start of its fault, so the two together need not make up the whole message.
  const std::string rule =
      ": give a size like 64M; K, M and G count in 1024s (--help lists the "
      "options)\n";
  // The two rows at the upper edge are both 2^64, one more than a 64-bit size_t holds:
  // 18446744073709551616 as bytes, and 17179869184G as 2^34 * 2^30. The second has a number that
  // fits by itself and overflows only when multiplied by its unit.
  const struct {
    const char* size;
    const char* fault;  // after "jobspeci-inspect: --max-input: "
  } refused[] = {
      {"-1", "\"-1\" is negative"},
      {"-5K", "\"-5K\" is negative"},
      {"0", "\"0\" reads nothing"},
      {"0M", "\"0M\" reads nothing"},
      {"lots", "\"lots\" is not a size"},
      {"", "\"\" is not a size"},
      {"1.5K", "\"1.5K\" is not a size"},
      {"64T", "\"64T\" is not a size"},
      {"0x40", "\"0x40\" is not a size"},
      {"+64M", "\"+64M\" is not a size"},
      {"64MM", "\"64MM\" is not a size"},
      {"\x1b[2J", "\"\\x1b[2J\" is not a size"},
      {"18446744073709551616", "\"18446744073709551616\" is more than 18446744073709551615 bytes"},
      {"17179869184G", "\"17179869184G\" is more than 18446744073709551615 bytes"},
      {"99999999999999999999999K", "\"99999999999999999999999K\" is more than"},
  };
  for (const auto& size : refused) {
    SCOPED_TRACE(size.size);
    // The size is a word of its own after the option, and the expected messages require that "-1"
    // and "-5K" be taken as sizes there rather than as options.
    const Outcome run = Inspect({"decode", "--max-input", size.size}, Example());
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.out, "");
    const std::string begins = std::string("jobspeci-inspect: --max-input: ") + size.fault;
    // rfind with position 0 can match only at the start, so this tests for a prefix without
    // searching the rest.
    EXPECT_EQ(run.err.rfind(begins, 0), 0u) << run.err;
    // Has to stop the test when it fails: the subtraction on the next line is unsigned and would
    // wrap, and substr would then throw.
    ASSERT_GE(run.err.size(), rule.size());
    EXPECT_EQ(run.err.substr(run.err.size() - rule.size()), rule) << run.err;
  }
  // Sizes that are taken: either case, with B or iB, with a space before the unit, and the largest
  // ones. 17179869183G is 2^64 - 2^30, the last whole number of G that fits. The rows of 1K pass
  // only while the example dump is no longer than 1024 bytes.
  for (const std::string& size :
       {ExampleSize(), std::string("1k"), std::string("1K"), std::string("1KiB"),
        std::string("1kb"), std::string("1 M"), std::string("17179869183G"),
        std::string("18446744073709551615")}) {
    SCOPED_TRACE(size);
    const Outcome run = Inspect({"decode", "--max-input", size, "--compact"}, Example());
    EXPECT_EQ(run.status, 0) << run.err;
  }
  // KB counts 1024 bytes as K does, and the message gives the limit back as 1 KiB whatever
  // spelling was used.
  EXPECT_EQ(
      Inspect({"encode", "--max-input", "1KB"}, ExampleJson()).err,
      std::string(kPrefix) + "larger than the input limit of 1 KiB (--max-input raises it)\n");
}

// The dumps of a TrayConfiguration with tray_id 2 in which nothing shows the byte order, as
// `xxd -e` and `od -A n -t x4` print them, once read as tray_id 33554432 with exit status 0.
TEST(CommandTest, HexTextThatDoesNotShowItsByteOrderIsRefused) {
  // The bytes 02 00 00 00 are the number 2 on the wire, and both tools print them as 00000002.
  // Read from left to right that text gives 00 00 00 02, which is 0x02000000 or 33554432. The
  // character column is no help either: it has nothing but dots, the same in both orders.
  const TroubleCase cases[] = {
      {"xxd_e",
       {"decode", "--hex", "-t", "TrayConfiguration"},
       "00000000: 00000002 00000000 00000000 00000000  ................\n"
       "00000010: 00000000                             ....\n",
       std::string(kPrefix) +
           "bad hex text: line 1, column 11: groups of 4 bytes without a character column that "
           "shows their byte order (`xxd -e` writes a group's bytes in the machine's order, "
           "`xxd -g 4` in the dump's); give the output of xxd, `od -A x -t x1` or `hexdump -C`\n"},
      {"od_An_x4",
       {"decode", "--hex", "--compact", "-t", "TrayConfiguration"},
       " 00000002 00000000 00000000 00000000\n 00000000\n",
       std::string(kPrefix) +
           "bad hex text: line 1, column 2: groups of 4 bytes without offsets do not show their "
           "byte order (`od -A n -t x4` writes a group's bytes in the machine's order, xxd's hex "
           "in the dump's); give the output of xxd, `od -A x -t x1` or `hexdump -C`\n"},
  };
  for (const TroubleCase& trouble : cases) {
    ExpectTrouble(trouble);
    // ExpectTrouble does not look at the output, and a refused text must not leave a decoded
    // record there.
    EXPECT_EQ(Inspect(trouble.arguments, trouble.input).out, "");
  }
  // Plain xxd, whose groups of two show the order: read as it is.
  const Outcome xxd = Inspect({"decode", "--hex", "--compact", "-t", "TrayConfiguration"},
                              inspect::HexDump(EncodeBytes(TrayConfiguration(2, MediaSettings()))));
  // The same record in groups of two bytes, so the refusals above concern the layout and not the
  // record.
  EXPECT_EQ(xxd.status, 0) << xxd.err;
  EXPECT_EQ(xxd.out, "TrayConfiguration; tray_id=2; media=MediaSettings\n");
}

// Standard input from a terminal is announced, so that a run without a file does not seem to
// hang; from a pipe or a file it is read without a word.
TEST(CommandTest, ReadingATerminalSaysSo) {
  // Calls RunInspect itself because the console has to be marked as reading from a terminal. The
  // input is empty, so each run ends in trouble and what is left to compare is the announcement.
  // The status is checked with EXPECT, as an ASSERT cannot be used in a function that returns a
  // value.
  const auto run = [](const std::vector<std::string>& arguments, bool input_is_terminal) {
    std::istringstream in("");
    std::ostringstream out;
    std::ostringstream err;
    inspect::Console console{in, out, err};
    // Set before the run, since the command decides from it whether to announce the read.
    console.input_is_terminal = input_is_terminal;
    const int status = inspect::RunInspect(arguments, console);
    EXPECT_EQ(status, inspect::kExitTrouble);
    return err.str();
  };
  // What each subcommand says it is waiting for. A missing FILE and "-" both mean standard input,
  // and diff takes either of two forms, so it names both.
  const struct {
    std::vector<std::string> arguments;
    const char* what;
  } reads[] = {{{"decode"}, "a dump"},
               {{"decode", "--hex", "-"}, "a dump"},
               {{"encode"}, "JSON"},
               {{"diff", "-", "no-such-file"}, "a dump or JSON"}};
  for (const auto& read : reads) {
    SCOPED_TRACE(read.arguments.front());
    // The announcement comes before the complaint about empty input, and the whole text is
    // compared, so it appears once.
    EXPECT_EQ(run(read.arguments, true),
              std::string("jobspeci-inspect: reading ") + read.what +
                  " from standard input, a terminal, until Ctrl-D; a FILE argument reads a file "
                  "instead\n"
                  "jobspeci-inspect: standard input is empty\n");
    EXPECT_EQ(run(read.arguments, false), "jobspeci-inspect: standard input is empty\n");
  }
  // With a file named nothing is read from the terminal, so there is no announcement. The message
  // about the missing file is left open; only the word of the announcement is looked for.
  EXPECT_EQ(run({"decode", "no-such-file"}, true).find("reading"), std::string::npos);
}

TEST(CommandTest, TheCommandLineNamesTheMistake) {
  // A suggestion is made only where a name is near: "decod" gets decode, while "zzzz" gets the
  // list alone. The lists of subcommands and types are written out in full, so adding one of
  // either means editing these rows.
  const TroubleCase cases[] = {
      {"unknown_subcommand",
       {"decod", "ticket.bin"},
       "",
       "jobspeci-inspect: unknown subcommand \"decod\"; the subcommands are decode, encode, diff, "
       "view, "
       "example, describe, schema, compat and dissector; did you mean decode?\n"},
      {"unknown_subcommand_near_to_none",
       {"zzzz"},
       "",
       "jobspeci-inspect: unknown subcommand \"zzzz\"; the subcommands are decode, encode, diff, "
       "view, "
       "example, describe, schema, compat and dissector\n"},
      {"misspelt_type",
       {"decode", "-t", "TicketSetings"},
       "",
       "jobspeci-inspect: unknown type \"TicketSetings\"; the types are MediaSettings, "
       "FinishingSettings, UncategorizedSettings, PageRangeSettings, TrayConfiguration, "
       "TicketSettings, PageRangesList, TraysConfigurationList; did you mean TicketSettings?\n"},
      {"no_subcommand",
       {},
       "",
       "jobspeci-inspect: A subcommand is required (--help lists the options)\n"},
      {"schema_takes_no_input",
       {"schema", "ticket.json"},
       "",
       "jobspeci-inspect: The following argument was not expected: ticket.json (--help lists the "
       "options)\n"},
  };
  for (const TroubleCase& trouble : cases) ExpectTrouble(trouble);
}

// A careless input is told the fix: what the input is where it is not what the command reads,
// the nearest names of a misspelt one, the option that writes back a masked pincode.
TEST(CommandTest, CarelessInputsAreToldTheFix) {
  const std::string hex = inspect::HexDump(inspect::EncodeExampleTicket());
  // Left at its defaults, which mask the pincode; compare ExampleJson, which reveals it.
  JsonOptions masked;
  // Hex text opens with "0", already a whole JSON number since JSON allows no leading zeros, so
  // the reader stops at offset 1. In the edited row the fifth letter's byte is 73, an s, where the
  // column still has r. The column starts at 52: ten characters of offset, 39 of hex and two
  // spaces come before it.
  const TroubleCase cases[] = {
      {"encode_a_dump",
       {"encode"},
       Example(),
       std::string(kPrefix) +
           "it is a whole TicketSettings dump, which `decode` reads; as JSON: not JSON: parse "
           "error at line 1, column 1: syntax error while parsing value - invalid literal; last "
           "read: \"<U+0001>\"\n"},
      {"encode_hex_text",
       {"encode"},
       hex,
       std::string(kPrefix) +
           "it looks like hex text of a dump, which `decode --hex` reads; as JSON: not JSON: text "
           "after the value, at offset 1\n"},
      {"encode_a_masked_pincode",
       {"encode"},
       ToJson(inspect::BuildExampleTicket(), masked),
       std::string(kPrefix) +
           "misc.pincode: masked; write the JSON with the pincode revealed to read it back "
           "(decode --json --reveal-pincode writes it)\n"},
      {"encode_a_misspelt_field",
       {"encode", "-t", "MediaSettings"},
       R"({"media_wieght": 80})",
       std::string(kPrefix) +
           "media_wieght: no field of that name in MediaSettings; did you mean media_weight?\n"},
      {"encode_an_enumerator_without_its_prefix",
       {"encode", "-t", "UncategorizedSettings"},
       R"({"plexity": "DUPLEX"})",
       std::string(kPrefix) +
           "plexity: no enumerator named \"DUPLEX\"; did you mean PLEXITY_DUPLEX?\n"},
      {"decode_hex_text",
       {"decode"},
       hex,
       std::string(kPrefix) +
           "it looks like hex text, which --hex reads; as a TicketSettings: truncated at offset 5 "
           "in hostname (text): " +
           std::to_string(LengthAt(hex, 1)) + " bytes needed, " + std::to_string(hex.size() - 5) +
           " remain; the whole input is only " + std::to_string(hex.size()) + " bytes\n"},
      {"decode_an_edited_hex_byte",
       {"decode", "--hex"},
       "00000000: 010b 0000 0070 7265 7073 6573 732d 3037  .....prepress-07\n",
       std::string(kPrefix) +
           "bad hex text: line 1, column 52: the character column \".....prepress-07\" does not "
           "match the hex, which shows \".....prepsess-07\": after an edit of the hex, delete the "
           "column or edit it too\n"},
  };
  for (const TroubleCase& trouble : cases) ExpectTrouble(trouble);
}

// Raw wire bytes never go to a terminal; hex text does, and raw bytes go anywhere else.
TEST(CommandTest, RawBytesAreRefusedForATerminal) {
  // One text for both subcommands that write wire bytes, which is why the message names neither.
  const std::string refusal =
      "jobspeci-inspect: the wire bytes are binary and standard output is a terminal: --hex "
      "writes them as hex text, or send them to a file or a pipe (> ticket.bin)\n";
  for (const std::vector<std::string>& arguments :
       {std::vector<std::string>{"example"}, std::vector<std::string>{"encode"}}) {
    SCOPED_TRACE(arguments.front());
    // The last argument says whether standard output is a terminal. `example` gets the JSON as
    // well, only so that both subcommands can go through the same loop.
    const Outcome refused = Inspect(arguments, ExampleJson(), true);
    EXPECT_EQ(refused.status, 2);
    // The refusal has to come before the first byte is written, or part of the dump would already
    // be on the terminal.
    EXPECT_EQ(refused.out, "");
    EXPECT_EQ(refused.err, refusal);

    std::vector<std::string> hex = arguments;
    hex.push_back("--hex");
    const Outcome as_hex = Inspect(hex, ExampleJson(), true);
    EXPECT_EQ(as_hex.status, 0);
    // Hex is compared with EncodeExampleTicket and the raw bytes below with Example(), so the two
    // ways of making the example dump are held to the same bytes as well.
    EXPECT_EQ(as_hex.out, inspect::HexDump(inspect::EncodeExampleTicket()));

    const Outcome raw = Inspect(arguments, ExampleJson(), false);
    EXPECT_EQ(raw.status, 0);
    EXPECT_EQ(raw.out, Example());
  }
  EXPECT_EQ(Inspect({"decode", "--compact"}, Example(), true).status, 0) << "text is no bytes";
}

// No byte of a value, a file name or an argument reaches a terminal as it is: values show escaped
// wherever the tool shows them, and decode's text is escaped for a terminal but exactly the
// record's text for a file or a pipe.
TEST(CommandTest, NoByteOfWhatItShowsActsOnATerminal) {
  // Sequences that a terminal acts on: ESC ]0; up to BEL sets the window title and ESC [2J clears
  // the screen. The bytes c2 9b are U+009B in UTF-8, a control character outside ASCII, so
  // escaping only the bytes below 0x20 would miss it.
  const std::string hostile = "\x1b]0;owned\x07\x1b[2J\xc2\x9b";
  TicketSettings ticket;
  UncategorizedSettings misc;
  zarn::iface::pagemarks::PageNumberSettings numbers;
  // The text goes in at three depths: the ticket's hostname, the cost centre inside misc, and the
  // prefix inside a pagemarks value, which is a type of another library and is shown as one value.
  numbers.setPrefix(hostile);
  misc.setPageNumbers(numbers);
  misc.setCostCentre(hostile);
  ticket.setMisc(misc);
  ticket.setHostname(hostile);
  const std::string dump = Dump(ticket);
  // True for newlines and printable ASCII only. A byte of 0x80 or more fails whether char is
  // signed or not: as a negative number it is below 0x20, as a positive one it is above 0x7F.
  const auto printable = [](const std::string& text) {
    for (const char c : text) {
      if (c != '\n' && (c < 0x20 || c >= 0x7F)) return false;
    }
    return true;
  };

  const Outcome annotated = Inspect({"decode", "--annotate"}, dump);
  EXPECT_EQ(annotated.status, 0);
  EXPECT_TRUE(printable(annotated.out)) << annotated.out;
  // A raw string, so the backslashes are characters to be found in the output: the escapes must be
  // visible there, not merely the bytes gone.
  EXPECT_NE(annotated.out.find(R"(prefix=\x1b]0;owned\x07\x1b[2J\xc2\x9b})"), std::string::npos)
      << annotated.out;

  const Outcome to_terminal = Inspect({"decode"}, dump, true);
  EXPECT_EQ(to_terminal.status, 0);
  EXPECT_TRUE(printable(to_terminal.out)) << to_terminal.out;
  // The record's text is escaped as a whole and the closing newline is added after it, so that the
  // newline remains a real one.
  EXPECT_EQ(to_terminal.out, internal::Escaped(ticket.toString()) + "\n");
  // The same dump with standard output no terminal: the hostile bytes come out unchanged, so a
  // program reading the file or pipe gets the record's exact text.
  EXPECT_EQ(Inspect({"decode"}, dump, false).out, ticket.toString() + "\n");

  // Each row puts the sequence into a different part of the command line: a file name, a type, the
  // subcommand, surplus arguments and an option's value.
  const std::vector<std::vector<std::string>> troubles = {
      {"decode", "no\x1b[31mfile"},
      {"decode", "-t", "Ticket\x1b[31m"},
      {"decod\x1b[31m"},
      {"decode", "a\x1b[31m", "b\x1b[31m"},
      {"decode", "--max-input", "\x1b[31m"},
  };
  for (const std::vector<std::string>& arguments : troubles) {
    const Outcome run = Inspect(arguments, dump);
    EXPECT_EQ(run.status, 2);
    EXPECT_TRUE(printable(run.err)) << run.err;
    // Demands the escaped form as well, so a message that silently dropped the odd bytes would
    // fail here although it is printable.
    EXPECT_NE(run.err.find(R"(\x1b[31m)"), std::string::npos) << run.err;
  }
}

// Files for diff, removed with the fixture.
class DiffInputTest : public ::testing::Test {
 protected:
  // Writes `bytes` under `name` and returns what the tests pass to the command as a FILE argument.
  std::string File(const std::string& name, const std::string& bytes) {
    return files_.File(name, bytes);
  }

 private:
  // GoogleTest makes a new fixture object for each test, so the files of one test are gone before
  // the next begins, and a path from File must not outlive its test.
  ScratchFiles files_{"jobspeci_command_"};
};

// The shapes diff must take: a dump that opens like JSON, JSON after a byte order mark, and a
// file that is neither, which gets both reasons.
TEST_F(DiffInputTest, ADumpThatOpensLikeJsonIsStillADump) {
  // 116 bytes of "[": every optional field present, every value 0x5b5b5b5b.
  const std::string brackets(116, '[');
  // Establishes first that the bytes do decode, so that a change to the record's layout fails here
  // with a clear message and not later as a puzzling result of diff. The pointer cast only views
  // the same characters as unsigned bytes.
  ASSERT_NO_THROW(DecodeBytes<FinishingSettings>(
      reinterpret_cast<const std::uint8_t*>(brackets.data()), brackets.size()));
  FinishingSettings changed = DecodeBytes<FinishingSettings>(
      reinterpret_cast<const std::uint8_t*>(brackets.data()), brackets.size());
  // The byte 0x5b reads as true, so setting false makes exactly one field differ, which gives the
  // "1 != 0" expected below.
  changed.setCollate(false);
  const std::string a = File("brackets.bin", brackets);
  // Both sides open with "[", so each has to be taken as a dump after failing as JSON.
  const Outcome same = Inspect({"diff", "-t", "FinishingSettings", a, "-"}, brackets);
  EXPECT_EQ(same.status, 0) << same.err;
  const Outcome differs = Inspect({"diff", "-t", "FinishingSettings", a, "-"}, Dump(changed));
  EXPECT_EQ(differs.status, 1) << differs.err;
  EXPECT_EQ(differs.out, "collate: 1 != 0\n");

  // As hex text, too.
  const Outcome hex =
      Inspect({"diff", "--hex", "-t", "FinishingSettings",
               File("brackets.hex", inspect::HexDump({brackets.begin(), brackets.end()})), a},
              "");
  // --hex applies to both inputs: the hex file alone would be readable, but the raw brackets of
  // `a` are not hex text, so the run is trouble and not a difference.
  EXPECT_EQ(hex.status, 2) << "a is no hex text: " << hex.err;
}

TEST_F(DiffInputTest, AByteOrderMarkIsSkippedAsEncodeSkipsIt) {
  const std::string json = "\xEF\xBB\xBF" + ExampleJson();
  // The mark is three bytes before the opening brace; if it were kept, the JSON reader would stop
  // at it.
  const Outcome encoded = Inspect({"encode"}, json);
  EXPECT_EQ(encoded.status, 0) << encoded.err;
  EXPECT_EQ(encoded.out, Example());
  // JSON on one side and a dump on the other: the two are compared as records, so equal values
  // give no output whatever form they came in.
  const Outcome diffed = Inspect({"diff", File("bom.json", json), "-"}, Example());
  EXPECT_EQ(diffed.status, 0) << diffed.err;
  EXPECT_EQ(diffed.out, "");
}

// The JSON reader's own words are its business: the cases check what the inspector says around
// them.
TEST_F(DiffInputTest, NeitherJsonNorADumpGivesBothReasons) {
  // The other input is there to complete the command line; the trouble expected in each row is
  // that of standard input, the first of the two.
  const std::string other = File("example.bin", Example());
  // In broken_json the input has 12 bytes. The decoder takes the four after the brace, a quote and
  // "hos", as a length: 22 68 6f 73 is 0x736f6822, or 1936680994, with 12 - 5 = 7 bytes remaining.
  // The 40 brackets end inside a value at offset 38, a plain cut, so that row has no guess at a
  // wrong type.
  const struct {
    const char* name;
    std::vector<std::string> arguments;
    std::string input;
    const char* begins;
    const char* as_dump;  // what follows "; as a dump, "
  } cases[] = {
      {"broken_json",
       {"diff", "-", other},
       "{\"hostname\":",
       "neither JSON nor a TicketSettings dump: as JSON, ",
       "truncated at offset 5 in hostname (text): 1936680994 bytes needed, 7 remain; the whole "
       "input is only 12 bytes: it is likely no TicketSettings dump (--type names the type)\n"},
      {"brackets_cut_short",
       {"diff", "-t", "FinishingSettings", "-", other},
       std::string(40, '['),
       "neither JSON nor a FinishingSettings dump: as JSON, ",
       "truncated at offset 38 in trim_workflow (value): 4 bytes needed, 2 remain\n"},
      {"json_as_hex",
       {"diff", "--hex", "-", other},
       "{\"x\": 1}",
       "neither JSON nor a TicketSettings dump: as JSON, ",
       "bad hex text: line 1, column 1: \"{\" is not a hex digit\n"},
  };
  for (const auto& trouble : cases) {
    SCOPED_TRACE(trouble.name);
    const Outcome run = Inspect(trouble.arguments, trouble.input);
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err.rfind(std::string(kPrefix) + trouble.begins, 0), 0u) << run.err;
    // The reason as a dump includes its newline, so it has to close the message, after whatever
    // the JSON reader said.
    EXPECT_NE(run.err.find(std::string("; as a dump, ") + trouble.as_dump), std::string::npos)
        << run.err;
    // The first newline is also the last character, so both reasons stand on one line.
    EXPECT_EQ(run.err.find('\n'), run.err.size() - 1) << "one line";
  }
  // Empty input is reported as such, before either reading is tried on it, so neither of the two
  // reasons appears.
  const Outcome empty = Inspect({"diff", "-", other});
  EXPECT_EQ(empty.status, 2);
  EXPECT_EQ(empty.err, "jobspeci-inspect: standard input is empty\n");
}

// Values that differ read differently on the two sides, as the library's Diff writes them.
TEST_F(DiffInputTest, DifferentValuesReadDifferentlyAsTheLibraryWritesThem) {
  MediaSettings a, b;
  // Neither 7 nor 8 has a name in FeedEdge, so the words alone would be the same on both sides;
  // the number in brackets tells them apart.
  a.setPreferredFeedEdge(static_cast<FeedEdge>(7));
  b.setPreferredFeedEdge(static_cast<FeedEdge>(8));
  // A text that spells the very mark used for an absent value. The text appears in double quotes
  // and the absent name of `b` does not, so \"'none'\" and 'none' stay distinct.
  a.setMediaName("'none'");
  a.setMediaColor("white\n");
  b.setMediaColor("white");
  const Outcome run =
      Inspect({"diff", "-t", "MediaSettings", File("a.bin", Dump(a)), "-"}, Dump(b));
  EXPECT_EQ(run.status, 1) << run.err;
  EXPECT_EQ(run.out,
            "media_name: \"'none'\" != 'none'\n"
            "media_color: \"white\\n\" != \"white\"\n"
            "preferred_feed_edge: unknown FeedEdge (7) != unknown FeedEdge (8)\n");
  // Builds the expected output a second time from the library's Diff, one difference a line, so
  // the command cannot drift into a format of its own even if the literal above is updated with
  // it.
  std::ostringstream library;
  for (const FieldDifference& difference : Diff(a, b)) library << difference << '\n';
  EXPECT_EQ(run.out, library.str());
}

// --ignore and --only, repeatable, leave fields out by path as the library's DiffOptions do; a
// path that names no field is trouble, with the library's message.
TEST_F(DiffInputTest, IgnoreAndOnlyLeaveFieldsOutByPath) {
  const std::string example = File("example.bin", Example());
  TicketSettings renamed = inspect::BuildExampleTicket();
  renamed.setJobName("Annual report 2027");
  const std::string other = File("renamed.bin", Dump(renamed));
  // The line that the one changed field gives, used again below to put together the output of
  // larger edits.
  const std::string job = "job_name: \"Annual report 2026\" != \"Annual report 2027\"\n";
  const Outcome differs = Inspect({"diff", example, other});
  EXPECT_EQ(differs.status, inspect::kExitDifferent) << differs.err;
  EXPECT_EQ(differs.out, job);
  const Outcome ignored = Inspect({"diff", "--ignore", "job_name", example, other});
  // With the only difference ignored the files count as equal, in the exit status as well as in
  // the output.
  EXPECT_EQ(ignored.status, inspect::kExitSuccess) << ignored.err;
  EXPECT_EQ(ignored.out, "");

  // Starts from the renamed ticket, so the job name is among the differences from the example
  // along with the edits made here.
  TicketSettings edited = renamed;
  // `media` is a copy: its new weight reaches the ticket only through setMedia. The page program
  // below is likewise changed as a copy and then set.
  MediaSettings media = edited.getMedia();
  media.setMediaWeight(170);
  edited.setMedia(media);
  std::vector<PageRangeSettings> program = edited.getPageProgram();
  // Stops the test before program[0] and program[1] are touched if the example has another number
  // of elements.
  ASSERT_EQ(program.size(), 2u);
  // The whole record goes into an element that had none, so the difference is reported once for
  // the record and not field by field.
  program[0].setMedia(media);
  program[1].setPageRangeEnd(2);
  edited.setPageProgram(program);
  const std::string changed = File("edited.bin", Dump(edited));
  const std::string weight = "media.media_weight: 150 != 170\n";
  const std::string end = "page_program[1].page_range_end: 1 != 2\n";
  const Outcome all = Inspect({"diff", example, changed});
  // The example's first element has no media of its own: one entry, at the element's media.
  const std::size_t element_media = all.out.find("page_program[0].media: 'none' != ");
  // Without a match the position would be npos and substr below would throw, so the test stops
  // here and shows the output.
  ASSERT_NE(element_media, std::string::npos) << all.out;
  // Cuts the entry for the added record out of the real output, from its start up to the last
  // line, to avoid writing out a whole MediaSettings here.
  const std::string one_sided =
      all.out.substr(element_media, all.out.size() - element_media - end.size());
  // Confirms that the four pieces in this order are the complete output. The table below builds
  // its expectations from them, so it makes sense only if this holds.
  ASSERT_EQ(all.out, job + weight + one_sided + end);
  // The three kinds of rule at work: [*] names each element and [1] just one; an --only path below
  // the added record still keeps that record's single entry, as the difference lies above the
  // path; and --ignore wins over --only wherever both apply, even for the same path.
  const struct {
    const char* name;
    std::vector<std::string> options;
    std::string out;
  } cases[] = {
      {"none", {}, all.out},
      {"three_ignored", {"--ignore", "job_name", "--ignore=media", "--ignore", "page_program"}, ""},
      {"any_element", {"--ignore", "page_program[*]", "--ignore", "job_name"}, weight},
      {"one_element", {"--only", "page_program[1]"}, end},
      {"only_under_a_record_on_one_side",
       {"--only", "page_program[0].media.media_weight"},
       one_sided},
      {"only_a_record_and_a_field", {"--only", "media", "--only", "job_name"}, job + weight},
      {"ignore_wins_under_what_only_keeps",
       {"--only", "page_program", "--ignore", "page_program[*].page_range_end"},
       one_sided},
      {"ignore_wins_where_both_name_a_path", {"--only", "media", "--ignore", "media"}, ""},
  };
  for (const auto& selection : cases) {
    SCOPED_TRACE(selection.name);
    std::vector<std::string> arguments = {"diff"};
    arguments.insert(arguments.end(), selection.options.begin(), selection.options.end());
    arguments.push_back(example);
    arguments.push_back(changed);
    const Outcome run = Inspect(arguments);
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(run.out, selection.out);
    // The status has to follow what is left after the selection, not whether the files differ: an
    // empty output means success.
    EXPECT_EQ(run.status, selection.out.empty() ? inspect::kExitSuccess : inspect::kExitDifferent);
  }

  // The rows with two equal dumps show that a path is checked against the type even when there is
  // nothing to report. In odd_bytes the characters count from 1: j, o, b, the escape byte, and
  // then "[" as the fifth, followed by "2J", which is no index. Its message also shows the escape
  // byte as text. A suggestion is given only where some path is close, so job_name in a
  // MediaSettings gets none.
  const TroubleCase refusals[] = {
      {"misspelt",
       {"diff", "--ignore", "jobname", example, other},
       "",
       "jobspeci-inspect: ignore path \"jobname\": no field jobname in TicketSettings; did you "
       "mean job_name?\n"},
      {"misspelt_inside",
       {"diff", "--ignore", "job_name", "--only", "media.media_wieght", example, other},
       "",
       "jobspeci-inspect: only path \"media.media_wieght\": no field media_wieght in media (a "
       "MediaSettings); did you mean media_weight?\n"},
      {"no_index",
       {"diff", "--only", "page_program.media", example, other},
       "",
       "jobspeci-inspect: only path \"page_program.media\": page_program (a PageRangesList) is a "
       "sequence: [2] or [*] names its elements; did you mean page_program[*].media?\n"},
      {"of_another_type",
       {"diff", "-t", "MediaSettings", "--ignore", "job_name", "-",
        File("media.bin", Dump(MediaSettings()))},
       Dump(MediaSettings()),
       "jobspeci-inspect: ignore path \"job_name\": no field job_name in MediaSettings\n"},
      {"a_sequence_of_its_own",
       {"diff", "-t", "PageRangesList", "--ignore", "media", "-",
        File("ranges.bin", Dump(program))},
       Dump(program),
       "jobspeci-inspect: ignore path \"media\": PageRangesList is a sequence: [2] or [*] names "
       "its elements; did you mean [*].media?\n"},
      {"odd_bytes",
       {"diff", "--ignore", "job\x1b[2J", example, other},
       "",
       "jobspeci-inspect: ignore path \"job\\x1b[2J\": no index at character 5: [2] or [*] names "
       "an element\n"},
  };
  for (const TroubleCase& refusal : refusals) ExpectTrouble(refusal);
}

}  // namespace
}  // namespace jobspeci_test
