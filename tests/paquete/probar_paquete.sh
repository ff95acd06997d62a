#!/usr/bin/env bash
# Builds the Debian package with cpack (reusing the built program), then:
# its files (program, template, desktop entry, icons, guide) and nothing of
# an office; no debug sections in the program; the desktop entry and the
# metainfo validated; unpacked into a temporary root, the program's
# --version and --help without a display, and a first start offscreen on a
# new office folder, which must be made from the template.
# Usage: probar_paquete.sh build/CPackConfig.cmake
set -uo pipefail
CONFIG="$1"

if ! command -v dpkg-deb >/dev/null; then
  echo "SKIP: dpkg-deb no está instalado (paquete dpkg); no se puede probar el paquete."
  exit 77
fi
fallas=0
falla() { echo "FALLA: $*"; fallas=$((fallas + 1)); }
bien() { echo "ok: $*"; }

TMP=$(mktemp -d)
trap 'rm -rf "$TMP"' EXIT

echo "== cpack"
if ! cpack --config "$CONFIG" -B "$TMP/cpack" >"$TMP/cpack.log" 2>&1; then
  cat "$TMP/cpack.log"
  echo "FALLA: cpack no pudo armar el paquete"
  exit 1
fi
DEB=$(ls "$TMP"/cpack/sarvendos_*.deb 2>/dev/null | head -1)
[ -n "$DEB" ] || { cat "$TMP/cpack.log"; echo "FALLA: no hay .deb"; exit 1; }
bien "paquete $(basename "$DEB"), $(du -k "$DEB" | cut -f1) kB"

echo "== campos"
dpkg-deb -f "$DEB" Package Version Architecture Installed-Size Depends
depends=$(dpkg-deb -f "$DEB" Depends)
for d in qt6-translations-l10n libqt6sql6-sqlite libqt6widgets6; do
  grep -q "$d" <<<"$depends" && bien "Depends nombra $d" || falla "Depends no nombra $d"
done
for d in g++ gcc cmake ninja-build postgresql qt6-base-dev libbenchmark; do
  grep -Eq "(^|[ ,])$d([ ,(]|$)" <<<"$depends" && falla "Depends nombra $d (no es de tiempo de ejecución)"
done

echo "== contenido"
dpkg-deb -c "$DEB" | awk '{print $6}' | sed 's|^\./|/|' >"$TMP/lista"
for f in /usr/lib/sarvendos/Sarvendos /usr/bin/sarvendos \
         /usr/share/sarvendos/plantilla/Sistema.Ini \
         /usr/share/sarvendos/plantilla/Datos/TiposDeDocumento.Txt \
         /usr/share/sarvendos/plantilla/Datos/EstadoDeTurnos.Txt \
         /usr/share/applications/ar.sarvendos.Sarvendos.desktop \
         /usr/share/metainfo/ar.sarvendos.Sarvendos.metainfo.xml \
         /usr/share/icons/hicolor/scalable/apps/ar.sarvendos.Sarvendos.svg \
         /usr/share/icons/hicolor/48x48/apps/ar.sarvendos.Sarvendos.png \
         /usr/share/icons/hicolor/256x256/apps/ar.sarvendos.Sarvendos.png \
         /usr/share/doc/sarvendos/guia.html; do
  grep -qx "$f" "$TMP/lista" && bien "$f" || falla "falta $f"
done
# An office's own files never come with the package.
if grep -Eq '\.db$|/Imagenes/|/Videos/|Zorv\.Ini|Alias\.Ini' "$TMP/lista"; then
  falla "el paquete trae datos de un consultorio: $(grep -E '\.db$|/Imagenes/|/Videos/|Zorv|Alias' "$TMP/lista" | head -3)"
fi

echo "== desempaquetado"
RAIZ="$TMP/raiz"
dpkg-deb -x "$DEB" "$RAIZ"
PROG="$RAIZ/usr/lib/sarvendos/Sarvendos"
if readelf -S --wide "$PROG" | grep -Eq '\.debug_|\.zdebug_'; then
  falla "el programa conserva secciones de depuración"
else
  bien "sin secciones de depuración ($(du -k "$PROG" | cut -f1) kB)"
fi
[ "$(readlink "$RAIZ/usr/bin/sarvendos")" = "../lib/sarvendos/Sarvendos" ] &&
  bien "/usr/bin/sarvendos enlaza el programa" || falla "/usr/bin/sarvendos no enlaza el programa"

echo "== validadores"
if command -v desktop-file-validate >/dev/null; then
  desktop-file-validate "$RAIZ/usr/share/applications/ar.sarvendos.Sarvendos.desktop" &&
    bien "desktop-file-validate" || falla "desktop-file-validate"
else
  falla "desktop-file-validate no está instalado (desktop-file-utils, scripts/deps.sh)"
fi
if command -v appstreamcli >/dev/null; then
  appstreamcli validate --no-net "$RAIZ/usr/share/metainfo/ar.sarvendos.Sarvendos.metainfo.xml" &&
    bien "appstreamcli validate" || falla "appstreamcli validate"
else
  falla "appstreamcli no está instalado (appstream, scripts/deps.sh)"
fi

echo "== --version y --help sin pantalla"
export HOME="$TMP/casa" XDG_CONFIG_HOME="$TMP/casa/.config"
mkdir -p "$HOME"
version=$(env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$PROG" --version 2>&1)
rc=$?
echo "$version"
[ $rc -eq 0 ] && grep -Eq '^Sarvendos [0-9]+\.[0-9]+\.[0-9]+' <<<"$version" &&
  bien "--version" || falla "--version (código $rc)"
ayuda=$(env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$PROG" --help 2>&1)
rc=$?
[ $rc -eq 0 ] && grep -q -- '--elegir-consultorio' <<<"$ayuda" && grep -q '^Uso: sarvendos' <<<"$ayuda" &&
  bien "--help" || falla "--help (código $rc): $ayuda"
[ -e "$HOME/.config/Sarvendos" ] && falla "--version/--help crearon la carpeta de la máquina"

echo "== primer inicio en un consultorio nuevo"
OFICINA="$TMP/Mi consultorio"
# The first start waits for the professional's name in its dialog: the
# program is left running for a while and then stopped.
QT_QPA_PLATFORM=offscreen timeout 20 "$RAIZ/usr/bin/sarvendos" "$OFICINA" >"$TMP/inicio.log" 2>&1
rc=$?
[ $rc -eq 124 ] && bien "el programa arrancó y esperaba al usuario" ||
  { cat "$TMP/inicio.log"; falla "el programa terminó solo (código $rc)"; }
for f in Sistema.Ini Datos/TiposDeDocumento.Txt Datos/EstadoDeTurnos.Txt Datos/Sarvendo.db; do
  [ -f "$OFICINA/$f" ] && bien "consultorio nuevo: $f" || falla "consultorio nuevo sin $f"
done
cmp -s "$RAIZ/usr/share/sarvendos/plantilla/Sistema.Ini" "$OFICINA/Sistema.Ini" ||
  falla "Sistema.Ini del consultorio no es el de la plantilla"
[ -d "$XDG_CONFIG_HOME/Sarvendos/Temp/Zorv" ] && bien "carpeta privada" || falla "sin carpeta privada"
# A folder named on the command line is opened once, not stored.
if grep -qs '^Oficina=' "$XDG_CONFIG_HOME/Sarvendos/Zorv.Ini"; then
  falla "la carpeta de la línea de órdenes quedó guardada como el consultorio de la máquina"
fi

if [ $fallas -gt 0 ]; then
  echo "$fallas falla(s)"
  exit 1
fi
echo "todo bien"
