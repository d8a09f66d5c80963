// The typical exchange of a job ticket between two components of the controller.
//
// The sender builds a ticket, sizes it and encodes it onto an IPC byte stream; the receiver
// decodes the bytes into its own ticket, checks that it is the ticket that was sent, and logs
// it as one line of text, and as its compact text, which leaves the unassigned fields out. The
// bytes are shown as xxd shows them; `jobspeci-inspect decode --hex` reads that text back. Exit
// status 0 when the ticket arrived unchanged.
#include <jobspeci/jobspeci.h>

#include <cstdio>
#include <iostream>
#include <memory>

#include "example_ticket.h"
#include "hex_dump.h"

int main() {
  using namespace zarn::iface::jobspeci;

  // The sender.
  const TicketSettings sent = inspect::BuildExampleTicket();
  const int size = TicketSettingsMarshaller::SizeOf(sent);
  auto outgoing = std::make_shared<ByteStream>();
  TicketSettingsMarshaller::Encode(outgoing, sent, std::make_shared<ConnectionHandler>(),
                                   MakeInterfaceBrokers());
  std::printf("sender: %d bytes (SizeOf %d)\n", static_cast<int>(outgoing->Bytes().size()), size);
  std::fputs(inspect::HexDump(outgoing->Bytes()).c_str(), stdout);

  // The receiver.
  auto incoming = std::make_shared<ByteStream>(outgoing->Bytes());
  const TicketSettings received = TicketSettingsMarshaller::Decode(
      incoming, std::make_shared<ConnectionHandler>(), MakeInterfaceBrokers());
  const bool same = received == sent && incoming->Remaining() == 0;
  std::printf("receiver: %s\n", same ? "the ticket arrived unchanged" : "THE TICKET DIFFERS");

  // A copy is independent of its source; the order tells the two apart.
  TicketSettings rush = received;
  rush.setRunLength(10);
  std::printf("a copy with run_length 10 orders %s the original\n",
              rush < received ? "before" : "after");

  std::cout << "text: " << received << "\n";
  std::cout << "compact text: " << ToCompactString(received) << "\n";
  return same && static_cast<std::size_t>(size) == outgoing->Bytes().size() ? 0 : 1;
}
