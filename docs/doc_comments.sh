#!/bin/sh
# Doxygen's INPUT_FILTER: doc_comments.sed over the header $1, with the header's name for \file.
exec sed -E -f "$(dirname "$0")/doc_comments.sed" -e "1s|\\\\file FILE |\\\\file $(basename "$1") |" "$1"
