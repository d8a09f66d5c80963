// The typical exchange of a job ticket between two components of the controller.
//
// The sender builds a ticket, sizes it and encodes it onto an IPC byte stream; the receiver
// decodes the bytes into its own ticket, checks that it is the ticket that was sent, and logs
// it as one line of text. Exit status 0 when the ticket arrived unchanged.
#include <jobspeci/jobspeci.h>

#include <cstdio>
#include <iostream>
#include <memory>
#include <vector>

namespace {

using namespace zarn::iface::jobspeci;
namespace colorprefs = zarn::iface::colorprefs;
namespace pagemarks = zarn::iface::pagemarks;

MediaSettings Paper(const char* name, int weight, Format format) {
  MediaSettings media;
  media.setMediaType(MEDIATYPE_PLAIN);
  media.setMediaName(name);
  media.setMediaColor("white");
  media.setMediaWeight(weight);
  media.setMediaFormat(format);
  media.setPreferredFeedEdge(FEEDEDGE_LONG);
  return media;
}

TicketSettings BuildTicket() {
  TicketSettings ticket;
  ticket.setHostname("prepress-07");
  ticket.setUsername("mvandijk");
  ticket.setFilename("annual-report-2026.pdf");
  ticket.setJobName("Annual report 2026");
  ticket.setRunLength(250);
  ticket.setQueueName("colour-production");
  ticket.setDestination(DESTINATION_IP);
  ticket.setTicketOrigin(TICKETORIGIN_JDF);
  ticket.setMedia(Paper("Satin 150", 150, FORMAT_SIZE_A4));

  FinishingSettings finishing;
  finishing.setStapleDetails(STAPLEDETAILS_TOP_LEFT);
  finishing.setStapleOrientation(ORIENTATION_PORTRAIT);
  finishing.setCollate(true);
  finishing.setTrimming(TRIMTYPE_THREE_WAY_CUT);
  ticket.setFinishing(finishing);

  UncategorizedSettings misc;
  misc.setPlexity(PLEXITY_DUPLEX);
  misc.setColorMode(COLORMODE_COLOR);
  misc.setCmykRenderingIntent(colorprefs::RENDERINGINTENT_PERCEPTUAL);
  misc.setPincode(4711);  // a secret: the text shows a mask
  pagemarks::PageNumberSettings numbers;
  numbers.setEnabled(true);
  numbers.setFirstNumber(3);
  numbers.setPrefix("p-");
  misc.setPageNumbers(numbers);
  ticket.setMisc(misc);

  PageRangeSettings body;
  body.setPageRangeType(SUBSETFLAG_BODY);
  body.setPageRangeStart(1);
  body.setPageRangeEnd(48);
  PageRangeSettings cover;
  cover.setPageRangeType(SUBSETFLAG_INSERT);
  cover.setPageRangeStart(1);
  cover.setPageRangeEnd(1);
  cover.setMedia(Paper("Gloss 300", 300, FORMAT_SIZE_A4));
  ticket.setPageProgram({body, cover});

  ticket.setTrayToMediaMapping({TrayConfiguration(1, Paper("Satin 150", 150, FORMAT_SIZE_A4)),
                                TrayConfiguration(2, Paper("Gloss 300", 300, FORMAT_SIZE_A4))});
  return ticket;
}

void PrintBytes(const std::vector<std::uint8_t>& bytes) {
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    std::printf("%02x%s", bytes[i], (i + 1) % 32 == 0 || i + 1 == bytes.size() ? "\n" : " ");
  }
}

}  // namespace

int main() {
  // The sender.
  const TicketSettings sent = BuildTicket();
  const int size = TicketSettingsMarshaller::SizeOf(sent);
  auto outgoing = std::make_shared<ByteStream>();
  TicketSettingsMarshaller::Encode(outgoing, sent, std::make_shared<ConnectionHandler>(),
                                   MakeInterfaceBrokers());
  std::printf("sender: %d bytes (SizeOf %d)\n", static_cast<int>(outgoing->Bytes().size()), size);
  PrintBytes(outgoing->Bytes());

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
  return same && static_cast<std::size_t>(size) == outgoing->Bytes().size() ? 0 : 1;
}
