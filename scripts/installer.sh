#!/usr/bin/env bash
# Installs what is missing on Debian 12, then the npm packages. Idempotent.
set -euo pipefail
cd "$(dirname "$0")/.."

paquets=(
  build-essential cmake pkg-config git
  libgtk-3-dev libwebkit2gtk-4.1-dev nlohmann-json3-dev libbrotli-dev libssl-dev
  libgtest-dev libgmock-dev googletest
  nodejs npm
)
if [ "${1:-}" = "--tests" ]; then
  paquets+=(xvfb xauth x11-utils xdotool chromium poppler-utils zbar-tools imagemagick clang)
fi

manquants=()
for p in "${paquets[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || manquants+=("$p")
done
# Node.js may come from elsewhere than Debian; only ask apt for it when absent.
if command -v node >/dev/null && command -v npm >/dev/null; then
  filtres=()
  for p in "${manquants[@]}"; do [ "$p" = nodejs ] || [ "$p" = npm ] || filtres+=("$p"); done
  manquants=("${filtres[@]}")
fi
if [ "${#manquants[@]}" -gt 0 ]; then
  sudo_si_besoin=()
  [ "$(id -u)" -eq 0 ] || sudo_si_besoin=(sudo)
  "${sudo_si_besoin[@]}" apt-get update -qq
  DEBIAN_FRONTEND=noninteractive "${sudo_si_besoin[@]}" apt-get install -y -qq "${manquants[@]}"
fi

if [ ! -d node_modules ] || [ package-lock.json -nt node_modules/.package-lock.json ]; then
  npm ci --no-audit --no-fund
fi
