#!/usr/bin/env bash
# Installs what is missing, builds, and starts the application.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/installer.sh
scripts/construire.sh
exec build/moltra "$@"
