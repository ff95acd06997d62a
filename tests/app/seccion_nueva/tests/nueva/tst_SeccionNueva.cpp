// The program made from the registration list shows the new section last in
// the navigation bar, with its header, its item and the picture its folder
// ships; and every other section's items still show theirs.
#include "Arranque.h"
#include "BarraDeNavegacion.h"
#include "MensajesVistos.h"
#include "OficinaDePrueba.h"
#include "Sarvendos.h"
#include "SeccionNueva.h"

#include <QToolButton>
#include <QtTest>

class TPruebaSeccionNueva : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void EnLaBarraConSuIcono();
};

void TPruebaSeccionNueva::EnLaBarraConSuIcono() {
    TOficinaDePrueba oficina;
    TMensajesVistos vistos;
    TArranque programa;
    TFormaPrincipal* forma = programa.FormaPrincipal();
    forma->show();
    QVERIFY(QTest::qWaitForWindowExposed(forma));
    QVERIFY(programa.Seccion<TSeccionNueva>());

    TBarraDeNavegacion* barra = forma->Navegacion();
    QStringList encabezados;
    for (int s = 1; s <= barra->CantidadDeSecciones(); ++s)
        encabezados << barra->Encabezado(s);
    const QStringList esperados = {QStringLiteral("Turnos"),
                                   QStringLiteral("Pacientes"),
                                   QStringLiteral("Libro diario de caja"),
                                   QStringLiteral("Laboratorios"),
                                   QStringLiteral("Obras sociales"),
                                   QStringLiteral("Proveedores"),
                                   QStringLiteral("Tarjetas de credito"),
                                   QStringLiteral("Nueva")};
    QCOMPARE(encabezados, esperados);

    // Each header shows its items, each with its picture: a name missing
    // from the resources still makes an icon, but one of no size.
    for (int s = 1; s <= barra->CantidadDeSecciones(); ++s) {
        QTest::mouseClick(barra->BotonDeEncabezado(s), Qt::LeftButton);
        QCOMPARE(barra->ActiveTab(), s);
        int items = 0;
        for (const QToolButton* b : barra->findChildren<QToolButton*>()) {
            if (!b->isVisible()) continue;
            ++items;
            QVERIFY2(!b->icon().availableSizes().isEmpty(),
                     qPrintable(barra->Encabezado(s) + " - " + b->text()));
        }
        QVERIFY2(items > 0, qPrintable(barra->Encabezado(s)));
    }

    // The new item, chosen as the user would: its picture at the size it
    // was drawn, its panel and its title line.
    QAbstractButton* prueba = barra->BotonDeItem(QStringLiteral("Prueba"));
    QVERIFY(prueba);
    QCOMPARE(prueba->icon().availableSizes(), QList<QSize>{QSize(48, 48)});
    QTest::mouseClick(prueba, Qt::LeftButton);
    QVERIFY(forma->Panel(QStringLiteral("pNueva"))->isVisible());
    QCOMPARE(forma->TextoDeTitulo(), QStringLiteral(" Nueva - Prueba"));
    QVERIFY(vistos.textos.isEmpty());

    vistos.respuesta = true;
    forma->close();
}

QTEST_MAIN(TPruebaSeccionNueva)
#include "tst_SeccionNueva.moc"
