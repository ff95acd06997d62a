#pragma once
// A power cut for SQLite, inside the test process: a pass-through VFS put in
// front of the default one that remembers, for every byte written and not
// yet synced, what the disk held before (kept in memory, by 512-byte
// sectors). Armed, it lets a number of writes through and then the power
// goes: that write and every later write, sync, truncate and delete fail as
// an unplugged disk would. Aplicar then gives each file what a disk may hold
// after such a cut: the unsynced part dropped, kept, or torn (each sector
// kept or lost on its own), and the size grown or not. What was synced is
// never touched.
//
// Every SQLite connection of the process goes through it once installed:
// QtSql's driver and the program share the system's libsqlite3.
#include <QString>
#include <cstdint>
#include <random>

namespace CorteDeLuz {

// Makes the VFS the default; idempotent.
void Instalar();
// The power goes at the given write (1 = the next one) from now on.
void Armar(std::int64_t escrituras);
// No cut is pending, and what was written so far counts as on disk.
void Desarmar();
bool Cortado();
// Writes (and truncates) let through since Armar.
std::int64_t Escrituras();
// With every connection closed: each file's unsynced part dropped, kept or
// torn, as azar chooses; the files are then as after the restart, and the
// VFS passes everything through again. Gives how many files lost something.
int Aplicar(std::mt19937& azar);

} // namespace CorteDeLuz
