#pragma once
// Every section and key of the settings files, beside its default, and below
// (namespace Ajustes) each setting bound to its file, section, key, type and
// default, so that no reader spells a key or a default its own way: the
// program reads and writes these files only through Ajustes. Sistema.Ini is
// the office's (program folder), Zorv.Ini and Alias.Ini the machine's
// (per-machine folder).
#include "Ajuste.h"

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
// The backup's encryption: the salt, the Argon2id limits and the public key
// the passphrase made (see TLlaveDeCopia); empty for an unencrypted backup.
// Never the passphrase, nor anything that opens a backup.
inline const QString CopiaCifrada = QStringLiteral("CopiaCifrada");
// The day (yyyy-MM-dd) closing last said that no backup was made.
inline const QString AvisoSinCopia = QStringLiteral("AvisoSinCopia");
// The office folder this machine opens (the one chosen at first start).
inline const QString Oficina = QStringLiteral("Oficina");
// The preview browser's keys below, for pictures; the clip browser keeps
// the same keys in its own section.
inline const QString SeccionOpenPreview = QStringLiteral("OpenPreview");
inline const QString SeccionOpenPreviewVideos = QStringLiteral("OpenPreviewVideos");
inline const QString Camino = QStringLiteral("Camino"); // default: the images or clips folder
inline const QString Visualizar = QStringLiteral("Visualizar");
inline constexpr bool VisualizarPorDefecto = false;
inline const QString Filtro = QStringLiteral("Filtro");
inline const QString FiltroPorDefecto = QStringLiteral("*.JPG;*.BMP");

// Alias.Ini
inline const QString SeccionAlias = QStringLiteral("Sarvendo");
inline const QString Motor = QStringLiteral("Motor"); // SQLite or PostgreSQL
inline const QString MotorPorDefecto = QStringLiteral("SQLite");
inline const QString Servicio = QStringLiteral("Servicio"); // a libpq service
inline const QString ServicioPorDefecto = QStringLiteral("sarvendos");
inline const QString Base = QStringLiteral("Base");
inline const QString Archivo = QStringLiteral("Archivo"); // SQLite; empty: Datos/Sarvendo.db

} // namespace Claves

namespace Ajustes {

using TArchivo = TArchivoDeAjustes;

// Sistema.Ini
inline const TAjuste<int> Duracion{TArchivo::Sistema, Claves::SeccionTurnos, Claves::Duracion,
                                   Claves::DuracionPorDefecto};
inline const TAjuste<bool> PacientesNuevos{TArchivo::Sistema, Claves::SeccionTurnos,
                                           Claves::PacientesNuevos,
                                           Claves::PacientesNuevosPorDefecto};
// One limit of a day's office hours: dia as Horarios.h spells it in keys,
// periodo 1-4. An hour or minute never set is 0.
inline TAjuste<int> HoraDelHorario(const QString& dia, int periodo) {
    return {TArchivo::Sistema, Claves::SeccionTurnosHoras, dia + QString::number(periodo), 0};
}
inline TAjuste<int> MinutosDelHorario(const QString& dia, int periodo) {
    return {TArchivo::Sistema, Claves::SeccionTurnosMinutos, dia + QString::number(periodo), 0};
}

// Zorv.Ini
// The picture and clip folders 1-4 offered by the settings dialog.
inline TAjuste<QString> CarpetaDeImagenes(int numero) {
    return {TArchivo::Zorv, Claves::SeccionImagenes, Claves::Path(numero), QString()};
}
inline TAjuste<QString> CarpetaDeVideos(int numero) {
    return {TArchivo::Zorv, Claves::SeccionVideos, Claves::Path(numero), QString()};
}
inline const TAjuste<QString> CopiaPath{TArchivo::Zorv, Claves::SeccionSarvendos, Claves::CopiaPath,
                                        QString()};
inline const TAjuste<int> Copia{TArchivo::Zorv, Claves::SeccionSarvendos, Claves::Copia,
                                Claves::CopiaPorDefecto};
inline const TAjuste<QString> CopiaCifrada{TArchivo::Zorv, Claves::SeccionSarvendos,
                                           Claves::CopiaCifrada, QString()};
inline const TAjuste<QString> AvisoSinCopia{TArchivo::Zorv, Claves::SeccionSarvendos,
                                            Claves::AvisoSinCopia, QString()};
// Read and written before the process's folders are settled: through
// LeerDe/EscribirEn with the Zorv.Ini to use.
inline const TAjuste<QString> Oficina{TArchivo::Zorv, Claves::SeccionSarvendos, Claves::Oficina,
                                      QString()};
// The file browser with a preview, in the section of the picture browser;
// another browser takes the same keys in its own section (EnSeccion).
inline const TAjuste<QString> CaminoDelNavegador{TArchivo::Zorv, Claves::SeccionOpenPreview,
                                                 Claves::Camino, QString()};
inline const TAjuste<bool> VisualizarDelNavegador{TArchivo::Zorv, Claves::SeccionOpenPreview,
                                                  Claves::Visualizar, Claves::VisualizarPorDefecto};
inline const TAjuste<QString> FiltroDelNavegador{TArchivo::Zorv, Claves::SeccionOpenPreview,
                                                 Claves::Filtro, Claves::FiltroPorDefecto};

// Alias.Ini
inline const TAjuste<QString> Motor{TArchivo::Alias, Claves::SeccionAlias, Claves::Motor,
                                    Claves::MotorPorDefecto};
inline const TAjuste<QString> Servicio{TArchivo::Alias, Claves::SeccionAlias, Claves::Servicio,
                                       Claves::ServicioPorDefecto};
inline const TAjuste<QString> Base{TArchivo::Alias, Claves::SeccionAlias, Claves::Base, QString()};
inline const TAjuste<QString> Archivo{TArchivo::Alias, Claves::SeccionAlias, Claves::Archivo,
                                      QString()};

} // namespace Ajustes
