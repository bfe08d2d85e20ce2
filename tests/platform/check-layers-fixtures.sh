#!/usr/bin/env bash
# scripts/check-layers passes a tree that keeps the library order, and fails a
# copy of it with one include and one link against the order, naming exactly
# those two places.
set -uo pipefail
root="$1"
fixtures="$root/tests/data/check-layers"

if ! out=$(python3 "$root/scripts/check-layers" "$fixtures/clean" 2>&1); then
  echo "the clean tree was refused:"; echo "$out"; exit 1
fi

if out=$(python3 "$root/scripts/check-layers" "$fixtures/bad" 2>/dev/null); then
  echo "the tree with an include and a link against the order passed"; exit 1
fi
expected='gpu/Filter.h:3: against the library order: #include "imaging/Buffer.h"
CMakeLists.txt:3: against the library order: gpu links imaging'
if [[ "$out" != "$expected" ]]; then
  printf 'expected:\n%s\ngot:\n%s\n' "$expected" "$out"; exit 1
fi
echo "check-layers: clean tree passes, both breaches of the bad tree named"
