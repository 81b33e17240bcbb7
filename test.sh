#!/usr/bin/env bash
# Installe ce qui manque, construit et lance tous les tests ; échoue au premier test rouge.
set -euo pipefail
cd "$(dirname "$0")"
./scripts/install-deps.sh
# Le code suit .clang-format : un écart fait échouer, avant même la construction.
git ls-files '*.cpp' '*.h' | xargs clang-format --dry-run -Werror
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build
export QT_QPA_PLATFORM=offscreen
ctest --test-dir build --output-on-failure -j "$(nproc)"
