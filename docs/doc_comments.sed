# Doxygen's input filter for the public headers (Doxyfile.in): the headers document every name
# with plain // comments, the project's convention, and this turns them into the doc comments
# that Doxygen reads, line for line, so that its warnings keep their line numbers.
#
# The first comment of a header documents the file (FILE is the header's name, set by
# doc_comments.sh).
1s|^// |/// \\file FILE |
# Lines that only steer clang-format say nothing.
s|^[[:space:]]*// clang-format (on\|off)[[:space:]]*$||
# An example, indented in its comment, stays as it stands: a code block.
s|^([[:space:]]*)//(  )|\1///   \2|
# A comment on lines of its own documents the declaration after it.
s|^([[:space:]]*)//( \|$)|\1///\2|
# A comment after a member's declaration documents that member.
s|^([[:space:]]*[^/[:space:]].*;)[[:space:]]+// (.*)$|\1 ///< \2|
