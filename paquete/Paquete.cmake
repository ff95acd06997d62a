# The Debian package: `cmake --build build --target package` (or cpack in
# the build folder) writes build/sarvendos_<version>_<arch>.deb.
#
# Its files are the install component "paquete", left out of a plain
# `cmake --install` (which is ./run's office folder) and the only component
# the package installs:
#   /usr/lib/sarvendos/Sarvendos        the program, stripped
#   /usr/bin/sarvendos                  a link to it
#   /usr/share/sarvendos/plantilla/     Sistema.Ini and Datos/: a new office
#   /usr/share/applications, metainfo, icons/hicolor (SVG and PNG)
#   /usr/share/doc/sarvendos/           the user guide and the technician's notes
# Nothing of an office is ever inside it: installing, upgrading and removing
# the package leave every office folder as it was.

# The PNG icons, drawn by the program's own icon routine.
add_executable(dibujar_icono ${PROJECT_SOURCE_DIR}/paquete/DibujarIcono.cpp
                             ${PROJECT_SOURCE_DIR}/src/app/IconoDelPrograma.cpp)
target_include_directories(dibujar_icono PRIVATE ${PROJECT_SOURCE_DIR}/src/app)
target_link_libraries(dibujar_icono PRIVATE Qt6::Gui)
set(iconos_png ${CMAKE_BINARY_DIR}/paquete/iconos)
set(lados_png 16 32 48 64 128 256)
set(archivos_png)
foreach(lado ${lados_png})
    list(APPEND archivos_png ${iconos_png}/${lado}x${lado}/apps/ar.sarvendos.Sarvendos.png)
endforeach()
add_custom_command(OUTPUT ${archivos_png}
                   COMMAND dibujar_icono ${iconos_png} ${lados_png}
                   DEPENDS dibujar_icono VERBATIM)
add_custom_target(iconos_del_paquete ALL DEPENDS ${archivos_png})

set(paquete COMPONENT paquete EXCLUDE_FROM_ALL)
install(TARGETS Sarvendos RUNTIME DESTINATION lib/sarvendos ${paquete})
install(CODE [[
    file(MAKE_DIRECTORY "$ENV{DESTDIR}${CMAKE_INSTALL_PREFIX}/bin")
    file(CREATE_LINK ../lib/sarvendos/Sarvendos
         "$ENV{DESTDIR}${CMAKE_INSTALL_PREFIX}/bin/sarvendos" SYMBOLIC)
]] ${paquete})
install(DIRECTORY ${PROJECT_SOURCE_DIR}/defaults/ DESTINATION share/sarvendos/plantilla ${paquete})
install(FILES ${PROJECT_SOURCE_DIR}/paquete/ar.sarvendos.Sarvendos.desktop
        DESTINATION share/applications ${paquete})
install(FILES ${PROJECT_SOURCE_DIR}/paquete/ar.sarvendos.Sarvendos.metainfo.xml
        DESTINATION share/metainfo ${paquete})
install(FILES ${PROJECT_SOURCE_DIR}/paquete/ar.sarvendos.Sarvendos.svg
        DESTINATION share/icons/hicolor/scalable/apps ${paquete})
install(DIRECTORY ${iconos_png}/ DESTINATION share/icons/hicolor ${paquete})
install(FILES ${PROJECT_SOURCE_DIR}/src/app/ayuda/guia.html
              ${PROJECT_SOURCE_DIR}/docs/servidor.md
              ${PROJECT_SOURCE_DIR}/docs/copia-de-seguridad.md
              ${PROJECT_SOURCE_DIR}/paquete/copyright
        DESTINATION share/doc/sarvendos ${paquete})

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME sarvendos)
set(CPACK_PACKAGE_VENDOR Sarvendos)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "Sarvendos <soporte@sarvendos.invalid>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "administración de consultorios odontológicos")
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
    "administración de consultorios odontológicos
 Turnos, fichas de pacientes con historia clínica, odontograma, imágenes y
 videos, libro diario de caja con cierre e informes, y directorios de
 laboratorios, obras sociales, proveedores y tarjetas. Varias estaciones
 trabajan sobre los mismos datos (carpeta compartida o servidor PostgreSQL).")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# The libraries the program links come from dpkg-shlibdeps; what it loads
# at run time (Qt's Spanish texts, the SQLite driver, the report font) is
# named here. A compiler or a database server is never a dependency: a
# station of a networked office reaches its server as a client.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-translations-l10n, libqt6sql6-sqlite, fonts-liberation2")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS
    "libqt6sql6-psql, gstreamer1.0-plugins-base, gstreamer1.0-plugins-good")
# Stripped; the debug information stays in the build tree's program.
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_INSTALL_CMAKE_PROJECTS "${CMAKE_BINARY_DIR};${PROJECT_NAME};paquete;/")
include(CPack)
