#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test: host (CTest), web
# logic (Vitest) and the browser and window tests (Chromium, Xvfb).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/installer.sh --tests
scripts/construire.sh

echo "== host tests (ctest)"
ctest --test-dir build --output-on-failure -j"$(nproc)"

echo "== web unit tests (vitest)"
npx vitest run

echo "== end-to-end tests (chromium, xvfb)"
npx vitest run --config vitest.e2e.config.ts
