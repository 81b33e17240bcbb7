#!/usr/bin/env bash
# Installe les paquets Debian dont Kalvo a besoin ; ne fait rien quand tout est là.
set -euo pipefail

paquets=(
  build-essential cmake ninja-build pkg-config clang-format
  qt6-base-dev qt6-base-dev-tools qt6-tools-dev-tools qt6-translations-l10n libgl-dev
  qt6-webengine-dev qt6-charts-dev qt6-multimedia-dev qt6-httpserver-dev qt6-websockets-dev
  libsqlite3-dev libcurl4-openssl-dev libsodium-dev libfreexl-dev libsane-dev libsane1
  libreoffice-calc-nogui libreoffice-writer-nogui
  googletest libgtest-dev libgmock-dev libbenchmark-dev
  fonts-liberation2 poppler-utils zbar-tools
  python3-aiosmtpd openssl
)

manquants=()
for p in "${paquets[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    manquants+=("$p")
  fi
done

if [ ${#manquants[@]} -eq 0 ]; then
  exit 0
fi

echo "Installation de : ${manquants[*]}"
sudo_cmd=()
if [ "$(id -u)" -ne 0 ]; then sudo_cmd=(sudo); fi
export DEBIAN_FRONTEND=noninteractive
"${sudo_cmd[@]}" apt-get update -qq
"${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${manquants[@]}"
