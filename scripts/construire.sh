#!/usr/bin/env bash
# Builds the web interface into dist/, then the host (which embeds dist/).
set -euo pipefail
cd "$(dirname "$0")/.."
npm run build --silent
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j"$(nproc)"
