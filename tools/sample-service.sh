#!/bin/bash
# Builds and starts the bundled sample service on 127.0.0.1 and 127.0.0.2:
#   tools/sample-service.sh [PORT [--https CA_FILE]]   (8080 unless given; Ctrl-C stops it)
# With --https the same port serves HTTPS too; CA_FILE receives the authority
# to trust.
set -euo pipefail
cd "$(dirname "$0")/.."
tools/install-deps.sh
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKESTRUNE_SAMPLE_SERVICE=ON >/dev/null
cmake --build build -j"$(nproc)" --target kestrune_sample_service >/dev/null
exec build/kestrune_sample_service --port "${1:-8080}" "${@:2}"
