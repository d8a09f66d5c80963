#!/usr/bin/env bash
# replay_transcript.sh README INDEX WORK_DIR [PATH=PROGRAM]...
# Replays the ```console blocks of README as a newcomer runs them, top to bottom: blocks 1 to
# INDEX in order, in one new, empty WORK_DIR, each in a new shell (what one block exports, the
# next does not see; the files it writes stay). Each line "$ command" of a block is run by that
# block's shell, in order, with its standard error joined to its output and no input. The test
# passes when the INDEX-th block, written anew, prompt and command as the README has them, each
# followed by what it printed, is the README's block byte for byte; the blocks before it are
# compared by their own tests. Each PATH=PROGRAM links PROGRAM at the relative PATH inside
# WORK_DIR, where the README's commands find it (build/release/...), as in the folder where the
# demo ran: the search path is left as it is, so that a block finds the tool only as the README
# says.
set -uo pipefail
readme=$1 index=$2 work=$3
shift 3

rm -rf "$work"
mkdir -p "$work"
blocks="$work.blocks"
rm -rf "$blocks"
mkdir -p "$blocks"
awk -v folder="$blocks" '
  /^```console$/ { block++; inside = 1; next }
  /^```/ { inside = 0 }
  inside { print > (folder "/" block) }' "$readme"
expected="$blocks/$index"
if ! grep -q '^\$ ' "$expected" 2>/dev/null; then
  echo "$readme has no ${index}th console transcript with a command" >&2
  exit 1
fi

for link in "$@"; do
  path=${link%%=*} program=${link#*=}
  mkdir -p "$work/$(dirname "$path")"
  ln -s "$program" "$work/$path"
done

# One block in a new shell, in WORK_DIR: each "$ command" line echoed, then run.
replay_block() {
  bash --noprofile --norc -c '
    cd "$1" || exit 1
    while IFS= read -r line; do
      case $line in
        "\$ "*)
          printf "%s\n" "$line"
          eval "${line#\$ }" </dev/null 2>&1
          ;;
      esac
    done <"$2"' replay "$work" "$1"
}

for ((block = 1; block < index; block++)); do
  replay_block "$blocks/$block" >/dev/null 2>&1
done
actual="$work.actual"
replay_block "$expected" >"$actual" 2>&1

if ! diff -u --label "README.md, transcript $index" --label "as run" "$expected" "$actual"; then
  echo "the README's transcript $index is out of date (- README, + as run, after transcripts" \
    "1 to $((index - 1)) in the same folder)" >&2
  exit 1
fi
