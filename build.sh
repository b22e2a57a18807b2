#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Everything a fresh Debian 12, 13 or testing machine needs, in one command:
#   ./build.sh run    installs what is missing, builds, and starts ZORVANTI
#   ./build.sh test   installs what is missing, builds with warnings as errors and runs every
#                     test, then builds and runs them all again under ASan and UBSan, and
#                     builds the program once more under clazy's checks
#   ./build.sh soak [SEEDS] [ACTIONS]
#                     a long storm of random user actions on the window under ASan and UBSan:
#                     SEEDS fresh seeds (10), ACTIONS actions each (10000), with its peak memory;
#                     then as many fresh storms on the real program
#   ./build.sh memory peak memory of the released program through a session on a 3840 x 2160
#                     canvas
#   ./build.sh clang  builds the program, the tests and the benchmark with Debian's clang, with
#                     warnings as errors (CI's second compiler; the tests run in GCC's builds)
set -euo pipefail
cd "$(dirname "$0")"

# What building and running the program needs.
run_packages=(
  build-essential cmake ninja-build pkg-config
  qt6-base-dev libgl-dev
  # Qt SVG, for saving the grid as an SVG drawing.
  qt6-svg-dev
  # Qt's own translations: its file and print dialogs and its buttons in the user's language.
  qt6-translations-l10n
  # CPack's dependency computation reads the program with it, for the README's .deb steps.
  file
  # Fontconfig's own calls: its configuration is loaded before Qt asks for it, where a refusal
  # of memory can be told (Qt would wait for good).
  libfontconfig-dev
)
# What the tests and the benchmark need besides.
test_packages=(
  libbenchmark-dev
  # A private X server with a window manager for the tests of the real window.
  xvfb openbox xdotool wmctrl x11-utils
  # The same under a headless Wayland compositor: Qt's Wayland plug-in, sway, and its tools for
  # screenshots, keys and the clipboard.
  qt6-wayland sway grim wtype wl-clipboard
  # The X connection's own calls: a test sends itself an X event, the benchmark asks the server
  # when it has drawn what it was sent.
  libxcb1-dev
  # The packaging tests: the validators of the installed desktop entry and AppStream metadata,
  # dpkg-shlibdeps, which reads the .deb's dependencies off the program (with file), and
  # dpkg-parsechangelog; lintian, Debian's verdict on the released .deb.
  desktop-file-utils appstream dpkg-dev file lintian
  # Peak memory of the soak and of a session on a large canvas.
  time
  # The formatting test, and the tidy tests of the program's code; clazy, Qt's own checks of
  # the program's use of Qt (its preset, run once by the test command).
  clang-format clang-tidy clazy
  # The program read and driven as a screen reader does: a private session bus (dbus-daemon,
  # with dbus-send to wait for a name on it), the accessibility bus launcher and registry, and
  # pyatspi as the client.
  dbus-daemon dbus-bin at-spi2-core python3-pyatspi
  # Orca itself, for tst_orca: what a blind user hears is judged by the screen reader they use,
  # its speech logged through speech-dispatcher and espeak-ng into no sound card.
  orca speech-dispatcher speech-dispatcher-espeak-ng espeak-ng
  # pdftoppm and pdfinfo, which read the saved and printed PDF files back as pixels.
  poppler-utils
  # The Turkish locale, in which the program's name must stay its own.
  locales-all
)

# Installs those of the packages named that are missing.
install_missing() {
  local missing=()
  for package in "$@"; do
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
  # Another apt (an update at boot, a second build) may hold the lock for a while.
  local wait=(-o DPkg::Lock::Timeout=600)
  "${sudo[@]}" apt-get "${wait[@]}" update -q
  DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get "${wait[@]}" install -y -q \
    --no-install-recommends "${missing[@]}"
}

# The run packages, and faces of the stored fonts' widths, so that the captions keep their stored
# look: which packages hold those depends on the release (packaging/font-packages asks apt's
# lists, and asks again once they are fresh, for a system that had none).
install_run_packages() {
  install_missing "${run_packages[@]}" $(packaging/font-packages) "$@"
  install_missing $(packaging/font-packages)
}

# build PRESET [BUILD OPTIONS...]
build() {
  cmake --preset "$1" >/dev/null
  cmake --build --preset "$1" "${@:2}"
}

# In a git checkout, the repository's hooks (tools/hooks) check each commit as it is made: its
# subject's length and room, and the staged files' formatting. A hooks path set already stays.
enable_hooks() {
  if [ -d .git ] || [ -f .git ]; then
    if ! git config --get core.hooksPath >/dev/null 2>&1; then
      git config core.hooksPath tools/hooks
    fi
  fi
}

run_tests() {
  local status=0
  ctest --preset "$1" -j "$(nproc)" || status=$?
  return $status
}

if command -v git >/dev/null 2>&1; then
  enable_hooks
fi

case "${1:-}" in
  run)
    install_run_packages
    # The program alone: the tests and the benchmark wait for the test command.
    build release --target zorvanti
    exec build/release/app/zorvanti
    ;;
  test)
    install_run_packages "${test_packages[@]}"
    status=0
    build ci
    echo "== Tests (release, warnings as errors) =="
    run_tests ci || status=1
    build asan
    echo "== Tests (AddressSanitizer + UndefinedBehaviorSanitizer) =="
    run_tests asan || status=1
    # The program alone: its warnings are errors, and the tests' code is not Qt's to judge.
    echo "== Qt's checks (clazy) =="
    build clazy || status=1
    exit $status
    ;;
  soak)
    install_run_packages "${test_packages[@]}"
    build asan
    report=$(mktemp)
    status=0
    # As the asan test preset runs it; each seed is logged and replays alone with
    # ZORVANTI_STORM_SEED.
    env QT_QPA_PLATFORM=offscreen QT_FONT_DPI=96 QTEST_FUNCTION_TIMEOUT=86400000 \
      ASAN_OPTIONS=detect_leaks=0:abort_on_error=1 UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1 \
      ZORVANTI_STORM_SEEDS="${2:-10}" ZORVANTI_STORM_ACTIONS="${3:-10000}" \
      /usr/bin/time -v -o "$report" build/asan/tests/tst_storm || status=$?
    grep -E 'Maximum resident set size|Elapsed' "$report"
    rm -f "$report"
    # Each seed is logged and replays with ZORVANTI_REALSTORM_SEED.
    env QTEST_FUNCTION_TIMEOUT=86400000 \
      ASAN_OPTIONS=detect_leaks=0:abort_on_error=1 UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1 \
      ZORVANTI_REALSTORM_SEEDS="${2:-10}" build/asan/tests/tst_realstorm || status=$?
    exit $status
    ;;
  clang)
    # Debian's default clang, for the second compiler's warnings.
    install_run_packages "${test_packages[@]}" clang
    build clang
    ;;
  memory)
    install_run_packages "${test_packages[@]}"
    build release
    report=$(mktemp)
    status=0
    ZORVANTI_PROGRAM_WRAPPER="/usr/bin/time -v -o $report" ZORVANTI_REALSTORM_CANVAS=3840x2160 \
      ZORVANTI_REALSTORM_SEEDS=1 build/release/tests/tst_realstorm || status=$?
    grep -E 'Maximum resident set size|Exit status' "$report"
    rm -f "$report"
    exit $status
    ;;
  *)
    echo "usage: $0 run | test | soak [SEEDS] [ACTIONS] | memory | clang" >&2
    exit 2
    ;;
esac
