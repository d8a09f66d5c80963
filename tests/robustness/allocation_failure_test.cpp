// Every allocation an operation makes is made to fail in turn: the operation must give up with
// std::bad_alloc, release everything it had allocated, and leave its inputs as they were.
//
// The records are full ones (every field assigned at every depth, each sequence holding two
// elements) whose texts are long enough to need storage of their own. The allocation points per
// operation (N) that this walks, with libstdc++; the test prints what it measures:
//
//   record                  copy construction  copy assignment  all-fields constructor
//   MediaSettings                   4                 4                   1
//   FinishingSettings               1                 1                   1
//   UncategorizedSettings          19                19                   1
//   PageRangeSettings              25                25                   1
//   TrayConfiguration               5                 5                   2
//   TicketSettings                 97                97                   1
//
//   Decode of a full ticket 97, Encode 9 (the block its bytes are written into among them),
//   toString 1 (its text, sized beforehand).
//
// The all-fields constructor allocates the implementation object alone (TrayConfiguration also
// its default media), since every argument is moved in.
#include <cstddef>
#include <functional>
#include <iostream>
#include <memory>
#include <new>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "jobspeci/internal/source_macros.inc"
#include "support/allocation_counter.h"
#include "support/sample_records.h"

namespace jobspeci_test {
namespace {

namespace detail = zarn::iface::jobspeci::detail;

// One run of an operation. A run checks by itself what a failure must leave unchanged, and may
// rethrow after checking.
using OperationRun = std::function<void()>;

// One operation under test. `prepare` makes the inputs of one run, which are not under test, and
// returns the run, which owns them; everything the run owns is released when it is destroyed.
struct Operation {
  std::string name;
  std::function<OperationRun()> prepare;
};

std::ostream& operator<<(std::ostream& os, const Operation& operation) {
  return os << operation.name;
}

// --- Records whose texts live on the heap ---------------------------------------------------

// The texts of FullRecord are short enough to be kept inside the string object; lengthened, each
// text is an allocation point of its own wherever it is copied.
template <class T>
void Lengthen(T& /*value*/) {}
void Lengthen(std::string& text) { text += " and enough more to need storage of its own"; }
void Lengthen(pagemarks::PageNumberSettings& value) {
  std::string prefix = value.getPrefix();
  Lengthen(prefix);
  value.setPrefix(std::move(prefix));
}
#define JOBSPECI_TEST_DECLARE_LENGTHEN(Record, FIELDS) void Lengthen(Record& record);
#define JOBSPECI_RECORD_ROW(Record, FIELDS) JOBSPECI_TEST_DECLARE_LENGTHEN(Record, FIELDS)
#include "jobspeci/internal/record_list.def"
#undef JOBSPECI_TEST_DECLARE_LENGTHEN
template <class T>
void Lengthen(std::vector<T>& sequence) {
  for (T& element : sequence) Lengthen(element);
}

#define JOBSPECI_TEST_LENGTHEN_FIELD(kind, name, Stem, T) \
  {                                                       \
    T value = record.get##Stem();                         \
    Lengthen(value);                                      \
    record.set##Stem(std::move(value));                   \
  }
#define JOBSPECI_TEST_DEFINE_LENGTHEN(Record, FIELDS) \
  void Lengthen(Record& record) { FIELDS(JOBSPECI_TEST_LENGTHEN_FIELD) }
#define JOBSPECI_RECORD_ROW(Record, FIELDS) JOBSPECI_TEST_DEFINE_LENGTHEN(Record, FIELDS)
#include "jobspeci/internal/record_list.def"
#undef JOBSPECI_TEST_DEFINE_LENGTHEN
#undef JOBSPECI_TEST_LENGTHEN_FIELD

// FullRecord with every text, at every depth, lengthened.
template <class Record>
Record LongRecord(int seed) {
  Record record = FullRecord<Record>(seed);
  Lengthen(record);
  return record;
}

// --- The operations ------------------------------------------------------------------------

template <class Record>
Operation CopyConstruction(const std::string& record_name) {
  return {"CopyConstruction_" + record_name, [] {
            auto source = std::make_shared<const Record>(LongRecord<Record>(1));
            return [source] { EXPECT_EQ(Record(*source), *source); };
          }};
}

template <class Record>
Operation CopyAssignment(const std::string& record_name) {
  return {"CopyAssignment_" + record_name, [] {
            auto source = std::make_shared<const Record>(LongRecord<Record>(1));
            auto target = std::make_shared<Record>(LongRecord<Record>(500));
            auto before = std::make_shared<const Record>(*target);
            return [source, target, before] {
              try {
                *target = *source;
                EXPECT_EQ(*target, *source);
              } catch (const std::bad_alloc&) {
                EXPECT_EQ(*target, *before) << "a failed copy assignment changed its target";
                throw;
              }
            };
          }};
}

// The arguments of a record's all-fields constructor, one member per field, taken from a record
// beforehand; Construct moves them in, so that what is measured is the constructor.
template <class Record>
struct ConstructorArguments;

#define JOBSPECI_TEST_ARGUMENT(kind, name, Stem, T) \
  detail::FieldStorage<detail::FieldKind::kind, T> name;
#define JOBSPECI_TEST_TAKE_ARGUMENT(kind, name, Stem, T) name = source.get##Stem();
#define JOBSPECI_TEST_MOVE_ARGUMENT(kind, name, Stem, T) , std::move(name)
#define JOBSPECI_TEST_DEFINE_ARGUMENTS(Record, FIELDS)                         \
  template <>                                                                  \
  struct ConstructorArguments<Record> {                                        \
    FIELDS(JOBSPECI_TEST_ARGUMENT)                                             \
    explicit ConstructorArguments(const Record& source){                       \
        FIELDS(JOBSPECI_TEST_TAKE_ARGUMENT)} Record Construct() {              \
      return Record(JOBSPECI_DROP_FIRST(FIELDS(JOBSPECI_TEST_MOVE_ARGUMENT))); \
    }                                                                          \
  };
#define JOBSPECI_RECORD_ROW(Record, FIELDS) JOBSPECI_TEST_DEFINE_ARGUMENTS(Record, FIELDS)
#include "jobspeci/internal/record_list.def"
#undef JOBSPECI_TEST_DEFINE_ARGUMENTS
#undef JOBSPECI_TEST_MOVE_ARGUMENT
#undef JOBSPECI_TEST_TAKE_ARGUMENT
#undef JOBSPECI_TEST_ARGUMENT

template <class Record>
Operation AllFieldsConstruction(const std::string& record_name) {
  return {"AllFieldsConstructor_" + record_name, [] {
            auto arguments = std::make_shared<ConstructorArguments<Record>>(LongRecord<Record>(1));
            return [arguments] { const Record record = arguments->Construct(); };
          }};
}

const TicketSettings& FullTicket() {
  static const TicketSettings ticket = LongRecord<TicketSettings>(1);
  return ticket;
}

const std::vector<std::uint8_t>& FullTicketBytes() {
  static const std::vector<std::uint8_t> bytes = [] {
    auto stream = std::make_shared<ByteStream>();
    TicketSettingsMarshaller::Encode(stream, FullTicket(), nullptr, MakeInterfaceBrokers());
    return stream->Bytes();
  }();
  return bytes;
}

Operation DecodeTicket() {
  return {"Decode_TicketSettings", [] {
            auto stream = std::make_shared<ByteStream>(FullTicketBytes());
            auto brokers = MakeInterfaceBrokers();
            return [stream, brokers] {
              TicketSettings ticket = TicketSettingsMarshaller::Decode(stream, nullptr, brokers);
            };
          }};
}

Operation EncodeTicket() {
  return {"Encode_TicketSettings", [] {
            auto stream = std::make_shared<ByteStream>();
            auto brokers = MakeInterfaceBrokers();
            return [stream, brokers] {
              TicketSettingsMarshaller::Encode(stream, FullTicket(), nullptr, brokers);
            };
          }};
}

Operation TicketText() {
  return {"ToString_TicketSettings", [] {
            auto expected = std::make_shared<const std::string>(FullTicket().toString());
            // A text cut short by a failed allocation must never pass for the whole one.
            return [expected] { EXPECT_EQ(FullTicket().toString(), *expected); };
          }};
}

std::vector<Operation> AllOperations() {
  std::vector<Operation> operations;
#define JOBSPECI_TEST_RECORD_OPERATIONS(Record, FIELDS)    \
  operations.push_back(CopyConstruction<Record>(#Record)); \
  operations.push_back(CopyAssignment<Record>(#Record));   \
  operations.push_back(AllFieldsConstruction<Record>(#Record));
#define JOBSPECI_RECORD_ROW(Record, FIELDS) JOBSPECI_TEST_RECORD_OPERATIONS(Record, FIELDS)
#include "jobspeci/internal/record_list.def"
#undef JOBSPECI_TEST_RECORD_OPERATIONS
  operations.push_back(DecodeTicket());
  operations.push_back(EncodeTicket());
  operations.push_back(TicketText());
  return operations;
}

// --- The walk over the allocation points ---------------------------------------------------

class AllocationFailureTest : public ::testing::TestWithParam<Operation> {
 protected:
  void SetUp() override {
    // The records and bytes that the operations share are made before anything is counted.
    FullTicket();
    FullTicketBytes();
  }
};

TEST_P(AllocationFailureTest, FailsCleanlyAtEveryPoint) {
  const Operation& operation = GetParam();
  AllocationCounter counter;

  // A run without failures: how many allocations it makes, and that it releases them all.
  std::size_t points = 0;
  {
    const long before = counter.live();
    {
      OperationRun run = operation.prepare();
      const std::size_t start = counter.allocations();
      run();
      points = counter.allocations() - start;
    }
    EXPECT_EQ(counter.live(), before) << "a run without failures leaked";
  }
  ASSERT_GT(points, 0u) << "the operation allocates nothing, so nothing can fail";
  std::cout << "[ points   ] " << operation.name << ": " << points << " allocations\n";

  for (std::size_t k = 1; k <= points; ++k) {
    SCOPED_TRACE("allocation " + std::to_string(k) + " of " + std::to_string(points));
    const long before = counter.live();
    {
      OperationRun run = operation.prepare();
      counter.FailAt(k);
      try {
        run();
        ADD_FAILURE() << "the failed allocation did not reach the caller";
      } catch (const std::bad_alloc&) {
      } catch (...) {
        ADD_FAILURE() << "an exception other than std::bad_alloc";
      }
      counter.FailAt(0);
    }
    EXPECT_EQ(counter.live(), before) << "memory leaked when allocation " << k << " failed";
  }
}

INSTANTIATE_TEST_SUITE_P(Operations, AllocationFailureTest, ::testing::ValuesIn(AllOperations()),
                         [](const ::testing::TestParamInfo<Operation>& param) {
                           return param.param.name;
                         });

}  // namespace
}  // namespace jobspeci_test
