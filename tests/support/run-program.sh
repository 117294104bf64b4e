#!/bin/sh
# run-program.sh PROGRAM DATA: runs the program from start to quit in a copy of the
# sample data, without a window or speakers. SDL turns the interrupt sent after a
# few seconds into a request to close, so the program quits as a player's would;
# it must then exit with 0 and report nothing (the sanitizer build reports leaks
# and faults on standard error and fails the exit code).
set -eu
program="$1"
data="$2"
dir="$(mktemp -d)"
trap 'rm -rf "$dir"' EXIT
cp -R "$data/." "$dir"
cd "$dir"
status=0
SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy timeout --preserve-status -s INT -k 60 3 "$program" 2>stderr.txt || status=$?
cat stderr.txt >&2
if [ "$status" -ne 0 ]; then
  echo "the program exited with $status" >&2
  exit 1
fi
if grep -q -e "Sanitizer" -e "runtime error" -e "broken invariant" stderr.txt; then
  exit 1
fi
