// The descriptor as Lua tables, in its own order, followed by the dissector's code.
#include "dissector.h"

#include <cstdint>
#include <string>
#include <string_view>

#include "jobspeci/internal/shown_text.h"

namespace zarn::iface::jobspeci::inspect {

// The code of dissector_runtime.lua, built into the program (embed_text.cmake).
extern const char kDissectorRuntime[];

namespace {

// `text` as a Lua string literal: printable ASCII as it is but for the quote and the backslash,
// every other byte as a decimal escape.
std::string LuaString(std::string_view text) {
  std::string literal = "\"";
  for (const char c : text) {
    // Where char is signed, the byte 0xC3 would be negative; as unsigned char it is 195, which
    // fails the upper bound below and reaches to_string as a positive number.
    const auto byte = static_cast<unsigned char>(c);
    if (byte >= 0x20 && byte < 0x7F && c != '"' && c != '\\') {
      literal += c;
    } else {
      literal += "\\" + std::to_string(byte);
    }
  }
  return literal + "\"";
}

// The result goes into the script without quotes, as a Lua keyword: a quoted "false" would be a
// string, which Lua takes as true.
const char* LuaBool(bool value) { return value ? "true" : "false"; }

// Sixteen digits hold all 64 bits. The table gets the fingerprint as a quoted string, since a
// number in Lua 5.2 is a double and cannot hold every 64-bit integer exactly.
std::string Hex16(std::uint64_t value) { return internal::HexDigits(value, 16); }

// Appends one field as a keyed table. Texts pass through LuaString, while the two flags and the
// width stand bare, as Lua values. The comma at the end is valid after the last entry too, so the
// loops need no special case for it.
void AppendField(std::string& lua, const FieldDescription& field) {
  lua += "      { name = " + LuaString(field.name) + ", kind = " + LuaString(field.kind) +
         ", type = " + LuaString(field.type) + ",\n        required = " + LuaBool(field.required) +
         ", secret = " + LuaBool(field.secret) + ", form = " + LuaString(field.wire.form) +
         ", width = " + std::to_string(field.wire.width) +
         ", owner = " + LuaString(field.wire.owner) + " },\n";
}

}  // namespace

// Builds the script in one string: a heading of Lua comments, the local table `descriptor`, then
// the fixed code. Each loop opens and closes its own nested tables, so the braces here must be
// kept in balance by hand.
std::string DissectorOf(const Descriptor& descriptor) {
  std::string lua =
      "-- jobspeci.lua: a dissector of the job tickets that the controller's components exchange\n"
      "-- over a TCP stream, for tshark and Wireshark (their Lua 5.2):\n"
      "--   tshark -X lua_script:jobspeci.lua -r capture.pcap\n"
      "-- Written by `jobspeci-inspect dissector` from the descriptor of the contract that\n"
      "-- jobspeci " +
      descriptor.library_version + " speaks (wire fingerprint " +
      Hex16(descriptor.fingerprints.wire) + ",\n-- names fingerprint " +
      Hex16(descriptor.fingerprints.names) +
      "); `jobspeci-inspect describe` prints it as JSON.\n"
      "-- Preferences: jobspeci.record (what a stream carries, TicketSettings unless set),\n"
      "-- jobspeci.tcp_port and jobspeci.largest_ticket.\n\n"
      "local descriptor = {\n  library_version = " +
      LuaString(descriptor.library_version) +
      ",\n  wire_fingerprint = " + LuaString(Hex16(descriptor.fingerprints.wire)) +
      ",\n  records = {\n";
  for (const RecordDescription& record : descriptor.records) {
    lua += "    { name = " + LuaString(record.name) + ", owner = " + LuaString(record.owner) +
           ", fields = {\n";
    // The order must be kept: the wire carries no field names, so a field is known only by its
    // place in the record.
    for (const FieldDescription& field : record.fields) AppendField(lua, field);
    lua += "    } },\n";
  }
  // Closes the records and opens the next list; a descriptor without sequences leaves a valid
  // empty table.
  lua += "  },\n  sequences = {\n";
  for (const SequenceDescription& sequence : descriptor.sequences) {
    lua += "    { name = " + LuaString(sequence.name) +
           ", element = " + LuaString(sequence.element) + " },\n";
  }
  lua += "  },\n  enumerations = {\n";
  for (const EnumerationDescription& enumeration : descriptor.enumerations) {
    lua += "    { name = " + LuaString(enumeration.name) +
           ", owner = " + LuaString(enumeration.owner) + ", enumerators = {\n";
    for (const EnumeratorDescription& enumerator : enumeration.enumerators) {
      // Unlike the keyed tables above, an enumerator is a positional pair, the name at index 1 and
      // the number at index 2, so swapping them would change what the Lua code reads.
      lua += "      { " + LuaString(enumerator.name) + ", " + std::to_string(enumerator.value) +
             " },\n";
    }
    lua += "    } },\n";
  }
  lua += "  },\n}\n\n";
  // Must come last: a Lua local is visible only to the code after its declaration.
  lua += kDissectorRuntime;
  return lua;
}

}  // namespace zarn::iface::jobspeci::inspect
