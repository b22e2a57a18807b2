#!/usr/bin/env bash
# Everything a fresh Debian 12 or Ubuntu 24.04 machine needs, in one command:
#   ./build.sh run    installs what is missing, builds, and starts ZORVANTI
#   ./build.sh test   installs what is missing, builds with warnings as errors and runs every
#                     test, then builds and runs them all again under ASan and UBSan
set -euo pipefail
cd "$(dirname "$0")"

packages=(
  build-essential cmake ninja-build pkg-config
  qt6-base-dev libgl-dev libbenchmark-dev
  # Faces metric-compatible with the stored fonts, so that no caption is clipped.
  fonts-liberation fonts-dejavu-extra
  # A private X server with a window manager for the tests of the real window.
  xvfb openbox xdotool wmctrl x11-utils
  # The packaging tests: the validators of the installed desktop entry and AppStream metadata,
  # and dpkg-shlibdeps, which reads the .deb's dependencies off the program.
  desktop-file-utils appstream dpkg-dev
)

install_missing() {
  local missing=()
  for package in "${packages[@]}"; do
    if ! dpkg-query -W -f='${db:Status-Abbrev}' "$package" 2>/dev/null | grep -q '^ii'; then
      missing+=("$package")
    fi
  done
  if [ ${#missing[@]} -eq 0 ]; then
    return
  fi
  local sudo=()
  if [ "$(id -u)" -ne 0 ]; then
    sudo=(sudo)
  fi
  echo "Installing: ${missing[*]}"
  "${sudo[@]}" apt-get update -q
  DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -q --no-install-recommends "${missing[@]}"
}

build() {
  cmake --preset "$1" >/dev/null
  cmake --build --preset "$1"
}

run_tests() {
  local status=0
  ctest --preset "$1" -j "$(nproc)" || status=$?
  return $status
}

case "${1:-}" in
  run)
    install_missing
    build release
    exec build/release/app/zorvanti
    ;;
  test)
    install_missing
    status=0
    build ci
    echo "== Tests (release, warnings as errors) =="
    run_tests ci || status=1
    build asan
    echo "== Tests (AddressSanitizer + UndefinedBehaviorSanitizer) =="
    run_tests asan || status=1
    exit $status
    ;;
  *)
    echo "usage: $0 run | test" >&2
    exit 2
    ;;
esac
