// The speed of the record operations on a full ticket (every field assigned at every depth) and
// on a default one. Each figure is read as a ratio against a baseline of the same run:
//   - CopyTicket: a deep copy, the cost of holding the ticket at all;
//   - *ThroughAccessors: SizeOf and Encode written the plain way, through has, get and the
//     by-value marshallers, which copies every text, nested record and sequence on the way.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "jobspeci/jobspeci.h"
#include "records/record_impl.h"
#include "support/sample_records.h"

namespace {

using namespace zarn::iface::jobspeci;
namespace linkio = zarn::proglibs::linkio;
namespace colorprefs = zarn::iface::colorprefs;
namespace pagemarks = zarn::iface::pagemarks;

const TicketSettings& FullTicket() {
  static const TicketSettings ticket = jobspeci_test::FullRecord<TicketSettings>();
  return ticket;
}

const std::vector<std::uint8_t>& FullTicketBytes() {
  static const std::vector<std::uint8_t> bytes = [] {
    auto stream = std::make_shared<ByteStream>();
    TicketSettingsMarshaller::Encode(stream, FullTicket(), nullptr, nullptr);
    return stream->Bytes();
  }();
  return bytes;
}

// The plain way: every value through its public get accessor and its marshaller's by-value
// interface.
struct ThroughAccessors {
  template <class T>
  static int SizeOf(const T& value) {
    if constexpr (std::is_same_v<T, bool>) {
      return linkio::BoolMarshaller::SizeOf(value);
    } else if constexpr (std::is_same_v<T, int>) {
      return linkio::IntMarshaller::SizeOf(value);
    } else if constexpr (std::is_same_v<T, std::string>) {
      return linkio::StringMarshaller::SizeOf(value);
    } else if constexpr (std::is_same_v<T, pagemarks::PageNumberSettings>) {
      return pagemarks::PageNumberSettingsMarshaller::SizeOf(value);
    } else if constexpr (std::is_enum_v<T>) {
      return 4;
    } else if constexpr (jobspeci_test::kIsSequence<T>) {
      int size = 4;
      for (const auto& element : value) size += SizeOf(element);
      return size;
    } else {
      return SizeOfRecord(value);
    }
  }

  template <class T>
  static void Encode(const std::shared_ptr<ByteStream>& stream, const T& value) {
    if constexpr (std::is_same_v<T, bool>) {
      linkio::BoolMarshaller::Encode(stream, value, nullptr);
    } else if constexpr (std::is_same_v<T, int>) {
      linkio::IntMarshaller::Encode(stream, value, nullptr);
    } else if constexpr (std::is_same_v<T, std::string>) {
      linkio::StringMarshaller::Encode(stream, value, nullptr);
    } else if constexpr (std::is_same_v<T, pagemarks::PageNumberSettings>) {
      pagemarks::PageNumberSettingsMarshaller::Encode(stream, value, nullptr, nullptr);
    } else if constexpr (std::is_enum_v<T>) {
      EnumerationMarshaller<T>::Encode(stream, value, nullptr);
    } else if constexpr (jobspeci_test::kIsSequence<T>) {
      const auto count = static_cast<std::int32_t>(value.size());
      stream->Write(&count, 4);
      for (const auto& element : value) Encode(stream, element);
    } else {
      EncodeRecord(stream, value);
    }
  }

#define JOBSPECI_BENCH_SIZE(kind, name, Stem, T) JOBSPECI_BENCH_SIZE_##kind(Stem)
#define JOBSPECI_BENCH_SIZE_Optional(Stem) \
  size += 1 + (record.has##Stem() ? SizeOf(record.get##Stem()) : 0);
#define JOBSPECI_BENCH_SIZE_Secret JOBSPECI_BENCH_SIZE_Optional
#define JOBSPECI_BENCH_SIZE_Required(Stem) size += SizeOf(record.get##Stem());
#define JOBSPECI_BENCH_ENCODE(kind, name, Stem, T) JOBSPECI_BENCH_ENCODE_##kind(Stem)
#define JOBSPECI_BENCH_ENCODE_Optional(Stem)             \
  {                                                      \
    const std::uint8_t presence = record.has##Stem();    \
    stream->Write(&presence, 1);                         \
    if (presence) Encode(stream, record.get##Stem());    \
  }
#define JOBSPECI_BENCH_ENCODE_Secret JOBSPECI_BENCH_ENCODE_Optional
#define JOBSPECI_BENCH_ENCODE_Required(Stem) Encode(stream, record.get##Stem());
#define JOBSPECI_BENCH_RECORD(Record, FIELDS)                                              \
  static int SizeOfRecord(const Record& record) {                                          \
    int size = 0;                                                                          \
    FIELDS(JOBSPECI_BENCH_SIZE)                                                            \
    return size;                                                                           \
  }                                                                                        \
  static void EncodeRecord(const std::shared_ptr<ByteStream>& stream, const Record& record) { \
    FIELDS(JOBSPECI_BENCH_ENCODE)                                                          \
  }
  JOBSPECI_FOR_EACH_RECORD(JOBSPECI_BENCH_RECORD)
};

void CopyTicket(benchmark::State& state) {
  for (auto _ : state) {
    TicketSettings copy = FullTicket();
    benchmark::DoNotOptimize(copy);
  }
}
BENCHMARK(CopyTicket);

void SizeOfTicket(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(TicketSettingsMarshaller::SizeOf(FullTicket()));
}
BENCHMARK(SizeOfTicket);

void SizeOfTicketThroughAccessors(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(ThroughAccessors::SizeOf(FullTicket()));
}
BENCHMARK(SizeOfTicketThroughAccessors);

template <class EncodeFunction>
void RunEncode(benchmark::State& state, EncodeFunction encode) {
  const auto handler = std::make_shared<ConnectionHandler>();
  const auto brokers = MakeInterfaceBrokers();
  for (auto _ : state) {
    auto stream = std::make_shared<ByteStream>();
    encode(stream, handler, brokers);
    benchmark::DoNotOptimize(stream->Bytes().data());
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * FullTicketBytes().size()));
}

void EncodeTicket(benchmark::State& state) {
  RunEncode(state, [](const auto& stream, const auto& handler, const auto& brokers) {
    TicketSettingsMarshaller::Encode(stream, FullTicket(), handler, brokers);
  });
}
BENCHMARK(EncodeTicket);

void EncodeTicketThroughAccessors(benchmark::State& state) {
  RunEncode(state, [](const auto& stream, const auto&, const auto&) {
    ThroughAccessors::Encode(stream, FullTicket());
  });
}
BENCHMARK(EncodeTicketThroughAccessors);

void DecodeTicket(benchmark::State& state) {
  const auto handler = std::make_shared<ConnectionHandler>();
  const auto brokers = MakeInterfaceBrokers();
  for (auto _ : state) {
    auto stream = std::make_shared<ByteStream>(FullTicketBytes());
    benchmark::DoNotOptimize(TicketSettingsMarshaller::Decode(stream, handler, brokers));
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * FullTicketBytes().size()));
}
BENCHMARK(DecodeTicket);

void TicketText(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(FullTicket().toString());
}
BENCHMARK(TicketText);

void DefaultUncategorizedText(benchmark::State& state) {
  const UncategorizedSettings misc;
  for (auto _ : state) benchmark::DoNotOptimize(misc.toString());
}
BENCHMARK(DefaultUncategorizedText);

// Equal tickets: the comparison walks every field at every depth.
void CompareEqualTickets(benchmark::State& state) {
  const TicketSettings copy = FullTicket();
  for (auto _ : state) {
    benchmark::DoNotOptimize(copy == FullTicket());
    benchmark::DoNotOptimize(copy < FullTicket());
  }
}
BENCHMARK(CompareEqualTickets);

void FromStringLastFormat(benchmark::State& state) {
  const std::string name = "FORMAT_SIZE_320X488";
  for (auto _ : state) benchmark::DoNotOptimize(FromString<Format>(name));
}
BENCHMARK(FromStringLastFormat);

}  // namespace

BENCHMARK_MAIN();
