#!/usr/bin/env bash
# Installs, with apt-get, the Debian packages that softkey needs and that are missing.
# Sourced by run.sh and test.sh; call softkey_install_deps with the package names.
softkey_install_deps() {
  local missing=()
  local pkg
  for pkg in "$@"; do
    if ! dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q 'install ok installed'; then
      missing+=("$pkg")
    fi
  done
  if [ ${#missing[@]} -eq 0 ]; then
    return 0
  fi
  echo "Installing: ${missing[*]}"
  local sudo=""
  if [ "$(id -u)" -ne 0 ]; then sudo="sudo"; fi
  export DEBIAN_FRONTEND=noninteractive
  $sudo apt-get -o DPkg::Lock::Timeout=600 update -qq
  $sudo apt-get -o DPkg::Lock::Timeout=600 install -y -qq --no-install-recommends "${missing[@]}"
}

# Packages of the conversion core, the command-line converter and the tests.
SOFTKEY_CORE_PACKAGES=(cmake make g++ pkg-config libgtest-dev libjpeg62-turbo-dev libpng-dev nettle-dev)

# Packages of the window: Qt 6 Widgets, Qt's own Japanese translations (its file dialogs
# and standard buttons) and a Japanese font for its texts.
SOFTKEY_GUI_PACKAGES=(qt6-base-dev libgl-dev fonts-noto-cjk qt6-translations-l10n)

# Packages of the window tests on a real X server with a real window manager: the
# virtual X server, the window manager, the pointer driver, the drag source's X
# library and the screenshot tool.
SOFTKEY_DESKTOP_TEST_PACKAGES=(xvfb openbox xdotool python3-xlib x11-utils imagemagick)

# Packages of the drawing library (the key sheet and the overlay): cairo, pango and the
# Japanese font they draw the labels with.
SOFTKEY_DRAWING_PACKAGES=(libcairo2-dev libpango1.0-dev fonts-noto-cjk)

# Tools of the checks that ./test.sh runs besides the tests, and that the tests call: the
# formatting; tidy checks the modern pages as HTML5, rsvg-convert draws the SVG pictures;
# the installed tree (its manual pages made with help2man and read with man, its menu
# entry checked with desktop-file-validate); headless Chromium runs the notebook's search;
# poppler's tools read the notebook's PDF back, cmark renders its Markdown notes and
# Python's YAML reads their front matter.
SOFTKEY_CHECK_PACKAGES=(clang-format tidy librsvg2-bin help2man man-db desktop-file-utils chromium
  poppler-utils cmark python3-yaml)

# Tools of the Debian package (scripts/package.sh): dpkg-shlibdeps and dpkg-buildflags,
# and lintian to check the result.
SOFTKEY_PACKAGE_PACKAGES=(dpkg-dev file lintian)

# Packages of the Windows cross build (scripts/windows.sh): the mingw-w64 compiler with
# POSIX threads, nasm for libjpeg-turbo's SIMD code, dpkg-dev to unpack Debian's sources
# of the libraries, GoogleTest's sources, Wine to run the tests and zip to pack; for the
# window, Ninja to build Qt for Windows, the host's Qt of the same version (its moc, rcc
# and uic) and Qt's Japanese translations. The window's tests and its try under Wine use
# the packages of the desktop tests besides.
SOFTKEY_WINDOWS_PACKAGES=(g++-mingw-w64-x86-64-posix nasm dpkg-dev googletest wine wine64 zip unzip
  ninja-build qt6-base-dev qt6-translations-l10n fonts-noto-cjk)
