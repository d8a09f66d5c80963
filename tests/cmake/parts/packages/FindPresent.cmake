# A package that is always found, with its imported target.
set(Present_FOUND TRUE)
if(NOT TARGET present::present)
  add_library(present::present INTERFACE IMPORTED)
endif()
