# The settings files are read and written only through TAjuste: no source
# outside the two files that implement it names TArchivoIni or QSettings, so
# a key, its section and its default are spelt in one place.
#   cmake -DFUENTES=<src folder> -P ArchivosDeAjustes.cmake
file(GLOB_RECURSE fuentes "${FUENTES}/*.cpp" "${FUENTES}/*.h")
set(fallas "")
foreach(f IN LISTS fuentes)
    if(f MATCHES "/settings/(ArchivoIni|Ajuste)\\.(cpp|h)$")
        continue()
    endif()
    file(STRINGS "${f}" lineas REGEX "TArchivoIni|ArchivoIni\\.h|QSettings")
    foreach(l IN LISTS lineas)
        string(APPEND fallas "\n${f}: ${l}")
    endforeach()
endforeach()
if(fallas)
    message(FATAL_ERROR "Ajustes leídos o escritos sin TAjuste:${fallas}")
endif()
