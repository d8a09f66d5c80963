// The field-by-field difference of two records: one walk over both records' fields in declared
// order, written once for all six, that goes down into nested records and sequences present on
// both sides and names each differing field by its path.
#include "jobspeci/diff.h"

#include <optional>
#include <ostream>
#include <sstream>
#include <string>
#include <type_traits>
#include <vector>

#include "jobspeci/compact_text.h"
#include "records/record_impl.h"

namespace zarn::iface::jobspeci {
namespace detail {
namespace {

// A value as toString writes it; a record or sequence as its compact text.
template <class T>
std::string ValueText(const T& value) {
  if constexpr (kIsRecord<T> || kIsSequence<T>) {
    return ToCompactString(value);
  } else if constexpr (std::is_same_v<T, std::string>) {
    return value;
  } else if constexpr (std::is_same_v<T, bool>) {
    return value ? "1" : "0";
  } else {
    // Numbers; enumerations, this library's and colorprefs', and PageNumberSettings through
    // their stream operators.
    std::ostringstream os;
    os.exceptions(std::ios::badbit);
    os << value;
    return os.str();
  }
}

class Differ {
 public:
  explicit Differ(std::vector<FieldDifference>& out) : out_(out) {}

  template <class Impl>
  void Fields(const std::string& prefix, const Impl& a, const Impl& b) {
    ForEachValuePair(a, b, [&](const FieldInfo& row, const auto& field_a, const auto& field_b) {
      Field(Join(prefix, row.name), field_a, field_b, row.secret);
      return true;
    });
  }

  template <class Element>
  void Sequence(const std::string& path, const std::vector<Element>& a,
                const std::vector<Element>& b) {
    for (std::size_t i = 0; i < a.size() || i < b.size(); ++i) {
      const std::string element = path + "[" + std::to_string(i) + "]";
      if (i < a.size() && i < b.size()) {
        Value(element, a[i], b[i], false);
      } else {
        out_.push_back({element, i < a.size() ? ValueText(a[i]) : std::string(kUnassignedText),
                        i < b.size() ? ValueText(b[i]) : std::string(kUnassignedText)});
      }
    }
  }

 private:
  static std::string Join(const std::string& prefix, std::string_view name) {
    return prefix.empty() ? std::string(name) : prefix + "." + std::string(name);
  }

  template <class T>
  void Field(const std::string& path, const std::optional<T>& a, const std::optional<T>& b,
             bool secret) {
    if (a && b) {
      Value(path, *a, *b, secret);
    } else if (a || b) {
      out_.push_back({path, Shown(a, secret), Shown(b, secret)});
    }
  }

  template <class T>
  void Field(const std::string& path, const T& a, const T& b, bool secret) {
    Value(path, a, b, secret);
  }

  template <class T>
  void Value(const std::string& path, const T& a, const T& b, bool secret) {
    if constexpr (kIsRecord<T>) {
      Fields(path, ImplOf(a), ImplOf(b));
    } else if constexpr (kIsSequence<T>) {
      Sequence(path, a, b);
    } else if (!(a == b)) {
      out_.push_back({path, Shown(a, secret), Shown(b, secret)});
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

  std::vector<FieldDifference>& out_;
};

}  // namespace
}  // namespace detail

bool operator==(const FieldDifference& a, const FieldDifference& b) {
  return a.path == b.path && a.left == b.left && a.right == b.right;
}

std::ostream& operator<<(std::ostream& os, const FieldDifference& difference) {
  return os << difference.path << ": " << difference.left << " != " << difference.right;
}

#define JOBSPECI_DEFINE_DIFF(Record, FIELDS)                                                      \
  std::vector<FieldDifference> Diff(const Record& a, const Record& b) {                           \
    constexpr const char* kDiff = "zarn::iface::jobspeci::Diff(" #Record ")";                     \
    std::vector<FieldDifference> differences;                                                     \
    detail::Differ(differences).Fields("", detail::ImplFor(a, kDiff), detail::ImplFor(b, kDiff)); \
    return differences;                                                                           \
  }
JOBSPECI_FOR_EACH_RECORD(JOBSPECI_DEFINE_DIFF)
#undef JOBSPECI_DEFINE_DIFF

#define JOBSPECI_DEFINE_SEQUENCE_DIFF(List, Element)                        \
  std::vector<FieldDifference> Diff(const std::vector<Element>& a,          \
                                    const std::vector<Element>& b) {        \
    constexpr const char* kDiff = "zarn::iface::jobspeci::Diff(" #List ")"; \
    detail::ReportMovedFromRecords(a, kDiff);                               \
    detail::ReportMovedFromRecords(b, kDiff);                               \
    std::vector<FieldDifference> differences;                               \
    detail::Differ(differences).Sequence("", a, b);                         \
    return differences;                                                     \
  }
JOBSPECI_FOR_EACH_SEQUENCE(JOBSPECI_DEFINE_SEQUENCE_DIFF)
#undef JOBSPECI_DEFINE_SEQUENCE_DIFF

}  // namespace zarn::iface::jobspeci
