// The chart: its parts, its layout on resize, colours passed down, the relay
// of presses, and the framed chart of the patient section.
#include "Dentadura.h"
#include "MarcoOdontograma.h"
#include "Redondeo.h"

#include <QFrame>
#include <QLabel>
#include <QTest>

namespace {

// Colours compared against pixels: black for the frame and lines, yellow for restored faces.
const QColor Negro(0, 0, 0);
const QColor Amarillo(255, 255, 0);

// The FDI numbers of the 52 entries, in table order.
const int Numeros[52] = {18, 17, 16, 15, 14, 13, 12, 11, 21, 22, 23, 24, 25, 26, 27, 28, 48, 47,
                         46, 45, 44, 43, 42, 41, 31, 32, 33, 34, 35, 36, 37, 38, 55, 54, 53, 52,
                         51, 61, 62, 63, 64, 65, 85, 84, 83, 82, 81, 71, 72, 73, 74, 75};

// Finds a tooth entry by its FDI number; an unknown number stops the test run with qFatal.
const TEntradaPieza& Entrada(const TDentadura& d, int numero) {
    for (const auto& e : d.Piezas())
        if (e.Numero == numero) return e;
    qFatal("no tooth %d", numero);
}

// Geometry of a named child of the chart, or an empty QRect when there is none, so a wrong name
// fails the comparison instead of crashing.
QRect Geometria(const TDentadura& d, const char* nombre) {
    auto* w = d.findChild<QWidget*>(QString::fromLatin1(nombre));
    return w ? w->geometry() : QRect();
}

} // namespace

class TPruebaDentadura : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void DividirAlPar_data();
    void DividirAlPar();
    void PiezasOcultasHastaElPrimerAcomodo();
    void AcomodoDelEjemplo();
    void Acomodo_data();
    void Acomodo();
    void CadaRedimensionAcomoda();
    void ColoresPasanATodasLasPiezas();
    void DibujoDeMarcoYLineas();
    void ReenvioDelClick();
    void MarcoDelOdontograma();
};

void TPruebaDentadura::DividirAlPar_data() {
    QTest::addColumn<int>("numerador");
    QTest::addColumn<int>("denominador");
    QTest::addColumn<int>("resultado");
    // Rounding with halves to even: 655/2 = 327.5 gives 328 and 657/2 = 328.5 also gives 328;
    // 664/16 = 41.5 gives 42. Halves below zero go to even too: -1/2 = -0.5 gives 0 and -10/4 =
    // -2.5 gives -2, while -5/4 = -1.25 simply rounds to -1.
    QTest::newRow("655/2") << 655 << 2 << 328;
    QTest::newRow("657/2") << 657 << 2 << 328;
    QTest::newRow("259/2") << 259 << 2 << 130;
    QTest::newRow("258/4") << 258 << 4 << 64;
    QTest::newRow("259/4") << 259 << 4 << 65;
    QTest::newRow("647/16") << 647 << 16 << 40;
    QTest::newRow("648/16") << 648 << 16 << 40;
    QTest::newRow("664/16") << 664 << 16 << 42;
    QTest::newRow("-1/2") << -1 << 2 << 0;
    QTest::newRow("-3/2") << -3 << 2 << -2;
    QTest::newRow("-5/4") << -5 << 4 << -1;
    QTest::newRow("-7/4") << -7 << 4 << -2;
    QTest::newRow("-10/4") << -10 << 4 << -2;
}

void TPruebaDentadura::DividirAlPar() {
    QFETCH(int, numerador);
    QFETCH(int, denominador);
    QFETCH(int, resultado);
    QCOMPARE(Odontograma::DividirAlPar(numerador, denominador), resultado);
}

void TPruebaDentadura::PiezasOcultasHastaElPrimerAcomodo() {
    TDentadura d;
    // Before the first layout, every entry in table order has its tooth at (10, 10, 28, 28) with
    // number 0, and the tooth and its label are hidden.
    QCOMPARE(int(d.Piezas().size()), 52);
    for (int i = 0; i < 52; ++i) {
        const TEntradaPieza& e = d.Piezas()[i];
        QCOMPARE(e.Numero, Numeros[i]);
        QCOMPARE(e.Etiqueta->text(), QString::number(Numeros[i]));
        QCOMPARE(e.Etiqueta->size(), QSize(28, 20));
        QCOMPARE(e.Etiqueta->alignment(), Qt::AlignCenter);
        QCOMPARE(e.Pieza->geometry(), QRect(10, 10, 28, 28));
        QCOMPARE(e.Pieza->Numero(), 0);
        QVERIFY(e.Pieza->isHidden());
        QVERIFY(e.Etiqueta->isHidden());
    }
    auto* derecha = d.findChild<QLabel*>(QStringLiteral("Derecha"));
    auto* izquierda = d.findChild<QLabel*>(QStringLiteral("Izquierda"));
    QVERIFY(derecha && izquierda);
    QCOMPARE(derecha->text(), QStringLiteral("DERECHA"));
    QCOMPARE(izquierda->text(), QStringLiteral("IZQUIERDA"));
    QCOMPARE(derecha->font().pointSize(), 12);
    QVERIFY(derecha->font().bold());
    QVERIFY(izquierda->font().bold());

    // The resize followed by show runs the first layout, which makes all the teeth, labels and
    // both side labels visible.
    d.resize(655, 259);
    d.show();
    for (const auto& e : d.Piezas()) {
        QVERIFY(e.Pieza->isVisible());
        QVERIFY(e.Etiqueta->isVisible());
    }
    QVERIFY(derecha->isVisible());
    QVERIFY(izquierda->isVisible());
}

// The main window's chart, to the pixel: slot 40, half 328, q 65, m 130, c 6.
void TPruebaDentadura::AcomodoDelEjemplo() {
    TDentadura d;
    d.resize(655, 259);
    d.show();
    QCOMPARE(Geometria(d, "Marco"), QRect(0, 0, 655, 259));
    QCOMPARE(Geometria(d, "LineaHorizontalSuperior"), QRect(4, 65, 647, 1));
    QCOMPARE(Geometria(d, "LineaVerticalSuperior"), QRect(328, 4, 1, 122));
    QCOMPARE(Geometria(d, "LineaHorizontalInferior"), QRect(124, 195, 407, 1));
    QCOMPARE(Geometria(d, "LineaVerticalInferior"), QRect(328, 134, 1, 122));
    QCOMPARE(Geometria(d, "Derecha"), QRect(4, 195, 120, 24));
    QCOMPARE(Geometria(d, "Izquierda"), QRect(531, 195, 120, 24));

    // Row by row: first number, tooth top, label top, x of the first tooth.
    struct TFila {
        int desde;
        int cuantas;
        int y;
        int yEtiqueta;
        int x;
    };
    // Upper permanent teeth sit at y 24 below labels at y 4; lower permanents at q + 4 = 69 with
    // labels under them at 69 + 28 = 97. The right half starts at 4 + c = 10 and the left half at
    // half + 4 + c = 338.
    const TFila filas[] = {
        {0, 8, 24, 4, 10},      // 18 to 11
        {8, 8, 24, 4, 338},     // 21 to 28
        {16, 8, 69, 97, 10},    // 48 to 41
        {24, 8, 69, 97, 338},   // 31 to 38
        {32, 5, 154, 134, 130}, // 55 to 51
        {37, 5, 154, 134, 338}, // 61 to 65
        {42, 5, 199, 227, 130}, // 85 to 81
        {47, 5, 199, 227, 338}, // 71 to 75
    };
    for (const TFila& f : filas)
        for (int k = 0; k < f.cuantas; ++k) {
            const TEntradaPieza& e = d.Piezas()[f.desde + k];
            const int x = f.x + 40 * k;
            QCOMPARE(e.Pieza->geometry(), QRect(x, f.y, 28, 28));
            QCOMPARE(e.Etiqueta->geometry(), QRect(x, f.yEtiqueta, 28, 20));
        }
    // Tooth 55 starts at 10 + 3 × 40 = 130, which is m only by coincidence of this size.
    QCOMPARE(Entrada(d, 18).Pieza->x(), 10);
    QCOMPARE(Entrada(d, 21).Pieza->x(), 338);
    QCOMPARE(Entrada(d, 55).Pieza->x(), 130);
    QCOMPARE(Entrada(d, 61).Pieza->x(), 338);
    // Deciduous teeth sit under permanent 15 to 11 and 21 to 25.
    QCOMPARE(Entrada(d, 55).Pieza->x(), Entrada(d, 15).Pieza->x());
    QCOMPARE(Entrada(d, 65).Pieza->x(), Entrada(d, 25).Pieza->x());
}

// Other sizes, where rounding halves to even matters: x of teeth 18, 28, 55
// and 61, top of 48 and 85, and the lower horizontal line.
void TPruebaDentadura::Acomodo_data() {
    QTest::addColumn<QSize>("tamano");
    QTest::addColumn<int>("x18");
    QTest::addColumn<int>("x28");
    QTest::addColumn<int>("x55");
    QTest::addColumn<int>("x61");
    QTest::addColumn<int>("y48");
    QTest::addColumn<int>("y85");
    QTest::addColumn<QRect>("lineaInferior");
    // Slot 27 is narrower than a tooth: c = -0.5 rounds to 0, half 223.5 to
    // 224; teeth overlap their neighbours and keep their size.
    QTest::newRow("447 x 259") << QSize(447, 259) << 4 << 228 + 7 * 27 << 4 + 3 * 27 << 228 << 69
                               << 199 << QRect(85, 195, 277, 1);
    // Slot 40.5 rounds to 40, q 64.5 to 64, m 129.
    QTest::newRow("656 x 258") << QSize(656, 258) << 10 << 338 + 7 * 40 << 130 << 338 << 68 << 197
                               << QRect(124, 193, 408, 1);
    // Slot 41.5 rounds to 42, c 7, half 336.
    QTest::newRow("672 x 300") << QSize(672, 300) << 11 << 347 + 7 * 42 << 11 + 3 * 42 << 347 << 79
                               << 229 << QRect(130, 225, 412, 1);
}

void TPruebaDentadura::Acomodo() {
    QFETCH(QSize, tamano);
    QFETCH(int, x18);
    QFETCH(int, x28);
    QFETCH(int, x55);
    QFETCH(int, x61);
    QFETCH(int, y48);
    QFETCH(int, y85);
    QFETCH(QRect, lineaInferior);
    TDentadura d;
    d.resize(tamano);
    d.show();
    QCOMPARE(Entrada(d, 18).Pieza->x(), x18);
    QCOMPARE(Entrada(d, 28).Pieza->x(), x28);
    QCOMPARE(Entrada(d, 55).Pieza->x(), x55);
    QCOMPARE(Entrada(d, 61).Pieza->x(), x61);
    QCOMPARE(Entrada(d, 48).Pieza->y(), y48);
    QCOMPARE(Entrada(d, 85).Pieza->y(), y85);
    QCOMPARE(Entrada(d, 85).Etiqueta->y(), y85 + 28);
    // The lower line runs from 4 + 3·slot to width − 4 − 3·slot at y m + q: for 656 that is 124 to
    // 532, a width of 408.
    QCOMPARE(Geometria(d, "LineaHorizontalInferior"), lineaInferior);
    for (const auto& e : d.Piezas())
        QCOMPARE(e.Pieza->size(), QSize(28, 28));
}

void TPruebaDentadura::CadaRedimensionAcomoda() {
    TDentadura d;
    d.resize(655, 259);
    d.show();
    // 618 is 338 + 7 × 40 at width 655; after the resize it becomes 228 + 7 × 27 = 417.
    QCOMPARE(Entrada(d, 28).Pieza->pos(), QPoint(618, 24));
    d.resize(447, 259);
    QCOMPARE(Entrada(d, 28).Pieza->pos(), QPoint(417, 24));
    // The Izquierda label starts where the lower line ends (447 − 4 − 81 = 362) and is 3 × 27 = 81
    // wide.
    QCOMPARE(Geometria(d, "Izquierda"), QRect(362, 195, 81, 24));
    QCOMPARE(Geometria(d, "Marco"), QRect(0, 0, 447, 259));
}

void TPruebaDentadura::ColoresPasanATodasLasPiezas() {
    TDentadura d;
    d.resize(655, 259);
    d.show();
    // Side 1 is marked restored on every tooth, so its top face paints in ColorArreglada.
    for (const auto& e : d.Piezas())
        e.Pieza->SetLado1(ltArreglada);

    const QColor c1(1, 2, 3), c2(4, 5, 6), c3(7, 8, 9), c4(10, 11, 12);
    // Setting a colour on the chart passes it to each of the 52 teeth, as the loop below checks.
    d.SetColorArreglada(Amarillo);
    d.SetColorBuena(c1);
    d.SetColorTrabajo(c2);
    d.SetColorBorde(c3);
    d.SetColorSellador(c4);
    QCOMPARE(d.ColorArreglada(), Amarillo);
    QCOMPARE(d.ColorSellador(), c4);
    for (const auto& e : d.Piezas()) {
        QCOMPARE(e.Pieza->ColorArreglada(), Amarillo);
        QCOMPARE(e.Pieza->ColorBuena(), c1);
        QCOMPARE(e.Pieza->ColorTrabajo(), c2);
        QCOMPARE(e.Pieza->ColorBorde(), c3);
        QCOMPARE(e.Pieza->ColorSellador(), c4);
    }
    // And the restored faces of every tooth show it.
    const QImage imagen = d.grab().toImage();
    for (const auto& e : d.Piezas()) {
        const QPoint p = e.Pieza->pos();
        // At (14, 3) the pixel is in the restored top face, at the centre it is face 5 still in
        // ColorBuena, and the tooth's corner is border.
        QCOMPARE(imagen.pixelColor(p + QPoint(14, 3)), Amarillo);
        QCOMPARE(imagen.pixelColor(p + QPoint(14, 14)), c1);
        QCOMPARE(imagen.pixelColor(p), c3);
    }
}

void TPruebaDentadura::DibujoDeMarcoYLineas() {
    TDentadura d;
    // SetColor is the chart's background, the fondo expected wherever nothing is drawn.
    d.SetColor(QColor(200, 200, 200));
    d.resize(655, 259);
    d.show();
    const QImage imagen = d.grab().toImage();
    const auto color = [&](int x, int y) { return imagen.pixelColor(x, y); };
    const QColor fondo(200, 200, 200);
    // One-pixel frame around the chart.
    QCOMPARE(color(0, 0), Negro);
    QCOMPARE(color(654, 258), Negro);
    QCOMPARE(color(300, 258), Negro);
    QCOMPARE(color(1, 1), fondo);
    // Upper horizontal line: y 65, x 4 to 650.
    QCOMPARE(color(4, 65), Negro);
    QCOMPARE(color(650, 65), Negro);
    QCOMPARE(color(3, 65), fondo);
    QCOMPARE(color(651, 65), fondo);
    QCOMPARE(color(200, 64), fondo);
    QCOMPARE(color(200, 66), fondo);
    // Vertical lines at x 328: y 4 to 125 and 134 to 255, a gap between.
    QCOMPARE(color(328, 4), Negro);
    QCOMPARE(color(328, 125), Negro);
    QCOMPARE(color(328, 126), fondo);
    QCOMPARE(color(328, 133), fondo);
    QCOMPARE(color(328, 134), Negro);
    QCOMPARE(color(328, 255), Negro);
    QCOMPARE(color(327, 100), fondo);
    // Lower horizontal line: y 195, x 124 to 530.
    QCOMPARE(color(124, 195), Negro);
    QCOMPARE(color(530, 195), Negro);
    QCOMPARE(color(123, 195), fondo);
    QCOMPARE(color(531, 195), fondo);
}

void TPruebaDentadura::ReenvioDelClick() {
    TDentadura d;
    d.resize(655, 259);
    d.show();
    const TEntradaPieza& e36 = Entrada(d, 36);
    const QPoint centro = e36.Pieza->pos() + QPoint(14, 14);
    QCOMPARE(d.childAt(centro), e36.Pieza);

    // Without a handler a press does nothing (and nothing breaks).
    QTest::mousePress(e36.Pieza, Qt::LeftButton, {}, QPoint(14, 14));
    QCOMPARE(e36.Pieza->Lado5(), ltBuena);

    struct TLlamada {
        TDentadura* sender;
        TPiezaDental* pieza;
        int lado;
    };
    QList<TLlamada> llamadas;
    // The handler gets the chart, the tooth and the face: the centre gives 5, (14, 3) gives 1 even
    // with the right button, and the corner (1, 1) gives 0.
    d.OnClickPieza = [&](TDentadura* s, TPiezaDental* p, int l) { llamadas.append({s, p, l}); };
    QTest::mousePress(e36.Pieza, Qt::LeftButton, {}, QPoint(14, 14));
    QTest::mousePress(Entrada(d, 11).Pieza, Qt::RightButton, {}, QPoint(14, 3));
    QTest::mousePress(Entrada(d, 75).Pieza, Qt::LeftButton, {}, QPoint(1, 1));
    QCOMPARE(llamadas.size(), 3);
    QCOMPARE(llamadas[0].sender, &d);
    QCOMPARE(llamadas[0].pieza, e36.Pieza);
    QCOMPARE(llamadas[0].lado, 5);
    QCOMPARE(llamadas[1].pieza, Entrada(d, 11).Pieza);
    QCOMPARE(llamadas[1].lado, 1);
    QCOMPARE(llamadas[2].pieza, Entrada(d, 75).Pieza);
    QCOMPARE(llamadas[2].lado, 0);
}

void TPruebaDentadura::MarcoDelOdontograma() {
    QWidget pOdontogramaPacientes;
    auto* marco = new TMarcoOdontograma(&pOdontogramaPacientes);
    pOdontogramaPacientes.show();
    // 663 × 267 is the 655 × 259 chart plus 4 pixels on each side, where the chart is placed at
    // (4, 4).
    QCOMPARE(marco->size(), QSize(663, 267));
    QCOMPARE(marco->frameShape(), QFrame::Panel);
    QCOMPARE(marco->frameShadow(), QFrame::Sunken);
    QCOMPARE(marco->lineWidth(), 2);

    TDentadura* d = marco->Dentadura();
    QCOMPARE(d->parentWidget(), marco);
    QCOMPARE(d->geometry(), QRect(4, 4, 655, 259));
    // The sealant colour as the window definition stores it, 0x00BBGGRR.
    const QColor sellador = d->ColorSellador();
    // 100 + 187·256 + 126·65536 = 8305508, the same colour as the tooth's QColor(100, 187, 126)
    // below.
    QCOMPARE(sellador.red() + (sellador.green() << 8) + (sellador.blue() << 16), 8305508);
    QCOMPARE(d->Piezas()[0].Pieza->ColorSellador(), QColor(100, 187, 126));
    QCOMPARE(d->ColorBuena(), QColor(255, 255, 255));
    QCOMPARE(d->ColorArreglada(), QColor(255, 0, 0));
    QCOMPARE(d->ColorTrabajo(), QColor(0, 0, 255));
    QCOMPARE(d->ColorBorde(), QColor(0, 0, 0));
    QCOMPARE(d->Color(), TMarcoOdontograma::ColorFondo(marco->palette()));
    // No press handler is set by the frame.
    QVERIFY(!d->OnClickPieza);
    QCOMPARE(Entrada(*d, 18).Pieza->pos(), QPoint(10, 24));
    QVERIFY(Entrada(*d, 75).Pieza->isVisible());
    // The background is painted where there is no part.
    QCOMPARE(d->grab().toImage().pixelColor(5, 5).rgb(), d->Color().rgb());
}

QTEST_MAIN(TPruebaDentadura)
#include "tst_Dentadura.moc"
