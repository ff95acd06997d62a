#pragma once
// An SQL query with ":"-named parameters, set by name or taken from the
// same-named field of its data source's current record (and re-run when
// that record moves). A live query over one table writes its edits back.
// Results are small (a patient's appointments, a day's movements, totals)
// and are held whole.
#include "DataSet.h"

#include <QStringList>

class TDataSource;

class TQuery : public TDataSet {
    Q_OBJECT
public:
    explicit TQuery(TConexion* c, QObject* padre = nullptr);

    // The text as lines; they are joined by line breaks.
    void SetSQL(const QStringList& lineas);
    const QStringList& SQL() const { return sql_; }

    void SetParam(const QString& nombre, const QVariant& valor); // ParamByName(...).Value
    QVariant Param(const QString& nombre) const;
    QStringList Params() const { return nombresUnicos_; }

    void SetDataSource(TDataSource* ds);
    TDataSource* DataSource() const { return fuente_; }

    void SetRequestLive(bool vivo) { vivo_ = vivo; }
    bool RequestLive() const { return vivo_; }

    // Calculated fields added to those of the result.
    void AgregarCampos(const QVector<TDefCampo>& extra) { extra_ = extra; }

protected:
    void AbrirConjunto() override;
    void CerrarConjunto() override;
    int Cantidad() const override { return int(filas_.size()); }
    qint64 IdEn(int pos) const override;
    int PosicionDeId(qint64 id) const override;
    TRegistro LeerFila(int pos) override { return filas_[pos]; }
    TRegistro ReleerRegistro(qint64 id) override;
    qint64 InsertarRegistro(const TRegistro& r) override;
    void ActualizarRegistro(qint64 id, const TRegistro& r) override;
    void BorrarRegistro(qint64 id) override;
    QString TablaDeBloqueo() const override { return vivo_ ? tablaViva_ : QString(); }
    void RecargarConjunto() override;

private:
    QString Texto() const;
    void Ejecutar();
    QString NombreDeColumna(const QString& columna) const;

    QStringList sql_;
    QString textoPosicional_;
    QStringList nombresParametros_; // in order of appearance, repeated
    QStringList nombresUnicos_;
    QHash<QString, QVariant> parametros_;
    TDataSource* fuente_ = nullptr;
    QMetaObject::Connection enlace_;
    bool vivo_ = false;
    QString tablaViva_;
    QVector<TDefCampo> extra_;
    QVector<TRegistro> filas_;
    QVector<qint64> ids_;
    int columnaId_ = -1;
};
