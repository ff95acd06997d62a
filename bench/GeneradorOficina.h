#pragma once
// A large office for benchmarks: 200,000 patients, 1,000,000 appointment
// slots, 500,000 cash movements and 1,000,000 clinical-history entries, with
// realistic Spanish names. Made once and kept in a cache folder.
#include <QString>

struct TTamanoOficina {
    int pacientes = 200000;
    int dias = 1000000 / 48; // 48 slots a day
    int movimientos = 500000;
    int historias = 1000000;
};

// Gives the path of an SQLite database of that size, making it when absent.
QString OficinaGrande(const QString& carpeta, const TTamanoOficina& t = {});

// The office of a benchmark run, kept in the temporary folder: the full size,
// or SARVENDOS_BENCH_PACIENTES patients with the rest in proportion (a quick
// run on a small office).
QString OficinaDeLaCorrida();
