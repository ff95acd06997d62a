#pragma once
// What an engine's error means to the operator, in Spanish: the engines
// speak English ("database is locked", libpq's "connection refused"), and
// their words go only into an error's technical detail. Each routine gives
// a short phrase, what happened and what to do, or an empty text for a code
// it does not know (the caller then says only what failed). The phrases
// name no file or disk of their own: the caller's words say which.
#include <QString>

class QSqlError;

namespace CausaDelMotor {

// From SQLite's result code (extended codes are read by their primary part).
QString Sqlite(int codigo);
// From PostgreSQL's SQLSTATE.
QString Postgres(const QString& estado);
// The engine's own words and code, for the detail behind a message.
QString Detalle(const QSqlError& e);

} // namespace CausaDelMotor
