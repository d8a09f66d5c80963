# Helpers of the tests that take code from text at configure time: the README's blocks and the
# headers' examples.

# jobspeci_find_block(<text> <from> <opening> <closing> <start> <block> <after>): the first block
# of <text> at or after offset <from> that follows <opening> and ends at <closing>, both left
# out. Sets <start> to the block's offset (-1 when there is none), <block> to its text and
# <after> to the offset of its <closing>. A block whose <closing> is missing stops configure.
function(jobspeci_find_block text from opening closing start_var block_var after_var)
  string(SUBSTRING "${text}" ${from} -1 rest)
  string(FIND "${rest}" "${opening}" start)
  if(start EQUAL -1)
    set(${start_var} -1 PARENT_SCOPE)
    return()
  endif()
  string(LENGTH "${opening}" opening_length)
  math(EXPR start "${from} + ${start} + ${opening_length}")
  string(SUBSTRING "${text}" ${start} -1 rest)
  string(FIND "${rest}" "${closing}" length)
  if(length EQUAL -1)
    string(SUBSTRING "${rest}" 0 60 beginning)
    message(FATAL_ERROR "a block after \"${opening}\" does not end with \"${closing}\": ${beginning}")
  endif()
  string(SUBSTRING "${text}" ${start} ${length} block)
  math(EXPR after "${start} + ${length}")
  set(${start_var} ${start} PARENT_SCOPE)
  set(${block_var} "${block}" PARENT_SCOPE)
  set(${after_var} ${after} PARENT_SCOPE)
endfunction()

# jobspeci_write_if_changed(<file> <content>): writes <file> only when its content changes, so
# that configuring again rebuilds nothing.
function(jobspeci_write_if_changed file content)
  file(WRITE ${file}.in "${content}")
  configure_file(${file}.in ${file} COPYONLY)
endfunction()
