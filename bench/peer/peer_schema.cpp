// Writes the protobuf peer of the six records, one message per record, from their field tables, so
// that the schema the benchmarks compare against cannot drift from the records:
//
//   peer-schema <output.proto>
//
// Every singular field is `optional` (required fields too: proto3 has no other presence), the two
// sequences are `repeated`, texts are `bytes`, int and both libraries' enumerations are int32, the
// nested records and the sibling library's PageNumberSettings are messages. Field names are those
// of the tables; field numbers follow the declared order from 1.
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <type_traits>
#include <vector>

#include "jobspeci/internal/value_types.h"
#include "jobspeci/jobspeci.h"

namespace {

using namespace zarn::iface::jobspeci;
namespace colorprefs = zarn::iface::colorprefs;
namespace pagemarks = zarn::iface::pagemarks;

using zarn::iface::jobspeci::internal::kIsSequence;

template <class T>
std::string RecordName() {
#define JOBSPECI_PEER_RECORD_NAME(Record, FIELDS) \
  if constexpr (std::is_same_v<T, Record>) return #Record;
#define JOBSPECI_RECORD_ROW(Record, FIELDS) JOBSPECI_PEER_RECORD_NAME(Record, FIELDS)
#include "jobspeci/internal/record_list.def"
#undef JOBSPECI_PEER_RECORD_NAME
  static_assert(std::is_class_v<T>, "a value type without a peer");
  return {};
}

// The label and type of a field of value type T.
template <class T>
std::string ProtoType() {
  if constexpr (std::is_same_v<T, bool>) {
    return "optional bool";
  } else if constexpr (std::is_same_v<T, int>) {
    return "optional int32";
  } else if constexpr (std::is_same_v<T, std::string>) {
    return "optional bytes";
  } else if constexpr (std::is_enum_v<T>) {
    return "optional int32";
  } else if constexpr (std::is_same_v<T, pagemarks::PageNumberSettings>) {
    return "optional PageNumberSettings";
  } else if constexpr (kIsSequence<T>) {
    return "repeated " + RecordName<typename T::value_type>();
  } else {
    return "optional " + RecordName<T>();
  }
}

std::string Schema() {
  std::ostringstream out;
  out << "// The protobuf peer of the jobspeci records, for the benchmarks only. Written at build\n"
         "// time by peer-schema from the records' field tables: do not edit.\n"
         "syntax = \"proto3\";\n"
         "\n"
         "package jobspeci_peer;\n"
         "\n"
         "message PageNumberSettings {\n"
         "  optional bool enabled = 1;\n"
         "  optional int32 first_number = 2;\n"
         "  optional bytes prefix = 3;\n"
         "}\n";
// An enumeration field names its C++ type in a comment.
#define JOBSPECI_PEER_FIELD(kind, name, Stem, T)                      \
  out << "  " << ProtoType<T>() << " " #name " = " << ++number << ";" \
      << (std::is_enum_v<T> ? "  // " #T : "") << '\n';
#define JOBSPECI_PEER_MESSAGE(Record, FIELDS) \
  {                                           \
    int number = 0;                           \
    out << "\nmessage " #Record " {\n";       \
    FIELDS(JOBSPECI_PEER_FIELD)               \
    out << "}\n";                             \
  }
#define JOBSPECI_RECORD_ROW(Record, FIELDS) JOBSPECI_PEER_MESSAGE(Record, FIELDS)
#include "jobspeci/internal/record_list.def"
#undef JOBSPECI_PEER_MESSAGE
#undef JOBSPECI_PEER_FIELD
  return out.str();
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "usage: peer-schema <output.proto>\n";
    return 2;
  }
  std::ofstream file(argv[1], std::ios::binary | std::ios::trunc);
  file << Schema();
  file.close();
  if (!file) {
    std::cerr << "peer-schema: cannot write " << argv[1] << '\n';
    return 1;
  }
  return 0;
}
