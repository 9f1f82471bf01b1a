#!/usr/bin/env bash
# Installs what the program needs from Debian's packages, then configures build/ and builds the
# command, the program and its templates: what the first chart needs, and nothing else (the tests
# and benchmarks are built by ./test.sh). PRW_WERROR=ON turns warnings into errors (CI does that).
# Usage: ./setup.sh [-j N]; without -j the build takes CMAKE_BUILD_PARALLEL_LEVEL, else ninja's own
# choice (every core).
set -euo pipefail
cd "$(dirname "$0")"

packages=(
    build-essential cmake ninja-build pkg-config
    libgtest-dev libbenchmark-dev
    libpugixml-dev nlohmann-json3-dev
    libcairo2-dev libpango1.0-dev libharfbuzz-dev libfreetype-dev zlib1g-dev fonts-dejavu-core
    fonts-tlwg-garuda-ttf fonts-wqy-microhei fonts-symbola
    libzip-dev libdeflate-dev libxxhash-dev
    qt6-base-dev
    poppler-utils
    python3
    librsvg2-bin fonts-dejavu-extra
    libxml2-utils
)
# The libFuzzer harnesses of tests/fuzz/ are built with clang (README, "Run the tests").
if [ "${PRW_FUZZ:-OFF}" = "ON" ]; then packages+=(clang-16 libclang-rt-16-dev); fi

missing=()
for package in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed" || missing+=("$package")
done
if [ ${#missing[@]} -gt 0 ]; then
    sudo_cmd=()
    [ "$(id -u)" -eq 0 ] || sudo_cmd=(sudo)
    "${sudo_cmd[@]}" apt-get update
    DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y --no-install-recommends "${missing[@]}"
fi

jobs=()
case "${1:-}" in
    -j) jobs=(-j "${2:?setup.sh: -j needs a number}") ;;
    -j*) jobs=("$1") ;;
    "") ;;
    *) echo "setup.sh: usage: ./setup.sh [-j N]" >&2; exit 2 ;;
esac

cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DPRW_WERROR="${PRW_WERROR:-OFF}"
cmake --build build "${jobs[@]}" --target drayline projectrelaywizard drayline_resources
