#!/usr/bin/env bash
# Builds the Debian package softkey_<version>_<arch>.deb in Release, with Debian's
# hardening flags, checks it with lintian and prints its path. Its build stays in
# build-package/ (or $SOFTKEY_PACKAGE_BUILD_DIR).
#   scripts/package.sh          then, as root: apt-get install ./build-package/softkey_*.deb
set -euo pipefail
cd "$(dirname "$0")/.."
. scripts/deps.sh
softkey_install_deps "${SOFTKEY_CORE_PACKAGES[@]}" "${SOFTKEY_DRAWING_PACKAGES[@]}" "${SOFTKEY_GUI_PACKAGES[@]}" \
  "${SOFTKEY_CHECK_PACKAGES[@]}" "${SOFTKEY_PACKAGE_PACKAGES[@]}"

build=${SOFTKEY_PACKAGE_BUILD_DIR:-build-package}
# The compiler and linker flags Debian builds its own packages with (fortified
# functions, stack protector, read-only relocations bound at start).
export DEB_BUILD_MAINT_OPTIONS=hardening=+all
# Given on the command line, not through CXXFLAGS and LDFLAGS, which only the first
# configuration of a build tree reads.
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX=/usr -DSOFTKEY_BUILD_TESTS=OFF \
  -DSOFTKEY_BUILD_GUI=ON -DSOFTKEY_BUILD_DRAWING=ON -DSOFTKEY_BUILD_MAN=ON \
  "-DCMAKE_CXX_FLAGS=$(dpkg-buildflags --get CXXFLAGS) $(dpkg-buildflags --get CPPFLAGS)" \
  "-DCMAKE_EXE_LINKER_FLAGS=$(dpkg-buildflags --get LDFLAGS)" >/dev/null
cmake --build "$build" -j2 --target package
deb=$(ls -t "$build"/softkey_*.deb | head -n 1)
echo "== lintian $deb"
lintian --info --fail-on error "$deb"
echo "The package: $deb"
echo "Install it, as root, with: apt-get install ./$deb"
