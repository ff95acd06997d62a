#pragma once
// The defaults/ folder of the source tree (the files a new office gets),
// baked in by the build so a test program finds it also when run by hand,
// outside CTest.
#include <QString>

inline QString CarpetaDeDefaults() {
    return QStringLiteral(SARVENDOS_CARPETA_DEFAULTS);
}
