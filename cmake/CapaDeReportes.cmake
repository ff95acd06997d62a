# The report engine sits below the sections: it may use the table store,
# the bound widgets and the settings, and never the data module or a
# section, whose reports call it. This finds every #include in the engine's
# folder that names a header living in any other folder under src/.
#
# As a script (the test): cmake -DFUENTES=<src folder> -P CapaDeReportes.cmake
# fails naming each offending include. At configure time src/reports
# includes this file and calls ComprobarCapaDeReportes itself.

if(CMAKE_SCRIPT_MODE_FILE STREQUAL CMAKE_CURRENT_LIST_FILE)
    cmake_minimum_required(VERSION 3.25)
endif()

include(${CMAKE_CURRENT_LIST_DIR}/Inclusiones.cmake)

# The folders below the engine; every other folder under src/ is above it
# (a new section is a new folder, so it is covered without editing this).
set(CAPAS_BAJO_REPORTES settings data controles)

function(ComprobarCapaDeReportes fuentes resultado)
    set(carpeta reports)
    # Header names of the folders above the engine.
    file(GLOB carpetas LIST_DIRECTORIES true RELATIVE ${fuentes} ${fuentes}/*)
    set(ajenos)
    foreach(c ${carpetas})
        if(IS_DIRECTORY ${fuentes}/${c} AND NOT c STREQUAL carpeta
           AND NOT c IN_LIST CAPAS_BAJO_REPORTES)
            file(GLOB_RECURSE cabeceras ${fuentes}/${c}/*.h)
            foreach(h ${cabeceras})
                get_filename_component(n ${h} NAME)
                list(APPEND ajenos ${n})
                set(carpeta_de_${n} ${c})
            endforeach()
        endif()
    endforeach()
    # The engine's own headers win over a namesake elsewhere.
    file(GLOB_RECURSE propios ${fuentes}/${carpeta}/*.h)
    set(nombres_propios)
    foreach(h ${propios})
        get_filename_component(n ${h} NAME)
        list(APPEND nombres_propios ${n})
    endforeach()

    set(faltas)
    file(GLOB_RECURSE archivos ${fuentes}/${carpeta}/*.h ${fuentes}/${carpeta}/*.cpp)
    foreach(a ${archivos})
        LeerInclusiones(${a} incluidos)
        foreach(inc ${incluidos})
            get_filename_component(n "${inc}" NAME)
            if(n IN_LIST ajenos AND NOT n IN_LIST nombres_propios)
                file(RELATIVE_PATH r ${fuentes} ${a})
                list(APPEND faltas "${r} includes ${inc} (src/${carpeta_de_${n}})")
            endif()
        endforeach()
    endforeach()
    set(${resultado} "${faltas}" PARENT_SCOPE)
endfunction()

if(CMAKE_SCRIPT_MODE_FILE STREQUAL CMAKE_CURRENT_LIST_FILE)
    if(NOT FUENTES)
        message(FATAL_ERROR "usage: cmake -DFUENTES=<src folder> -P CapaDeReportes.cmake")
    endif()
    ComprobarCapaDeReportes(${FUENTES} faltas)
    if(faltas)
        list(JOIN faltas "\n  " texto)
        message(FATAL_ERROR "src/reports reaches above its layer:\n  ${texto}")
    endif()
    message(STATUS "src/reports includes nothing from above its layer")
endif()
