// The field values whose type a sibling library owns: the five colorprefs enumerations and
// pagemarks' PageNumberSettings. Their byte form and their text are the sibling's; the walks
// reach them only through its marshallers and stream operators.
#ifndef JOBSPECI_SRC_RECORDS_SIBLING_VALUES_H
#define JOBSPECI_SRC_RECORDS_SIBLING_VALUES_H

#include <type_traits>

#include "colorprefs/colorprefs.h"
#include "pagemarks/pagemarks.h"

namespace zarn::iface::jobspeci::detail {

// The marshaller of each colorprefs enumeration, by the names colorprefs' interface gives them.
template <class T>
struct ColorprefsMarshaller {};
#define JOBSPECI_COLORPREFS_MARSHALLER(Name)      \
  template <>                                     \
  struct ColorprefsMarshaller<colorprefs::Name> { \
    using type = colorprefs::Name##Marshaller;    \
  };
JOBSPECI_COLORPREFS_MARSHALLER(RenderingIntent)
JOBSPECI_COLORPREFS_MARSHALLER(BlackpointCompensation)
JOBSPECI_COLORPREFS_MARSHALLER(OverruleEmbeddedProfileIntent)
JOBSPECI_COLORPREFS_MARSHALLER(ForceBlackOverprint)
JOBSPECI_COLORPREFS_MARSHALLER(ImageMoireReduction)
#undef JOBSPECI_COLORPREFS_MARSHALLER

// Whether T is one of the colorprefs enumerations.
template <class T, class = void>
inline constexpr bool kIsColorprefs = false;
template <class T>
inline constexpr bool kIsColorprefs<T, std::void_t<typename ColorprefsMarshaller<T>::type>> = true;

// Whether a sibling library owns T.
template <class T>
inline constexpr bool kIsSiblingValue =
    kIsColorprefs<T> || std::is_same_v<T, pagemarks::PageNumberSettings>;

}  // namespace zarn::iface::jobspeci::detail

#endif  // JOBSPECI_SRC_RECORDS_SIBLING_VALUES_H
