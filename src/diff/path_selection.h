// The paths of DiffOptions, read once against the field tables and kept as a tree that the walk
// of Diff follows a step at a time:
//
//   PathSelection selection = PathSelection::For<TicketSettings>(options);  // invalid_argument
//   PathSelection::Place place = selection.Root();
//   if (selection.EnterField(place, position)) { ... }  // false: leave the field out
//
// Each step of the tree stands for one place of the walk: a field by its position in declared
// order, an element by its index. [*] is a step of its own, and the paths under it are copied
// under every index that a path names too, so that a place of the walk has at most one step of
// the tree and matching costs a lookup a step. Where no path goes on, the place says so, and
// nothing under it is looked up again.
#ifndef JOBSPECI_SRC_DIFF_PATH_SELECTION_H
#define JOBSPECI_SRC_DIFF_PATH_SELECTION_H

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "jobspeci/diff.h"
#include "jobspeci/internal/enumerator_names.h"
#include "jobspeci/internal/nearest_names.h"
#include "jobspeci/internal/reflection.h"
#include "jobspeci/internal/shown_text.h"
#include "jobspeci/internal/value_types.h"

namespace zarn::iface::jobspeci::detail {

// One step of a path as written: a field's name, an index, or [*].
struct PathStep {
  enum class Kind { kField, kIndex, kAnyIndex };
  Kind kind = Kind::kField;
  std::string_view name;  // kField
  std::size_t index = 0;  // kIndex
  std::size_t end = 0;    // where the step ends in the path's text, for messages
};

// A path of the options as written, cut into its steps.
struct WrittenPath {
  std::string_view text;
  const char* option;  // "ignore" or "only", for messages
  std::vector<PathStep> steps;
};

// The path's steps; std::invalid_argument for a text that is no path.
WrittenPath ParsePath(std::string_view text, const char* option);

// A step resolved against the tables: a field by its position, an index, or any index.
struct ResolvedStep {
  PathStep::Kind kind;
  std::size_t value;  // the field's position, or the index
};

// std::invalid_argument: "ignore path "media.x": " and the problem.
[[noreturn]] void RefusePath(const WrittenPath& path, const std::string& problem);

namespace paths {

// What the message calls the value that the path has reached at step `at`: the type's name at the
// top, else the path so far and the type: media (a MediaSettings).
inline std::string Subject(const WrittenPath& path, std::size_t at, std::string_view type) {
  if (at == 0) return std::string(type);
  return internal::Escaped(path.text.substr(0, path.steps[at - 1].end)) + " (a " +
         std::string(type) + ")";
}

template <class T>
std::string LeafType() {
  using internal::ValueKind;
  constexpr ValueKind kKind = internal::kValueKind<T>;
  if constexpr (kKind == ValueKind::kBool) {
    return "a bool";
  } else if constexpr (kKind == ValueKind::kInt) {
    return "an int";
  } else if constexpr (kKind == ValueKind::kText) {
    return "a text";
  } else if constexpr (kKind == ValueKind::kEnumeration ||
                       kKind == ValueKind::kColorprefsEnumeration) {
    return "a " + std::string(internal::EnumerationTypeName<T>());
  } else if constexpr (kKind == ValueKind::kPageNumbers) {
    return "a PageNumberSettings, which Diff compares whole";
  } else {
    static_assert(internal::kNoKindLeft<T>, "a value kind that the paths of Diff do not know");
    return {};
  }
}

// The names of a record's fields, in declared order, for the hints.
template <class Impl>
std::vector<std::string_view> FieldNames() {
  std::vector<std::string_view> names;
  for (const internal::FieldInfo& info : internal::FieldTable<Impl>::kInfos) {
    names.push_back(info.name);
  }
  return names;
}

// Finds the field `name` of Impl: sets `position` to its place in declared order and calls
// found(static_cast<Value*>(nullptr)), a tag of its value type; false where Impl has none.
template <class Impl, class Found>
bool WithField(std::string_view name, std::size_t& position, Found&& found) {
  position = 0;
  return !internal::ForEachField<Impl>([&](const auto& row) {
    if (row.name != name) {
      ++position;
      return true;
    }
    found(static_cast<typename std::decay_t<decltype(row)>::Value*>(nullptr));
    return false;
  });
}

// Resolves the steps of `path` from `at` on, T being the type of the value that the steps before
// have reached.
template <class T>
void Resolve(const WrittenPath& path, std::size_t at, std::vector<ResolvedStep>& resolved) {
  using internal::ValueKind;
  using Kind = PathStep::Kind;
  if (at == path.steps.size()) return;
  const PathStep& step = path.steps[at];
  constexpr ValueKind kKind = internal::kValueKind<T>;
  if constexpr (kKind == ValueKind::kRecord) {
    using Impl = internal::ImplType<T>;
    const std::string subject = Subject(path, at, internal::TypeName<T>());
    if (step.kind != Kind::kField) RefusePath(path, subject + " is no sequence and takes no index");
    std::size_t position = 0;
    const bool found = WithField<Impl>(step.name, position, [&](auto* tag) {
      resolved.push_back({Kind::kField, position});
      Resolve<std::remove_pointer_t<decltype(tag)>>(path, at + 1, resolved);
    });
    if (!found) {
      const std::string hint =
          internal::DidYouMean(internal::NearestNames(step.name, FieldNames<Impl>()));
      RefusePath(path, "no field " + internal::Escaped(step.name) + " in " + subject +
                           (hint.empty() ? "" : "; " + hint));
    }
  } else if constexpr (kKind == ValueKind::kSequence) {
    if (step.kind == Kind::kField) {
      std::string problem = Subject(path, at, internal::TypeName<T>()) +
                            " is a sequence: [2] or [*] names its elements";
      // The element's field, written without the index: the path with [*] before it.
      std::size_t position = 0;
      if (WithField<internal::ImplType<typename T::value_type>>(step.name, position,
                                                                [](auto*) {})) {
        const std::size_t before = at == 0 ? 0 : path.steps[at - 1].end;
        const std::string written = std::string(path.text.substr(0, before)) + "[*]." +
                                    std::string(path.text.substr(before + (at != 0 ? 1 : 0)));
        problem += "; did you mean " + internal::Escaped(written) + "?";
      }
      RefusePath(path, problem);
    }
    resolved.push_back({step.kind, step.index});
    Resolve<typename T::value_type>(path, at + 1, resolved);
  } else {
    const std::string reached = internal::Escaped(path.text.substr(0, path.steps[at - 1].end));
    if (step.kind != Kind::kField) RefusePath(path, reached + " is no sequence and takes no index");
    RefusePath(path, reached + " holds " + LeafType<T>() + ": no path goes on past it");
  }
}

}  // namespace paths

// The paths of DiffOptions as a tree over a type's fields and elements.
class PathSelection {
 public:
  // A place of the walk that a path reaches (path_selection.cpp).
  struct Node;

  // Where the walk stands: the tree's step for it, or none where everything under it is
  // compared; and whether an `only` path covers it.
  struct Place {
    const Node* node = nullptr;
    bool kept = false;
  };

  // The options' paths, read against the fields of T (a record or a sequence); refused with
  // std::invalid_argument where one names no field.
  template <class T>
  static PathSelection For(const DiffOptions& options) {
    std::vector<std::vector<ResolvedStep>> ignored;
    std::vector<std::vector<ResolvedStep>> kept;
    for (const std::string& text : options.ignore) ignored.push_back(Resolved<T>(text, "ignore"));
    for (const std::string& text : options.only) kept.push_back(Resolved<T>(text, "only"));
    return PathSelection(ignored, kept);
  }

  PathSelection(PathSelection&&) noexcept;
  ~PathSelection();

  Place Root() const { return {root_.get(), false}; }

  // Whether the walk goes into the field at `position` of the record at `place`, which it then
  // moves to that field; entries there are kept.
  bool EnterField(Place& place, std::size_t position) const {
    return place.node == nullptr || Enter(place, FieldStep(*place.node, position));
  }
  // The same for the element at `index` of the sequence at `place`.
  bool EnterElement(Place& place, std::size_t index) const {
    return place.node == nullptr || Enter(place, ElementStep(*place.node, index));
  }

 private:
  PathSelection(const std::vector<std::vector<ResolvedStep>>& ignored,
                const std::vector<std::vector<ResolvedStep>>& kept);

  template <class T>
  static std::vector<ResolvedStep> Resolved(const std::string& text, const char* option) {
    const WrittenPath path = ParsePath(text, option);
    std::vector<ResolvedStep> resolved;
    paths::Resolve<T>(path, 0, resolved);
    return resolved;
  }

  static const Node* FieldStep(const Node& node, std::size_t position);
  static const Node* ElementStep(const Node& node, std::size_t index);
  bool Enter(Place& place, const Node* step) const;

  std::unique_ptr<Node> root_;
  bool only_given_ = false;
};

// The selection of no options: every field compared, and nothing looked up on the way.
struct Everything {
  struct Place {};
  static Place Root() { return {}; }
  static bool EnterField(Place&, std::size_t) { return true; }
  static bool EnterElement(Place&, std::size_t) { return true; }
};

}  // namespace zarn::iface::jobspeci::detail

#endif  // JOBSPECI_SRC_DIFF_PATH_SELECTION_H
