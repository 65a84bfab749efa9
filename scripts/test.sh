#!/usr/bin/env bash
# Sets up everything on a fresh Debian 12 machine (the test and fuzz tools too), builds, and runs
# the whole test suite. JOBS sets the parallel jobs (default: every processor).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh release
ctest --preset release -j "${JOBS:-$(nproc)}"
