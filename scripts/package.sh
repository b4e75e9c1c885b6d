#!/usr/bin/env bash
# Builds the Debian package build-package/tamcal_<version>_<arch>.deb: the
# program alone, in a release build for /usr, packed by CPack. The tree is
# configured afresh each time, so that no setting left in it from an earlier run
# ends up in the package.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
dir=build-package
# Compiled and linked with the flags Debian builds its own packages with,
# hardening included; CMake reads them when it configures a fresh tree.
export DEB_BUILD_MAINT_OPTIONS=hardening=+all
CXXFLAGS="$(dpkg-buildflags --get CPPFLAGS) $(dpkg-buildflags --get CXXFLAGS)"
LDFLAGS=$(dpkg-buildflags --get LDFLAGS)
export CXXFLAGS LDFLAGS
# Under /usr the report window's library goes to lib/<triplet>/tamcal, where
# Debian keeps a private library. (CPack would call ldconfig in the maintainer
# scripts for a library in lib/tamcal, of no use to one the linker never looks for.)
cmake --fresh -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX=/usr \
    -DTAMCAL_BENCH=OFF -DBUILD_TESTING=OFF -DCMAKE_SKIP_INSTALL_ALL_DEPENDENCY=ON "$@"
cmake --build "$dir" --parallel "$(nproc)" --target tamcal tamcal_docs
rm -f "$dir"/tamcal_*.deb
(cd "$dir" && cpack -G DEB)
ls "$dir"/tamcal_*.deb
