#pragma once
// The one place that decides how dates, month and weekday names and amounts
// read. The office works in Spanish whatever the machine was installed in:
// a fresh machine is often left on the C locale, which would print English
// month names and amounts without thousands separators.
#include <QDate>
#include <QDateTime>
#include <QLocale>
#include <QString>

// The system's regional settings when their language is Spanish (any
// country, so an office in Spain keeps its own conventions); otherwise
// Spanish (Argentina).
QLocale ElegirLocalEspanol(const QLocale& sistema);

// ElegirLocalEspanol of the system's settings, decided once per process.
const QLocale& LocalEspanol();

// An amount with two decimals and the chosen locale's separators, its whole
// part grouped in threes ("1.234.567,50", in Mexico "1,234,567.50"):
// TImporte::Texto of the value rounded to the cent. Written by hand rather
// than by QLocale, whose Spain data on this Qt groups a long amount wrongly
// ("1234.567,50").
QString TextoDeImporte(double importe);
// An amount of a money field as lists and currency boxes show it: "$ ",
// then TextoDeImporte of its absolute value, the sign in front ("-$ 5,00")
// (TImporte::TextoDeMoneda).
QString TextoDeMoneda(double importe);
// An amount typed as TextoDeImporte writes it, or as the locale reads it.
double LeerImporte(const QString& texto, bool* ok);

// The short date every list, caption and report shows: two-digit day and
// month and the four-digit year, written by the chosen locale.
QString FechaCortaEspanol(const QDate& fecha);
// A clinical history entry's moment: "05 de marzo del 2001, 14:30"; empty
// for no moment.
QString TextoFechaHora(const QDateTime& fh);

// Dates a calendar or date box offers. The database holds four-digit years
// only; a dental office has no business before 1900 either.
QDate PrimeraFechaAdmitida();
QDate UltimaFechaAdmitida();
