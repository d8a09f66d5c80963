// The paths of DiffOptions: read as text, then built into the tree that the walk follows.
#include "path_selection.h"

#include <algorithm>
#include <charconv>
#include <map>
#include <stdexcept>

namespace zarn::iface::jobspeci::detail {

void RefusePath(const WrittenPath& path, const std::string& problem) {
  throw std::invalid_argument(std::string(path.option) + " path " + internal::Quoted(path.text) +
                              ": " + problem);
}

namespace {

// "at character 7", counted from 1.
std::string At(std::size_t offset) { return "at character " + std::to_string(offset + 1); }

}  // namespace

WrittenPath ParsePath(std::string_view text, const char* option) {
  using Kind = PathStep::Kind;
  WrittenPath path{text, option, {}};
  if (text.empty()) RefusePath(path, "an empty path names no field");
  std::size_t at = 0;
  while (at < text.size()) {
    PathStep step;
    if (text[at] == '[') {
      const std::size_t close = text.find(']', at);
      const std::string_view inside = close == std::string_view::npos
                                          ? std::string_view()
                                          : text.substr(at + 1, close - at - 1);
      const char* const first = inside.data();
      const char* const last = first + inside.size();
      if (inside == "*") {
        step.kind = Kind::kAnyIndex;
      } else if (inside.empty() ||
                 !std::all_of(first, last, [](char c) { return c >= '0' && c <= '9'; }) ||
                 std::from_chars(first, last, step.index).ec != std::errc()) {
        RefusePath(path, "no index " + At(at) + ": [2] or [*] names an element");
      } else {
        step.kind = Kind::kIndex;
      }
      at = close + 1;
    } else {
      if (!path.steps.empty()) {
        if (text[at] != '.') RefusePath(path, ". or [ expected " + At(at));
        ++at;
      }
      const std::size_t end = std::min(text.find_first_of(".[]", at), text.size());
      if (end == at) RefusePath(path, "no field name " + At(at));
      step.name = text.substr(at, end - at);
      at = end;
    }
    step.end = at;
    path.steps.push_back(step);
  }
  return path;
}

// A place of the walk that a path reaches.
struct PathSelection::Node {
  bool ignored = false;       // an ignore path ends here
  bool kept = false;          // an only path ends here
  bool ignore_below = false;  // an ignore path ends under it
  bool kept_below = false;    // an only path ends under it
  // A record's fields by position, none where no path goes on into one.
  std::vector<std::unique_ptr<Node>> fields;
  // A sequence's elements: those of the indices that paths name, in order of the index (each
  // with the paths of [*] too), and every other element.
  std::vector<std::pair<std::size_t, std::unique_ptr<Node>>> elements;
  std::unique_ptr<Node> any_element;
};

namespace {

// What is left of a path, from one of its steps on.
struct Rest {
  const std::vector<ResolvedStep>* steps;
  std::size_t from;
  bool ignore;  // a path of ignore, not of only
};

// The node of the place that the paths `rests` have reached.
std::unique_ptr<PathSelection::Node> Build(const std::vector<Rest>& rests) {
  using Kind = PathStep::Kind;
  auto node = std::make_unique<PathSelection::Node>();
  std::map<std::size_t, std::vector<Rest>> fields;
  std::map<std::size_t, std::vector<Rest>> indices;
  std::vector<Rest> any_index;
  for (const Rest& rest : rests) {
    if (rest.from == rest.steps->size()) {
      (rest.ignore ? node->ignored : node->kept) = true;
      continue;
    }
    const ResolvedStep& step = (*rest.steps)[rest.from];
    const Rest next{rest.steps, rest.from + 1, rest.ignore};
    if (step.kind == Kind::kField) fields[step.value].push_back(next);
    if (step.kind == Kind::kIndex) indices[step.value].push_back(next);
    if (step.kind == Kind::kAnyIndex) any_index.push_back(next);
  }
  // Nothing under an ignored place is compared, whatever the paths under it say.
  if (node->ignored) return node;
  const auto below = [&](const PathSelection::Node& step) {
    node->ignore_below = node->ignore_below || step.ignored || step.ignore_below;
    node->kept_below = node->kept_below || step.kept || step.kept_below;
  };
  for (const auto& [position, field_rests] : fields) {
    if (node->fields.size() <= position) node->fields.resize(position + 1);
    node->fields[position] = Build(field_rests);
    below(*node->fields[position]);
  }
  for (auto& [index, index_rests] : indices) {
    index_rests.insert(index_rests.end(), any_index.begin(), any_index.end());
    node->elements.emplace_back(index, Build(index_rests));
    below(*node->elements.back().second);
  }
  if (!any_index.empty()) {
    node->any_element = Build(any_index);
    below(*node->any_element);
  }
  return node;
}

}  // namespace

PathSelection::PathSelection(const std::vector<std::vector<ResolvedStep>>& ignored,
                             const std::vector<std::vector<ResolvedStep>>& kept)
    : only_given_(!kept.empty()) {
  std::vector<Rest> rests;
  rests.reserve(ignored.size() + kept.size());
  for (const auto& steps : ignored) rests.push_back({&steps, 0, true});
  for (const auto& steps : kept) rests.push_back({&steps, 0, false});
  root_ = Build(rests);
}

PathSelection::PathSelection(PathSelection&&) noexcept = default;
PathSelection::~PathSelection() = default;

const PathSelection::Node* PathSelection::FieldStep(const Node& node, std::size_t position) {
  return position < node.fields.size() ? node.fields[position].get() : nullptr;
}

const PathSelection::Node* PathSelection::ElementStep(const Node& node, std::size_t index) {
  const auto named = std::lower_bound(
      node.elements.begin(), node.elements.end(), index,
      [](const auto& element, std::size_t wanted) { return element.first < wanted; });
  if (named != node.elements.end() && named->first == index) return named->second.get();
  return node.any_element.get();
}

// An entry is kept where no ignore path covers it and, with only paths, one covers it or lies
// under it: so the walk goes into a place unless it is ignored, or with only paths none covers it
// or lies under it; and once it is kept with no ignore path under it, everything under it is
// compared with no more lookups.
bool PathSelection::Enter(Place& place, const Node* step) const {
  if (step != nullptr && step->ignored) return false;
  const bool kept = place.kept || (step != nullptr && step->kept);
  const bool compared = !only_given_ || kept;
  if (!compared && (step == nullptr || !step->kept_below)) return false;
  const bool whole = compared && (step == nullptr || !step->ignore_below);
  place = {whole ? nullptr : step, kept};
  return true;
}

}  // namespace zarn::iface::jobspeci::detail
