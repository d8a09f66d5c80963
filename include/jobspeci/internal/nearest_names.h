// The names nearest to a misspelt one, for the hints of messages that refuse a name (a field, an
// enumerator, a command):
//
//   NearestNames("media_wieght", names)      {"media_weight"}
//   DidYouMean(NearestNames(...))            "did you mean media_weight?"
//
// Near is an edit distance (insertions, deletions, substitutions and swaps of two neighbouring
// characters, each one edit) of at most 2 and at most a third of the misspelt name's length, so
// that a short name is near only to what differs from it by little; the three nearest names at
// most are given, in the order of the candidates (the declared order, for a table's names).
#ifndef JOBSPECI_INTERNAL_NEAREST_NAMES_H
#define JOBSPECI_INTERNAL_NEAREST_NAMES_H

#include <algorithm>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace zarn::iface::jobspeci::internal {

inline constexpr std::size_t kMostNearestNames = 3;

// The edit distance of `a` and `b`, where it is at most `most`; more than `most` otherwise.
inline std::size_t EditDistance(std::string_view a, std::string_view b, std::size_t most) {
  const std::size_t longer = std::max(a.size(), b.size());
  if (longer - std::min(a.size(), b.size()) > most) return most + 1;
  // Three rows of the table of distances between prefixes: two back, one back, this one.
  std::vector<std::size_t> before(b.size() + 1), previous(b.size() + 1), row(b.size() + 1);
  for (std::size_t j = 0; j <= b.size(); ++j) previous[j] = j;
  for (std::size_t i = 1; i <= a.size(); ++i) {
    row[0] = i;
    std::size_t smallest = row[0];
    for (std::size_t j = 1; j <= b.size(); ++j) {
      const std::size_t cost = a[i - 1] == b[j - 1] ? 0 : 1;
      row[j] = std::min({previous[j] + 1, row[j - 1] + 1, previous[j - 1] + cost});
      if (i > 1 && j > 1 && a[i - 1] == b[j - 2] && a[i - 2] == b[j - 1]) {
        row[j] = std::min(row[j], before[j - 2] + 1);
      }
      smallest = std::min(smallest, row[j]);
    }
    if (smallest > most) return most + 1;
    std::swap(before, previous);
    std::swap(previous, row);
  }
  return std::min(previous[b.size()], most + 1);
}

// The names of `candidates` (a range of what converts to std::string_view) near to `name`: the
// kMostNearestNames nearest at most, the nearer first where more are near, given in the order of
// the candidates.
template <class Names>
std::vector<std::string_view> NearestNames(std::string_view name, const Names& candidates) {
  const std::size_t most = std::min<std::size_t>(2, name.size() / 3);
  struct Near {
    std::size_t distance;
    std::size_t position;
    std::string_view text;
  };
  std::vector<Near> near;
  std::size_t position = 0;
  for (const auto& candidate : candidates) {
    const std::string_view text = candidate;
    const std::size_t distance = EditDistance(name, text, most);
    if (most != 0 && text != name && distance <= most) near.push_back({distance, position, text});
    ++position;
  }
  std::stable_sort(near.begin(), near.end(),
                   [](const Near& a, const Near& b) { return a.distance < b.distance; });
  if (near.size() > kMostNearestNames) near.resize(kMostNearestNames);
  std::sort(near.begin(), near.end(),
            [](const Near& a, const Near& b) { return a.position < b.position; });
  std::vector<std::string_view> names;
  names.reserve(near.size());
  for (const Near& each : near) names.push_back(each.text);
  return names;
}

// "did you mean a?", "did you mean a or b?", "did you mean a, b or c?"; empty for no names.
inline std::string DidYouMean(const std::vector<std::string_view>& names) {
  if (names.empty()) return {};
  std::string text = "did you mean ";
  for (std::size_t i = 0; i < names.size(); ++i) {
    if (i != 0) text += i + 1 == names.size() ? " or " : ", ";
    text += names[i];
  }
  return text + "?";
}

}  // namespace zarn::iface::jobspeci::internal

#endif  // JOBSPECI_INTERNAL_NEAREST_NAMES_H
