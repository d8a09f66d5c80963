// The field-by-field difference of two records: one walk over both records' fields in declared
// order, written once for all six, that goes down into nested records and sequences present on
// both sides and names each differing field by its path. Each difference goes to a sink as it is
// found: Diff gathers them, ForEachDifference hands them on.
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
template <class Sink>
class Differ {
 public:
  explicit Differ(Sink& sink) : sink_(sink) {}

  template <class Impl>
  void Fields(const Impl& a, const Impl& b) {
    ForEachField<Impl>([&](const auto& row) {
      path_.EnterField(row.name);
      Field(a.*row.member, b.*row.member, row.secret);
      path_.Leave();
      return true;
    });
  }

  template <class Element>
  void Sequence(const std::vector<Element>& a, const std::vector<Element>& b) {
    for (std::size_t i = 0; i < a.size() || i < b.size(); ++i) {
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
  }

 private:
  template <class T>
  void Field(const std::optional<T>& a, const std::optional<T>& b, bool secret) {
    if (a && b) {
      Value(*a, *b, secret);
    } else if (a || b) {
      sink_(FieldDifference{path_.str(), Shown(a, secret), Shown(b, secret)});
    }
  }

  template <class T>
  void Field(const T& a, const T& b, bool secret) {
    Value(a, b, secret);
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
  template <class T>
  static std::string Shown(const std::optional<T>& field, bool secret) {
    return field ? Shown(*field, secret) : std::string(kUnassignedText);
  }

  Sink& sink_;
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

template <class Impl, class Sink>
void DiffRecords(const Impl& a, const Impl& b, Sink& sink) {
  Differ<Sink>(sink).Fields(a, b);
}

template <class Element, class Sink>
void DiffSequences(const std::vector<Element>& a, const std::vector<Element>& b, Sink& sink) {
  Differ<Sink>(sink).Sequence(a, b);
}

}  // namespace
}  // namespace detail

bool operator==(const FieldDifference& a, const FieldDifference& b) {
  return a.path == b.path && a.left == b.left && a.right == b.right;
}

std::ostream& operator<<(std::ostream& os, const FieldDifference& difference) {
  return os << difference.path << ": " << difference.left << " != " << difference.right;
}

#define JOBSPECI_DEFINE_DIFF(Record, FIELDS)                                                 \
  std::vector<FieldDifference> Diff(const Record& a, const Record& b) {                      \
    constexpr const char* kDiff = "zarn::iface::jobspeci::Diff(" #Record ")";                \
    detail::Gathered gathered;                                                               \
    detail::DiffRecords(internal::ImplOrReportAndReadDefault(a, kDiff),                      \
                        internal::ImplOrReportAndReadDefault(b, kDiff), gathered);           \
    return std::move(gathered.differences);                                                  \
  }                                                                                          \
  void ForEachDifference(const Record& a, const Record& b, const DifferenceVisitor& visit) { \
    constexpr const char* kDiff = "zarn::iface::jobspeci::ForEachDifference(" #Record ")";   \
    detail::Visited visited{visit};                                                          \
    detail::DiffRecords(internal::ImplOrReportAndReadDefault(a, kDiff),                      \
                        internal::ImplOrReportAndReadDefault(b, kDiff), visited);            \
  }
#define JOBSPECI_RECORD_ROW(Record, FIELDS) JOBSPECI_DEFINE_DIFF(Record, FIELDS)
#include "jobspeci/internal/record_list.def"
#undef JOBSPECI_DEFINE_DIFF

#define JOBSPECI_DEFINE_SEQUENCE_DIFF(List, Element)                                     \
  std::vector<FieldDifference> Diff(const std::vector<Element>& a,                       \
                                    const std::vector<Element>& b) {                     \
    constexpr const char* kDiff = "zarn::iface::jobspeci::Diff(" #List ")";              \
    internal::ReportMovedFromRecords(a, kDiff);                                          \
    internal::ReportMovedFromRecords(b, kDiff);                                          \
    detail::Gathered gathered;                                                           \
    detail::DiffSequences(a, b, gathered);                                               \
    return std::move(gathered.differences);                                              \
  }                                                                                      \
  void ForEachDifference(const std::vector<Element>& a, const std::vector<Element>& b,   \
                         const DifferenceVisitor& visit) {                               \
    constexpr const char* kDiff = "zarn::iface::jobspeci::ForEachDifference(" #List ")"; \
    internal::ReportMovedFromRecords(a, kDiff);                                          \
    internal::ReportMovedFromRecords(b, kDiff);                                          \
    detail::Visited visited{visit};                                                      \
    detail::DiffSequences(a, b, visited);                                                \
  }
#define JOBSPECI_SEQUENCE_ROW(List, Element) JOBSPECI_DEFINE_SEQUENCE_DIFF(List, Element)
#include "jobspeci/internal/record_list.def"
#undef JOBSPECI_DEFINE_SEQUENCE_DIFF

}  // namespace zarn::iface::jobspeci
