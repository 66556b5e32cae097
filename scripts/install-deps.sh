#!/usr/bin/env bash
# Installs the Debian 12 packages a step needs, only those missing. As root it installs them;
# otherwise it prints the apt-get command to run and fails.
#   scripts/install-deps.sh build   what the Linux program needs to build and run
#   scripts/install-deps.sh test    everything the whole test command needs (dpkg-dev and file
#                                   for CPack's .deb: dpkg-shlibdeps finds its dependencies;
#                                   nsis for the Windows installer; lintian, appstream and man-db
#                                   to check the .deb, its metainfo and its manual page)
set -euo pipefail

build=(g++ cmake ninja-build pkg-config libx11-dev libx11-xcb-dev libxft-dev libxtst-dev libxi-dev
       libwayland-dev libwayland-bin wayland-protocols plasma-wayland-protocols libxkbcommon-dev
       libfontconfig-dev libfreetype-dev fonts-dejavu-core fonts-dejavu-extra fonts-liberation)
demo=(xvfb openbox xdotool x11-utils imagemagick python3)
# The other window managers the tests run the keyboard under, each with what its stock
# configuration calls on: fluxbox sets its wallpaper with feh (which it recommends), openbox's
# Print runs scrot, xfwm4 reads its settings from xfconf over a D-Bus session of its own; setxkbmap
# switches layouts under a running keyboard (and xkbcomp reads them back). metacity and mutter
# read their settings' schemas over a D-Bus session of their own; i3 is the package its users
# install (its bar, status line and first-start question); wmctrl switches workspaces;
# mousepad (GTK) and featherpad (Qt) are the editors typed into.
desktops=(fluxbox feh xfwm4 xfconf dbus-daemon dbus-x11 scrot x11-xkb-utils metacity mutter
          gsettings-desktop-schemas i3 jwm icewm wmctrl mousepad featherpad)
# The Wayland desktops: headless sway as Debian sets it up (its stock configuration names a
# wallpaper from sway-backgrounds), grim for the pixels, foot typed into, and Qt's Wayland backend
# for featherpad (the GTK and Qt editors are among the desktops' packages above); Phosh's
# compositor phoc, a second wlroots compositor, without Phosh itself (only recommended); cage, a
# kiosk compositor that lets no client type; KDE Plasma's compositor KWin, without Plasma, with
# KDE's service cache builder (a dependency of it) that its fake-input grants are read from.
wayland=(sway sway-backgrounds grim foot qtwayland5 phoc cage kwin-wayland)
test=("${build[@]}" "${demo[@]}" libgtest-dev libbenchmark-dev g++-mingw-w64-x86-64 binutils-mingw-w64-x86-64
      wine64 fonts-wine xterm clang-format strace dpkg-dev file libxdamage-dev libxres-dev
      "${desktops[@]}" "${wayland[@]}" nsis lintian appstream man-db)

case "${1:-}" in
  build) wanted=("${build[@]}") ;;
  demo) wanted=("${build[@]}" "${demo[@]}") ;;
  test) wanted=("${test[@]}") ;;
  *) echo "usage: $0 build|demo|test" >&2; exit 2 ;;
esac

missing=()
for package in "${wanted[@]}"; do
  dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "ok installed" \
    || missing+=("$package")
done
[ ${#missing[@]} -eq 0 ] && exit 0

if [ "$(id -u)" -ne 0 ]; then
  echo "These packages are missing. Install them as root, then run this again:" >&2
  echo "  apt-get update && apt-get install -y ${missing[*]}" >&2
  exit 1
fi
echo "Installing: ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
apt-get update -q
apt-get install -y -q --no-install-recommends "${missing[@]}"
