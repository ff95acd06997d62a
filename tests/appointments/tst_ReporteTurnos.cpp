// The printed appointment day and the frame every report carries, read back
// from the page store and from PDF files.
#include "DatosTurnos.h"
#include "EscenaDeReportes.h"

#include <QCheckBox>
#include <QTemporaryDir>

namespace {
// Fill expected behind a slot inside office hours. SombreadoEnLosLimites compares it with Gris()
// and checks first that the two colours differ.
const QColor Blanco(Qt::white);
// The colour is read from the running application's active palette on each call, so the expected
// grey follows whatever palette the test process has.
QColor Gris() {
    return QApplication::palette().color(QPalette::Active, QPalette::Midlight);
}
// Texts of the frame and of the title band.
const QString Consultorio = QStringLiteral("Consultorio Odontológico");

// Most values carry leading and trailing spaces. The expected lines in Marco_data show which
// captions keep them ("Matricula nro.:  1234 ") and which come out trimmed (address, contact line,
// locality).
QVariantMap ProfesionalCompleto() {
    return {{"Profesional", "Dra. Ana Pérez"},
            {"Matricula", " 1234 "},
            {"Calle", "  Av. Mitre "},
            {"Nro", " 850 "},
            {"CP", " 5000 "},
            {"Localidad", " Córdoba "},
            {"Telefono", " 351-4223344 "},
            {"Fax", " 351-4223345 "},
            {"Email", " consultorio@ejemplo.com "}};
}

// The fHora texts of a page, in order.
QStringList HorasDePagina(const TAlmacenDePaginas& a, int pagina) {
    QStringList horas;
    // Built once. It accepts exactly two digits, a colon and two digits, so only hour-column texts
    // such as "10:00" count, and not the phone or "Tel.:" texts.
    static const QRegularExpression hora(QStringLiteral("^\\d\\d:\\d\\d$"));
    // Texts come in page order and are kept in that order, so DiaDe144TurnosEnPaginas can check
    // the hours are sorted.
    for (const QString& t : TextosDePagina(a, pagina))
        if (hora.match(t).hasMatch()) horas << t;
    return horas;
}
} // namespace

// init builds a fresh TOficinaDePrueba before every test function and data row, and cleanup
// destroys it afterwards. This keeps state from leaking between tests.
class TPruebaReporteTurnos : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init() { oficina = std::make_unique<TOficinaDePrueba>(); }
    void cleanup() { oficina.reset(); }

    void Marco_data();
    void Marco();
    void MarcoEnElPdf();
    void DiaDe144TurnosEnPaginas();
    void ColumnasEnSuLugar();
    void SombreadoEnLosLimites_data();
    void SombreadoEnLosLimites();
    void FiltroDeLibres();
    void TituloYCaptionDelDia();
    void ImprimeElDiaComoEstaAlImprimir();
    void MarcaPedidosSinRecibir();

private:
    // No test method reads this member; only init and cleanup create and destroy it.
    std::unique_ptr<TOficinaDePrueba> oficina;
};

// There are three rows: every field filled, an empty fax, and no professional set at all. The
// expected captions show that each fixed label stays even when its value is empty.
void TPruebaReporteTurnos::Marco_data() {
    QTest::addColumn<QVariantMap>("profesional");
    // The order of lineas matches nombres in Marco: three header lines first, then three footer
    // lines.
    QTest::addColumn<QStringList>("lineas"); // header 3, footer 3
    QTest::newRow("completo") << ProfesionalCompleto()
                              << QStringList{Consultorio,
                                             "Dra. Ana Pérez",
                                             "Matricula nro.:  1234 ",
                                             "Av. Mitre nro. 850",
                                             "Tel.: 351-4223344 - Fax: 351-4223345 - Email: "
                                             "consultorio@ejemplo.com",
                                             "5000 - Córdoba"};
    QVariantMap sinFax = ProfesionalCompleto();
    // With an empty fax, "Fax:" is followed by the label's own space and the space before the
    // dash, which gives "Fax:  - Email: ".
    sinFax["Fax"] = QString();
    QTest::newRow("sin fax") << sinFax
                             << QStringList{Consultorio,
                                            "Dra. Ana Pérez",
                                            "Matricula nro.:  1234 ",
                                            "Av. Mitre nro. 850",
                                            "Tel.: 351-4223344 - Fax:  - Email: "
                                            "consultorio@ejemplo.com",
                                            "5000 - Córdoba"};
    // With an empty map, Marco never calls FijarProfesional. The captions then hold only their
    // labels: " nro. " for the address and " - " for postcode and locality.
    QTest::newRow("sin profesional")
        << QVariantMap()
        << QStringList{
               Consultorio, "", "Matricula nro.: ", " nro. ", "Tel.:  - Fax:  - Email: ", " - "};
}

void TPruebaReporteTurnos::Marco() {
    QFETCH(QVariantMap, profesional);
    QFETCH(QStringList, lineas);
    TEscenaDeReportes e;
    // Skipping the call checks the report as it stands when no professional was ever set, rather
    // than after setting an empty map.
    if (!profesional.isEmpty()) e.FijarProfesional(profesional);
    TAlmacenDePaginas* a = e.Previsualizar();
    QVERIFY(a && a->Completo());
    const char* nombres[] = {"QRConsultorio", "QRProfesional", "QRMatricula",
                             "QRDireccion",   "QRComunicar",   "QRLocalidad"};
    for (int i = 0; i < 6; ++i)
        QCOMPARE(e.reporte->Etiqueta(QLatin1String(nombres[i]))->Caption, lineas[i]);
    // Every line is on the page, centred across the printable width.
    for (const QString& linea : lineas) {
        // TrazoDe gives an empty Area when the text is not on the page. The message then names the
        // missing line.
        const TTrazo t = TrazoDe(*a, 1, linea);
        QVERIFY2(!t.Area.isEmpty(), qPrintable(linea));
        // Each frame line starts at the 10 mm margin and is 190 mm wide, so it spans 10 to 200 mm.
        // Centring within that band is checked by the alignment flag below.
        QCOMPARE(t.Area.left(), 10.0);
        QCOMPARE(t.Area.width(), 190.0);
        QVERIFY(t.Banderas & Qt::AlignHCenter);
    }
}

void TPruebaReporteTurnos::MarcoEnElPdf() {
    TEscenaDeReportes e;
    QVariantMap sinFax = ProfesionalCompleto();
    sinFax["Fax"] = QString();
    e.FijarProfesional(sinFax);
    TAlmacenDePaginas* a = e.Previsualizar();
    QVERIFY(a);
    // The temporary directory and the PDF inside it are removed when dir goes out of scope at the
    // end of the test.
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("dia.pdf"));
    QVERIFY(a->GuardarComoPdf(pdf, e.reporte->Titulo));
    // TextoDePdf returns one string per PDF page, so its size must equal the page store's page
    // count.
    const QStringList paginas = TextoDePdf(pdf);
    QCOMPARE(paginas.size(), a->CantidadDePaginas());
    for (const QString& p : paginas) {
        // pdftotext -layout keeps a line's words together: the empty fax
        // leaves "Fax:" followed at once by the dash of the e-mail.
        QVERIFY(p.contains(QStringLiteral("Consultorio Odontológico")));
        QVERIFY(p.contains(QStringLiteral("Dra. Ana Pérez")));
        // " +" accepts any run of spaces between "Fax:" and the dash, however the layout spaces
        // them.
        QVERIFY(p.contains(QRegularExpression(QStringLiteral("Tel\\.: 351-4223344 - Fax: +- Email: "
                                                             "consultorio@ejemplo\\.com"))));
        QVERIFY(p.contains(QStringLiteral("5000 - Córdoba")));
    }
    // The header sits at the top and the footer at the bottom of each page.
    for (const TPalabraPdf& w : PalabrasDePdf(pdf)) {
        if (w.Texto == QLatin1String("Consultorio")) QVERIFY(w.Mm.top() < 20);
        if (w.Texto == QLatin1String("Córdoba")) QVERIFY(w.Mm.bottom() > 277);
    }
}

void TPruebaReporteTurnos::DiaDe144TurnosEnPaginas() {
    // Argument 0 gives ten-minute slots: 24 × 6 = 144 a day.
    TEscenaDeReportes e(0); // ten-minute slots: 144 a day
    e.FijarProfesional(ProfesionalCompleto());
    // The row count is fixed before previewing, so the page checks below rest on a known number of
    // slots.
    QCOMPARE(e.Modulo().Parte<TDatosTurnos>().tTurnos->RecordCount(), 144);
    TAlmacenDePaginas* a = e.Previsualizar();
    QVERIFY(a && a->Completo());
    const int paginas = a->CantidadDePaginas();
    QVERIFY2(paginas >= 3, qPrintable(QString::number(paginas)));

    QStringList todas;
    // The title and the "Sobreturno" heading must appear on page 1 only. Consultorio and the
    // footer locality must appear exactly once on every page.
    const QString titulo = FechaEnLetras(DiaDePrueba);
    for (int p = 1; p <= paginas; ++p) {
        const QStringList textos = TextosDePagina(*a, p);
        QCOMPARE(textos.count(Consultorio), 1);
        QCOMPARE(textos.count(QStringLiteral("5000 - Córdoba")), 1);
        QCOMPARE(textos.count(titulo), p == 1 ? 1 : 0);
        QCOMPARE(textos.count(QStringLiteral("Sobreturno")), p == 1 ? 1 : 0);
        todas << HorasDePagina(*a, p);
        // No line crosses into the footer, which ends at the bottom margin.
        const TTrazo pie = TrazoDe(*a, p, QStringLiteral("5000 - Córdoba"));
        // The footer's top is the sheet height minus the 10 mm bottom margin minus the 14.5 mm
        // footer band. For a 297 mm sheet that is 272.5 mm, and the locality line should start
        // 10.5 mm lower, at 283 mm.
        const qreal topeDelPie = AltoDeHoja - 10 - 14.5;
        QVERIFY(qAbs(pie.Area.top() - (topeDelPie + 10.5)) < 1e-6);
        // Filled shapes, such as slot shading, must end at or above the footer's top. The 1e-6
        // allowance absorbs floating-point rounding.
        for (const TTrazo& t : a->Pagina(p - 1).Trazos)
            if (t.Tipo == TTrazo::Relleno) QVERIFY(t.Area.bottom() <= topeDelPie + 1e-6);
    }
    // Every slot once, in order, on full pages but the last.
    QCOMPARE(todas.size(), 144);
    QCOMPARE(todas.first(), QStringLiteral("00:00"));
    QCOMPARE(todas.last(), QStringLiteral("23:50"));
    // Zero-padded "HH:MM" strings sort lexically in time order, so comparing against a sorted copy
    // proves the slots were printed in order.
    QStringList ordenadas = todas;
    std::sort(ordenadas.begin(), ordenadas.end());
    QCOMPARE(todas, ordenadas);
    // Page 1 shares its space with the title and the "Sobreturno" heading, which later pages lack.
    // A full page 2 therefore holds more slot rows.
    QVERIFY(HorasDePagina(*a, 2).size() > HorasDePagina(*a, 1).size());
}

void TPruebaReporteTurnos::ColumnasEnSuLugar() {
    TEscenaDeReportes e;
    // The arguments are the hour, the booked patient and phone, then the overbooking patient and
    // phone.
    e.Reservar(QStringLiteral("10:00"), QStringLiteral("Gómez, Laura"), QStringLiteral("4556677"),
               QStringLiteral("Ríos, Pablo"), QStringLiteral("4889900"));
    TAlmacenDePaginas* a = e.Previsualizar();
    QVERIFY(a);
    // From the left edge of the sheet: 10 mm of margin plus the column.
    struct {
        QString texto;
        qreal izquierda, ancho;
    } columnas[] = {{"10:00", 11.9, 13.2},    {"Gómez, Laura", 28.5, 45.0},
                    {"4556677", 75.1, 37.0},  {"Ríos, Pablo", 114.0, 45.0},
                    {"4889900", 160.5, 37.0}, {"Hora", 11.9, 13.2},
                    {"Paciente", 28.5, 83.9}, {"Sobreturno", 114.0, 83.3}};
    for (const auto& c : columnas) {
        const TTrazo t = TrazoDe(*a, 1, c.texto);
        QVERIFY2(qAbs(t.Area.left() - c.izquierda) < 1e-6, qPrintable(c.texto));
        QVERIFY2(qAbs(t.Area.width() - c.ancho) < 1e-6, qPrintable(c.texto));
    }
    // The two blue lines of a slot's line.
    QList<qreal> lineas;
    // This keeps the blue lines that span the 10:00 row vertically. Their left edges, 27.2 and
    // 113.2, fall in the gaps between hour and name (25.1 to 28.5) and between the two booking
    // blocks (112.1 to 114.0).
    for (const TTrazo& t : a->Pagina(0).Trazos)
        if (t.Tipo == TTrazo::Linea && t.Color == QColor(Qt::blue) &&
            t.Area.top() <= TrazoDe(*a, 1, "10:00").Area.top() &&
            t.Area.bottom() >= TrazoDe(*a, 1, "10:00").Area.bottom())
            lineas << t.Area.left();
    QCOMPARE(lineas, (QList<qreal>{27.2, 113.2}));

    // On paper: the left-aligned texts start at their column, within half a
    // millimetre; the hour is centred in its own.
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("dia.pdf"));
    QVERIFY(a->GuardarComoPdf(pdf, e.reporte->Titulo));
    const QList<TPalabraPdf> palabras = PalabrasDePdf(pdf);
    // Returns the rectangle of the first word matching exactly, or an invalid QRectF. An invalid
    // result fails the isValid check below.
    auto palabra = [&](const QString& t) {
        for (const TPalabraPdf& w : palabras)
            if (w.Texto == t) return w.Mm;
        return QRectF();
    };
    // PDF words split at spaces, so the comma-ended surname is looked up rather than the full
    // name. The literals are UTF-8 char arrays, hence fromUtf8.
    for (const auto& [texto, x] : {std::pair{"Gómez,", 28.5}, std::pair{"4556677", 75.1},
                                   std::pair{"Ríos,", 114.0}, std::pair{"4889900", 160.5}}) {
        const QRectF r = palabra(QString::fromUtf8(texto));
        QVERIFY2(r.isValid() && qAbs(r.left() - x) < 0.5,
                 qPrintable(QStringLiteral("%1 en %2").arg(texto).arg(r.left())));
    }
    const QRectF hora = palabra(QStringLiteral("10:00"));
    // The hour's centre should fall at 11.9 + 13.2 / 2 = 18.5 mm, within half a millimetre.
    QVERIFY2(qAbs(hora.center().x() - (11.9 + 13.2 / 2)) < 0.5,
             qPrintable(QString::number(hora.center().x())));
}

void TPruebaReporteTurnos::SombreadoEnLosLimites_data() {
    QTest::addColumn<QString>("hora");
    QTest::addColumn<bool>("gris");
    // Office hours 09:00-13:00 and 16:00-20:00; ten-minute slots.
    QTest::newRow("antes de la mañana") << "08:50" << true;
    QTest::newRow("inicio de la mañana") << "09:00" << false;
    QTest::newRow("fin de la mañana") << "13:00" << false;
    QTest::newRow("mediodía") << "13:10" << true;
    QTest::newRow("antes de la tarde") << "15:50" << true;
    QTest::newRow("inicio de la tarde") << "16:00" << false;
    QTest::newRow("fin de la tarde") << "20:00" << false;
    QTest::newRow("después de la tarde") << "20:10" << true;
}

void TPruebaReporteTurnos::SombreadoEnLosLimites() {
    QFETCH(QString, hora);
    QFETCH(bool, gris);
    // Ten-minute slots are needed so that 08:50, 13:10, 15:50 and 20:10 exist as rows.
    TEscenaDeReportes e(0);
    TAlmacenDePaginas* a = e.Previsualizar();
    QVERIFY(a);
    int pagina = 0;
    TTrazo t;
    // Stops at the first page showing the hour. The assignment inside the condition keeps that
    // page's trace in t for the fill lookup.
    for (int p = 1; p <= a->CantidadDePaginas() && !pagina; ++p)
        if (!(t = TrazoDe(*a, p, hora)).Area.isEmpty()) pagina = p;
    QVERIFY(pagina);
    QVERIFY(Gris() != Blanco);
    // RellenoEn samples the fill under the centre of the hour text.
    QCOMPARE(RellenoEn(*a, pagina, t.Area.center()), gris ? Gris() : Blanco);
    // The day list greys the same slot.
    const int fila = e.estacion->FilaDe(hora);
    QCOMPARE(e.estacion->Fondo(fila, 0) == Gris(), gris);
}

void TPruebaReporteTurnos::FiltroDeLibres() {
    // Argument 3 gives one slot an hour, so 24 rows.
    TEscenaDeReportes e(3); // one slot an hour: 24 a day
    e.Reservar(QStringLiteral("09:00"), QStringLiteral("Gómez, Laura"));
    // An empty patient with only an overbooking leaves the slot counted as free.
    e.Reservar(QStringLiteral("10:00"), QStringLiteral(""), QString(),
               QStringLiteral("Solo, Sobre"));
    e.estacion->panel->ActivarFiltro->click();
    TAlmacenDePaginas* a = e.Previsualizar();
    QVERIFY(a);
    QStringList horas = HorasDePagina(*a, 1);
    // 24 slots minus the booked 09:00 leaves 23; 10:00 stays.
    QCOMPARE(horas.size(), 23);
    QVERIFY(!horas.contains(QStringLiteral("09:00")));
    QVERIFY(horas.contains(QStringLiteral("10:00"))); // only an overbooking: free
    QVERIFY(!TextosDePagina(*a, 1).contains(QStringLiteral("Gómez, Laura")));

    // Every slot booked: the frame, the title and the column titles alone.
    e.estacion->panel->ActivarFiltro->click();
    for (int h = 0; h < 24; ++h)
        e.Reservar(QStringLiteral("%1:00").arg(h, 2, 10, QLatin1Char('0')),
                   QStringLiteral("Ocupado"));
    e.estacion->panel->ActivarFiltro->click();
    // With every slot booked the filtered table is empty, yet the report still yields one page.
    QCOMPARE(e.Modulo().Parte<TDatosTurnos>().tTurnos->RecordCount(), 0);
    a = e.Previsualizar();
    QVERIFY(a);
    QCOMPARE(a->CantidadDePaginas(), 1);
    QVERIFY(HorasDePagina(*a, 1).isEmpty());
    const QStringList textos = TextosDePagina(*a, 1);
    // No professional is set in this test, so the registration line shows its label alone,
    // "Matricula nro.: ".
    for (const QString& t : {Consultorio, FechaEnLetras(DiaDePrueba), QStringLiteral("Hora"),
                             QStringLiteral("Paciente"), QStringLiteral("Sobreturno"),
                             QStringLiteral("Matricula nro.: ")})
        QVERIFY2(textos.contains(t), qPrintable(t));
    // The filter stays as the day list had it.
    QVERIFY(e.Modulo().Parte<TDatosTurnos>().tTurnos->Filtered());
}

void TPruebaReporteTurnos::TituloYCaptionDelDia() {
    TEscenaDeReportes e;
    e.Previsualizar();
    const QString dia = FechaEnLetras(DiaDePrueba);
    // The date text begins with a space, so "Turnos -" joined with it reads "Turnos - " followed
    // by the date.
    QVERIFY(dia.startsWith(QLatin1Char(' ')));
    QCOMPARE(e.vista->windowTitle(), QStringLiteral("Turnos -") + dia);
    QCOMPARE(e.reporte->lTitulo->Caption, dia);
    // The preview window shows the scene's own report object.
    QCOMPARE(e.vista->Reporte.data(), e.reporte.get());
    QVERIFY(e.vista->isVisible());
    QCOMPARE(e.reporte->Titulo, QStringLiteral("Reporte de turnos diarios"));
}

void TPruebaReporteTurnos::ImprimeElDiaComoEstaAlImprimir() {
    // The preview shows the day as it was; printing lays out the table again.
    TEscenaDeReportes e;
    TAlmacenDePaginas* a = e.Previsualizar();
    QVERIFY(a);
    QVERIFY(!TextosDePagina(*a, 1).contains(QStringLiteral("Tarde, Llegó")));
    e.Reservar(QStringLiteral("11:00"), QStringLiteral("Tarde, Llegó"));
    // The earlier page store is a snapshot, so a booking made after previewing does not appear in
    // it.
    QVERIFY(!TextosDePagina(*a, 1).contains(QStringLiteral("Tarde, Llegó")));
    QTemporaryDir dir;
    // The report's printer is sent to a PDF file, so Print runs without a device. The text is then
    // checked across all joined pages.
    QPrinter& impresora = e.reporte->Impresora();
    impresora.setOutputFormat(QPrinter::PdfFormat);
    impresora.setOutputFileName(dir.filePath(QStringLiteral("impreso.pdf")));
    QVERIFY(e.reporte->Print());
    QVERIFY(TextoDePdf(impresora.outputFileName())
                .join(QString())
                .contains(QStringLiteral("Tarde, Llegó")));
}

// A booked person whose laboratory order will not be in by the day is
// marked beside the phone, and the mark explained under the list; an order
// received, or due in time, marks nothing. Read back from the page store
// and from the PDF.
void TPruebaReporteTurnos::MarcaPedidosSinRecibir() {
    TEscenaDeReportes e;
    TModulo& m = e.Modulo();
    // The report day is 30 days ahead, and every order date below is set relative to both today
    // and that day.
    const QDate hoy = QDate::currentDate(), dia = hoy.addDays(30);
    e.estacion->panel->FijarFecha(dia);
    const auto paciente = [&](const char* apellido) {
        return AgregarPaciente(m, QString::fromUtf8(apellido), QStringLiteral("Ana"));
    };
    const int espera = paciente("Espera"), recibido = paciente("Recibido"),
              aTiempo = paciente("Tiempo"), atrasado = paciente("Atrasado");
    // Each order was sent 20 days ago, with entrega as its due date. The default empty recibido
    // means the order has not arrived.
    const auto pedido = [&](int p, const QDate& entrega, const QDate& llegado = {}) {
        TDatosPedidos::TPedido o;
        o.Laboratorio = 7;
        o.Paciente = p;
        o.Trabajo = QStringLiteral("Corona");
        o.Enviado = hoy.addDays(-20);
        o.Entrega = entrega;
        o.Recibido = llegado;
        m.Parte<TDatosPedidos>().Agregar(o);
    };
    // Espera is due after the day and not received, so it is marked. Recibido arrived today, so it
    // is not marked. Tiempo is due five days before the day, so it is not marked. Atrasado was due
    // yesterday and never received, so it is marked.
    pedido(espera, dia.addDays(2));
    pedido(recibido, dia.addDays(2), hoy);
    pedido(aTiempo, dia.addDays(-5));
    pedido(atrasado, hoy.addDays(-1));
    const auto reservar = [&](const QString& hora, const QString& p1, int c1, const QString& p2,
                              int c2) {
        // IrA moves the table to the hour's row before Edit and Post. The ControlPaciente fields
        // take the ids from AgregarPaciente, which tie each booking to that patient's orders.
        e.estacion->IrA(hora);
        TTable* t = m.Parte<TDatosTurnos>().tTurnos;
        t->Edit();
        t->FieldByName(QStringLiteral("Paciente1"))->SetAsString(p1);
        t->FieldByName(QStringLiteral("ControlPaciente1"))->SetAsInteger(c1);
        t->FieldByName(QStringLiteral("TelefonoPaciente1"))->SetAsString(QStringLiteral("4556677"));
        t->FieldByName(QStringLiteral("Paciente2"))->SetAsString(p2);
        t->FieldByName(QStringLiteral("ControlPaciente2"))->SetAsInteger(c2);
        t->Post();
    };
    reservar(QStringLiteral("10:00"), QStringLiteral("Espera, Ana"), espera,
             QStringLiteral("Recibido, Ana"), recibido);
    reservar(QStringLiteral("11:00"), QStringLiteral("Tiempo, Ana"), aTiempo,
             QStringLiteral("Atrasado, Ana"), atrasado);
    TAlmacenDePaginas* a = e.Previsualizar();
    QVERIFY(a);
    // Two marks: beside the booked patient of 10:00, beside the sobreturno of 11:00.
    QList<QPointF> marcas;
    for (const TTrazo& t : a->Pagina(0).Trazos)
        if (t.Tipo == TTrazo::Letras && t.Texto == QLatin1String("(L)")) marcas << t.Area.topLeft();
    const qreal diez = TrazoDe(*a, 1, QStringLiteral("Espera, Ana")).Area.top();
    const qreal once = TrazoDe(*a, 1, QStringLiteral("Tiempo, Ana")).Area.top();
    // Marks are compared at x = 107.6 mm beside the first phone and 193.0 mm in the overbooking
    // block, each level with its row's name text.
    QCOMPARE(marcas, (QList<QPointF>{{107.6, diez}, {193.0, once}}));
    const QString clave =
        QStringLiteral("(L) Paciente con un pedido de laboratorio sin recibir para este día");
    // Once, under the list, on its last page.
    QCOMPARE(TextosDePagina(*a, a->CantidadDePaginas()).count(clave), 1);

    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("dia.pdf"));
    QVERIFY(a->GuardarComoPdf(pdf, e.reporte->Titulo));
    // Pages are joined and split into lines. simplified() collapses the layout's runs of spaces,
    // so whole rows can be compared.
    const QStringList lineas = TextoDePdf(pdf).join(QString()).split(QLatin1Char('\n'));
    const auto linea = [&](const QString& con) {
        for (const QString& l : lineas)
            if (l.contains(con)) return l.simplified();
        return QString();
    };
    QCOMPARE(linea(QStringLiteral("Espera, Ana")),
             QStringLiteral("10:00 Espera, Ana 4556677 (L) Recibido, Ana"));
    QCOMPARE(linea(QStringLiteral("Tiempo, Ana")),
             QStringLiteral("11:00 Tiempo, Ana 4556677 Atrasado, Ana (L)"));
    QCOMPARE(linea(QStringLiteral("Paciente con un pedido")), clave);

    // Every order in: nothing marked, no key.
    for (int p : {espera, atrasado}) {
        for (const auto& o : m.Parte<TDatosPedidos>().SinRecibirParaElDia(p, dia, hoy)) {
            TDatosPedidos::TPedido llega = o;
            llega.Recibido = hoy;
            m.Parte<TDatosPedidos>().Modificar(o.Id, llega);
        }
    }
    // A new preview is needed because the earlier page store does not follow the data.
    a = e.Previsualizar();
    QVERIFY(a);
    for (int pagina = 1; pagina <= a->CantidadDePaginas(); ++pagina) {
        const QStringList textos = TextosDePagina(*a, pagina);
        QVERIFY(!textos.contains(QStringLiteral("(L)")));
        QVERIFY(!textos.contains(clave));
    }
}

QTEST_MAIN(TPruebaReporteTurnos)
#include "tst_ReporteTurnos.moc"
