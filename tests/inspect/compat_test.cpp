// jobspeci-inspect compat run in process on the first released contract's descriptor
// (contract/jobspeci-0.1.0.json) and copies of it edited as a person would edit them: one line a
// change with its class, the exit status of each class, and what is no descriptor refused with
// the path of the fault.
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "command.h"
#include "jobspeci/descriptor.h"
#include "jobspeci/descriptor_json.h"
#include "support/inspect_in_process.h"
#include "support/scratch_files.h"

namespace jobspeci_test {
namespace {

using namespace zarn::iface::jobspeci;

// The first released contract's descriptor, as kept.
std::string Released() {
  // Binary mode keeps the bytes as they are on disk. If the file can't be opened, nothing here
  // reports it: the iterators below find no characters and the result is an empty string.
  std::ifstream file(JOBSPECI_FIRST_RELEASED_CONTRACT, std::ios::binary);
  // Stream buffer iterators don't skip whitespace, so the layout of the file survives.
  return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

// GoogleTest builds a new fixture for each TEST_F, so the released text is read and its copy
// written again for every test.
class CompatTest : public ::testing::Test {
 protected:
  // The released descriptor on one line, with `from` replaced by `to`.
  static std::string Edited(const std::string& from, const std::string& to) {
    // Parsing and printing again drops the file's own layout, so `from` has to be spelled as the
    // printer writes it: no spaces, keys in its order.
    std::string json = DescriptorToJson(DescriptorFromJson(Released()), -1);
    const std::size_t at = json.find(from);
    // An ASSERT can't be used in a function that returns a value. The failure is recorded and the
    // text comes back unedited, since replace at npos would throw.
    EXPECT_NE(at, std::string::npos) << from;
    // Only the first match changes. A short pattern such as "position":1 therefore edits the first
    // field that has it, which the refusal test expects to be records[0].fields[1].
    return at == std::string::npos ? json : json.replace(at, from.size(), to);
  }

  const std::string released_ = Released();
  ScratchFiles files_{"jobspeci_compat_"};
  // Must stay below released_ and files_: members are initialised in order of declaration, and
  // this one uses both.
  const std::string released_file_ = files_.File("released.json", released_);
};

// The fragment starts inside the field's object and its last brace closes only "wire". A
// replacement has to stop at the same place, or the JSON no longer balances.
constexpr const char* kMediaName =
    R"("name":"media_name","position":1,"kind":"text","type":"text","required":false,)"
    R"("secret":false,"wire":{"presence_byte":true,"form":"length_and_bytes","width":4,)"
    R"("owner":"linkio"})";

// Each class through the command, on the descriptor as JSON edited by hand.
TEST_F(CompatTest, PrintsEachChangeWithItsClassAndExitsByTheWorst) {
  struct Case {
    const char* name;
    std::string json;
    int status;
    std::string out;
  };
  const Case cases[] = {
      {"unchanged", released_, inspect::kExitSuccess, ""},
      {"extends",
       Edited(R"({"name":"FEEDEDGE_SHORT","value":1})",
              R"({"name":"FEEDEDGE_SHORT","value":1},{"name":"FEEDEDGE_BOTH","value":2})"),
       inspect::kExitSuccess,
       "extends: FeedEdge: enumerator FEEDEDGE_BOTH (2) is appended: every old byte reads the "
       "same, and an old peer shows the new value as unknown FeedEdge (2)\n"},
      {"names", Edited(R"("name":"media_name")", R"("name":"media_title")"),
       inspect::kExitDifferent,
       "names: MediaSettings: field 1 is named media_name in the old contract and media_title in "
       "the new: the same bytes, another name in the text and the JSON\n"},
      {"breaking",
       Edited(kMediaName,
              R"("name":"media_name","position":1,"kind":"int","type":"int","required":false,)"
              R"("secret":false,"wire":{"presence_byte":true,"form":"in_place","width":4,)"
              R"("owner":"linkio"})"),
       inspect::kExitDifferent,
       "breaking: MediaSettings: field 1 (media_name) is a text in the old contract and an int in "
       "the new: every byte from that field on moves\n"},
      {"theirs", Edited(R"("name":"first_number")", R"("name":"first")"), inspect::kExitSuccess,
       "theirs: PageNumberSettings: field 1 is named first_number in the old contract and first "
       "in the new: the same bytes, another name in the text and the JSON; pagemarks' to change, "
       "and not this contract's\n"},
      {"a_name_in_the_file_is_escaped",
       Edited(R"("name":"media_name")", R"("name":"media\u001b[2Jname")"), inspect::kExitDifferent,
       "names: MediaSettings: field 1 is named media_name in the old contract and "
       "media\\x1b[2Jname in the new: the same bytes, another name in the text and the JSON\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The case name is also the file name, so names must be unique and fit for a path.
    const std::string changed = files_.File(std::string(c.name) + ".json", c.json);
    const Outcome run = Inspect({"compat", released_file_, changed});
    EXPECT_EQ(run.status, c.status);
    EXPECT_EQ(run.out, c.out);
    // Changes belong on standard output; even a breaking one leaves standard error empty.
    EXPECT_EQ(run.err, "");
  }
}

// Either descriptor can come from standard input; the changes read from the old to the new.
TEST_F(CompatTest, ReadsEitherFromStandardInput) {
  const std::string renamed = Edited(R"("name":"media_name")", R"("name":"media_title")");
  const std::string renamed_file = files_.File("renamed.json", renamed);
  // The second argument of Inspect is the text the command finds on standard input.
  const Outcome old_from_input = Inspect({"compat", "-", renamed_file}, released_);
  EXPECT_EQ(old_from_input.status, inspect::kExitDifferent);
  EXPECT_NE(old_from_input.out.find("named media_name in the old contract and media_title in the "
                                    "new"),
            std::string::npos);
  // The same pair the other way round: the renamed copy is now the old contract, so media_title
  // has to be reported as the old name.
  const Outcome new_from_input = Inspect({"compat", renamed_file, "-"}, released_);
  EXPECT_EQ(new_from_input.status, inspect::kExitDifferent);
  EXPECT_NE(new_from_input.out.find("named media_title in the old contract and media_name in the "
                                    "new"),
            std::string::npos);
}

// What cannot be read or is no descriptor: exit 2, one line naming the file and, inside it, the
// path of the fault.
TEST_F(CompatTest, RefusesWhatIsNoDescriptor) {
  struct Case {
    const char* name;
    std::vector<std::string> arguments;  // "NEW" stands for the file of `json`
    std::string json;
    std::string err;  // the line after "jobspeci-inspect: ", or how it begins
  };
  // Path only gives the name; no case writes this file, so opening it fails.
  const std::string missing = files_.Path("missing.json");
  // The expected messages are built before the file exists, so they rely on Path("NEW") here and
  // File("NEW", ...) in the loop giving the same path.
  const std::string edited = files_.Path("NEW");
  // The faulty file stands as the old descriptor in some cases and as the new in others, so both
  // arguments are covered. Positions count from 0: changing the first "position":1 to 2 gives
  // "position 2 in place 1" at fields[1].
  const Case cases[] = {
      {"unreadable",
       {"compat", released_file_, missing},
       "",
       "cannot open " + missing + ": No such file or directory"},
      {"both_from_standard_input",
       {"compat", "-", "-"},
       "",
       "only one of the two descriptors can be read from -"},
      {"empty", {"compat", "NEW", released_file_}, "", edited + " is empty"},
      {"not_json",
       {"compat", released_file_, "NEW"},
       "media_name: text",
       edited + ": not JSON: parse error at line 1, column 1"},
      {"another_format",
       {"compat", released_file_, "NEW"},
       Edited(R"("format":1)", R"("format":2)"),
       edited + ": not a descriptor: format: format 2, which this reader does not know (it reads "
                "1)"},
      {"fields_out_of_order",
       {"compat", "NEW", released_file_},
       Edited(R"("position":1)", R"("position":2)"),
       edited + ": not a descriptor: records[0].fields[1].position: position 2 in place 1: the "
                "fields are out of order"},
      {"duplicate_name",
       {"compat", released_file_, "NEW"},
       Edited(R"("name":"media_name")", R"("name":"media_type")"),
       edited + ": not a descriptor: records[0].fields[1].name: \"media_type\" is given twice"},
      {"unknown_kind",
       {"compat", released_file_, "NEW"},
       Edited(R"("kind":"text")", R"("kind":"float")"),
       edited + ": not a descriptor: records[0].fields[1].kind: a kind \"float\", which this "
                "reader does not know"},
      {"a_dump_json",
       {"compat", released_file_, "NEW"},
       R"({"media": {"media_weight": 80}})",
       edited + ": not a descriptor: format: missing, and required"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<std::string> arguments = c.arguments;
    for (std::string& argument : arguments) {
      // The placeholder becomes a real path, and the file is written again with this case's JSON.
      if (argument == "NEW") argument = files_.File("NEW", c.json);
    }
    const Outcome run = Inspect(arguments);
    EXPECT_EQ(run.status, inspect::kExitTrouble);
    EXPECT_EQ(run.out, "");
    const std::string begins = "jobspeci-inspect: " + c.err;
    // Only the beginning is compared, so the JSON parser's own wording may follow "column 1". A
    // shorter message fails the comparison, as substr just returns what there is.
    EXPECT_EQ(run.err.substr(0, begins.size()), begins);
    // The first newline must be the last character, which means exactly one complete line. Empty
    // output would also pass here, as both sides would be npos; the comparison above is what rules
    // it out.
    EXPECT_EQ(run.err.find('\n'), run.err.size() - 1) << run.err;
  }
}

}  // namespace
}  // namespace jobspeci_test
