# CPack runs this before it packs (CPACK_PRE_BUILD_SCRIPTS): the Debian changelog's latest entry
# must be the version being packaged.
file(STRINGS "${CPACK_JOBSPECI_CHANGELOG}" top LIMIT_COUNT 1)
if(NOT top MATCHES "^jobspeci \\(${CPACK_JOBSPECI_DEBIAN_VERSION}\\) ")
  message(FATAL_ERROR "${CPACK_JOBSPECI_CHANGELOG} begins with \"${top}\", not with an entry "
    "for ${CPACK_JOBSPECI_DEBIAN_VERSION}: add one")
endif()
