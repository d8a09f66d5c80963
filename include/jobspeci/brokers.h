// The broker object that accompanies every record and sequence Encode and Decode.
//
// It carries no data and nothing reads it: a marshaller hands it down, unchanged, to the
// marshallers it calls, and converts it to the pagemarks broker type where a pagemarks value is
// encoded or decoded. An empty pointer is accepted everywhere and stays empty.
//
// @code
//   std::shared_ptr<InterfaceBrokers> brokers = MakeInterfaceBrokers();
//   TicketSettingsMarshaller::Encode(stream, ticket, handler, brokers);
// @endcode
//
// Threads: the object is immutable; share it freely.
#ifndef JOBSPECI_BROKERS_H
#define JOBSPECI_BROKERS_H

#include <memory>

#include "jobspeci/jobspeci_export.h"
#include "pagemarks/pagemarks.h"

namespace zarn::iface::jobspeci {

namespace detail {
// The first broker base, kept so that InterfaceBrokers has the shape its peers expect; this
// library never converts to it.
struct JOBSPECI_EXPORT ReservedInterfaceBrokers {
  virtual ~ReservedInterfaceBrokers() = default;
};
}  // namespace detail

struct JOBSPECI_EXPORT InterfaceBrokers : virtual detail::ReservedInterfaceBrokers,
                                          virtual pagemarks::InterfaceBrokers {};

// A new broker object, created with its reference count in one allocation. Each call makes a
// distinct object.
JOBSPECI_EXPORT std::shared_ptr<InterfaceBrokers> MakeInterfaceBrokers();

}  // namespace zarn::iface::jobspeci

#endif  // JOBSPECI_BROKERS_H
