#!/usr/bin/env bash
# Builds the Debian package orx-converter_<version>_amd64.deb into the project's root.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
sudo=()
[ "$(id -u)" -eq 0 ] || sudo=(sudo)
if ! dpkg-query -W -f='${Status}' dpkg-dev 2>/dev/null | grep -q 'install ok installed'; then
    DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -qq --no-install-recommends \
        dpkg-dev
fi
scripts/build.sh build-deb -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX=/usr \
    -DBUILD_TESTING=OFF
(cd build-deb && cpack -G DEB >/dev/null)
cp build-deb/orx-converter_*_amd64.deb .
ls orx-converter_*_amd64.deb
