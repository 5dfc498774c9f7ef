#!/usr/bin/env bash
# Installs what is missing, builds and starts QUILDEXAN. Arguments go to the program.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/env.sh"
"$root/scripts/install-deps.sh"
# Only the program and what it loads or reads when it runs (its databases, page pictures and
# download library come along as its dependencies); tests and benchmarks are left for test.sh.
configure_and_build build -DCMAKE_BUILD_TYPE=RelWithDebInfo --target quildexan
exec "$root/build/app/quildexan" "$@"
