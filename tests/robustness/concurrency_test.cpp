// Records used from many threads at once: each thread builds, copies, compares, renders and
// exchanges records of its own while all of them read one shared ticket that nobody changes, and
// reports raised on many threads all reach the one capture that is alive. Meant to be run under
// ThreadSanitizer as well; every result is checked inside the thread that made it.
#include <atomic>
#include <cstdint>
#include <memory>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "diaglib/diaglib.h"
#include "support/sample_records.h"

namespace jobspeci_test {
namespace {

namespace linkio = zarn::proglibs::linkio;

constexpr int kThreads = 8;

// What one thread found wrong: how many checks failed and the first of them, to be reported by
// the main thread.
struct ThreadFindings {
  int failures = 0;
  std::string first;

  void Check(bool ok, const std::string& what) {
    if (ok) return;
    if (failures++ == 0) first = what;
  }
};

// Runs body(thread_index, findings) on kThreads threads started together, then reports what each
// thread found.
template <class Body>
void RunOnThreads(Body body) {
  std::vector<ThreadFindings> findings(kThreads);
  std::atomic<int> ready{0};
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([&, t] {
      // Start together, so that the threads overlap as much as possible.
      ready.fetch_add(1);
      while (ready.load() < kThreads) std::this_thread::yield();
      body(t, findings[t]);
    });
  }
  for (std::thread& thread : threads) thread.join();
  for (int t = 0; t < kThreads; ++t) {
    EXPECT_EQ(findings[t].failures, 0) << "thread " << t << ", first: " << findings[t].first;
  }
}

std::vector<std::uint8_t> Encoded(const TicketSettings& ticket,
                                  const std::shared_ptr<ConnectionHandler>& handler,
                                  const std::shared_ptr<InterfaceBrokers>& brokers) {
  auto stream = std::make_shared<ByteStream>();
  TicketSettingsMarshaller::Encode(stream, ticket, handler, brokers);
  return stream->Bytes();
}

TEST(ConcurrencyTest, ThreadsUseRecordsOfTheirOwnAndReadOneSharedTicket) {
  constexpr int kIterations = 50;
  // Read by every thread and changed by none; so are the handler and the broker object.
  const TicketSettings shared = FullRecord<TicketSettings>(7);
  const auto handler = std::make_shared<ConnectionHandler>();
  const auto brokers = MakeInterfaceBrokers();
  const std::string shared_text = shared.toString();
  const std::vector<std::uint8_t> shared_bytes = Encoded(shared, handler, brokers);
  const std::vector<PageRangeSettings> shared_program = shared.getPageProgram();

  RunOnThreads([&](int t, ThreadFindings& findings) {
    std::mt19937 random(1000 + static_cast<unsigned>(t));
    for (int i = 0; i < kIterations; ++i) {
      const std::string where = "iteration " + std::to_string(i) + ": ";
      // A record of this thread's own: full every other time, random otherwise.
      TicketSettings own = i % 2 == 0 ? FullRecord<TicketSettings>(100 * t + i)
                                      : RandomRecord<TicketSettings>(random);

      // Copies are equal and independent.
      TicketSettings copy(own);
      TicketSettings assigned;
      assigned = copy;
      findings.Check(copy == own && assigned == own && !(copy < own) && !(own < copy),
                     where + "a copy differs from its source");
      assigned.setJobName("changed by thread " + std::to_string(t));
      findings.Check(copy == own, where + "changing a copy changed another copy");

      // The text of equal records is the same.
      const std::string text = own.toString();
      findings.Check(copy.toString() == text && ToString(own) == text,
                     where + "equal records render differently");

      // decode(encode(x)) == x, on streams of this thread's own.
      auto stream = std::make_shared<ByteStream>();
      TicketSettingsMarshaller::Encode(stream, own, handler, brokers);
      findings.Check(
          stream->Bytes().size() == static_cast<std::size_t>(TicketSettingsMarshaller::SizeOf(own)),
          where + "SizeOf differs from the encoded length");
      auto reader = std::make_shared<ByteStream>(stream->Bytes());
      const TicketSettings decoded = TicketSettingsMarshaller::Decode(reader, handler, brokers);
      findings.Check(decoded == own && reader->Remaining() == 0,
                     where + "the decoded ticket differs from the encoded one");

      // The shared ticket reads the same on every thread.
      const TicketSettings shared_copy(shared);
      findings.Check(shared_copy == shared && shared == shared_copy,
                     where + "a copy of the shared ticket differs from it");
      findings.Check((own < shared) + (shared < own) + (own == shared) == 1,
                     where + "the order with the shared ticket is inconsistent");
      findings.Check(shared.toString() == shared_text && shared_copy.toString() == shared_text,
                     where + "the shared ticket renders differently");
      findings.Check(Encoded(shared, handler, brokers) == shared_bytes,
                     where + "the shared ticket encodes differently");
      findings.Check(
          shared.getPageProgram() == shared_program && shared.getMisc() == shared_copy.getMisc(),
          where + "the shared ticket's nested values read differently");
    }
  });

  // Every copy of the shared pointers made for the calls has been released.
  EXPECT_EQ(brokers.use_count(), 1);
  EXPECT_EQ(handler.use_count(), 1);
  EXPECT_EQ(shared.toString(), shared_text);
}

TEST(ConcurrencyTest, ReportsFromManyThreadsAllArriveInOneCapture) {
  constexpr int kIterations = 200;
  diaglib::ScopedCapture capture;

  RunOnThreads([&](int t, ThreadFindings& findings) {
    for (int i = 0; i < kIterations; ++i) {
      const MediaSettings media;
      findings.Check(media.getMediaType() == MediaType{} && media.getMediaName().empty(),
                     "a get of an unassigned field returned a value");
      std::ostringstream text;
      text << "NOT_A_FORMAT_" << t << "_" << i;
      findings.Check(FromString<Format>(text.str()) == Format{},
                     "a text that names no enumerator converted to a value");
    }
  });

  // Two unassigned reads and one bad text per iteration on every thread.
  int unassigned = 0;
  int not_a_name = 0;
  for (const diaglib::Report& report : capture.reports()) {
    if (report.text == "Optional not assigned") {
      ++unassigned;
    } else if (report.text.rfind("Value is not a Format: NOT_A_FORMAT_", 0) == 0) {
      ++not_a_name;
    } else {
      ADD_FAILURE() << "unexpected report: " << report.text;
    }
  }
  EXPECT_EQ(unassigned, 2 * kThreads * kIterations);
  EXPECT_EQ(not_a_name, kThreads * kIterations);
}

}  // namespace
}  // namespace jobspeci_test
