// A program that uses the installed library the way another component of the controller
// would: check the version of the headers, build a ticket, send it through a stream, read it
// back. Prints the version, the job name and the destination.
#include <jobspeci/jobspeci.h>

#include <iostream>
#include <memory>
#include <string>

// The version numbers work in #if, the way a consumer requires a minimum version.
#if JOBSPECI_VERSION_MAJOR == 0 && JOBSPECI_VERSION_MINOR < 1
#error "needs jobspeci 0.1 or later"
#endif

int main() {
  using namespace zarn::iface::jobspeci;
  const std::string joined = std::to_string(JOBSPECI_VERSION_MAJOR) + "." +
                             std::to_string(JOBSPECI_VERSION_MINOR) + "." +
                             std::to_string(JOBSPECI_VERSION_PATCH);
  if (joined != JOBSPECI_VERSION_STRING) {
    std::cerr << "JOBSPECI_VERSION_STRING " JOBSPECI_VERSION_STRING " is not " << joined << "\n";
    return 1;
  }
  TicketSettings ticket;
  ticket.setJobName("installed");
  ticket.setDestination(DESTINATION_IP);
  auto stream = std::make_shared<ByteStream>();
  TicketSettingsMarshaller::Encode(stream, ticket, nullptr, MakeInterfaceBrokers());
  auto reader = std::make_shared<ByteStream>(stream->Bytes());
  const TicketSettings received = TicketSettingsMarshaller::Decode(reader, nullptr, nullptr);
  if (received != ticket || FromString<Destination>("DESTINATION_IP") != DESTINATION_IP) {
    std::cerr << "round trip failed\n";
    return 1;
  }
  std::cout << "jobspeci " JOBSPECI_VERSION_STRING " " << received.getJobName() << " "
            << ToString(received.getDestination()) << "\n";
  return 0;
}
