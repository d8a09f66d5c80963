/*
 * Fills in one fixed job ticket and turns it into wire bytes. Nested parts are completed as local
 * values and then handed to the ticket, with a small helper building each description of paper.
 * The encoding step builds the ticket anew, has the marshaller write it to a fresh in-memory
 * stream, and returns what that stream then holds.
 */
#include "example_ticket.h"

#include <memory>

#include "jobspeci/jobspeci.h"

namespace zarn::iface::jobspeci::inspect {
namespace {

// Only name, weight and format vary; type, colour and feed edge are fixed here, so changing one of
// them alters the ticket's own media, the cover's and both trays' together.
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

}  // namespace

TicketSettings BuildExampleTicket() {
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

  // Tray 1 repeats the ticket's own media and tray 2 the cover's, argument for argument; edit them
  // together if every paper the job names is to stay in a tray.
  ticket.setTrayToMediaMapping({TrayConfiguration(1, Paper("Satin 150", 150, FORMAT_SIZE_A4)),
                                TrayConfiguration(2, Paper("Gloss 300", 300, FORMAT_SIZE_A4))});
  return ticket;
}

std::vector<std::uint8_t> EncodeExampleTicket() {
  auto stream = std::make_shared<ByteStream>();
  TicketSettingsMarshaller::Encode(stream, BuildExampleTicket(),
                                   std::make_shared<ConnectionHandler>(), MakeInterfaceBrokers());
  return stream->Bytes();
}

}  // namespace zarn::iface::jobspeci::inspect
