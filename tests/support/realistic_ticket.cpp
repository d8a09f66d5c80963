#include "support/realistic_ticket.h"

#include <cstdint>
#include <random>
#include <string>
#include <type_traits>
#include <vector>

#include "colorprefs/colorprefs.h"

namespace jobspeci_test {
namespace {

using namespace zarn::iface::jobspeci;
namespace colorprefs = zarn::iface::colorprefs;
namespace pagemarks = zarn::iface::pagemarks;

// The number of names in a row's list of enumerators, which both libraries number from 0.
constexpr int CountNames(const char* names) {
  int count = 1;
  for (; *names != '\0'; ++names) count += *names == ',';
  return count;
}

// The number of enumerators of each enumeration, read from the rows that define them, so that a
// realistic value always has a name.
template <class Enumeration>
inline constexpr int kEnumerators = 0;

#define JOBSPECI_ENUMERATION(Name, ...) \
  template <>                           \
  inline constexpr int kEnumerators<Name> = CountNames(#__VA_ARGS__);
#include "jobspeci/enumerations.def"

#define JOBSPECI_COLORPREFS_ENUMERATORS(Name, ...) \
  template <>                                      \
  inline constexpr int kEnumerators<zarn::iface::colorprefs::Name> = CountNames(#__VA_ARGS__);
COLORPREFS_ENUMERATIONS(JOBSPECI_COLORPREFS_ENUMERATORS)
#undef JOBSPECI_COLORPREFS_ENUMERATORS

// Builds a ticket by walking the field tables; every choice is drawn from `random_` in walk order.
class RealisticGenerator {
 public:
  RealisticGenerator(int page_ranges, std::uint32_t seed) : page_ranges_(page_ranges) {
    random_.seed(seed);
  }

  TicketSettings Ticket() { return Build<TicketSettings>(100); }

  std::vector<PageRangeSettings> SparseRanges() {
    std::vector<PageRangeSettings> ranges(static_cast<std::size_t>(page_ranges_));
    int page = 1;
    for (PageRangeSettings& range : ranges) {
      range.setPageRangeType(Value<SubsetFlag>(100));
      range.setPageRangeStart(page);
      page += 1 + static_cast<int>(Below(20));
      range.setPageRangeEnd(page - 1);
      range.setMisc(SparseMisc());
    }
    return ranges;
  }

 private:
  // Raw draws of the engine only: its output is the same everywhere, the standard distributions'
  // is not.
  std::uint32_t Below(std::uint32_t bound) { return static_cast<std::uint32_t>(random_() % bound); }
  bool Percent(int percent) { return Below(100) < static_cast<std::uint32_t>(percent); }

  std::string Text() {
    static constexpr char kAlphabet[] = "abcdefghijklmnopqrstuvwxyz0123456789-_.";
    std::string text(
        kRealisticTextMinBytes + Below(kRealisticTextMaxBytes - kRealisticTextMinBytes + 1), ' ');
    for (char& c : text) c = kAlphabet[Below(sizeof kAlphabet - 1)];
    return text;
  }

  // A record whose optional fields are each assigned with probability fill_percent; the records
  // it holds are filled the same way, except those of a page range, which are its exceptions to
  // the job-wide settings and about half filled.
  template <class R>
  R Build(int fill_percent) {
    R record;
    Fill(record, fill_percent);
    return record;
  }

#define JOBSPECI_REALISTIC_FIELD(kind, name, Stem, T)                                    \
  if (detail::FieldKind::kind == detail::FieldKind::Required || Percent(fill_percent)) { \
    record.set##Stem(Value<T>(nested_fill_percent));                                     \
  }
#define JOBSPECI_REALISTIC_FILL(R, FIELDS)                                                \
  void Fill(R& record, int fill_percent) {                                                \
    const int nested_fill_percent =                                                       \
        std::is_same_v<R, PageRangeSettings> ? kRealisticRangeFillPercent : fill_percent; \
    FIELDS(JOBSPECI_REALISTIC_FIELD)                                                      \
  }
#define JOBSPECI_RECORD_ROW(Record, FIELDS) JOBSPECI_REALISTIC_FILL(Record, FIELDS)
#include "jobspeci/internal/record_list.def"
#undef JOBSPECI_REALISTIC_FILL
#undef JOBSPECI_REALISTIC_FIELD

#define JOBSPECI_REALISTIC_COUNT_ROW(kind, name, Stem, T) +1
#define JOBSPECI_REALISTIC_SPARSE_FIELD(kind, name, Stem, T)        \
  if (row == first || row == second) misc.set##Stem(Value<T>(100)); \
  ++row;
  // A misc record with one or two of its fields assigned.
  UncategorizedSettings SparseMisc() {
    constexpr std::uint32_t kRows =
        0 JOBSPECI_UNCATEGORIZED_SETTINGS_FIELDS(JOBSPECI_REALISTIC_COUNT_ROW);
    const std::uint32_t first = Below(kRows);
    std::uint32_t second = first;
    if (Percent(50)) {
      while (second == first) second = Below(kRows);
    }
    UncategorizedSettings misc;
    std::uint32_t row = 0;
    JOBSPECI_UNCATEGORIZED_SETTINGS_FIELDS(JOBSPECI_REALISTIC_SPARSE_FIELD)
    return misc;
  }
#undef JOBSPECI_REALISTIC_SPARSE_FIELD
#undef JOBSPECI_REALISTIC_COUNT_ROW

  template <class T>
  T Value(int fill_percent) {
    if constexpr (std::is_same_v<T, bool>) {
      return Below(2) == 1;
    } else if constexpr (std::is_same_v<T, int>) {
      return static_cast<int>(Below(10000));
    } else if constexpr (std::is_same_v<T, std::string>) {
      return Text();
    } else if constexpr (std::is_same_v<T, pagemarks::PageNumberSettings>) {
      pagemarks::PageNumberSettings numbers;
      numbers.setEnabled(Below(2) == 1);
      numbers.setFirstNumber(static_cast<int>(Below(10000)));
      numbers.setPrefix(Text());
      return numbers;
    } else if constexpr (std::is_enum_v<T>) {
      static_assert(kEnumerators<T> > 0, "an enumeration without its row");
      return static_cast<T>(Below(kEnumerators<T>));
    } else if constexpr (std::is_same_v<T, std::vector<PageRangeSettings>>) {
      std::vector<PageRangeSettings> ranges;
      ranges.reserve(static_cast<std::size_t>(page_ranges_));
      for (int i = 0; i < page_ranges_; ++i) ranges.push_back(Build<PageRangeSettings>(100));
      return ranges;
    } else if constexpr (std::is_same_v<T, std::vector<TrayConfiguration>>) {
      std::vector<TrayConfiguration> trays;
      for (int tray_id = 1; tray_id <= kRealisticTrays; ++tray_id) {
        trays.push_back(Build<TrayConfiguration>(100));
        trays.back().setTrayId(tray_id);
      }
      return trays;
    } else {
      return Build<T>(fill_percent);
    }
  }

  int page_ranges_;
  std::mt19937 random_;
};

}  // namespace

TicketSettings RealisticTicket(int page_ranges, std::uint32_t seed) {
  return RealisticGenerator(page_ranges, seed).Ticket();
}

TicketSettings SparseRangesTicket(int page_ranges, std::uint32_t seed) {
  TicketSettings ticket = RealisticGenerator(0, seed).Ticket();
  ticket.setPageProgram(RealisticGenerator(page_ranges, seed).SparseRanges());
  return ticket;
}

}  // namespace jobspeci_test
