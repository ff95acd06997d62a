#!/usr/bin/env bash
# Installs the Debian packages the build, the tests and the program need, only
# when some are missing, so that a machine that has them all is left untouched.
# dpkg-dev (dpkg-shlibdeps), desktop-file-utils and appstream build and
# check the Debian package. libsodium-dev: password hashes and encrypted backups.
set -euo pipefail
PAQUETES=(
  cmake g++ ninja-build pkg-config ccache
  qt6-base-dev qt6-base-dev-tools libqt6sql6-sqlite libqt6sql6-psql
  qt6-multimedia-dev libsqlite3-dev libpq-dev libbenchmark-dev
  gstreamer1.0-plugins-base gstreamer1.0-plugins-good gstreamer1.0-tools
  postgresql postgresql-common
  qt6-translations-l10n
  xvfb fonts-dejavu-core fonts-liberation2 poppler-utils
  dpkg-dev desktop-file-utils appstream
  libsodium-dev
)
faltan=()
for p in "${PAQUETES[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || faltan+=("$p")
done
if [ ${#faltan[@]} -gt 0 ]; then
  echo "Instalando: ${faltan[*]}"
  SUDO=""
  [ "$(id -u)" -ne 0 ] && SUDO="sudo"
  $SUDO apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends "${faltan[@]}"
fi
