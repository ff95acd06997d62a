#pragma once
// The sections of the navigation bar, in its order: one line each in
// Secciones.cpp. A new section is a folder with its TSeccion and one line
// there; the build finds the folder and links it by itself
// (docs/architecture.md, "Adding a section").
#include <QWidget>
#include <memory>
#include <vector>

class TModulo;
class TSeccion;
class TVistaPrevia;

// Makes every section on the data module, its panels in area; the sections
// that print show their reports in the one preview window.
std::vector<std::unique_ptr<TSeccion>> CrearSecciones(TModulo& modulo, QWidget* area,
                                                      TVistaPrevia& vistaPrevia);
