#pragma once
// Office hours as Sistema.Ini keeps them: for each weekday four bounds, each
// an hour under [TurnosHoras] and a minute under [TurnosMinutos], keyed by
// the weekday name followed by the period digit ("Lunes1").
#include <QDate>
#include <QString>
#include <QStringList>

enum TPeriodo {
    MananaDesde = 1,
    MananaHasta = 2,
    TardeDesde = 3,
    TardeHasta = 4,
};

// "Lunes" to "Domingo", Monday first as the settings dialog lists them.
// Saturday has no accent and Wednesday has one, as the keys have always
// been written; other spellings are never read.
const QStringList& DiasEnClaves();

// The key name of the date's weekday.
QString DiaEnClave(const QDate& fecha);

// The bound as "hh:mm", hour and minute padded to two digits; 00:00 where
// the file or a key is absent.
QString LimiteDelHorario(const QString& rutaSistemaIni, const QString& dia, int periodo);
// The same from the office's Sistema.Ini (TCarpetas).
QString LimiteDelHorario(const QString& dia, int periodo);
