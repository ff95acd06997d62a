#pragma once
// Every section and key of the two settings files, beside its default, so
// that no reader spells a key or a default its own way. Sistema.Ini is the
// office's (program folder), Zorv.Ini the machine's (per-machine folder).
#include <QString>

namespace Claves {

// Sistema.Ini
inline const QString SeccionTurnos = QStringLiteral("Turnos");
inline const QString Duracion = QStringLiteral("Duracion"); // 0-3: 15, 20, 30, 60 minutos
inline constexpr int DuracionPorDefecto = 2;
inline const QString PacientesNuevos = QStringLiteral("PacientesNuevos");
inline constexpr bool PacientesNuevosPorDefecto = true;
// Office hours: key = weekday name (Horarios.h) + period digit 1-4.
inline const QString SeccionTurnosHoras = QStringLiteral("TurnosHoras");
inline const QString SeccionTurnosMinutos = QStringLiteral("TurnosMinutos");

// Zorv.Ini
inline const QString SeccionImagenes = QStringLiteral("SarvendosImagenes");
inline const QString SeccionVideos = QStringLiteral("SarvendosVideos");
// "Path1" to "Path4" in either of the two sections above.
inline QString Path(int numero) {
    return QStringLiteral("Path") + QString::number(numero);
}
inline const QString SeccionSarvendos = QStringLiteral("Sarvendos");
inline const QString CopiaPath = QStringLiteral("CopiaPath");
inline const QString Copia = QStringLiteral("Copia"); // 0 ask, 1 copy, 2 no copy
inline constexpr int CopiaPorDefecto = 1;
// What the options show and closing does while no backup folder is set:
// "copy without asking" into no folder would be no backup at all.
inline constexpr int CopiaSinCarpetaPorDefecto = 0;
// The day (yyyy-MM-dd) closing last said that no backup was made.
inline const QString AvisoSinCopia = QStringLiteral("AvisoSinCopia");
// The office folder this machine opens (the one chosen at first start).
inline const QString Oficina = QStringLiteral("Oficina");
inline const QString SeccionOpenPreview = QStringLiteral("OpenPreview");
inline const QString Camino = QStringLiteral("Camino"); // default: the images folder
inline const QString Visualizar = QStringLiteral("Visualizar");
inline constexpr bool VisualizarPorDefecto = false;
inline const QString Filtro = QStringLiteral("Filtro");
inline const QString FiltroPorDefecto = QStringLiteral("*.JPG;*.BMP");

} // namespace Claves
