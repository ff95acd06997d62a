#pragma once
// The current patient's chart on paper, in the report frame: the chart drawn
// as the screen draws it today (the same component, the same geometry,
// scaled to the page), and, for the treatment plan, the planned treatments
// not yet done, one line each, with their total.
#include "Reporte.h"

class QPicture;
class TDataSet;
class TDatosOdontograma;
class TVistaPrevia;

class TReporteOdontograma : public TReporte {
    Q_OBJECT
public:
    // conPlan: the treatment plan (its lines from the chart's qPlan); else
    // the chart alone.
    TReporteOdontograma(TDatosOdontograma& datos, TDataSet& pacientes, TDataSet& profesional,
                        TVistaPrevia* vista, bool conPlan, QObject* padre = nullptr);

    // The chart as it is today, as a drawing of the on-screen component.
    static QPicture DibujoDeCarta(const TDatosOdontograma& datos);

    TEtiqueta *lTitulo = nullptr, *lPaciente = nullptr, *lTotal = nullptr;
    TDibujo* Carta = nullptr;

protected:
    void Preparar() override;

private:
    TDatosOdontograma& datos_;
    TDataSet& pacientes_;
    TDataSet& profesional_;
    TVistaPrevia* vista_;
    bool conPlan_;
    QString paciente_;
};
