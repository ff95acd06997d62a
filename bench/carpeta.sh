# Sourced by the bench/correr*.sh scripts: the build folder they run from.
# SARVENDOS_BUILD names it, and only a folder named so is built (the
# targets given to construir); without it the programs of ./build are run
# as they are, and a missing one stops the script with a message. A
# script never rebuilds a folder it was not given: another build in it may
# be half done, or of another branch.
carpeta=${SARVENDOS_BUILD:-build}
construir() {
    if [ -n "${SARVENDOS_BUILD:-}" ]; then
        cmake --build "$carpeta" --target "$@" >/dev/null
    fi
    for t in "$@"; do
        if ! find "$carpeta" -name "$t" -type f -perm -u+x | grep -q .; then
            echo "No está $t en $carpeta: constrúyalo, o indique la carpeta con SARVENDOS_BUILD=<carpeta>." >&2
            exit 1
        fi
    done
}
# Rounds of the small and the large office taken in turns, so that a load
# that comes and goes on the machine falls on both; the figures printed are
# the medians over the rounds.
rondas=${SARVENDOS_RONDAS:-3}
