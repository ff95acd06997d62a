#pragma once
// The frame every report carries: a page header with the office's fixed
// line, the professional's name and licence number over a thick line, and
// a page footer with the address, the phones and e-mail, and the town under
// a line; all centred across the page, bold italic Arial.
#include <QString>

class TDataSet;
class TReporte;
class TVistaPrevia;

// Adds the frame's two bands and their labels (QRProfesional, QRMatricula,
// QRDireccion, QRComunicar, QRLocalidad) to a report.
void AgregarMarco(TReporte& reporte);

// Fills the frame's labels from the professional's first record; with no
// record the fixed parts of the lines stay and the name line is empty.
void ArmarMarco(TReporte& reporte, TDataSet& profesional);
