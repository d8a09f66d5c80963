// The diagnostics stand-in: what a capture receives, which capture receives, and the line on
// standard error when none is alive.
#include <algorithm>
#include <set>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "diaglib/diaglib.h"

namespace {

using ::testing::HasSubstr;

// One report through the pair of calls, the text from a plain format.
void Report(const char* text, int line = 1, const char* component = "TEST") {
  // The text goes in as an argument to "%s", so a percent sign in it is printed and not read as a
  // conversion. Severity and code are fixed here, which leaves the text, line and component to
  // tell reports apart.
  diag_log("diaglib_test", line, "Report", component, diag_fatal(1, 11504, "%s", text));
}

// Reduces a capture to its texts in the order received, so a test can compare the whole list at
// once and an extra or missing report fails it.
std::vector<std::string> Texts(const diaglib::ScopedCapture& capture) {
  std::vector<std::string> texts;
  for (const diaglib::Report& report : capture.reports()) texts.push_back(report.text);
  return texts;
}

TEST(ScopedCaptureTest, ReceivesExactlyWhatTheTwoCallsWereGiven) {
  diaglib::ScopedCapture capture;
  EXPECT_TRUE(capture.reports().empty());
  diag_log("jobspecistructimpl", 4711, "zarn::iface::jobspeci::MediaSettings::getMediaType",
           "JOBSPECI", diag_fatal(1, 11504, "Optional not assigned"));
  // Each field differs from the first report, with a negative severity and line and the largest
  // 32-bit code, so a swapped or fixed field would show. In the text, %05.1f rounds 3.14159 to 3.1
  // and pads it with zeros to five characters, 003.1; 255 in %x is ff; %c%% gives Z%.
  diag_log("jobspeci_tostring", -3, "zarn::iface::jobspeci::FromString", "OTHER",
           diag_fatal(-2, 0x7FFFFFFF, "Value is not a %s: %s (%d, %u, %05.1f, %x, %c%%)",
                      "ColorMode", "bogus", -42, 7u, 3.14159, 255u, 'Z'));

  const std::vector<diaglib::Report> reports = capture.reports();
  // Stops the test on a wrong count, since the indexing below would run past the end.
  ASSERT_EQ(reports.size(), 2u);
  EXPECT_EQ(reports[0].severity, 1);
  EXPECT_EQ(reports[0].code, 11504);
  EXPECT_EQ(reports[0].text, "Optional not assigned");
  EXPECT_EQ(reports[0].file, "jobspecistructimpl");
  EXPECT_EQ(reports[0].line, 4711);
  EXPECT_EQ(reports[0].function, "zarn::iface::jobspeci::MediaSettings::getMediaType");
  EXPECT_EQ(reports[0].component, "JOBSPECI");

  EXPECT_EQ(reports[1].severity, -2);
  EXPECT_EQ(reports[1].code, 0x7FFFFFFF);
  EXPECT_EQ(reports[1].text, "Value is not a ColorMode: bogus (-42, 7, 003.1, ff, Z%)");
  EXPECT_EQ(reports[1].file, "jobspeci_tostring");
  EXPECT_EQ(reports[1].line, -3);
  EXPECT_EQ(reports[1].function, "zarn::iface::jobspeci::FromString");
  EXPECT_EQ(reports[1].component, "OTHER");
}

TEST(ScopedCaptureTest, TextIsFormattedInFullAndStopsAtANulOfAStringValue) {
  diaglib::ScopedCapture capture;
  // With its brackets this text is 10002 characters long, so formatting into a smaller fixed
  // buffer would cut it and fail the comparison.
  const std::string long_text(10000, 'q');
  diag_log("f", 1, "g", "C", diag_fatal(1, 11504, "<%s>", long_text.c_str()));
  // The length of 5 is needed to get the bytes after the NUL into the string. The %s conversion
  // then reads from c_str() up to that NUL, which leaves "ab".
  const std::string with_nul("ab\0cd", 5);
  diag_log("f", 2, "g", "C", diag_fatal(1, 11504, "Value is not a X: %s", with_nul.c_str()));
  diag_log("f", 3, "g", "C", diag_fatal(1, 11504, "%s", ""));

  EXPECT_THAT(Texts(capture),
              ::testing::ElementsAre("<" + long_text + ">", "Value is not a X: ab", ""));
}

TEST(ScopedCaptureTest, ReportsComeOldestFirstAndClearForgetsThem) {
  diaglib::ScopedCapture capture;
  Report("one");
  Report("two");
  // Only the stored reports go; the capture stays the receiver, so "three" and "four" still
  // arrive.
  capture.clear();
  EXPECT_TRUE(capture.reports().empty());
  Report("three");
  Report("four");
  EXPECT_THAT(Texts(capture), ::testing::ElementsAre("three", "four"));
  // reports() hands out a copy: reading does not consume.
  EXPECT_EQ(capture.reports().size(), 2u);
}

TEST(ScopedCaptureTest, TheInnermostLiveCaptureReceives) {
  diaglib::ScopedCapture outer;
  Report("to outer 1");
  {
    diaglib::ScopedCapture middle;
    Report("to middle 1");
    {
      diaglib::ScopedCapture inner;
      Report("to inner");
      EXPECT_THAT(Texts(inner), ::testing::ElementsAre("to inner"));
    }
    // The inner capture was destroyed at the end of its block, so the middle one receives again.
    // The exact list below also shows that "to inner" was not passed on to it.
    Report("to middle 2");
    EXPECT_THAT(Texts(middle), ::testing::ElementsAre("to middle 1", "to middle 2"));
  }
  Report("to outer 2");
  EXPECT_THAT(Texts(outer), ::testing::ElementsAre("to outer 1", "to outer 2"));
}

TEST(ScopedCaptureTest, ReportsFromManyThreadsAllArrive) {
  constexpr int kThreads = 8;
  constexpr int kReportsEach = 200;
  diaglib::ScopedCapture capture;
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    // The thread number is copied into the lambda because the loop changes t while the threads
    // run. It is sent as the code and the index as the line, so each report can be traced to its
    // sender.
    threads.emplace_back([t] {
      for (int i = 0; i < kReportsEach; ++i) {
        diag_log("thread", i, "worker", "TEST", diag_fatal(1, t, "%d:%d", t, i));
      }
    });
  }
  // Reading while the threads report is safe.
  for (int i = 0; i < 50; ++i) EXPECT_LE(capture.reports().size(), 1u * kThreads * kReportsEach);
  // All threads must be joined before the final count, and before the vector is destroyed:
  // destroying a joinable std::thread ends the program.
  for (std::thread& thread : threads) thread.join();

  const std::vector<diaglib::Report> reports = capture.reports();
  ASSERT_EQ(reports.size(), 1u * kThreads * kReportsEach);
  std::set<std::string> texts;
  std::vector<int> last_line(kThreads, -1);
  for (const diaglib::Report& report : reports) {
    // The two assertions keep the code within 0 to 7 before it is used as an index.
    ASSERT_GE(report.code, 0);
    ASSERT_LT(report.code, kThreads);
    EXPECT_EQ(report.text, std::to_string(report.code) + ":" + std::to_string(report.line));
    // One thread's reports keep their order.
    EXPECT_GT(report.line, last_line[static_cast<std::size_t>(report.code)]);
    last_line[static_cast<std::size_t>(report.code)] = report.line;
    texts.insert(report.text);
  }
  // The set drops repeated texts, so equal sizes mean that none of the 1600 reports arrived twice.
  EXPECT_EQ(texts.size(), reports.size());
}

TEST(DiagnosticsLogTest, WithoutACaptureOneReportIsOneLineOnStandardError) {
  ::testing::internal::CaptureStderr();
  diag_log("jobspecistructimpl", 4711, "zarn::iface::jobspeci::MediaSettings::getMediaType",
           "JOBSPECI", diag_fatal(1, 11504, "Optional %s (%d)", "not assigned", 99));
  const std::string output = ::testing::internal::GetCapturedStderr();

  // One newline in total, and that one at the end, means the report is a single complete line. The
  // checks below look for parts only, which leaves the layout of the line open.
  EXPECT_EQ(std::count(output.begin(), output.end(), '\n'), 1) << output;
  EXPECT_EQ(output.back(), '\n');
  EXPECT_THAT(output, HasSubstr("JOBSPECI"));
  EXPECT_THAT(output, HasSubstr("jobspecistructimpl"));
  EXPECT_THAT(output, HasSubstr("4711"));
  EXPECT_THAT(output, HasSubstr("zarn::iface::jobspeci::MediaSettings::getMediaType"));
  EXPECT_THAT(output, HasSubstr("Optional not assigned (99)"));
}

TEST(DiagnosticsLogTest, AnEndedCaptureNoLongerReceives) {
  { diaglib::ScopedCapture ended; }
  std::string output;
  {
    diaglib::ScopedCapture capture;
    ::testing::internal::CaptureStderr();
    // With a live capture the report goes to it alone, so the output of standard error read next
    // must be empty.
    Report("captured");
    output = ::testing::internal::GetCapturedStderr();
    EXPECT_THAT(Texts(capture), ::testing::ElementsAre("captured"));
  }
  EXPECT_EQ(output, "");

  ::testing::internal::CaptureStderr();
  Report("after the capture", 12, "LATER");
  Report("and once more", 13, "LATER");
  output = ::testing::internal::GetCapturedStderr();
  // Two reports without a capture give two newlines, one for each.
  EXPECT_EQ(std::count(output.begin(), output.end(), '\n'), 2) << output;
  EXPECT_THAT(output, HasSubstr("after the capture"));
  EXPECT_THAT(output, HasSubstr("and once more"));
}

}  // namespace
