// Writes the protobuf peer of the six records, one message per record, from the contract's
// descriptor, so that the schema the benchmarks compare against cannot drift from the records:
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

#include "jobspeci/descriptor.h"

namespace {

using namespace zarn::iface::jobspeci;

// The label and type of a field.
std::string ProtoType(const FieldDescription& field) {
  if (field.kind == "sequence") return "repeated " + field.wire.element;
  if (field.kind == "bool") return "optional bool";
  if (field.kind == "int" || field.kind == "enumeration") return "optional int32";
  if (field.kind == "text") return "optional bytes";
  return "optional " + field.type;  // a record, or PageNumberSettings
}

std::string Schema() {
  std::ostringstream out;
  out << "// The protobuf peer of the jobspeci records, for the benchmarks only. Written at build\n"
         "// time by peer-schema from the records' field tables: do not edit.\n"
         "syntax = \"proto3\";\n"
         "\n"
         "package jobspeci_peer;\n";
  const Descriptor contract = Describe();
  // The outside components' values first, as the records that hold them come after.
  for (const bool own : {false, true}) {
    for (const RecordDescription& record : contract.records) {
      if ((record.owner == "jobspeci") != own) continue;
      out << "\nmessage " << record.name << " {\n";
      for (const FieldDescription& field : record.fields) {
        out << "  " << ProtoType(field) << " " << field.name << " = " << field.position + 1 << ";";
        // An enumeration field names its type in a comment, an outside component's with its
        // namespace.
        if (field.kind == "enumeration") {
          out << "  // " << (field.wire.owner == "jobspeci" ? "" : field.wire.owner + "::")
              << field.type;
        }
        out << '\n';
      }
      out << "}\n";
    }
  }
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
