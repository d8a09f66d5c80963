// The names that the library declares (a record's fields, an enumeration's enumerators) held
// against those of a hand-written list, so that a test names each one that is missing, surplus or
// moved, with its record or type and its place, where a count would only say "17 vs 16":
//
//   MediaSettings: media_grain, declared at position 9, is not in the list
//   MediaSettings: media_grain, listed at position 9, is not declared
//   MediaSettings: media_weight is declared at position 4 and listed at position 6
//
// The two lists are aligned on their longest common run of names in order, so one inserted name
// is one line, not a mismatch at every place after it.
#ifndef JOBSPECI_TESTS_SUPPORT_LIST_ALIGNMENT_H
#define JOBSPECI_TESTS_SUPPORT_LIST_ALIGNMENT_H

#include <algorithm>
#include <cstddef>
#include <string>
#include <utility>
#include <vector>

namespace jobspeci_test {

struct ListAlignment {
  std::vector<std::pair<std::size_t, std::size_t>> matched;  // (declared, listed) indices
  std::vector<std::string> mismatches;  // one line for each name not matched, as above
};

// Aligns `declared` against `listed`, the names of `owner` in their order. A place is shown as
// `place` and a number counted from `first`: "position" from 1 for fields, "value" from 0 for
// enumerators.
inline ListAlignment AlignLists(const std::string& owner, const std::vector<std::string>& declared,
                                const std::vector<std::string>& listed,
                                const std::string& place = "position", std::size_t first = 1) {
  const std::size_t d = declared.size();
  const std::size_t l = listed.size();
  // common[i][j]: the longest common run of declared[i..] and listed[j..].
  std::vector<std::vector<std::size_t>> common(d + 1, std::vector<std::size_t>(l + 1, 0));
  for (std::size_t i = d; i-- > 0;) {
    for (std::size_t j = l; j-- > 0;) {
      common[i][j] = declared[i] == listed[j] ? common[i + 1][j + 1] + 1
                                              : std::max(common[i + 1][j], common[i][j + 1]);
    }
  }
  ListAlignment alignment;
  std::vector<std::size_t> surplus, missing;  // declared only, listed only
  std::size_t i = 0, j = 0;
  while (i < d || j < l) {
    if (i < d && j < l && declared[i] == listed[j]) {
      alignment.matched.emplace_back(i++, j++);
    } else if (j == l || (i < d && common[i + 1][j] >= common[i][j + 1])) {
      surplus.push_back(i++);
    } else {
      missing.push_back(j++);
    }
  }
  const auto at = [&](std::size_t index) { return place + " " + std::to_string(index + first); };
  for (const std::size_t s : surplus) {
    const auto moved = std::find_if(missing.begin(), missing.end(),
                                    [&](std::size_t m) { return listed[m] == declared[s]; });
    if (moved != missing.end()) {
      alignment.mismatches.push_back(owner + ": " + declared[s] + " is declared at " + at(s) +
                                     " and listed at " + at(*moved));
      missing.erase(moved);
    } else {
      alignment.mismatches.push_back(owner + ": " + declared[s] + ", declared at " + at(s) +
                                     ", is not in the list");
    }
  }
  for (const std::size_t m : missing) {
    alignment.mismatches.push_back(owner + ": " + listed[m] + ", listed at " + at(m) +
                                   ", is not declared");
  }
  return alignment;
}

}  // namespace jobspeci_test

#endif  // JOBSPECI_TESTS_SUPPORT_LIST_ALIGNMENT_H
