#pragma once
// A field of a dataset: its definition and typed access to the value that
// the dataset holds for it in the current record.
#include <QDate>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QTime>
#include <QVariant>
#include <functional>

class TDataSet;

// Dates are written with four-digit years; a dental office has no use for
// days before 1900. A date outside these years is refused, never written.
constexpr int PrimerAnioGuardable = 1900;
constexpr int UltimoAnioGuardable = 9999;
// Throws EErrorDeDatos, naming the field when given, for a date that the
// store cannot write faithfully (invalid or outside the years above).
void ComprobarFechaGuardable(const QDate& d, const QString& campo = {});

enum class TTipoCampo { Texto, Entero, Corto, Flotante, Moneda, Fecha, Hora, FechaHora, Memo };
enum class TClaseCampo { Datos, Calculado, Busqueda };

struct TDefCampo {
    QString Nombre;
    TTipoCampo Tipo = TTipoCampo::Texto;
    int Tamano = 0; // characters, for text fields
    TClaseCampo Clase = TClaseCampo::Datos;
    // Lookup fields: the value of ResultadoBusqueda in TablaBusqueda of the
    // row whose ClaveBusqueda equals this record's CampoClave.
    QString CampoClave, TablaBusqueda, ClaveBusqueda, ResultadoBusqueda;
    // How lists show the value, when not the type's plain text.
    std::function<QString(const QVariant&)> Mostrar;
};

class TField {
public:
    TField(TDataSet* ds, int indice, TDefCampo def)
        : ds_(ds), indice_(indice), def_(std::move(def)) {}

    const QString& FieldName() const { return def_.Nombre; }
    TTipoCampo DataType() const { return def_.Tipo; }
    int Size() const { return def_.Tamano; }
    TClaseCampo Kind() const { return def_.Clase; }
    const TDefCampo& Definicion() const { return def_; }
    // The name the operator knows the field by ("Fecha de nacimiento"),
    // which the store's messages about a value use; the field's own name
    // until one is given.
    const QString& DisplayLabel() const { return etiqueta_.isEmpty() ? def_.Nombre : etiqueta_; }
    void SetDisplayLabel(const QString& etiqueta) { etiqueta_ = etiqueta; }
    int Indice() const { return indice_; }

    QVariant Value() const;
    void SetValue(const QVariant& v);
    bool IsNull() const;
    void Clear() { SetValue(QVariant()); }

    // A null reads as 0 or empty.
    QString AsString() const;
    int AsInteger() const;
    double AsFloat() const;
    QDate AsDate() const;
    QTime AsTime() const;
    QDateTime AsDateTime() const;
    bool AsBoolean() const { return AsInteger() != 0; }
    void SetAsString(const QString& v) { SetValue(v); }
    void SetAsInteger(int v) { SetValue(v); }
    void SetAsFloat(double v) { SetValue(v); }
    void SetAsDate(const QDate& v) { SetValue(v); }
    void SetAsTime(const QTime& v) { SetValue(v); }
    void SetAsDateTime(const QDateTime& v) { SetValue(v); }

    // Text as a list shows it: times as hh:mm, dates as short dates.
    QString DisplayText() const;

    // Memo to and from lines.
    QStringList LeerLineas() const;
    void GuardarLineas(const QStringList& lineas);

    // Brings a value to this field's type; text is cut to the field's size.
    // Throws EErrorDeDatos for a value that is not of the type (an invalid
    // date, a word in a number field).
    QVariant Convertir(const QVariant& v) const;

private:
    TDataSet* ds_;
    int indice_;
    TDefCampo def_;
    QString etiqueta_;
};

// Formats shared by lists and reports.
namespace FormatoCampo {
QString Hora(const QTime& t);       // hh:mm
QString FechaCorta(const QDate& d); // dd/MM/yyyy
// A value of the field as lists and boxes show it: the field's own display
// routine if it has one; hours as hh:mm, dates dd/MM/yyyy, date-times
// dd/MM/yyyy hh:mm; empty for a null. TField::DisplayText and the grid
// model both show values through it.
QString TextoAMostrar(const TDefCampo& def, const QVariant& v);
} // namespace FormatoCampo
