# Adds a section to a copy of the source tree as docs/architecture.md says
# ("Adding a section"), builds it and runs the new section's test, which
# finds it in the program's navigation bar with its header and its icon.
# The section and its test are in seccion_nueva/ beside this script; its
# picture is one of the program's; its line goes into the registration list.
# The copy is removed at the end, whether the test passed or not.
#
#   cmake -DFUENTE=<source tree> -DCOPIA=<empty folder to make> -DGENERADOR=<generator>
#         -DTIPO=<build type> -DCOMPILADOR=<C++ compiler> [-DLANZADOR=ccache]
#         -DTRABAJOS=<parallel jobs> -P SeccionNueva.cmake
#
# The copy is built with the main build's compiler, build type and launcher,
# in COPIA/build beside its sources as the main build is in build/ beside
# its own: with ccache's base_dir above both, the compiler is given the same
# relative paths, so the cache's objects serve and only what the section
# touches is compiled again.
cmake_minimum_required(VERSION 3.25)

foreach(v FUENTE COPIA GENERADOR TIPO COMPILADOR TRABAJOS)
    if(NOT DEFINED ${v})
        message(FATAL_ERROR "SeccionNueva.cmake needs -D${v}=...")
    endif()
endforeach()
set(fuente_de_la_seccion ${CMAKE_CURRENT_LIST_DIR}/seccion_nueva)
set(arbol ${COPIA})
set(construccion ${COPIA}/build)

macro(Terminar texto)
    file(REMOVE_RECURSE ${arbol})
    message(FATAL_ERROR "${texto}")
endmacro()

macro(Correr paso)
    execute_process(COMMAND ${ARGN} RESULT_VARIABLE r OUTPUT_VARIABLE salida ERROR_VARIABLE salida)
    if(NOT r EQUAL 0)
        Terminar("${paso} failed (${r}):\n${salida}")
    endif()
endmacro()

# What the configuration reads of the source tree (not ./run's office,
# build folders or version control).
file(REMOVE_RECURSE ${arbol})
file(MAKE_DIRECTORY ${arbol})
foreach(e CMakeLists.txt cmake src tests defaults paquete bench)
    if(EXISTS ${FUENTE}/${e})
        file(COPY ${FUENTE}/${e} DESTINATION ${arbol})
    endif()
endforeach()

# 1. The folder with its CMakeLists.txt, its TSeccion, its icons and .qrc,
#    and its tests folder.
file(COPY ${fuente_de_la_seccion}/src/nueva DESTINATION ${arbol}/src)
file(COPY ${fuente_de_la_seccion}/tests/nueva DESTINATION ${arbol}/tests)
file(MAKE_DIRECTORY ${arbol}/src/nueva/iconos)
file(COPY_FILE ${arbol}/src/app/iconos/help-about.png ${arbol}/src/nueva/iconos/nueva.png)

# 2. Its line at the end of the registration list, and its header's
#    #include after the others.
set(secciones ${arbol}/src/app/Secciones.cpp)
file(READ ${secciones} texto)
string(FIND "${texto}" "const TFabrica Registro[] = {" inicio)
if(inicio EQUAL -1)
    Terminar("no registration list (const TFabrica Registro[] = {) in src/app/Secciones.cpp")
endif()
string(SUBSTRING "${texto}" ${inicio} -1 resto)
string(FIND "${resto}" "\n};" fin)
if(fin EQUAL -1)
    Terminar("the registration list in src/app/Secciones.cpp has no end")
endif()
math(EXPR fin "${inicio} + ${fin} + 1")
string(SUBSTRING "${texto}" 0 ${fin} antes)
string(SUBSTRING "${texto}" ${fin} -1 despues)
set(linea "    [](TModulo& m, QWidget* a, TVistaPrevia&) -> TSeccion* { return new TSeccionNueva(m, a); },\n")
set(texto "${antes}${linea}${despues}")
string(FIND "${texto}" "\n\nnamespace {" fin)
if(fin EQUAL -1)
    Terminar("no namespace after the #include lines in src/app/Secciones.cpp")
endif()
math(EXPR fin "${fin} + 1")
string(SUBSTRING "${texto}" 0 ${fin} antes)
string(SUBSTRING "${texto}" ${fin} -1 despues)
file(WRITE ${secciones} "${antes}#include \"SeccionNueva.h\"\n${despues}")

# 3. Configured as the main build is, and only the new test built.
set(lanzador)
if(LANZADOR)
    set(lanzador -DCMAKE_CXX_COMPILER_LAUNCHER=${LANZADOR})
endif()
Correr("configuring the copy" ${CMAKE_COMMAND} -S ${arbol} -B ${construccion} -G ${GENERADOR}
       -DCMAKE_BUILD_TYPE=${TIPO} -DCMAKE_CXX_COMPILER=${COMPILADOR} ${lanzador})
if(NOT EXISTS ${construccion}/src/nueva)
    Terminar("the build did not add the folder src/nueva")
endif()
Correr("building the copy" ${CMAKE_COMMAND} --build ${construccion} --target tst_SeccionNueva
       -j ${TRABAJOS})

# 4. The section in the program.
execute_process(COMMAND ${construccion}/tests/nueva/tst_SeccionNueva
                RESULT_VARIABLE r OUTPUT_VARIABLE salida ERROR_VARIABLE salida)
message("${salida}")
if(NOT r EQUAL 0)
    Terminar("tst_SeccionNueva failed (${r})")
endif()
file(REMOVE_RECURSE ${arbol})
message(STATUS "the new section is in the program, with its icon")
