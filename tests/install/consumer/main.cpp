// A program that uses the installed library the way another component of the controller
// would: build a ticket, send it through a stream, read it back.
#include <jobspeci/jobspeci.h>

#include <iostream>
#include <memory>

int main() {
  using namespace zarn::iface::jobspeci;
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
  std::cout << received.getJobName() << " " << ToString(received.getDestination()) << "\n";
  return 0;
}
