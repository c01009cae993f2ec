#!/bin/sh
# Installs whatever Debian packages the build, the tests and the demo need and
# the machine does not have yet. Run as root.
#   tools/install-deps.sh            everything: program, package, tests, demo
#   tools/install-deps.sh --package  only what building the program and its
#                                    Debian package needs
set -e
package="build-essential cmake pkg-config libwxgtk3.2-dev libsqlite3-dev zlib1g-dev libexpat1-dev \
libcurl4-openssl-dev dpkg-dev file"
tests="libssl-dev openssl libgtest-dev libgmock-dev libbenchmark-dev xvfb xauth xdotool imagemagick \
x11-utils clang libclang-rt-14-dev fonts-ipafont-gothic desktop-file-utils"
case "${1:-}" in
  "") packages="$package $tests" ;;
  --package) packages=$package ;;
  *) echo "usage: $0 [--package]" >&2; exit 2 ;;
esac
missing=""
for p in $packages; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing="$missing $p"
done
if [ -n "$missing" ]; then
  echo "installing:$missing"
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -qq
  apt-get install -y -qq --no-install-recommends $missing
fi
