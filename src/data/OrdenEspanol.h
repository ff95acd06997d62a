#pragma once
// Spanish text order, the same in SQL and in the client and the same on both
// engines: ICU's Spanish collation at primary strength, the one the server
// engine's collation uses. Letter case and accents do not separate (Pérez,
// perez, PEREZ compare equal; so do Šimić and Simic, Strauß and Strauss),
// and ñ is a letter of its own between n and o. Equal texts are then
// ordered by the record's surrogate key, so the order is total and stable.
#include <QString>

struct sqlite3;

namespace OrdenEspanol {

inline const char* NombreColacion = "ES";

int Comparar(QStringView a, QStringView b);
// Registers the collation on an SQLite connection handle, with a collator
// of its own (a collator serves one thread at a time).
bool Registrar(sqlite3* db);

} // namespace OrdenEspanol
