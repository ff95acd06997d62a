// The row cache on its own: what it keeps, what it forgets, and that a full
// cache starts over instead of growing.
#include "CacheDeFilas.h"

#include <QtTest>

class TPruebaCacheDeFilas : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void GuardaBuscaYQuita() {
        TCacheDeFilas<qint64> c(3);
        QVERIFY(!c.Buscar(7));
        c.Guardar(7, {QStringLiteral("Gomez"), 1});
        c.Guardar(9, {QStringLiteral("Ruiz"), 2});
        QVERIFY(c.Buscar(7));
        QCOMPARE(c.Buscar(7)->at(0).toString(), QStringLiteral("Gomez"));
        // A row read again replaces the one kept.
        c.Guardar(7, {QStringLiteral("Alvarez"), 1});
        QCOMPARE(c.Buscar(7)->at(0).toString(), QStringLiteral("Alvarez"));
        QCOMPARE(c.Cantidad(), 2);
        c.Quitar(7);
        QVERIFY(!c.Buscar(7));
        QVERIFY(c.Buscar(9));
        c.Vaciar();
        QCOMPARE(c.Cantidad(), 0);
    }

    void LlenoEmpiezaDeNuevo() {
        TCacheDeFilas<int> c(3);
        for (int i = 0; i < 3; ++i)
            c.Guardar(i, {i});
        QVERIFY(c.Lleno());
        // Replacing a row kept does not empty a full cache.
        c.Guardar(1, {10});
        QCOMPARE(c.Cantidad(), 3);
        QCOMPARE(c.Buscar(1)->at(0).toInt(), 10);
        // A new row does: only it remains, and the cache never outgrows its
        // limit however many rows pass through it.
        c.Guardar(3, {3});
        QCOMPARE(c.Cantidad(), 1);
        QVERIFY(!c.Buscar(0));
        QCOMPARE(c.Buscar(3)->at(0).toInt(), 3);
        for (int i = 4; i < 100; ++i) {
            c.Guardar(i, {i});
            QVERIFY(c.Cantidad() <= 3);
            QVERIFY(c.Buscar(i));
        }
    }

    void UnaPaginaEntera() {
        // Room for a page of three: a cache that could not take it whole
        // starts over, so none of the page is lost to a clearing half-way.
        TCacheDeFilas<int> c(4);
        c.Guardar(0, {0});
        c.Guardar(1, {1});
        c.HacerLugar(2);
        QCOMPARE(c.Cantidad(), 2);
        c.HacerLugar(3);
        QCOMPARE(c.Cantidad(), 0);
        for (int i = 10; i < 13; ++i)
            c.Guardar(i, {i});
        for (int i = 10; i < 13; ++i)
            QVERIFY(c.Buscar(i));
    }
};

QTEST_GUILESS_MAIN(TPruebaCacheDeFilas)
#include "tst_CacheDeFilas.moc"
