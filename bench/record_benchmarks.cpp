// The speed of the record operations on a full ticket (every field assigned at every depth) and
// on a default one. Each figure is read as a ratio against a baseline of the same run:
//   - CopyTicket: a deep copy, the cost of holding the ticket at all;
//   - *ThroughAccessors: SizeOf and Encode written the plain way (support/plain_marshalling.h),
//     through has, get and the by-value marshallers, which copies every text, nested record and
//     sequence on the way.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "jobspeci/jobspeci.h"
#include "support/plain_marshalling.h"
#include "support/sample_records.h"

namespace {

using namespace zarn::iface::jobspeci;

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
  for (auto _ : state) benchmark::DoNotOptimize(jobspeci_test::plain::SizeOf(FullTicket()));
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
    jobspeci_test::plain::Encode(stream, FullTicket());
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

// Diff of equal tickets walks every field at every depth and finds nothing; of a full ticket and
// a default one, it writes an entry for each field.
void DiffEqualTickets(benchmark::State& state) {
  const TicketSettings copy = FullTicket();
  for (auto _ : state) benchmark::DoNotOptimize(Diff(copy, FullTicket()));
}
BENCHMARK(DiffEqualTickets);

void DiffFullAndDefaultTickets(benchmark::State& state) {
  const TicketSettings empty;
  for (auto _ : state) benchmark::DoNotOptimize(Diff(FullTicket(), empty));
}
BENCHMARK(DiffFullAndDefaultTickets);

// The same walk with paths to follow: a top field and a field of every element left out.
void DiffEqualTicketsLeavingFieldsOut(benchmark::State& state) {
  const TicketSettings copy = FullTicket();
  const DiffOptions options{{"hostname", "page_program[*].media.media_weight"}, {}};
  for (auto _ : state) benchmark::DoNotOptimize(Diff(copy, FullTicket(), options));
}
BENCHMARK(DiffEqualTicketsLeavingFieldsOut);

// The accessors on the hot path of every caller: has, get and getOrDefault of an assigned
// field, set and clear.
void ReadAssignedFields(benchmark::State& state) {
  const MediaSettings media = jobspeci_test::FullRecord<MediaSettings>();
  for (auto _ : state) {
    benchmark::DoNotOptimize(media.hasMediaWeight());
    benchmark::DoNotOptimize(media.getMediaWeight());
    benchmark::DoNotOptimize(media.getOrDefaultMediaPosition(0));
    benchmark::DoNotOptimize(media.getPreferredFeedEdge());
  }
}
BENCHMARK(ReadAssignedFields);

void SetAndClearFields(benchmark::State& state) {
  MediaSettings media;
  int weight = 0;
  for (auto _ : state) {
    media.setMediaWeight(++weight);
    media.setOriented(true);
    media.clearOriented();
    benchmark::DoNotOptimize(media);
  }
}
BENCHMARK(SetAndClearFields);

void FromStringLastFormat(benchmark::State& state) {
  const std::string name = "FORMAT_SIZE_320X488";
  for (auto _ : state) benchmark::DoNotOptimize(FromString<Format>(name));
}
BENCHMARK(FromStringLastFormat);

}  // namespace
