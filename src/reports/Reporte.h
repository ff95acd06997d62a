#pragma once
// A banded report on A4 portrait paper, 10 mm margins, one column: a page
// header and a page footer on every page (the footer held at the bottom),
// a title once at the start, a detail band once per record of the report's
// dataset (once when it has none), a summary after the last detail. The
// preview lays the pages out into a page store shown by the preview window;
// printing lays them out again straight to the printer.
//
// Where the layout runs: on the user-interface thread, in short slices
// between events, because the store's connections belong to that thread.
// The records are read when the layout starts (RegistroEn, which moves no
// cursor), so the pages show the data as it was when they were asked for
// and a window bound to the same table never sees the layout go by.
#include "Bandas.h"
#include "Paginas.h"

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QPrinter>
#include <QVariant>
#include <QVector>
#include <functional>
#include <memory>

class TDataSet;
struct TDefCampo;
using TRegistro = QVector<QVariant>;

// The records a run of a report prints, taken from its dataset at once.
struct TFilasDeReporte {
    QVector<QString> Nombres;
    QVector<std::function<QString(const QVariant&)>> Formatos;
    QHash<QString, int> Indices;
    std::vector<TRegistro> Filas;
    bool ConDatos = false; // false: the detail band prints once

    static TFilasDeReporte Tomar(TDataSet* ds);
    QString Texto(int fila, const QString& campo) const;
};

class TReporte : public QObject {
    Q_OBJECT
public:
    explicit TReporte(QObject* padre = nullptr);
    ~TReporte() override;

    // Also the print job's name.
    QString Titulo;
    void FijarDataSet(TDataSet* ds) { dataSet_ = ds; }
    TDataSet* DataSet() const { return dataSet_; }

    TBanda EncabezadoDePagina{TTipoBanda::EncabezadoDePagina};
    TBanda BandaTitulo{TTipoBanda::Titulo};
    TBanda Detalle{TTipoBanda::Detalle};
    TBanda Resumen{TTipoBanda::Resumen};
    TBanda PieDePagina{TTipoBanda::PieDePagina};
    // The label of that name in any band, or null.
    TEtiqueta* Etiqueta(const QString& nombre) const;

    // Events.
    std::function<void(TReporte&)> OnStartPage;
    std::function<void(TAlmacenDePaginas&)> OnPreview;
    std::function<void()> AfterPreview;

    // While a band prints: the text of a field of the record being printed,
    // and the page number (from 1).
    QString Valor(const QString& campo) const;
    // The stored value of that field, for handlers that reckon with it.
    QVariant ValorDe(const QString& campo) const;
    int NumeroDePagina() const { return numeroDePagina_; }

    // Starts laying the pages out into a new page store and raises OnPreview
    // with it at once; the pages then come one slice at a time.
    void Preview();
    // The preview window closed: stops the layout and frees the pages.
    void PreviewCerrado();
    // The store of the last preview while it is kept.
    TAlmacenDePaginas* Almacen() const { return almacen_; }

    // Printer settings used by Print: copies from the printer's copy count,
    // first and last page (from 1; both 0 for all pages).
    QPrinter& Impresora();
    int PrimeraPagina = 0, UltimaPagina = 0;
    // Lays the report out again, now, and prints the chosen pages; false
    // when the printer (or its file) could not be opened.
    bool Print();
    // Lays the report out at once into a store (printing, tests).
    std::unique_ptr<TAlmacenDePaginas> Diagramar();

protected:
    // Runs on the user-interface thread as every layout starts, before the
    // first page: a report takes here what its handlers will read.
    virtual void Preparar() {}

private:
    friend class TDiagramador;
    std::unique_ptr<TDiagramador> NuevoDiagramador();

    TDataSet* dataSet_ = nullptr;
    QPointer<TAlmacenDePaginas> almacen_;
    std::unique_ptr<QPrinter> impresora_;
    // The record being printed, for Valor.
    const TFilasDeReporte* filas_ = nullptr;
    int fila_ = -1;
    int numeroDePagina_ = 0;
};
