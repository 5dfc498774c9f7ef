#!/usr/bin/env bash
# Checks that every source and header compiles on its own, with the flags of the build folder given
# (default: build), which must have been built (scripts/self_contained_ninja.py says why and how).
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/env.sh"
check_self_contained "${1:-build}"
