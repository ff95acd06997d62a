/*
 * Takes a snapshot of a report's records from its dataset, with one formatter per field, and
 * drives the report's layout into page stores. Preview makes a store owned by the report and hands
 * it to OnPreview before any page exists, then lays it out in slices. Diagramar and Print lay a
 * fresh store out in one call, after finishing any preview still running. Valor and ValorDe read
 * the record that filas_ and fila_ point at, and return empty values while filas_ is null.
 */
#include "Reporte.h"

#include "DataSet.h"
#include "Diagramador.h"

#include <QPageLayout>
#include <QPageSize>

// Names, Indices and Formatos are filled in field order, so a field's position is the same in all
// three and in every record. A null dataset gives an empty result with ConDatos false. An inactive
// one gives the fields but no rows, with ConDatos true. With two fields of one name, insert keeps
// the later position.
TFilasDeReporte TFilasDeReporte::Tomar(TDataSet* ds) {
    TFilasDeReporte f;
    if (!ds) return f;
    f.ConDatos = true;
    for (const auto& campo : ds->Fields()) {
        const TDefCampo& def = campo->Definicion();
        f.Indices.insert(def.Nombre, int(f.Nombres.size()));
        f.Nombres.append(def.Nombre);
        // A field's own display function wins over the type-based formats below.
        if (def.Mostrar) {
            f.Formatos.append(def.Mostrar);
            continue;
        }
        switch (def.Tipo) {
        case TTipoCampo::Hora:
            f.Formatos.append([](const QVariant& v) { return FormatoCampo::Hora(v.toTime()); });
            break;
        case TTipoCampo::Fecha:
            f.Formatos.append(
                [](const QVariant& v) { return FormatoCampo::FechaCorta(v.toDate()); });
            break;
        case TTipoCampo::FechaHora:
            f.Formatos.append([](const QVariant& v) {
                // Day/month/year with 24-hour hours and minutes.
                return v.toDateTime().toString(QStringLiteral("dd/MM/yyyy HH:mm"));
            });
            break;
        default:
            f.Formatos.append([](const QVariant& v) { return v.toString(); });
        }
    }
    if (!ds->Active()) return f;
    // Records are copied by position through RegistroEn; reserve avoids regrowing the vector for
    // large datasets.
    const int n = ds->RecordCount();
    f.Filas.reserve(size_t(n));
    for (int i = 0; i < n; ++i)
        f.Filas.push_back(ds->RegistroEn(i));
    return f;
}

// Empty for a row out of range, an unknown field, a record shorter than the field list, or a null
// value. Example: with 2 rows, fila 2 gives empty.
QString TFilasDeReporte::Texto(int fila, const QString& campo) const {
    if (fila < 0 || fila >= int(Filas.size())) return {};
    const int i = Indices.value(campo, -1);
    const TRegistro& r = Filas[size_t(fila)];
    if (i < 0 || i >= r.size() || r[i].isNull()) return {};
    return Formatos[i](r[i]);
}

TReporte::TReporte(QObject* padre) : QObject(padre) {}

TReporte::~TReporte() = default;

// Bands are searched in this fixed order and the first match wins, so a name used in both the page
// header and the detail band returns the header's label.
TEtiqueta* TReporte::Etiqueta(const QString& nombre) const {
    for (const TBanda* b : {&EncabezadoDePagina, &BandaTitulo, &Detalle, &Resumen, &PieDePagina})
        if (auto* e = dynamic_cast<TEtiqueta*>(b->Control(nombre))) return e;
    return nullptr;
}

QString TReporte::Valor(const QString& campo) const {
    return filas_ ? filas_->Texto(fila_, campo) : QString();
}

// The same bounds checks as Texto, but a null value comes back as it is, unformatted.
QVariant TReporte::ValorDe(const QString& campo) const {
    if (!filas_ || fila_ < 0 || fila_ >= int(filas_->Filas.size())) return {};
    const int i = filas_->Indices.value(campo, -1);
    const TRegistro& r = filas_->Filas[size_t(fila_)];
    return i >= 0 && i < r.size() ? r[i] : QVariant();
}

// Preparar runs before Tomar reads the dataset, so whatever it sets up is already in place when
// the records are copied.
std::unique_ptr<TDiagramador> TReporte::NuevoDiagramador() {
    Preparar();
    return std::make_unique<TDiagramador>(*this, TFilasDeReporte::Tomar(dataSet_));
}

void TReporte::Preview() {
    auto* almacen = new TAlmacenDePaginas(this);
    almacen_ = almacen;
    // The store is deleted only after AfterPreview has run; almacen_ is a QPointer and becomes
    // null once it is gone.
    connect(almacen, &TAlmacenDePaginas::Soltado, this, [this, almacen] {
        if (AfterPreview) AfterPreview();
        almacen->deleteLater();
    });
    auto diagramador = NuevoDiagramador();
    if (OnPreview) OnPreview(*almacen);
    // The window is up; the pages come from here on, between its events.
    if (almacen_ == almacen) almacen->Diagramar(std::move(diagramador));
}

// Empties the pages, but the store object itself stays until it is let go.
void TReporte::PreviewCerrado() {
    if (!almacen_) return;
    almacen_->Detener();
    almacen_->Vaciar();
}

std::unique_ptr<TAlmacenDePaginas> TReporte::Diagramar() {
    // A preview still being laid out finishes first: both runs share the
    // bands, whose captions and colours the handlers change as they go.
    if (almacen_) almacen_->Completar();
    // The new store has no parent: the caller owns it, and the layout runs to its end in this
    // call.
    auto almacen = std::make_unique<TAlmacenDePaginas>();
    auto d = NuevoDiagramador();
    d->Avanzar(*almacen, QDeadlineTimer::Forever);
    return almacen;
}

// Created on first use and kept, so settings chosen in a print dialog carry over to later prints.
QPrinter& TReporte::Impresora() {
    if (!impresora_) {
        impresora_ = std::make_unique<QPrinter>(QPrinter::HighResolution);
        impresora_->setPageSize(QPageSize(QPageSize::A4));
        impresora_->setPageOrientation(QPageLayout::Portrait);
    }
    return *impresora_;
}

bool TReporte::Print() {
    QPrinter& impresora = Impresora();
    impresora.setDocName(Titulo);
    // The sheet is ours from its corner: the report draws its own margins.
    impresora.setFullPage(true);
    impresora.setPageMargins(QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);
    auto almacen = Diagramar();
    const int total = almacen->CantidadDePaginas();
    // Example with 5 pages: 0 and 0 give 1..5; 3 and 0 give 3..5; 7 and 9 give 7..5, which prints
    // nothing and returns true.
    int desde = PrimeraPagina, hasta = UltimaPagina;
    if (desde <= 0 && hasta <= 0) {
        desde = 1;
        hasta = total;
    }
    desde = qMax(desde, 1);
    hasta = qMin(hasta <= 0 ? total : hasta, total);
    if (desde > hasta) return true;
    // Where the printer cannot make copies itself (a PDF file, a printer
    // without a spooler), the pages are sent that many times.
    const int copias = impresora.supportsMultipleCopies() ? 1 : qMax(1, impresora.copyCount());
    return almacen->Imprimir(impresora, desde, hasta, copias);
}
