#!/usr/bin/env bash
# Builds the loaders' libFuzzer targets (clang-14, with address and
# undefined-behaviour sanitizers) and runs each for a bounded time over its
# seed corpus. A crash fails the run; its input is left in build/fuzz/ as
# <name>-crash-*, to be added to fuzz/regressions/<name>/ and to the tests.
set -euo pipefail
cd "$(dirname "$0")/.."

seconds="${FUZZ_SECONDS:-20}"
out=build/fuzz
mkdir -p "$out"
flags=(-std=c++20 -g -O1 -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=undefined
       -Wall -Wextra -Werror -I.)

build() {
  local name=$1
  shift
  clang++-14 "${flags[@]}" "fuzz/${name}_fuzz.cpp" "$@" -o "$out/${name}_fuzz"
}

build save kit/save/SaveContainer.cpp platform/file/AtomicFile.cpp platform/file/FileSystem.cpp platform/compat/FloatChars.cpp -lpugixml
build prefs platform/prefs/PrefsFile.cpp
build localization kit/localization/LocalizationTable.cpp kit/localization/SystemLanguage.cpp platform/core/JsonText.cpp
build content app/content/GameConfig.cpp app/content/ContentReader.cpp app/content/ContentDocument.cpp \
  app/content/ContentRange.cpp platform/core/ContentUse.cpp platform/core/JsonText.cpp combat/zombies/BodyPartType.cpp

for name in save prefs localization content; do
  fuzzer="$out/${name}_fuzz"
  # Inputs that once crashed run first, each once.
  if compgen -G "fuzz/regressions/$name/*" >/dev/null; then
    "$fuzzer" -runs=1 fuzz/regressions/"$name"/*
  fi
  work="$out/$name-corpus"
  rm -rf "$work"
  mkdir -p "$work"
  echo "fuzzing $name for ${seconds}s"
  "$fuzzer" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 \
    -artifact_prefix="$out/$name-" "$work" "fuzz/corpus/$name" 2>"$out/$name.log" ||
    { tail -n 60 "$out/$name.log"; echo "fuzz: $name crashed; input left in $out/"; exit 1; }
  grep -E "stat::number_of_executed_units|Done" "$out/$name.log" || true
done
echo "fuzz: save, prefs, localization and content ran ${seconds}s each without a crash"
