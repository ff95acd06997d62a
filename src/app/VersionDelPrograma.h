#pragma once
// The program's version, from the build: the project version of the CMake
// files and the commit the program was built from (empty when it was built
// outside a git checkout; "-modificado" after it when the checkout had
// uncommitted changes).
#include <QString>

QString VersionDelPrograma();
QString CommitDelPrograma();
// "1.1.0 (0123abcdef)", or only the version without a commit.
QString VersionCompleta();
