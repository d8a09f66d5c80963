// The tier for the tables: its index. The headers of jobspeci/internal/ are what the library's own
// code, its JSON library, its tools, its tests and its Python module share to walk the field
// tables; whatever reads the tables goes through them. The tier is installed, because the public
// headers use record_list.def, but it is not part of the interface that components build on, and
// it is free to change in any release. A component reads and writes records through their
// accessors, marshallers, text, JSON, Diff and the descriptor.
//
// Two namespaces hold what components do not use:
//
//   internal   the tier: shared by the library, its JSON library, the tools, the tests and the
//              Python module, and declared only in the headers below
//   detail     one library's own code, shared with nothing else: in a public header, what its
//              declarations and inline code need (FieldKind, RecordHandle, the wire's byte
//              helpers), which the tier may read too; in a library's sources, its private code.
//              Code that another library, a tool or a test needs moves to the tier.
//
// The tier's headers, each one including what it needs, in the order in which they build on each
// other:
//
//   packed_optional.h         PackedOptional<T>, the optional value of a fixed-width kind
//                             without padding, which the implementation objects hold
//   value_types.h             ValueKind, kValueKind<T> and the kinds' one table, kKindTraits
//                             (names, wire forms and widths); the type lists Records, Sequences,
//                             ForEachType; TypeName; the colorprefs enumerations; how a field is
//                             held (FieldMember, kIsOptional, ValueOf, WriteEmplaced)
//   record_list.def           the records and sequences as rows, for code stamped out per type
//   implementation_objects.h  the six implementation objects, one member per field
//   reflection.h              each record's fields in declared order, and the three walks over
//                             them (ForEachField, ForEachValue, FoldValues), with an example of
//                             each
//   moved_from.h              the one way in to a record's implementation object, and what a
//                             moved-from record does there
//   enumerator_names.h        the name of an enumeration value, or no name, without formatting;
//                             every enumeration's names in value order, Enumerations
//   field_path.h              how a reader names a field: page_program[2].media.media_weight
//   nearest_names.h           the names nearest to a misspelt one, for the hints of messages
//   shown_text.h              how a text is shown to a person: the one escape of every byte
//                             outside printable ASCII, for values and messages; the one table of
//                             hexadecimal digits
//   base64.h                  canonical base64, the one writer and reader of it
//   value_text.h              the text of one value, as the record text or the inspector shows
//   decode_observer.h         the library's one decoder, telling an observer what it reads
//   function_ref.h            FunctionRef, the non-owning callable of the tier's and the tools'
//                             callbacks
//   text_pieces.h             a record's or a sequence's text in pieces, for texts too long to
//                             hold whole
//
// and three files that are no headers of their own:
//
//   record_declaration_begin.inc,  the macros that stamp a record's class out of its table, for
//   record_declaration_end.inc     the record headers, which include the first before and the
//                                  second after their declarations
//   source_macros.inc              JOBSPECI_DROP_FIRST and JOBSPECI_INLINE_VISITOR, for the
//                                  sources and tests that walk the tables; no installed header
//                                  includes it, so that none leaves a macro defined
//
// This header declares nothing; it is the index that the tier's headers point to.
#ifndef JOBSPECI_INTERNAL_TIER_H
#define JOBSPECI_INTERNAL_TIER_H
#endif  // JOBSPECI_INTERNAL_TIER_H
