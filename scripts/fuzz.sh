#!/usr/bin/env bash
# Builds the libFuzzer targets with clang and runs each for a bounded time
# (QX_FUZZ_SECONDS, 20 by default) from the kept seeds plus generated well-formed files: the
# transfer-file and local-copy readers, the page-picture reader and player, the "datos fiscales"
# reader (from the sample files shipped in resources/examples), the settings profile, the
# declarations store over rows of any content, the import of last year's declarations over any
# file, the box-definition rows and the edits' typed text.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/env.sh"
seconds=${QX_FUZZ_SECONDS:-20}
build="$root/build-fuzz"
CC=clang CXX=clang++ cmake -S "$root/fuzz" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build" -j "$jobs"

# Each job prepares its corpus and runs its fuzzer(s). The jobs run side by side, as many at a time
# as there are build jobs: each fuzzer still runs its full time, on a core of its own.

# Each target: its kept seeds and the generated well-formed files (one form each, as a local
# copy holds them, and both forms together).
fuzz_transfer_file() {
  local name=$1 target=$2
  local corpus="$build/corpus/$name"
  rm -rf "$corpus" && mkdir -p "$corpus"
  cp "$root"/fuzz/corpus/"$name"/* "$corpus"/
  "$build/transfer_seeds" "$corpus"
  "$build/$target" -max_total_time="$seconds" -max_len=300000 -rss_limit_mb=2048 "$corpus"
}
fuzz_transfer() { fuzz_transfer_file transfer transfer_file_fuzzer; }
fuzz_local() { fuzz_transfer_file local local_copy_fuzzer; }

fuzz_wmf() {
  local corpus="$build/corpus/wmf"
  rm -rf "$corpus" && mkdir -p "$corpus"
  "$build/wmf_seeds" "$root/resources/pages" "$corpus"
  "$build/wmf_reader_fuzzer" -max_total_time="$seconds" -max_len=200000 -rss_limit_mb=2048 "$corpus"
  # The player over the same pictures and its kept seeds (its own copy: each run adds what it finds
  # to its corpus); the system's font configuration keeps caches to the end of the process, which
  # is no leak of ours.
  rm -rf "$build/corpus/wmf_player" && cp -r "$corpus" "$build/corpus/wmf_player"
  cp "$root"/fuzz/corpus/wmf_player/* "$build/corpus/wmf_player"/
  QT_QPA_PLATFORM=offscreen LSAN_OPTIONS="suppressions=$root/fuzz/lsan_fonts.supp" "$build/wmf_player_fuzzer" \
    -max_total_time="$seconds" -max_len=200000 -rss_limit_mb=2048 "$build/corpus/wmf_player"
}

fuzz_fiscal() {
  local corpus="$build/corpus/fiscal"
  rm -rf "$corpus" && mkdir -p "$corpus"
  cp "$root"/resources/examples/*.df "$corpus"/
  "$build/fiscal_file_fuzzer" -max_total_time="$seconds" -max_len=20000 -rss_limit_mb=2048 "$corpus"
}

fuzz_profile() {
  local corpus="$build/corpus/profile"
  rm -rf "$corpus" && mkdir -p "$corpus"
  cp "$root"/fuzz/corpus/profile/* "$corpus"/
  "$build/settings_profile_fuzzer" -max_total_time="$seconds" -max_len=4096 -rss_limit_mb=2048 "$corpus"
}

fuzz_store() {
  local corpus="$build/corpus/store"
  rm -rf "$corpus" && mkdir -p "$corpus"
  # Its inputs make rows only when they are long enough: they may grow to the longest at once.
  "$build/store_rows_fuzzer" -max_total_time="$seconds" -max_len=4096 -len_control=0 -rss_limit_mb=2048 "$corpus"
}

# Last year's import over stores of each kind it meets (seeds written by the seed program), over
# stores of many rows or long keys that a few bytes of header describe, and over files of any bytes.
fuzz_last_year() {
  local corpus="$build/corpus/last_year"
  rm -rf "$corpus" && mkdir -p "$corpus"
  "$build/last_year_seeds" "$corpus"
  "$build/last_year_fuzzer" -max_total_time="$seconds" -max_len=16384 -rss_limit_mb=2048 "$corpus"
}

# Box-definition rows and the edits' typed text, from a few well-formed seeds.
fuzz_box_row() {
  local corpus="$build/corpus/box_row" spec
  rm -rf "$corpus" && mkdir -p "$corpus"
  for spec in F12*5.2 S9 R13.2 S1*5.0 D8 R12*3-x; do
    { printf '\x0a\x00\x00\x00\x14\x00\x00\x00\x64\x00\x00\x00\x78\x00\x00\x00\x09'; printf '%s' "$spec"; } >"$corpus/$spec"
  done
  "$build/box_row_fuzzer" -max_total_time="$seconds" -max_len=256 -rss_limit_mb=2048 "$corpus"
}

fuzz_typed_text() {
  local corpus="$build/corpus/typed_text" n=0 text
  rm -rf "$corpus" && mkdir -p "$corpus"
  for text in '1.234,56' '-12,5' '1 /2 /03  ' '15/06/1970' '12345678Z' 'X1234567L' 'B12345674' '99999999999' 'NaN' '-inf'; do
    n=$((n + 1))
    printf '\x01%s' "$text" >"$corpus/seed$n"
  done
  "$build/typed_text_fuzzer" -max_total_time="$seconds" -max_len=64 -rss_limit_mb=2048 "$corpus"
}

# The longest job (two fuzzers) first. Each job's output goes to its log, shown when it ends.
fuzz_jobs=(wmf transfer local fiscal profile store last_year box_row typed_text)
logs="$build/logs"
rm -rf "$logs" && mkdir -p "$logs"
declare -A pid
for job in "${fuzz_jobs[@]}"; do
  while (($(jobs -rp | wc -l) >= jobs)); do sleep 1; done
  (set -e; "fuzz_$job") >"$logs/$job.log" 2>&1 &
  pid[$job]=$!
done
status=0
for job in "${fuzz_jobs[@]}"; do
  if wait "${pid[$job]}"; then
    tail -n 3 "$logs/$job.log"
    echo "fuzz $job: passed"
  else
    cat "$logs/$job.log"
    echo "fuzz $job: FAILED (log: $logs/$job.log)"
    status=1
  fi
done
exit "$status"
