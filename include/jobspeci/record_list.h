// The six records and the two sequences of the job ticket, listed once.
//
// Code that does something for every record, every sequence or every marshaller expands one of
// these lists with a row macro of its own:
//
//   JOBSPECI_FOR_EACH_RECORD(RECORD)          RECORD(Record, FIELDS): MediaSettings with
//                                             JOBSPECI_MEDIA_SETTINGS_FIELDS, its field table
//   JOBSPECI_FOR_EACH_SEQUENCE(SEQUENCE)      SEQUENCE(List, Element): PageRangesList with
//                                             PageRangeSettings; ListMarshaller carries it
//   JOBSPECI_FOR_EACH_MARSHALLER(MARSHALLER)  MARSHALLER(Marshaller, Value) for the records and
//                                             then the sequences
//
// The records stand in the order in which they are built, each after the records it holds. The
// fuzz targets' build reads the rows of this file, so keep one row a line.
#ifndef JOBSPECI_RECORD_LIST_H
#define JOBSPECI_RECORD_LIST_H

// clang-format off
#define JOBSPECI_RECORD_ROWS(ROW, CONSUMER)                                    \
  ROW(CONSUMER, MediaSettings,         JOBSPECI_MEDIA_SETTINGS_FIELDS)         \
  ROW(CONSUMER, FinishingSettings,     JOBSPECI_FINISHING_SETTINGS_FIELDS)     \
  ROW(CONSUMER, UncategorizedSettings, JOBSPECI_UNCATEGORIZED_SETTINGS_FIELDS) \
  ROW(CONSUMER, PageRangeSettings,     JOBSPECI_PAGE_RANGE_SETTINGS_FIELDS)    \
  ROW(CONSUMER, TrayConfiguration,     JOBSPECI_TRAY_CONFIGURATION_FIELDS)     \
  ROW(CONSUMER, TicketSettings,        JOBSPECI_TICKET_SETTINGS_FIELDS)

#define JOBSPECI_SEQUENCE_ROWS(ROW, CONSUMER)              \
  ROW(CONSUMER, PageRangesList,         PageRangeSettings) \
  ROW(CONSUMER, TraysConfigurationList, TrayConfiguration)
// clang-format on

// RECORD(Record, FIELDS) for each of the six records, in the order above.
#define JOBSPECI_FOR_EACH_RECORD(RECORD) JOBSPECI_RECORD_ROWS(JOBSPECI_LIST_ROW, RECORD)
// SEQUENCE(List, Element) for each of the two sequences.
#define JOBSPECI_FOR_EACH_SEQUENCE(SEQUENCE) JOBSPECI_SEQUENCE_ROWS(JOBSPECI_LIST_ROW, SEQUENCE)
// MARSHALLER(Marshaller, Value) for each record, then for each sequence.
#define JOBSPECI_FOR_EACH_MARSHALLER(MARSHALLER)                   \
  JOBSPECI_RECORD_ROWS(JOBSPECI_RECORD_MARSHALLER_ROW, MARSHALLER) \
  JOBSPECI_SEQUENCE_ROWS(JOBSPECI_SEQUENCE_MARSHALLER_ROW, MARSHALLER)

// How a row reaches the consumer's macro.
#define JOBSPECI_LIST_ROW(CONSUMER, name, detail) CONSUMER(name, detail)
#define JOBSPECI_RECORD_MARSHALLER_ROW(MARSHALLER, Record, FIELDS) \
  MARSHALLER(Record##Marshaller, Record)
#define JOBSPECI_SEQUENCE_MARSHALLER_ROW(MARSHALLER, List, Element) \
  MARSHALLER(List##Marshaller, std::vector<Element>)

#endif  // JOBSPECI_RECORD_LIST_H
