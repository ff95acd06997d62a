#pragma once
// Spanish text order, the same in SQL and in the client: letter case and
// accents do not separate (Pérez, perez, PEREZ compare equal), and ñ is a
// letter of its own between n and o. Equal keys are then ordered by the
// record's surrogate key, so the order is total and stable.
#include <QString>

struct sqlite3;

namespace OrdenEspanol {

inline const char* NombreColacion = "ES";

// Primary-strength key: comparing two keys code unit by code unit gives the
// Spanish order of the two texts.
QString Clave(const QString& texto);
int Comparar(const QString& a, const QString& b);
// Registers the collation on an SQLite connection handle.
bool Registrar(sqlite3* db);

} // namespace OrdenEspanol
