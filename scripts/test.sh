#!/usr/bin/env bash
# Installs what is missing, builds and runs every test, then runs them again under the Spanish
# locale. Under CI (CI=true) or with QX_SANITIZE=1 the tests also run in an AddressSanitizer +
# UndefinedBehaviorSanitizer build. Under CI a compiler warning fails the build, and the main build
# is compiled with the Release flags. Every source and header is also compiled on its own.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/env.sh"
"$root/scripts/install-deps.sh"

export QT_QPA_PLATFORM=offscreen

werror=(-DQX_WERROR=OFF)
release_flags=()
asan_debug=()
if [[ "${CI:-}" == "true" ]]; then
  werror=(-DQX_WERROR=ON)
  # CI machines share a small disk: full debug information in two builds does not fit beside the
  # rest. Line tables are enough for the sanitizers' stack traces. The main build takes the
  # Release flags (-O3): the optimiser's own warnings (-Wstringop-overflow and the like) appear
  # only there, and with warnings as errors a Release build that warns fails here.
  release_flags=(-DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O3 -DNDEBUG" -DCMAKE_C_FLAGS_RELWITHDEBINFO="-O3 -DNDEBUG")
  asan_debug=(-DCMAKE_CXX_FLAGS_DEBUG=-g1 -DCMAKE_C_FLAGS_DEBUG=-g1)
fi

configure_and_build build -DCMAKE_BUILD_TYPE=RelWithDebInfo "${release_flags[@]}" "${werror[@]}"
# Every file compiles on its own, as the batches of the build do not show (a syntax pass with this
# build's flags). It runs at the lowest priority beside the two test runs below: the widget tests
# spend much of their time waiting for their event loops, and the pass takes the cores they leave.
# The pass is a process group of its own (setsid: the shell, ninja and the compilers it starts), so
# that a run that fails or is interrupted ends all of it, not only its shell.
self_contained_log=$(mktemp)
setsid nice -n 19 bash -c 'source "$1/scripts/env.sh" && check_self_contained build' _ "$root" \
  >"$self_contained_log" 2>&1 &
self_contained_pid=$!
trap 'kill -- "-$self_contained_pid" 2>/dev/null || true' EXIT
trap 'exit 130' INT
trap 'exit 143' TERM
# A test that fails fails the run: no retry hides a flaky one. Twice as many test programs as
# cores: most of a widget test's time is spent waiting, not computing.
ctest_args=(--output-on-failure -j "$((2 * jobs))")
(cd "$root/build" && ctest "${ctest_args[@]}")
# Users run es_ES.UTF-8, where printf and strtod take a comma for the decimal point.
(cd "$root/build" && LC_ALL=es_ES.UTF-8 ctest "${ctest_args[@]}")
if ! wait "$self_contained_pid"; then
  trap - EXIT
  cat "$self_contained_log"
  echo "A file does not compile on its own (above)." >&2
  exit 1
fi
trap - EXIT
cat "$self_contained_log"
rm -f "$self_contained_log"
# The sanitizer build's first run starts the longest tests first, as this build's runs timed them
# (unordered, the slowest tests come last and run on alone while the other cores idle).
costs=Testing/Temporary/CTestCostData.txt
if [[ -f "$root/build/$costs" && ! -f "$root/build-asan/$costs" ]]; then
  mkdir -p "$root/build-asan/$(dirname "$costs")" && cp "$root/build/$costs" "$root/build-asan/$costs"
fi
# A clean clone under CI needs the first build no more once its tests have passed.
if [[ "${CI:-}" == "true" ]]; then rm -rf "$root/build"; fi

if [[ "${CI:-}" == "true" || "${QX_SANITIZE:-0}" == "1" ]]; then
  configure_and_build build-asan -DCMAKE_BUILD_TYPE=Debug "${asan_debug[@]}" -DQX_SANITIZE=ON \
    -DQX_BUILD_BENCH=OFF "${werror[@]}"
  # One test program a core here: the sanitizers make the tests compute more than they wait.
  (cd "$root/build-asan" && ASAN_OPTIONS=detect_leaks=0 UBSAN_OPTIONS=print_stacktrace=1 \
     ctest --output-on-failure -j "$jobs")
  if [[ "${CI:-}" == "true" ]]; then rm -rf "$root/build-asan"; fi
fi

# Under CI the file readers are also fuzzed for a bounded time (clang and libFuzzer).
if [[ "${CI:-}" == "true" || "${QX_FUZZ:-0}" == "1" ]]; then
  QX_FUZZ_SECONDS=${QX_FUZZ_SECONDS:-20} "$root/scripts/fuzz.sh"
fi
