#!/usr/bin/env bash
# Installs the Debian packages the build, the tests and the benchmarks need.
# Only what is missing is installed, so running it again is cheap.
set -euo pipefail

packages=(
  # toolchain
  g++ clang cmake ninja-build pkg-config make ccache
  # libraries
  libicu-dev libzip-dev libpng-dev
  # the Cairo and Pango canvas, and the fonts its tests pin
  libcairo2-dev libpango1.0-dev fonts-dejavu-core fonts-noto-core
  # tests and benchmarks
  googletest libgtest-dev libgmock-dev libbenchmark-dev zlib1g-dev
  # oracles and peers used by the tests
  file zip unzip icu-devtools python3-scipy python3-nltk fp-compiler
  # text shaping, icon and font oracles of the painting tests
  libharfbuzz-bin icoutils fontconfig
  # the browser that opens corvane's concordance page in a test
  chromium
  # real data the tests read: word lists, lemma exceptions, dictionary and
  # multilingual documentation text
  wamerican wordnet-base dict-gcide debian-handbook
  # Unicode's own data files (CaseFolding.txt, PropList.txt) and the
  # gettext tools that extract and check the string catalogue
  unicode-data gettext
  # peers of the benchmark scripts
  ripgrep time
  # the locale GNU sort orders by in the locale-order concordance check, and
  # ICU for Python, which makes that check's independent collation keys
  locales python3-icu
  # GNU parallel, which fans corvane runs out over shards in the merge test
  parallel
  # what the scripts that remake committed tables read: the web and X11
  # colour names, and a real icon file
  vim-runtime x11-common clang-tools-14
  # corvane-view (GTK 4) and its test on a virtual X display: screenshots
  # and input
  libgtk-4-dev xvfb xauth xdotool imagemagick
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -gt 0 ]; then
  echo "installing: ${missing[*]}"
  SUDO=""
  if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
  $SUDO apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq "${missing[@]}"
fi

# The locale-order concordance check compares with GNU sort in en_US.UTF-8.
if ! (locale -a 2>/dev/null || true) | grep -ix 'en_US\.utf-\?8' > /dev/null; then
  echo "generating the en_US.UTF-8 locale"
  SUDO=""
  if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
  if [ -f /etc/locale.gen ] && grep -q '^# *en_US.UTF-8 UTF-8' /etc/locale.gen; then
    $SUDO sed -i 's/^# *\(en_US.UTF-8 UTF-8\)/\1/' /etc/locale.gen
  elif ! grep -q '^en_US.UTF-8 UTF-8' /etc/locale.gen 2>/dev/null; then
    echo 'en_US.UTF-8 UTF-8' | $SUDO tee -a /etc/locale.gen > /dev/null
  fi
  $SUDO locale-gen
fi
