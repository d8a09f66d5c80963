// A program that uses the installed JSON library: a ticket to JSON and back. Prints the JSON.
#include <jobspeci/jobspeci.h>
#include <jobspeci/json.h>

#include <iostream>

int main() {
  using namespace zarn::iface::jobspeci;
  TicketSettings ticket;
  ticket.setJobName("installed");
  ticket.setDestination(DESTINATION_IP);
  const std::string json = ToJson(ticket);
  if (FromJson<TicketSettings>(json) != ticket) {
    std::cerr << "JSON round trip failed: " << json << "\n";
    return 1;
  }
  std::cout << json << "\n";
  return 0;
}
