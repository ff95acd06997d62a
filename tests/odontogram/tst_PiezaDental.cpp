// The tooth: its colour rule, its pixels, its squaring and its hit test.
#include "PiezaDental.h"

#include <QImage>
#include <QPainter>
#include <QPicture>
#include <QTest>

namespace {

const QColor Blanco(255, 255, 255);
const QColor Negro(0, 0, 0);
const QColor Rojo(255, 0, 0);
const QColor Azul(0, 0, 255);
const QColor Verde(0, 128, 0);
const QColor Amarillo(255, 255, 0);
// Shows any pixel the tooth leaves unpainted.
const QColor Fondo(255, 0, 255);

// Maps a face number from a data row to its setter; a number outside 1 to 5 sets nothing, so the
// tooth keeps its healthy faces.
void FijarLado(TPiezaDental& t, int lado, TLadoTipos v) {
    switch (lado) {
    case 1:
        t.SetLado1(v);
        break;
    case 2:
        t.SetLado2(v);
        break;
    case 3:
        t.SetLado3(v);
        break;
    case 4:
        t.SetLado4(v);
        break;
    case 5:
        t.SetLado5(v);
        break;
    }
}

// The image is filled with Fondo first, and the empty render flags leave out the widget
// background, so only what the tooth's own painting covers changes colour. Any pixel it misses
// stays magenta and fails a comparison against Blanco or Negro.
QImage Pintar(TPiezaDental& t) {
    QImage imagen(t.size(), QImage::Format_RGB32);
    imagen.fill(Fondo);
    t.render(&imagen, QPoint(), QRegion(), QWidget::RenderFlags());
    return imagen;
}

// An RGB32 image always reads back with alpha 255, so its colours compare equal to the opaque
// constants above.
QColor Pixel(const QImage& imagen, QPoint p) {
    return imagen.pixelColor(p);
}

// A new 28-pixel tooth: outline, centre square from 7 to 20, diagonals, and
// five white faces that cover every other pixel.
// clang-format off
const char* const PiezaNueva[28] = {
    "############################",
    "##........................##",
    "#.#......................#.#",
    "#..#....................#..#",
    "#...#..................#...#",
    "#....#................#....#",
    "#.....#..............#.....#",
    "#......##############......#",
    "#......#............#......#",
    "#......#............#......#",
    "#......#............#......#",
    "#......#............#......#",
    "#......#............#......#",
    "#......#............#......#",
    "#......#............#......#",
    "#......#............#......#",
    "#......#............#......#",
    "#......#............#......#",
    "#......#............#......#",
    "#......#............#......#",
    "#......##############......#",
    "#.....#..............#.....#",
    "#....#................#....#",
    "#...#..................#...#",
    "#..#....................#..#",
    "#.#......................#.#",
    "##........................##",
    "############################",
};
// clang-format on

} // namespace

// QTest runs each slot in turn; a slot ending in _data fills the rows for the slot of the same
// name, which then runs once per row.
class TPruebaPiezaDental : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void NuevaPiezaBlancaConBordeNegro();
    void EstadosDeLasCaras_data();
    void EstadosDeLasCaras();
    void Marcas_data();
    void Marcas();
    void CambiarEstadoLimpiaLasCaras();
    void CambiarColoresRepintaCarasYMarcas();
    void Escuadrado_data();
    void Escuadrado();
    void ClickEnCadaCara_data();
    void ClickEnCadaCara();
    void ClickSinManejador();
    void CaraPosteriorGana();
    void DibujoGuardadoIgualAlTrazado();
};

// A default tooth: default colours, present, number 0 and every face healthy.
void TPruebaPiezaDental::NuevaPiezaBlancaConBordeNegro() {
    TPiezaDental t;
    QCOMPARE(t.ColorBuena(), Blanco);
    QCOMPARE(t.ColorArreglada(), Rojo);
    QCOMPARE(t.ColorTrabajo(), Azul);
    QCOMPARE(t.ColorBorde(), Negro);
    QCOMPARE(t.ColorSellador(), Verde);
    QCOMPARE(t.Estado(), etEsta);
    QCOMPARE(t.Numero(), 0);
    for (TLadoTipos v : {t.Lado1(), t.Lado2(), t.Lado3(), t.Lado4(), t.Lado5()})
        QCOMPARE(v, ltBuena);

    // Side 28 makes the painted tooth line up with the PiezaNueva grid, one character per pixel.
    t.resize(28, 28);
    const QImage imagen = Pintar(t);
    for (int y = 0; y < 28; ++y)
        for (int x = 0; x < 28; ++x) {
            // '#' marks outline, diagonals and centre square in the border colour; every other
            // pixel must be the healthy white.
            const QColor esperado = PiezaNueva[y][x] == '#' ? Negro : Blanco;
            // QFAIL stops at the first wrong pixel and names its coordinates and both colours, so
            // one failure shows where the drawing drifted.
            if (Pixel(imagen, {x, y}) != esperado)
                QFAIL(qPrintable(QStringLiteral("pixel (%1,%2) is %3, expected %4")
                                     .arg(x)
                                     .arg(y)
                                     .arg(Pixel(imagen, {x, y}).name(), esperado.name())));
        }
}

// One face set to a state; each row checks one pixel of the 28-pixel tooth.
void TPruebaPiezaDental::EstadosDeLasCaras_data() {
    // The face and state go in as plain ints and are cast back in the test, so the columns need no
    // metatype for the enumerations.
    QTest::addColumn<int>("lado");
    QTest::addColumn<int>("estado");
    QTest::addColumn<QPoint>("punto");
    QTest::addColumn<QColor>("color");
    // Right face restored and needing work: red inside, blue outline on its
    // outer edge (x 26) and inner edge (x 21).
    QTest::newRow("2 arreglada-trabajo, relleno")
        << 2 << int(ltArregladaTrabajo) << QPoint(23, 14) << Rojo;
    QTest::newRow("2 arreglada-trabajo, borde exterior")
        << 2 << int(ltArregladaTrabajo) << QPoint(26, 14) << Azul;
    QTest::newRow("2 arreglada-trabajo, borde interior")
        << 2 << int(ltArregladaTrabajo) << QPoint(21, 14) << Azul;
    QTest::newRow("2 arreglada-trabajo, esquina")
        << 2 << int(ltArregladaTrabajo) << QPoint(26, 25) << Azul;
    QTest::newRow("2 arreglada-trabajo, cara 1 intacta")
        << 2 << int(ltArregladaTrabajo) << QPoint(14, 3) << Blanco;
    // (25,2) lies on the diagonal between faces 1 and 2, which keeps the border colour whatever
    // the faces hold.
    QTest::newRow("2 arreglada-trabajo, diagonal")
        << 2 << int(ltArregladaTrabajo) << QPoint(25, 2) << Negro;
    // Sealant fills the centre face right up to its edge at x 8, while the square around it at x 7
    // stays black (next row).
    QTest::newRow("5 sellador, centro") << 5 << int(ltSellador) << QPoint(14, 14) << Verde;
    QTest::newRow("5 sellador, borde de la cara") << 5 << int(ltSellador) << QPoint(8, 14) << Verde;
    QTest::newRow("5 sellador, cuadrado central negro")
        << 5 << int(ltSellador) << QPoint(7, 14) << Negro;
    // A work face has its outline and fill both in the work colour, yet the tooth's own outline at
    // y 0 stays black.
    QTest::newRow("1 trabajo, borde") << 1 << int(ltTrabajo) << QPoint(14, 1) << Azul;
    QTest::newRow("1 trabajo, relleno") << 1 << int(ltTrabajo) << QPoint(14, 5) << Azul;
    QTest::newRow("1 trabajo, borde exterior negro")
        << 1 << int(ltTrabajo) << QPoint(14, 0) << Negro;
    QTest::newRow("3 arreglada") << 3 << int(ltArreglada) << QPoint(14, 24) << Rojo;
    QTest::newRow("3 arreglada, borde inferior") << 3 << int(ltArreglada) << QPoint(14, 26) << Rojo;
    QTest::newRow("4 sellador") << 4 << int(ltSellador) << QPoint(3, 14) << Verde;
    // Sealant on face 4 does not spill into face 5 at the centre.
    QTest::newRow("4 sellador, cara 5 intacta") << 4 << int(ltSellador) << QPoint(14, 14) << Blanco;
}

// Each row starts from a new tooth, so only the chosen face differs from the PiezaNueva drawing.
void TPruebaPiezaDental::EstadosDeLasCaras() {
    QFETCH(int, lado);
    QFETCH(int, estado);
    QFETCH(QPoint, punto);
    QFETCH(QColor, color);
    TPiezaDental t;
    t.resize(28, 28);
    // Only one face is changed, so a wrong colour at the point can only come from that face or
    // from its neighbours being painted over.
    FijarLado(t, lado, static_cast<TLadoTipos>(estado));
    QCOMPARE(Pixel(Pintar(t), punto), color);
}

void TPruebaPiezaDental::Marcas_data() {
    QTest::addColumn<int>("estado");
    QTest::addColumn<QPoint>("punto");
    QTest::addColumn<QColor>("color");
    // Cross from (0,0) to (28,28) and from (28,0) to (0,28), three pixels wide.
    QTest::newRow("no esta, centro") << int(etNoEsta) << QPoint(14, 14) << Rojo;
    // (0,0) and (27,1) lie on the two diagonals; the cross reaches the very corner pixel because
    // it runs from (0,0).
    QTest::newRow("no esta, esquina") << int(etNoEsta) << QPoint(0, 0) << Rojo;
    QTest::newRow("no esta, otra diagonal") << int(etNoEsta) << QPoint(27, 1) << Rojo;
    // (14,3) is 11 pixels off each diagonal, well outside a three-pixel stroke.
    QTest::newRow("no esta, fuera de la cruz") << int(etNoEsta) << QPoint(14, 3) << Blanco;
    // Circle through the centres of pixels 0 and 27, pen centred on it:
    // two pixels of it inside the tooth at each side.
    QTest::newRow("corona, izquierda") << int(etCorona) << QPoint(0, 13) << Rojo;
    QTest::newRow("corona, izquierda interior") << int(etCorona) << QPoint(1, 13) << Rojo;
    QTest::newRow("corona, dentro del circulo") << int(etCorona) << QPoint(2, 13) << Blanco;
    QTest::newRow("corona, derecha") << int(etCorona) << QPoint(27, 14) << Rojo;
    QTest::newRow("corona, derecha interior") << int(etCorona) << QPoint(26, 14) << Rojo;
    QTest::newRow("corona, dentro por la derecha") << int(etCorona) << QPoint(25, 14) << Blanco;
    QTest::newRow("corona, arriba") << int(etCorona) << QPoint(14, 1) << Rojo;
    QTest::newRow("corona, abajo") << int(etCorona) << QPoint(13, 26) << Rojo;
    // The corner is outside the circle, so it keeps the black outline of the tooth.
    QTest::newRow("corona, esquina fuera") << int(etCorona) << QPoint(0, 0) << Negro;
    QTest::newRow("corona, centro") << int(etCorona) << QPoint(14, 14) << Blanco;
    // A new crown draws the same circle as a crown, but in the work colour rather than the
    // restored one.
    QTest::newRow("corona nueva") << int(etCoronaNueva) << QPoint(0, 13) << Azul;
    QTest::newRow("corona nueva, dentro") << int(etCoronaNueva) << QPoint(2, 13) << Blanco;
    // Bars at x = o + 4 = 11 and x = s + o - 4 = 17, over the whole height.
    QTest::newRow("extraer, barra 1 izquierda") << int(etExtraer) << QPoint(10, 0) << Rojo;
    QTest::newRow("extraer, barra 1 centro") << int(etExtraer) << QPoint(11, 14) << Rojo;
    QTest::newRow("extraer, barra 1 derecha") << int(etExtraer) << QPoint(12, 27) << Rojo;
    // With side 28, o is 7 and s is 14, so the bars are centred on 11 and 17; pixels 9, 13 and 19
    // staying white shows each bar is exactly three pixels wide.
    QTest::newRow("extraer, antes de la barra 1") << int(etExtraer) << QPoint(9, 14) << Blanco;
    QTest::newRow("extraer, entre las barras") << int(etExtraer) << QPoint(13, 14) << Blanco;
    QTest::newRow("extraer, barra 2 izquierda") << int(etExtraer) << QPoint(16, 14) << Rojo;
    QTest::newRow("extraer, barra 2 derecha") << int(etExtraer) << QPoint(18, 27) << Rojo;
    QTest::newRow("extraer, despues de la barra 2") << int(etExtraer) << QPoint(19, 14) << Blanco;
    // A present tooth draws no mark, so the centre stays healthy white.
    QTest::newRow("esta, sin marca") << int(etEsta) << QPoint(14, 14) << Blanco;
}

void TPruebaPiezaDental::Marcas() {
    QFETCH(int, estado);
    QFETCH(QPoint, punto);
    QFETCH(QColor, color);
    TPiezaDental t;
    t.resize(28, 28);
    // Only the state changes; the faces stay healthy, so any colour other than white or black
    // comes from the mark.
    t.SetEstado(static_cast<TEstadoTipos>(estado));
    QCOMPARE(Pixel(Pintar(t), punto), color);
}

// Setting the state must reset the faces: all five are restored first, then etNoEsta is set and
// every face is expected back at ltBuena.
void TPruebaPiezaDental::CambiarEstadoLimpiaLasCaras() {
    TPiezaDental t;
    t.resize(28, 28);
    for (int lado = 1; lado <= 5; ++lado)
        FijarLado(t, lado, ltArreglada);
    t.SetEstado(etNoEsta);
    for (TLadoTipos v : {t.Lado1(), t.Lado2(), t.Lado3(), t.Lado4(), t.Lado5()})
        QCOMPARE(v, ltBuena);
    const QImage imagen = Pintar(t);
    // These points are chosen off the cross, so white there proves the faces were cleared and not
    // merely drawn over.
    QCOMPARE(Pixel(imagen, {14, 3}), Blanco);  // face 1, off the cross
    QCOMPARE(Pixel(imagen, {24, 14}), Blanco); // face 2
    QCOMPARE(Pixel(imagen, {14, 14}), Rojo);   // the cross
    QCOMPARE(Pixel(imagen, {10, 13}), Blanco); // face 5, off the cross

    // A value outside the enumeration paints the face white.
    t.SetLado1(ltTrabajo);
    t.SetLado1(static_cast<TLadoTipos>(7));
    // ColorContorno(1) gives the outline colour face 1 is drawn with; for the unknown value it
    // falls back to white.
    QCOMPARE(t.ColorContorno(1), Blanco);
    QCOMPARE(Pixel(Pintar(t), {14, 3}), Blanco);
}

// The colour setters act on faces already set, so the tooth must use the current colours when it
// next paints.
void TPruebaPiezaDental::CambiarColoresRepintaCarasYMarcas() {
    TPiezaDental t;
    t.resize(28, 28);
    t.SetLado1(ltArreglada);
    t.SetLado2(ltArregladaTrabajo);
    t.SetLado3(ltTrabajo);
    // The restored colour is changed after the faces are set; a tooth that kept the old red would
    // fail the first two checks.
    t.SetColorArreglada(Amarillo);
    QImage imagen = Pintar(t);
    QCOMPARE(Pixel(imagen, {14, 3}), Amarillo);  // restored: fill
    QCOMPARE(Pixel(imagen, {14, 1}), Amarillo);  // and outline
    QCOMPARE(Pixel(imagen, {23, 14}), Amarillo); // restored with work: fill
    // A restored face with work takes its fill from the restored colour but its outline from the
    // work colour.
    QCOMPARE(Pixel(imagen, {26, 14}), Azul);     // outline keeps the work colour
    QCOMPARE(Pixel(imagen, {14, 24}), Azul);     // work only: unchanged

    // Work, healthy and border colours change together; each check below reads one of them: the
    // work outline, a healthy face, the tooth outline, the centre square and a diagonal.
    t.SetColorTrabajo(Verde);
    t.SetColorBuena(Negro);
    t.SetColorBorde(Rojo);
    imagen = Pintar(t);
    QCOMPARE(Pixel(imagen, {26, 14}), Verde);
    QCOMPARE(Pixel(imagen, {14, 24}), Verde);
    QCOMPARE(Pixel(imagen, {3, 14}), Negro); // healthy face 4
    QCOMPARE(Pixel(imagen, {0, 14}), Rojo);  // outline of the tooth
    QCOMPARE(Pixel(imagen, {7, 14}), Rojo);  // centre square
    QCOMPARE(Pixel(imagen, {3, 3}), Rojo);   // diagonal

    // Sealant works the same way: its colour is set after the face state and still shows.
    t.SetLado4(ltSellador);
    t.SetColorSellador(Azul);
    QCOMPARE(Pixel(Pintar(t), {3, 14}), Azul);

    // The marks follow the colours too.
    const std::pair<TEstadoTipos, QPoint> marcas[] = {
        {etNoEsta, {14, 14}}, {etCorona, {0, 13}}, {etExtraer, {11, 14}}};
    // Each mark gets a new tooth, since one tooth holds one state; no esta, crown and extraction
    // all draw in the restored colour.
    for (const auto& [estado, punto] : marcas) {
        TPiezaDental m;
        m.resize(28, 28);
        m.SetEstado(estado);
        m.SetColorArreglada(Amarillo);
        QCOMPARE(Pixel(Pintar(m), punto), Amarillo);
    }
    // A new crown follows the work colour instead.
    TPiezaDental nueva;
    nueva.resize(28, 28);
    nueva.SetEstado(etCoronaNueva);
    nueva.SetColorTrabajo(Amarillo);
    QCOMPARE(Pixel(Pintar(nueva), {0, 13}), Amarillo);
}

// Expected sides go up to the next multiple of 4 of the width, with the height ignored: 29, 30 and
// 31 become 32 and 33 becomes 36, while 30 by 50 gives 32 and 36 by 10 stays 36.
void TPruebaPiezaDental::Escuadrado_data() {
    QTest::addColumn<int>("ancho");
    QTest::addColumn<int>("alto");
    QTest::addColumn<int>("lado");
    QTest::newRow("28") << 28 << 28 << 28;
    QTest::newRow("29") << 29 << 29 << 32;
    QTest::newRow("30") << 30 << 30 << 32;
    QTest::newRow("31") << 31 << 31 << 32;
    QTest::newRow("33") << 33 << 33 << 36;
    QTest::newRow("height follows width") << 30 << 50 << 32;
    QTest::newRow("low and wide") << 36 << 10 << 36;
}

void TPruebaPiezaDental::Escuadrado() {
    QFETCH(int, ancho);
    QFETCH(int, alto);
    QFETCH(int, lado);
    QWidget anfitrion;
    anfitrion.resize(80, 80);
    // The host owns the tooth and deletes it at the end of the test.
    auto* t = new TPiezaDental(&anfitrion);
    anfitrion.show();
    t->resize(ancho, alto);
    QCOMPARE(t->size(), QSize(lado, lado));

    // The geometry follows the settled side: o = side / 4, s = side / 2.
    const int o = lado / 4;
    const int s = lado / 2;
    const QImage imagen = Pintar(*t);
    // The bottom-right pixel belongs to the outline, so the drawing fills the whole settled side
    // and not the requested width.
    QCOMPARE(Pixel(imagen, {lado - 1, lado - 1}), Negro);
    QCOMPARE(Pixel(imagen, {o, o}), Negro);                 // centre square
    QCOMPARE(Pixel(imagen, {o + s - 1, o + s / 2}), Negro); // its right side
    QCOMPARE(Pixel(imagen, {o + s, o + s / 2}), Blanco);    // face 2 starts after it
    QCOMPARE(Pixel(imagen, {o - 1, o + s / 2}), Blanco);    // face 4 ends before it
}

// The last column is the face number the handler should get; 0 means a press on the outline, a
// diagonal, the centre square or an edge that belongs to no face.
void TPruebaPiezaDental::ClickEnCadaCara_data() {
    QTest::addColumn<QPoint>("punto");
    QTest::addColumn<Qt::MouseButton>("boton");
    QTest::addColumn<int>("lado");
    QTest::newRow("centre") << QPoint(14, 14) << Qt::LeftButton << 5;
    QTest::newRow("top") << QPoint(14, 3) << Qt::LeftButton << 1;
    // (1,1) lies on the diagonal drawn from the corner, so it belongs to no face.
    QTest::newRow("corner diagonal") << QPoint(1, 1) << Qt::LeftButton << 0;
    QTest::newRow("right") << QPoint(24, 14) << Qt::LeftButton << 2;
    QTest::newRow("bottom") << QPoint(14, 24) << Qt::LeftButton << 3;
    QTest::newRow("left") << QPoint(3, 14) << Qt::LeftButton << 4;
    // Right and middle buttons report a face just like the left one.
    QTest::newRow("top, right button") << QPoint(14, 3) << Qt::RightButton << 1;
    QTest::newRow("centre, middle button") << QPoint(14, 14) << Qt::MiddleButton << 5;
    QTest::newRow("outline") << QPoint(0, 14) << Qt::LeftButton << 0;
    // The square's own line at x 7 belongs to no face, even though faces 4 and 5 lie on either
    // side of it.
    QTest::newRow("centre square outline") << QPoint(7, 14) << Qt::LeftButton << 0;
    // Left and top edges of a face count, right and bottom ones do not.
    QTest::newRow("centre face, top-left corner") << QPoint(8, 8) << Qt::LeftButton << 5;
    QTest::newRow("centre face, right edge") << QPoint(19, 14) << Qt::LeftButton << 0;
    QTest::newRow("top face, bottom edge") << QPoint(14, 6) << Qt::LeftButton << 0;
    QTest::newRow("top face, top edge") << QPoint(14, 1) << Qt::LeftButton << 1;
    QTest::newRow("right face, right edge") << QPoint(26, 14) << Qt::LeftButton << 0;
    QTest::newRow("left face, left edge") << QPoint(1, 14) << Qt::LeftButton << 4;
}

void TPruebaPiezaDental::ClickEnCadaCara() {
    QFETCH(QPoint, punto);
    QFETCH(Qt::MouseButton, boton);
    QFETCH(int, lado);
    QWidget anfitrion;
    anfitrion.resize(60, 60);
    auto* t = new TPiezaDental(&anfitrion);
    // The tooth is placed at (10,10) in the host; mousePress takes the point in the tooth's own
    // coordinates, so the data points need no offset.
    t->setGeometry(10, 10, 28, 28);
    anfitrion.show();
    QList<std::pair<TPiezaDental*, int>> llamadas;
    // The handler records the sender and the face, so the test can check that exactly one call
    // came for the press and that it came from this tooth.
    t->OnClickLado = [&](TPiezaDental* sender, int l) { llamadas.append({sender, l}); };
    QTest::mousePress(t, boton, {}, punto);
    QCOMPARE(llamadas.size(), 1);
    QCOMPARE(llamadas[0].first, t);
    QCOMPARE(llamadas[0].second, lado);
    // A press changes nothing of the tooth.
    for (TLadoTipos v : {t->Lado1(), t->Lado2(), t->Lado3(), t->Lado4(), t->Lado5()})
        QCOMPARE(v, ltBuena);
}

// With no OnClickLado set, presses must change nothing: face 5 keeps its state and face 1 stays
// healthy.
void TPruebaPiezaDental::ClickSinManejador() {
    QWidget anfitrion;
    auto* t = new TPiezaDental(&anfitrion);
    anfitrion.show();
    t->SetLado5(ltTrabajo);
    QTest::mousePress(t, Qt::LeftButton, {}, QPoint(14, 14));
    QTest::mousePress(t, Qt::RightButton, {}, QPoint(14, 3));
    QCOMPARE(t->Lado5(), ltTrabajo);
    QCOMPARE(t->Lado1(), ltBuena);
}

void TPruebaPiezaDental::CaraPosteriorGana() {
    // A tooth always squares itself, so faces only overlap in the geometry of
    // a tooth caught before it settles: 28 wide and 8 high, where the bottom
    // face runs up across the centre face.
    const QPoint ambas(14, 10);
    // Cara gives the polygon of a face for a width and height; in a 28 by 8 tooth, both face 3 and
    // face 5 contain (14,10).
    QVERIFY(TPiezaDental::Cara(3, 28, 8).containsPoint(ambas, Qt::OddEvenFill));
    QVERIFY(TPiezaDental::Cara(5, 28, 8).containsPoint(ambas, Qt::OddEvenFill));
    // Where faces overlap, LadoEn answers with the face drawn later, here 5.
    QCOMPARE(TPiezaDental::LadoEn(ambas, 28, 8), 5);
    // (14,7) lies only in face 3, so there the bottom face is found.
    QCOMPARE(TPiezaDental::LadoEn(QPoint(14, 7), 28, 8), 3);
}

// A tooth on the screen is copied from the image of its look painted once;
// a picture (the printed chart) gets its strokes. Both give the same pixels,
// for every mark and face state, also when a look comes back from the
// stored images after another one was painted.
void TPruebaPiezaDental::DibujoGuardadoIgualAlTrazado() {
    // Records the tooth's painting into a QPicture, then plays the picture back onto a
    // magenta-filled image, so its strokes can be compared pixel for pixel with a direct render.
    const auto trazado = [](TPiezaDental& t) {
        QPicture dibujo;
        QPainter p(&dibujo);
        // This render takes a painter rather than a device, so the tooth draws through the
        // picture's painter.
        t.render(&p);
        p.end();
        QImage imagen(t.size(), QImage::Format_RGB32);
        imagen.fill(Fondo);
        QPainter q(&imagen);
        q.drawPicture(0, 0, dibujo);
        q.end();
        return imagen;
    };
    // Side 28 and side 40 are both multiples of 4, so neither size changes when the tooth squares
    // itself.
    for (const int ancho : {28, 40})
        for (const TEstadoTipos e : {etEsta, etNoEsta, etCorona, etCoronaNueva, etExtraer}) {
            TPiezaDental t;
            t.resize(ancho, ancho);
            // The second resize, to the size the tooth already has, settles it as a square before
            // any painting.
            t.resize(t.size()); // settles as a square
            t.SetEstado(e);
            t.SetLado2(ltArregladaTrabajo);
            t.SetLado5(ltSellador);
            const QImage primera = Pintar(t);
            // The first direct paint must match the recorded strokes for every mark.
            QCOMPARE(primera, trazado(t));
            t.SetLado5(ltTrabajo);
            // Changing face 5 must change the pixels, so a paint never reuses the image of the
            // look before.
            QVERIFY(Pintar(t) != primera);
            t.SetLado5(ltSellador);
            // Going back to sealant must give the first image again, pixel for pixel.
            QCOMPARE(Pintar(t), primera);
        }
}

// QTEST_MAIN supplies main, creates the application and runs the slots; the moc include is needed
// because the Q_OBJECT class lives in this .cpp file.
QTEST_MAIN(TPruebaPiezaDental)
#include "tst_PiezaDental.moc"
