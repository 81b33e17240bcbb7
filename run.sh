#!/usr/bin/env bash
# Installe ce qui manque, construit, dispose le dossier d'application et lance Kalvo.
set -euo pipefail
cd "$(dirname "$0")"
./scripts/install-deps.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build
dossier="${KALVO_DIR:-$HOME/Kalvo}"
cmake --install build --prefix "$dossier"
cd "$dossier"
exec ./Kalvo
