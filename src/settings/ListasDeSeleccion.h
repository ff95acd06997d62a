#pragma once
// Pick lists: plain Windows-1252 files of one item per line that offer the
// choices of a drop-down field. They are read whole each time a field loads
// them and written whole by the settings dialog.
#include <QString>
#include <QStringList>

namespace ListasDeSeleccion {

// File names under the program folder's Datos (see TCarpetas::ListaDeSeleccion).
inline const QString Direcciones = QStringLiteral("Direcciones.Txt");
inline const QString Comunicaciones = QStringLiteral("Comunicaciones.Txt");
inline const QString TiposDeComunicaciones = QStringLiteral("TiposDeComunicaciones.Txt");
inline const QString TiposDeDocumento = QStringLiteral("TiposDeDocumento.Txt");
inline const QString EstadoDeTurnos = QStringLiteral("EstadoDeTurnos.Txt");
inline const QString EntradasDeCaja = QStringLiteral("EntradasDeCaja.Txt");
inline const QString SalidasDeCaja = QStringLiteral("SalidasDeCaja.Txt");
// The works a laboratory is sent (crown, bridge, denture...).
inline const QString Trabajos = QStringLiteral("Trabajos.Txt");

// All of them, in the order the settings dialog shows them.
QStringList Todas();

} // namespace ListasDeSeleccion

// The file's lines. CR, LF and CR LF each end a line; a last line without a
// line end counts; a final line end adds no item; an empty line between two
// others is an empty item; an empty file is an empty list. Raises
// EErrorDeArchivo (Apertura) naming the file when it cannot be opened.
QStringList LeerListaDeSeleccion(const QString& ruta);

// As above into items, which is replaced only once the whole file was read:
// on an error it keeps what it had.
void CargarListaDeSeleccion(const QString& ruta, QStringList& items);

// Rewrites the file whole with CR LF after every item (none at all for an
// empty list), creating it when absent. Raises EErrorDeArchivo (Creacion)
// naming the file when it cannot; the file then stays as it was.
void GuardarListaDeSeleccion(const QString& ruta, const QStringList& lineas);
