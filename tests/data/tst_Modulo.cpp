/*
 * Runs a QtTest object that declares no test slots, so no checks run.
 */
#include <QtTest>
class TPruebaModulo : public QObject { Q_OBJECT };
QTEST_GUILESS_MAIN(TPruebaModulo)
#include "tst_Modulo.moc"
