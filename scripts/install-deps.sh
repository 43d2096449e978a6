#!/usr/bin/env bash
# Installs what the project needs on a Debian 12 machine.
#   install-deps.sh run    what the run command needs: the Linux build of the plug-ins and the reference host
#   install-deps.sh test   that and what the tests add (the default): Python for the test scripts,
#                          GoogleTest, Google Benchmark, clang for the fuzzers, the Windows cross compiler,
#                          Wine and a virtual display
set -euo pipefail
run_packages=(cmake ninja-build g++ libpng-dev)
test_packages=(python3 libgtest-dev libbenchmark-dev clang libclang-rt-14-dev
               g++-mingw-w64-x86-64-posix binutils-mingw-w64-x86-64 wine wine64 xvfb xauth)
case "${1:-test}" in
  run) packages=("${run_packages[@]}") ;;
  test) packages=("${run_packages[@]}" "${test_packages[@]}") ;;
  *) echo "usage: install-deps.sh [run|test]" >&2; exit 2 ;;
esac
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if ((${#missing[@]})); then
  echo "installing: ${missing[*]}"
  sudo_cmd=""
  [ "$(id -u)" -ne 0 ] && sudo_cmd="sudo"
  $sudo_cmd apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo_cmd apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
