#!/bin/sh
# Installs the Debian packages the build and the tests need, or says which to
# install. `install-deps.sh fuzz` does the same for the fuzz targets' own
# compiler (clang and its sanitizer and libFuzzer runtimes), which `make fuzz`
# alone needs: `make run` and `make test` build with g++. `install-deps.sh lint`
# adds clang-tidy and clang-format for `make lint`.
set -e
PACKAGES="cmake make g++ pkg-config qt6-base-dev qt6-svg-dev qt6-qpa-plugins \
qt6-tools-dev qt6-l10n-tools qt6-translations-l10n libgl-dev \
libgtest-dev libgmock-dev libbenchmark-dev libieee1284-3-dev fonts-dejavu-core poppler-utils \
libcups2-dev cups cups-client printer-driver-cups-pdf \
dbus-daemon desktop-file-utils appstream shared-mime-info dpkg-dev file"
FUZZ_PACKAGES="clang libclang-rt-dev"
LINT_PACKAGES="clang-tidy clang-format"
if [ "$1" = "fuzz" ]; then
    PACKAGES="$PACKAGES $FUZZ_PACKAGES"
fi
if [ "$1" = "lint" ]; then
    PACKAGES="$PACKAGES $LINT_PACKAGES"
fi
missing=""
for p in $PACKAGES; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
        missing="$missing $p"
    fi
done
[ -z "$missing" ] && exit 0
if [ "$(id -u)" = "0" ]; then
    echo "Installing:$missing"
    export DEBIAN_FRONTEND=noninteractive
    apt-get update -qq
    apt-get install -y -qq --no-install-recommends $missing
else
    echo "Missing Debian packages. Install them with:"
    echo "  sudo apt-get install -y$missing"
    exit 1
fi
