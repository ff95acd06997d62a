#pragma once
// A patient's clinical trace on paper: every change of its history entries
// and pictures' records as the database traced it, in the order it
// happened, each with when, what, who or from which station, and the
// content before and after. Preview, print and PDF through the preview.
#include "Reporte.h"

class TDataSet;
class TVistaPrevia;

class TReporteTrazaClinica : public TReporte {
    Q_OBJECT
public:
    // Fed by the patients' data class's trace (qTraza, read for the patient
    // before each preview) and the professional's record for the frame.
    TReporteTrazaClinica(TDataSet& traza, TDataSet& profesional, TVistaPrevia& vista,
                         QObject* padre = nullptr);

    // The patient's name for the title.
    void FijarPaciente(const QString& paciente) { paciente_ = paciente; }

    void DetalleBeforePrint(TBanda& banda);
    void QuickRepPreview(TAlmacenDePaginas& almacen);

    TEtiqueta *lTitulo = nullptr, *lQue = nullptr, *lQuien = nullptr, *lContenido = nullptr;

protected:
    void Preparar() override;

private:
    TDataSet& profesional_;
    TVistaPrevia& vista_;
    QString paciente_;
};
