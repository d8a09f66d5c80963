// The field-by-field difference of two records: one walk over both records' fields in declared
// order, written once for all six, that goes down into nested records and sequences present on
// both sides and names each differing field by its path. Each difference goes to a sink as it is
// found: Diff gathers them, ForEachDifference hands them on. With options, the walk follows their
// paths (path_selection.h) and leaves out what they leave out; without, it looks nothing up.
#include "jobspeci/diff.h"

#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "jobspeci/internal/field_path.h"
#include "jobspeci/internal/moved_from.h"
#include "jobspeci/internal/reflection.h"
#include "jobspeci/internal/text_pieces.h"
#include "jobspeci/internal/value_text.h"
#include "path_selection.h"

namespace zarn::iface::jobspeci {
namespace detail {
namespace {

using namespace internal;

// A value as the inspector shows it, so that two different values never read the same; a
// record or sequence as its compact text with its values shown so too.
template <class T>
std::string ValueText(const T& value) {
  if constexpr (kValueKind<T> == ValueKind::kRecord || kValueKind<T> == ValueKind::kSequence) {
    std::string text;
    WriteTextInPieces(value, TextForm::kShown, [&](std::string_view piece) { text += piece; });
    return text;
  } else {
    return internal::ValueText(value, ValueStyle::kShown);
  }
}

// `Sink` is called with each FieldDifference, an rvalue, in declared order. The path of the
// field being compared is extended and shortened as the walk goes; only a difference copies it.
// `Selection` says which fields and elements the walk goes into: Everything, or a PathSelection.
template <class Sink, class Selection>
class Differ {
 public:
  Differ(Sink& sink, const Selection& selection)
      : sink_(sink), selection_(selection), place_(selection.Root()) {}

  template <class Impl>
  void Fields(const Impl& a, const Impl& b) {
    std::size_t position = 0;
    ForEachField<Impl>([&](const auto& row) {
      const typename Selection::Place outer = place_;
      if (selection_.EnterField(place_, position++)) {
        path_.EnterField(row.name);
        Field(a.*row.member, b.*row.member, row.secret);
        path_.Leave();
      }
      place_ = outer;
      return true;
    });
  }

  template <class Element>
  void Sequence(const std::vector<Element>& a, const std::vector<Element>& b) {
    for (std::size_t i = 0; i < a.size() || i < b.size(); ++i) {
      const typename Selection::Place outer = place_;
      if (selection_.EnterElement(place_, i)) {
        path_.EnterElement(i);
        if (i < a.size() && i < b.size()) {
          Value(a[i], b[i], false);
        } else {
          sink_(FieldDifference{path_.str(),
                                i < a.size() ? ValueText(a[i]) : std::string(kUnassignedText),
                                i < b.size() ? ValueText(b[i]) : std::string(kUnassignedText)});
        }
        path_.Leave();
      }
      place_ = outer;
    }
  }

 private:
  template <class Storage>
  void Field(const Storage& a, const Storage& b, bool secret) {
    if constexpr (kIsOptional<Storage>) {
      if (a && b) {
        Value(*a, *b, secret);
      } else if (a || b) {
        sink_(FieldDifference{path_.str(), ShownField(a, secret), ShownField(b, secret)});
      }
    } else {
      Value(a, b, secret);
    }
  }

  template <class T>
  void Value(const T& a, const T& b, bool secret) {
    if constexpr (kValueKind<T> == ValueKind::kRecord) {
      Fields(ImplOrSilentlyReadDefault(a), ImplOrSilentlyReadDefault(b));
    } else if constexpr (kValueKind<T> == ValueKind::kSequence) {
      Sequence(a, b);
    } else if (!(a == b)) {
      sink_(FieldDifference{path_.str(), Shown(a, secret), Shown(b, secret)});
    }
  }

  // A value as the text shows it: masked when secret, 'none' when unassigned.
  template <class T>
  static std::string Shown(const T& value, bool secret) {
    return secret ? std::string(kSecretMask) : ValueText(value);
  }
  template <class Storage>
  static std::string ShownField(const Storage& field, bool secret) {
    return field ? Shown(*field, secret) : std::string(kUnassignedText);
  }

  Sink& sink_;
  const Selection& selection_;
  typename Selection::Place place_;
  FieldPath path_;
};

// Diff's sink: every difference into one list.
struct Gathered {
  std::vector<FieldDifference> differences;
  void operator()(FieldDifference&& difference) { differences.push_back(std::move(difference)); }
};

// ForEachDifference's sink: each difference to the caller's visitor.
struct Visited {
  const DifferenceVisitor& visit;
  void operator()(FieldDifference&& difference) const { visit(difference); }
};

// The walk over two records or two sequences, once the moved-from ones among them are reported to
// `operation`.
template <class Value, class Sink, class Selection>
void DiffValues(const Value& a, const Value& b, const char* operation, Sink& sink,
                const Selection& selection) {
  Differ<Sink, Selection> differ(sink, selection);
  if constexpr (kIsRecord<Value>) {
    differ.Fields(ImplOrReportAndReadDefault(a, operation),
                  ImplOrReportAndReadDefault(b, operation));
  } else {
    ReportMovedFromRecords(a, operation);
    ReportMovedFromRecords(b, operation);
    differ.Sequence(a, b);
  }
}

// The same, with the options' paths read before anything is compared or reported.
template <class Value, class Sink>
void DiffValues(const Value& a, const Value& b, const char* operation, Sink& sink,
                const DiffOptions& options) {
  if (options.ignore.empty() && options.only.empty()) {
    DiffValues(a, b, operation, sink, Everything{});
  } else {
    DiffValues(a, b, operation, sink, PathSelection::For<Value>(options));
  }
}

}  // namespace
}  // namespace detail

bool operator==(const FieldDifference& a, const FieldDifference& b) {
  return a.path == b.path && a.left == b.left && a.right == b.right;
}

std::ostream& operator<<(std::ostream& os, const FieldDifference& difference) {
  return os << difference.path << ": " << difference.left << " != " << difference.right;
}

// The four functions of a record or a sequence, `Type`, whose name is `Name`.
#define JOBSPECI_DEFINE_DIFF(Type, Name)                                                        \
  std::vector<FieldDifference> Diff(const Type& a, const Type& b) {                             \
    detail::Gathered gathered;                                                                  \
    detail::DiffValues(a, b, "zarn::iface::jobspeci::Diff(" Name ")", gathered,                 \
                       detail::Everything{});                                                   \
    return std::move(gathered.differences);                                                     \
  }                                                                                             \
  void ForEachDifference(const Type& a, const Type& b, const DifferenceVisitor& visit) {        \
    detail::Visited visited{visit};                                                             \
    detail::DiffValues(a, b, "zarn::iface::jobspeci::ForEachDifference(" Name ")", visited,     \
                       detail::Everything{});                                                   \
  }                                                                                             \
  std::vector<FieldDifference> Diff(const Type& a, const Type& b, const DiffOptions& options) { \
    detail::Gathered gathered;                                                                  \
    detail::DiffValues(a, b, "zarn::iface::jobspeci::Diff(" Name ")", gathered, options);       \
    return std::move(gathered.differences);                                                     \
  }                                                                                             \
  void ForEachDifference(const Type& a, const Type& b, const DifferenceVisitor& visit,          \
                         const DiffOptions& options) {                                          \
    detail::Visited visited{visit};                                                             \
    detail::DiffValues(a, b, "zarn::iface::jobspeci::ForEachDifference(" Name ")", visited,     \
                       options);                                                                \
  }
#define JOBSPECI_RECORD_ROW(Record, FIELDS) JOBSPECI_DEFINE_DIFF(Record, #Record)
#define JOBSPECI_SEQUENCE_ROW(List, Element) JOBSPECI_DEFINE_DIFF(std::vector<Element>, #List)
#include "jobspeci/internal/record_list.def"
#undef JOBSPECI_DEFINE_DIFF

}  // namespace zarn::iface::jobspeci
