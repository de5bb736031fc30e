#!/usr/bin/env bash
# Installs every Debian package the build, the tests and the screenshots need. Safe to run again.
set -euo pipefail
SUDO=""
[ "$(id -u)" -eq 0 ] || SUDO=sudo
export DEBIAN_FRONTEND=noninteractive
PKGS=(
  cmake ninja-build g++ pkg-config git
  qt6-base-dev qt6-base-dev-tools qt6-declarative-dev qt6-declarative-dev-tools
  qt6-multimedia-dev qt6-httpserver-dev qt6-5compat-dev qt6-shadertools-dev
  qml6-module-qtquick qml6-module-qtquick-controls qml6-module-qtquick-templates
  qml6-module-qtquick-layouts qml6-module-qtquick-window qml6-module-qtquick-dialogs
  qml6-module-qtqml qml6-module-qtqml-models qml6-module-qtqml-workerscript
  qml6-module-qt5compat-graphicaleffects qml6-module-qtmultimedia qml6-module-qtquick-shapes
  qml6-module-qt-labs-platform qml6-module-qt-labs-qmlmodels qml6-module-qt-labs-folderlistmodel
  qml6-module-qttest qml6-module-qtcore
  qt6-qpa-plugins libqt6svg6
  qcoro-qt6-dev nlohmann-json3-dev qtkeychain-qt6-dev
  gnome-keyring dbus dbus-x11 libsecret-tools
  fonts-noto-core fonts-noto-ui-core fonts-noto-color-emoji fonts-material-design-icons-iconfont
  g++-mingw-w64-x86-64-posix binutils-mingw-w64-x86-64 wine wine64
  xvfb xauth imagemagick x11-utils libx11-dev xdotool
)
if ! dpkg -s "${PKGS[@]}" >/dev/null 2>&1; then
  $SUDO apt-get update -qq
  $SUDO apt-get install -y -qq --no-install-recommends "${PKGS[@]}"
fi
