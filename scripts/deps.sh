#!/usr/bin/env bash
# Installs the Debian packages the game builds and runs with, when any is missing.
# Safe to run again: quiet and quick when everything is there.
set -euo pipefail
packages=(
  build-essential cmake pkg-config ninja-build lld
  libsdl2-dev libsdl2-image-dev libsdl2-ttf-dev libsdl2-mixer-dev
  libbox2d-dev libsqlite3-dev nlohmann-json3-dev libcurl4-openssl-dev libdbus-1-dev dbus-daemon
  libgtest-dev libgmock-dev libbenchmark-dev
  fonts-dejavu-core fonts-noto-core fonts-noto-cjk
  sqlite3 xvfb xauth python3
  # the X11 quick-start window (Xlib) and the GL driver the window tests use under Xvfb
  libx11-dev libgl1-mesa-dri
  # the sanitized suite and the fuzz harnesses (.ci/run, tools/fuzz/run.sh): clang, its sanitizer and
  # libFuzzer runtimes, and llvm-symbolizer so that a report names files and lines
  clang libclang-rt-dev llvm
)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0
echo "deps: installing ${missing[*]}"
sudo=""
[ "$(id -u)" -ne 0 ] && sudo="sudo"
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update -qq
$sudo apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
