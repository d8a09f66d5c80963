// The protobuf peer of the suite: each subject's values as messages of the schema that
// peer-schema writes from the field tables, measured on the operations that match jobspeci's.
//
// The messages are filled from the jobspeci records through reflection by field name, which is
// setup code only. Before a peer's first benchmark, every message is serialized, parsed back and
// read into a jobspeci record, which must equal the record it was filled from; otherwise the run
// stops, since the two sides would not hold the same values.
#include <google/protobuf/arena.h>
#include <google/protobuf/descriptor.h>
#include <google/protobuf/message.h>
#include <google/protobuf/stubs/common.h>
#include <google/protobuf/util/json_util.h>
#include <google/protobuf/util/message_differencer.h>

#include "jobspeci/internal/value_types.h"
#include "jobspeci_peer.pb.h"
#include "suite.h"

namespace jobspeci_bench {
namespace {

namespace pagemarks = zarn::iface::pagemarks;
namespace colorprefs = zarn::iface::colorprefs;
using google::protobuf::FieldDescriptor;
using google::protobuf::Message;

// Maps a record type to its message type. The primary template stays undefined, so a record that
// has no row in record_list.def fails to compile here instead of being measured against nothing.
template <class Record>
struct PeerOf;
// One token names both the record and its message, so the schema has to keep the record names
// unchanged.
#define JOBSPECI_BENCH_PEER_OF(Record, FIELDS) \
  template <>                                  \
  struct PeerOf<Record> {                      \
    using type = ::jobspeci_peer::Record;      \
  };
// The list is included three times in this namespace, each time with another meaning for the row
// macro. Only the helper is undefined here, so the list itself has to drop JOBSPECI_RECORD_ROW
// before the next definition.
#define JOBSPECI_RECORD_ROW(Record, FIELDS) JOBSPECI_BENCH_PEER_OF(Record, FIELDS)
#include "jobspeci/internal/record_list.def"
#undef JOBSPECI_BENCH_PEER_OF

using zarn::iface::jobspeci::internal::kIsSequence;

// Looks the field up by its table name on each call, which is affordable only in setup. The
// dereference at the end relies on Fail not returning.
const FieldDescriptor& PeerField(const Message& message, const char* name) {
  const FieldDescriptor* field = message.GetDescriptor()->FindFieldByName(name);
  if (field == nullptr) Fail("the peer " + message.GetTypeName() + " has no field " + name);
  return *field;
}

// A field is present in the peer when it is set; a sequence, when it holds elements (the realistic
// values never hold an assigned empty sequence, which the peer could not tell from none).
bool PeerHas(const Message& message, const FieldDescriptor& field) {
  // The two cases cannot share one call: protobuf's reflection rejects HasField on a repeated
  // field and FieldSize on a singular one.
  const auto* reflection = message.GetReflection();
  return field.is_repeated() ? reflection->FieldSize(message, &field) > 0
                             : reflection->HasField(message, &field);
}

// SetPeer and GetPeer call these overloads by unqualified name and the definitions further down
// call the templates in turn, so the declarations for every listed record have to be visible
// before the templates.
#define JOBSPECI_BENCH_DECLARE_CONVERSIONS(Record, FIELDS) \
  void ToPeer(const Record& record, Message& message);     \
  void FromPeer(const Message& message, Record& record);
#define JOBSPECI_RECORD_ROW(Record, FIELDS) JOBSPECI_BENCH_DECLARE_CONVERSIONS(Record, FIELDS)
#include "jobspeci/internal/record_list.def"
#undef JOBSPECI_BENCH_DECLARE_CONVERSIONS

// Picks the reflection setter from the C++ type alone. It has to agree with the type that
// peer-schema gave the field, since reflection aborts on a setter of the wrong type.
template <class T>
void SetPeer(Message& message, const FieldDescriptor& field, const T& value) {
  const auto* reflection = message.GetReflection();
  if constexpr (std::is_same_v<T, bool>) {
    reflection->SetBool(&message, &field, value);
  } else if constexpr (std::is_same_v<T, int> || std::is_enum_v<T>) {
    // An enumerator travels as its number, because the schema declares enumerations as int32;
    // GetPeer casts the number back.
    reflection->SetInt32(&message, &field, static_cast<std::int32_t>(value));
  } else if constexpr (std::is_same_v<T, std::string>) {
    // Reflection uses the string calls for bytes fields too, so this serves the schema's texts.
    reflection->SetString(&message, &field, value);
  } else if constexpr (std::is_same_v<T, pagemarks::PageNumberSettings>) {
    // Written member by member, with no presence check: all three are set each time, so GetPeer
    // may read them unconditionally. A member handled here needs its counterpart there.
    Message& numbers = *reflection->MutableMessage(&message, &field);
    SetPeer(numbers, PeerField(numbers, "enabled"), value.getEnabled());
    SetPeer(numbers, PeerField(numbers, "first_number"), value.getFirstNumber());
    SetPeer(numbers, PeerField(numbers, "prefix"), value.getPrefix());
  } else if constexpr (kIsSequence<T>) {
    // AddMessage appends, which keeps the order of the elements but needs a message that starts
    // empty: filling the same message twice with a sequence of 3 would leave 6.
    for (const auto& element : value) ToPeer(element, *reflection->AddMessage(&message, &field));
  } else {
    // MutableMessage marks the field as set even if the nested record writes nothing into it, so a
    // present but empty record stays distinct from an absent one.
    ToPeer(value, *reflection->MutableMessage(&message, &field));
  }
}

// The inverse of SetPeer, branch for branch. T appears only in the return type, so callers have to
// name it. An unset field reads as its default value, not as an error, which is why optional rows
// ask PeerHas first.
template <class T>
T GetPeer(const Message& message, const FieldDescriptor& field) {
  const auto* reflection = message.GetReflection();
  if constexpr (std::is_same_v<T, bool>) {
    return reflection->GetBool(message, &field);
  } else if constexpr (std::is_same_v<T, int> || std::is_enum_v<T>) {
    return static_cast<T>(reflection->GetInt32(message, &field));
  } else if constexpr (std::is_same_v<T, std::string>) {
    return reflection->GetString(message, &field);
  } else if constexpr (std::is_same_v<T, pagemarks::PageNumberSettings>) {
    const Message& peer = reflection->GetMessage(message, &field);
    pagemarks::PageNumberSettings numbers;
    numbers.setEnabled(GetPeer<bool>(peer, PeerField(peer, "enabled")));
    numbers.setFirstNumber(GetPeer<int>(peer, PeerField(peer, "first_number")));
    numbers.setPrefix(GetPeer<std::string>(peer, PeerField(peer, "prefix")));
    return numbers;
  } else if constexpr (kIsSequence<T>) {
    // Makes all elements at once, default-constructed, and then fills each in place, so that index
    // i of the peer becomes index i of the sequence.
    T sequence(static_cast<std::size_t>(reflection->FieldSize(message, &field)));
    for (std::size_t i = 0; i < sequence.size(); ++i) {
      FromPeer(reflection->GetRepeatedMessage(message, &field, static_cast<int>(i)), sequence[i]);
    }
    return sequence;
  } else {
    // FromPeer sets only what the peer holds, so the record has to start out default-constructed
    // for absent fields to stay absent.
    T record;
    FromPeer(reflection->GetMessage(message, &field), record);
    return record;
  }
}

// Pastes the row's kind onto the macro name, so a row of kind Required expands
// JOBSPECI_BENCH_TO_PEER_Required. A kind with no such macro breaks the build.
#define JOBSPECI_BENCH_TO_PEER(kind, name, Stem, T) JOBSPECI_BENCH_TO_PEER_##kind(name, Stem)
#define JOBSPECI_BENCH_TO_PEER_Optional(name, Stem) \
  if (record.has##Stem()) SetPeer(message, PeerField(message, #name), record.get##Stem());
// Secret values are copied in full like optional ones; otherwise the record read back could not
// equal the original.
#define JOBSPECI_BENCH_TO_PEER_Secret JOBSPECI_BENCH_TO_PEER_Optional
// Set without a check, even at a default value. As the schema gives each singular field presence,
// a required int of 0 is still serialized, with its tag and a zero byte.
#define JOBSPECI_BENCH_TO_PEER_Required(name, Stem) \
  SetPeer(message, PeerField(message, #name), record.get##Stem());
// Declaring `field` inside the if keeps it local to the row, so the rows can follow one another in
// a single function body. A required row is read even when the peer lacks it; the resulting
// default then has to pass the equality check of the pool.
#define JOBSPECI_BENCH_FROM_PEER(kind, name, Stem, T)                                      \
  if (const FieldDescriptor& field = PeerField(message, #name);                            \
      detail::FieldKind::kind == detail::FieldKind::Required || PeerHas(message, field)) { \
    record.set##Stem(GetPeer<T>(message, field));                                          \
  }
// Each row adds one term, so a table of three rows expands to 0 +1 +1 +1, which is 3.
#define JOBSPECI_BENCH_ROW_COUNT(kind, name, Stem, T) +1
// Rows takes a pointer only to select the overload of its record; it never reads through it, so
// callers pass a typed null.
#define JOBSPECI_BENCH_DEFINE_CONVERSIONS(Record, FIELDS)                                    \
  void ToPeer(const Record& record, Message& message) { FIELDS(JOBSPECI_BENCH_TO_PEER) }     \
  void FromPeer(const Message& message, Record& record) { FIELDS(JOBSPECI_BENCH_FROM_PEER) } \
  constexpr int Rows(const Record*) { return 0 FIELDS(JOBSPECI_BENCH_ROW_COUNT); }
#define JOBSPECI_RECORD_ROW(Record, FIELDS) JOBSPECI_BENCH_DEFINE_CONVERSIONS(Record, FIELDS)
#include "jobspeci/internal/record_list.def"
#undef JOBSPECI_BENCH_DEFINE_CONVERSIONS

// The peers of one subject's pool, with copies apart in memory and their serialized bytes.
template <class Record>
struct PeerPool {
  using Peer = typename PeerOf<Record>::type;
  // The messages, copies and serialized bytes share the index of the record in its pool.
  std::vector<Peer> messages;
  // Equal compares against these, so that it reads two separate objects rather than one message
  // with itself.
  std::vector<Peer> copies;
  std::vector<std::string> serialized;
  // Belongs to the pool rather than to one benchmark: the operations of a subject, arena ones
  // included, pass the same cursor to Measure, and a rebuilt pool starts at 0 again.
  std::size_t cursor = 0;
};

// The statics exist once per record type, not per subject. Two subjects of the same type therefore
// share the slot, and pool_subject tells whose messages it holds.
template <class Record>
PeerPool<Record>& PeerPoolFor(std::size_t subject) {
  using Peer = typename PeerOf<Record>::type;
  static std::unique_ptr<PeerPool<Record>> pool;
  static std::size_t pool_subject = 0;
  // The comma expression runs the registration once, when this function is first called. The
  // callback needs no capture because the pool is static.
  static const bool released_on_leaving = (OnLeavingSubject([] { pool.reset(); }), true);
  static_cast<void>(released_on_leaving);
  const Pool<Record>& values = PoolFor<Record>(subject);
  if (pool && pool_subject == subject) return *pool;

  Subject& facts = Subjects()[subject];
  // Finds a message field that no row fills. The opposite case, a row without a field, is caught
  // by PeerField.
  if (Peer::descriptor()->field_count() != Rows(static_cast<const Record*>(nullptr))) {
    Fail("the peer " + Peer::descriptor()->full_name() + " has not one field per row");
  }
  // Filled aside and moved into the static slot only after each value has passed its checks.
  auto built = std::make_unique<PeerPool<Record>>();
  built->messages.resize(values.values.size());
  double total = 0;
  for (std::size_t i = 0; i < values.values.size(); ++i) {
    ToPeer(values.values[i], built->messages[i]);
    built->serialized.push_back(built->messages[i].SerializeAsString());
    total += static_cast<double>(built->serialized.back().size());
    // The check starts from the serialized bytes, not from the message in memory, so it covers the
    // very input that Decode is measured on.
    Peer parsed;
    Record back;
    if (!parsed.ParseFromString(built->serialized.back())) {
      Fail(facts.name + ": the peer of value " + std::to_string(i) + " does not parse");
    }
    FromPeer(parsed, back);
    if (!(back == values.values[i])) {
      Fail(facts.name + ": the peer of value " + std::to_string(i) +
           " does not hold the same values as the record:\n  record: " +
           values.values[i].toString() + "\n  peer:   " + back.toString());
    }
  }
  // Taken once all messages are filled. Copying the vector copies each message deeply, nested
  // messages and texts included.
  built->copies = built->messages;
  // The mean size per value: two messages of 100 and 140 bytes give 120. The pool has to hold at
  // least one value.
  facts.protobuf_bytes = total / static_cast<double>(values.values.size());
  pool = std::move(built);
  pool_subject = subject;
  return *pool;
}

// The peer's JSON: field names as the tables write them, like jobspeci's, and every text as
// base64, since the peer's texts are bytes.
google::protobuf::util::JsonPrintOptions PeerJsonOptions() {
  google::protobuf::util::JsonPrintOptions options;
  // Without this the printer would turn names such as first_number into firstNumber, and the texts
  // would differ from jobspeci's in their keys.
  options.preserve_proto_field_names = true;
  return options;
}

// The JSON texts of one subject's peers, each checked to parse back into a message that holds
// the values of its record.
template <class Record>
struct PeerJsonPool {
  std::vector<std::string> texts;
  std::size_t cursor = 0;
};

// Builds on PeerPoolFor, so the messages have already passed the binary round trip before their
// JSON is written.
template <class Record>
PeerJsonPool<Record>& PeerJsonPoolFor(std::size_t subject) {
  using Peer = typename PeerOf<Record>::type;
  static std::unique_ptr<PeerJsonPool<Record>> pool;
  static std::size_t pool_subject = 0;
  static const bool released_on_leaving = (OnLeavingSubject([] { pool.reset(); }), true);
  static_cast<void>(released_on_leaving);
  const PeerPool<Record>& peers = PeerPoolFor<Record>(subject);
  if (pool && pool_subject == subject) return *pool;

  Subject& facts = Subjects()[subject];
  const std::vector<Record>& values = PoolFor<Record>(subject).values;
  auto built = std::make_unique<PeerJsonPool<Record>>();
  double total = 0;
  for (std::size_t i = 0; i < peers.messages.size(); ++i) {
    std::string text;
    Peer parsed;
    Record back;
    // The order matters: the text is parsed only if writing it succeeded.
    if (!google::protobuf::util::MessageToJsonString(peers.messages[i], &text, PeerJsonOptions())
             .ok() ||
        !google::protobuf::util::JsonStringToMessage(text, &parsed).ok()) {
      Fail(facts.name + ": the peer of value " + std::to_string(i) + " has no JSON that parses");
    }
    FromPeer(parsed, back);
    // Compared with the original record rather than the message, so a value lost on the way
    // through JSON shows up here.
    if (!(back == values[i])) {
      Fail(facts.name + ": the JSON of the peer of value " + std::to_string(i) +
           " does not hold the values of the record");
    }
    // The size is added before the text is moved away on the next line.
    total += static_cast<double>(text.size());
    built->texts.push_back(std::move(text));
  }
  facts.protobuf_json_bytes = total / static_cast<double>(peers.messages.size());
  pool = std::move(built);
  pool_subject = subject;
  return *pool;
}

template <class Record>
void MeasurePeerJson(benchmark::State& state, std::size_t subject, Operation operation) {
  using Peer = typename PeerOf<Record>::type;
  // Fetched before Measure is called, so building and checking the pools stays out of the measured
  // calls. The JSON operations advance a cursor of their own.
  PeerJsonPool<Record>& json = PeerJsonPoolFor<Record>(subject);
  const std::vector<Peer>& messages = PeerPoolFor<Record>(subject).messages;
  const std::size_t size = messages.size();
  const google::protobuf::util::JsonPrintOptions options = PeerJsonOptions();
  switch (operation) {
    case Operation::kToJson:
      Measure(state, size, json.cursor, true, [&](std::size_t i) {
        std::string text;
        const bool written =
            google::protobuf::util::MessageToJsonString(messages[i], &text, options).ok();
        benchmark::DoNotOptimize(written);
        benchmark::DoNotOptimize(text.data());
        return text.size();
      });
      break;
    case Operation::kFromJson:
      // The message is made and destroyed inside the call, so both belong to the cost of the
      // operation.
      Measure(state, size, json.cursor, true, [&](std::size_t i) {
        Peer parsed;
        const bool read = google::protobuf::util::JsonStringToMessage(json.texts[i], &parsed).ok();
        benchmark::DoNotOptimize(read);
        benchmark::DoNotOptimize(parsed);
        return json.texts[i].size();
      });
      break;
    default:
      Fail("not a JSON operation");
  }
  ReportPerRange(state, Subjects()[subject]);
}

// The lambdas return the bytes they handled and pass true to Measure; Copy and Equal, which have
// no byte count to give, return 0 and pass false.
template <class Record>
void MeasurePeer(benchmark::State& state, std::size_t subject, Operation operation) {
  using Peer = typename PeerOf<Record>::type;
  PeerPool<Record>& pool = PeerPoolFor<Record>(subject);
  const std::vector<Peer>& messages = pool.messages;
  const std::size_t size = messages.size();
  switch (operation) {
    case Operation::kSizeOf:
      Measure(state, size, pool.cursor, true, [&](std::size_t i) {
        const std::size_t bytes = messages[i].ByteSizeLong();
        benchmark::DoNotOptimize(bytes);
        return bytes;
      });
      break;
    case Operation::kEncode:
      // A new string for each call, so growing its buffer is part of the figure, unlike in the
      // case that follows.
      Measure(state, size, pool.cursor, true, [&](std::size_t i) {
        std::string bytes;
        messages[i].SerializeToString(&bytes);
        benchmark::DoNotOptimize(bytes.data());
        return bytes.size();
      });
      break;
    case Operation::kEncodeWithRoom: {
      // One string serialized into again and again: it keeps its capacity.
      std::string bytes;
      // The string is captured by reference and outlives the calls, so it allocates only when a
      // message is larger than its capacity.
      Measure(state, size, pool.cursor, true, [&](std::size_t i) {
        messages[i].SerializeToString(&bytes);
        benchmark::DoNotOptimize(bytes.data());
        return bytes.size();
      });
      break;
    }
    case Operation::kDecode:
      Measure(state, size, pool.cursor, true, [&](std::size_t i) {
        const std::string& bytes = pool.serialized[i];
        Peer parsed;
        // ParseFromArray takes an int length, so a single serialized value has to stay below 2
        // GiB.
        const bool parsed_all = parsed.ParseFromArray(bytes.data(), static_cast<int>(bytes.size()));
        benchmark::DoNotOptimize(parsed_all);
        benchmark::DoNotOptimize(parsed);
        return bytes.size();
      });
      break;
    case Operation::kCopy:
      Measure(state, size, pool.cursor, false, [&](std::size_t i) {
        Peer copy(messages[i]);
        benchmark::DoNotOptimize(copy);
        return 0;
      });
      break;
    case Operation::kEqual:
      // The two messages hold equal values, so the comparison cannot stop early at a difference.
      Measure(state, size, pool.cursor, false, [&](std::size_t i) {
        const bool equal =
            google::protobuf::util::MessageDifferencer::Equals(messages[i], pool.copies[i]);
        benchmark::DoNotOptimize(equal);
        return 0;
      });
      break;
    case Operation::kText:
      Measure(state, size, pool.cursor, true, [&](std::size_t i) {
        const std::string text = messages[i].ShortDebugString();
        benchmark::DoNotOptimize(text.data());
        return text.size();
      });
      break;
    // Named one by one instead of under a default, so that a compiler warning about unhandled
    // enumerators can point here when an Operation is added.
    case Operation::kToJson:    // registered to MeasurePeerJson
    case Operation::kFromJson:  // likewise
    case Operation::kCopyFloor:
    case Operation::kLess:
    case Operation::kMemcpy:
      Fail("the peer has no such operation");
  }
  ReportPerRange(state, Subjects()[subject]);
}

// The peer's Decode and copy into a message on a fresh arena, made and freed with each operation
// as the message of MeasurePeer is.
template <class Record>
void MeasurePeerArena(benchmark::State& state, std::size_t subject, Operation operation) {
  using Peer = typename PeerOf<Record>::type;
  using google::protobuf::Arena;
  PeerPool<Record>& pool = PeerPoolFor<Record>(subject);
  const std::vector<Peer>& messages = pool.messages;
  const std::size_t size = messages.size();
  switch (operation) {
    case Operation::kDecode:
      Measure(state, size, pool.cursor, true, [&](std::size_t i) {
        const std::string& bytes = pool.serialized[i];
        // The arena owns the message and frees it on leaving the lambda, so the pointer must be
        // neither deleted nor kept.
        Arena arena;
        Peer* parsed = Arena::CreateMessage<Peer>(&arena);
        const bool parsed_all =
            parsed->ParseFromArray(bytes.data(), static_cast<int>(bytes.size()));
        benchmark::DoNotOptimize(parsed_all);
        benchmark::DoNotOptimize(parsed);
        return bytes.size();
      });
      break;
    case Operation::kCopy:
      Measure(state, size, pool.cursor, false, [&](std::size_t i) {
        Arena arena;
        Peer* copy = Arena::CreateMessage<Peer>(&arena);
        // The source lives outside the arena, so its contents have to be copied into the new
        // message.
        copy->CopyFrom(messages[i]);
        benchmark::DoNotOptimize(copy);
        return 0;
      });
      break;
    default:
      Fail("the peer has no such operation on an arena");
  }
  ReportPerRange(state, Subjects()[subject]);
}

}  // namespace

void RegisterPeerBenchmarks(std::size_t subject) {
  // The callback gets a pointer whose type alone matters: Record is taken from it, and its value
  // is not used.
  WithRecordType(Subjects()[subject], [subject](auto* record_type) {
    using Record = std::remove_pointer_t<decltype(record_type)>;
    for (const Operation operation : kOperations) {
      // An empty name marks an operation that this library does not have. The names have to leave
      // out whatever MeasurePeer answers with Fail.
      if (*OperationName(Library::kProtobuf, operation) == '\0') continue;
      AddBenchmark(Library::kProtobuf, operation, subject,
                   [subject, operation](benchmark::State& state) {
                     // Subject and operation are captured by value, because the benchmark runs
                     // after this loop and this function have ended.
                     MeasurePeer<Record>(state, subject, operation);
                   });
    }
    // These are the two cases MeasurePeerArena handles; an operation added here needs a case
    // there.
    for (const Operation operation : {Operation::kDecode, Operation::kCopy}) {
      AddBenchmark(Library::kProtobufArena, operation, subject,
                   [subject, operation](benchmark::State& state) {
                     MeasurePeerArena<Record>(state, subject, operation);
                   });
    }
#ifdef JOBSPECI_BENCH_JSON
    // The JSON operations have to be registered here and not through the first loop, since
    // MeasurePeer stops the run on them.
    for (const Operation operation : kJsonOperations) {
      AddBenchmark(Library::kProtobuf, operation, subject,
                   [subject, operation](benchmark::State& state) {
                     MeasurePeerJson<Record>(state, subject, operation);
                   });
    }
#endif
  });
}

std::string PeerDescription() {
  // GOOGLE_PROTOBUF_VERSION is a single number fixed by the headers at build time; VersionString
  // turns it into the dotted form.
  return "memcpy, and protobuf " +
         google::protobuf::internal::VersionString(GOOGLE_PROTOBUF_VERSION) +
         " with messages from peer-schema";
}

}  // namespace jobspeci_bench
