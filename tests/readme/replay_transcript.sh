#!/usr/bin/env bash
# replay_transcript.sh README INDEX WORK_DIR [PATH=PROGRAM]...
# Replays the INDEX-th ```console block of README (from 1) in a new, empty WORK_DIR: each line
# "$ command" is run there by one shell, in order, with its standard error joined to its output
# and no input, and the transcript written anew, prompt and command as the README has them,
# each followed by what it printed. The test passes when that is the README's block, byte for
# byte. Each PATH=PROGRAM links PROGRAM at the relative PATH inside WORK_DIR and puts its folder
# first on the search path, so that both `jobspeci-inspect` and `build/release/...` find the
# program of this build.
set -uo pipefail
readme=$1 index=$2 work=$3
shift 3

rm -rf "$work"
mkdir -p "$work"
expected="$work.expected"
awk -v want="$index" '
  /^```console$/ { block++; inside = (block == want); next }
  /^```/ { inside = 0 }
  inside { print }' "$readme" >"$expected"
if ! grep -q '^\$ ' "$expected"; then
  echo "$readme has no ${index}th console transcript with a command" >&2
  exit 1
fi

for link in "$@"; do
  path=${link%%=*} program=${link#*=}
  mkdir -p "$work/$(dirname "$path")"
  ln -s "$program" "$work/$path"
  PATH="$(dirname "$program"):$PATH"
done
export PATH

mapfile -t lines <"$expected"
actual="$work.actual"
(
  cd "$work" || exit 1
  for line in "${lines[@]}"; do
    case $line in
      '$ '*)
        printf '%s\n' "$line"
        eval "${line#\$ }" </dev/null 2>&1
        ;;
    esac
  done
) >"$actual" 2>&1

if ! diff -u --label "README.md, transcript $index" --label "as run" "$expected" "$actual"; then
  echo "the README's transcript $index is out of date (- README, + as run)" >&2
  exit 1
fi
