# Writes the program's version source at every build: the project version
# and the commit it was built from. The file is rewritten only when its text
# changes, so an unchanged commit recompiles nothing.
# In: VERSION, FUENTE (the source tree), SALIDA (the .cpp to write).
set(commit "")
find_package(Git QUIET)
if(GIT_FOUND)
    execute_process(COMMAND "${GIT_EXECUTABLE}" -C "${FUENTE}" rev-parse --short=10 HEAD
                    OUTPUT_VARIABLE commit OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
    if(commit)
        execute_process(COMMAND "${GIT_EXECUTABLE}" -C "${FUENTE}" status --porcelain
                                --untracked-files=no
                        OUTPUT_VARIABLE cambios OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
        if(cambios)
            set(commit "${commit}-modificado")
        endif()
    endif()
endif()
set(texto "// Written by the build (cmake/GenerarVersion.cmake); not to be edited.
#include \"VersionDelPrograma.h\"

QString VersionDelPrograma() {
    return QStringLiteral(\"${VERSION}\");
}

QString CommitDelPrograma() {
    return QStringLiteral(\"${commit}\");
}
")
if(EXISTS "${SALIDA}")
    file(READ "${SALIDA}" anterior)
else()
    set(anterior "")
endif()
if(NOT anterior STREQUAL texto)
    file(WRITE "${SALIDA}" "${texto}")
endif()
