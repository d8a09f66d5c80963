// The descriptor's JSON form: read back as written, or refused with the path of the fault.
#include "jobspeci/descriptor_json.h"

#include <string>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace jobspeci_test {
namespace {

using namespace zarn::iface::jobspeci;
using ::testing::HasSubstr;

TEST(DescriptorJson, ReadsBackWhatItWrites) {
  const Descriptor descriptor = Describe();
  const std::string json = DescriptorToJson(descriptor);
  const Descriptor back = DescriptorFromJson(json);
  EXPECT_EQ(DescriptorToJson(back), json);
  EXPECT_EQ(back.fingerprints, descriptor.fingerprints);
  // The line above compares the fingerprints as stored in the JSON. This one computes them again
  // from the types read back, so a fingerprinted detail lost on the way shows even if the stored
  // numbers survived.
  EXPECT_EQ(FingerprintsOf(back), descriptor.fingerprints);
  // An indent of -1 gives the compact form. Reading that and writing it in the default layout must
  // yield the same text, so the layout carries no meaning.
  EXPECT_EQ(DescriptorToJson(DescriptorFromJson(DescriptorToJson(descriptor, -1))), json);
}

// What is no descriptor is refused with the path of the fault.
TEST(DescriptorJson, RefusesWhatIsNoDescriptorWithThePathOfTheFault) {
  const std::string good = DescriptorToJson(Describe(), -1);
  // Replaces the first occurrence in the compact text, which fixes the expected path:
  // `"position":1` is first found in records[0].fields[1]. A fragment that does not occur fails
  // the test and returns the text unedited, as replace would throw on npos.
  const auto edited = [&](const std::string& from, const std::string& to) {
    std::string json = good;
    const std::size_t at = json.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    return at == std::string::npos ? json : json.replace(at, from.size(), to);
  };
  struct Case {
    const char* name;
    std::string json;
    std::string path;
    std::string problem;
  };
  // The opening quote in `"wire":"` makes it match the fingerprint and not a field's `wire`, which
  // is an object. The brace in `"value":1}` keeps it from matching a value such as 10.
  const Case cases[] = {
      {"not_json", "{\"format\":", "", "not JSON"},
      {"not_an_object", "[]", "", "expected an object"},
      {"another_format", edited("\"format\":1", "\"format\":2"), "format",
       "format 2, which this reader does not know (it reads 1)"},
      {"missing_member", edited("\"library_version\"", "\"library_versio\""), "library_version",
       "missing, and required"},
      {"fields_out_of_order", edited("\"position\":1", "\"position\":2"),
       "records[0].fields[1].position", "out of order"},
      {"field_given_twice", edited("\"name\":\"media_name\"", "\"name\":\"media_type\""),
       "records[0].fields[1].name", "\"media_type\" is given twice"},
      {"record_given_twice", edited("\"name\":\"FinishingSettings\"", "\"name\":\"MediaSettings\""),
       "records[1].name", "given twice"},
      {"unknown_kind", edited("\"kind\":\"enumeration\"", "\"kind\":\"float\""),
       "records[0].fields[0].kind", "a kind \"float\", which this reader does not know"},
      {"unknown_form", edited("\"form\":\"in_place\"", "\"form\":\"varint\""),
       "records[0].fields[0].wire.form", "which this reader does not know"},
      {"bad_fingerprint", edited("\"wire\":\"", "\"wire\":\"x"), "fingerprints.wire",
       "expected 16 hex digits"},
      {"enumerators_out_of_order", edited("\"value\":1}", "\"value\":0}"),
       "enumerations[0].enumerators[1].value", "out of value order"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    try {
      DescriptorFromJson(c.json);
      ADD_FAILURE() << "read without an error";
    } catch (const JsonError& error) {
      // The path must match exactly, the problem just in part. An exception of another type is not
      // caught here and fails the test.
      EXPECT_EQ(error.path(), c.path);
      EXPECT_THAT(error.problem(), HasSubstr(c.problem));
    }
  }
}

}  // namespace
}  // namespace jobspeci_test
