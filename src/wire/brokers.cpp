/*
 * Makes a fresh, default-constructed InterfaceBrokers per call, owned through the returned
 * pointer.
 */
#include "jobspeci/brokers.h"

namespace zarn::iface::jobspeci {

std::shared_ptr<InterfaceBrokers> MakeInterfaceBrokers() {
  return std::make_shared<InterfaceBrokers>();
}

}  // namespace zarn::iface::jobspeci
