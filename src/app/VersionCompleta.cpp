/*
 * Puts version and commit on one line, whereas the about box puts the commit on its own line.
 */
#include "VersionDelPrograma.h"

QString VersionCompleta() {
    const QString commit = CommitDelPrograma();
    return commit.isEmpty() ? VersionDelPrograma()
                            : VersionDelPrograma() + QStringLiteral(" (") + commit +
                                  QLatin1Char(')');
}
