/*
 * Runs an SQL text with named parameters and holds every result row in memory, alongside a
 * parallel list of ids. SetSQL rewrites each ":Name" to a positional marker and records the names.
 * SetParam stores values by lower-cased name and needs SetSQL first, since it checks the names
 * SetSQL recorded. Ejecutar, reached from AbrirConjunto and RecargarConjunto, binds one value per
 * marker and runs the text through the connection. It then types the columns from the schema table
 * named after the first "from", or from the columns themselves, and applies the data set's filter.
 */
#include "Consulta.h"

#include "Conexion.h"
#include "DataSource.h"
#include "ErrorDeDatos.h"
#include "Esquema.h"

#include <QRegularExpression>
#include <QSqlError>
#include <QSqlField>
#include <QSqlQuery>
#include <QSqlRecord>

TQuery::TQuery(TConexion* c, QObject* padre) : TDataSet(c, padre) {}

void TQuery::SetSQL(const QStringList& lineas) {
    // Closing first empties the rows, since the old ones no longer match the new text. Values set
    // earlier with SetParam are not cleared and still apply to a name that recurs.
    Close();
    sql_ = lineas;
    // ":Name" becomes a positional marker; the names are kept in order so
    // that one name used twice gets its value twice.
    nombresParametros_.clear();
    nombresUnicos_.clear();
    static const QRegularExpression re(QStringLiteral(":([A-Za-z_][A-Za-z0-9_]*)"));
    QString texto = sql_.join(QLatin1Char('\n'));
    QString salida;
    qsizetype ultimo = 0;
    // Example: "WHERE A = :Id OR B = :id" becomes "WHERE A = ? OR B = ?". nombresParametros_ then
    // holds Id and id, and nombresUnicos_ holds only Id, because the uniqueness test ignores case.
    auto it = re.globalMatch(texto);
    while (it.hasNext()) {
        const auto m = it.next();
        salida += texto.mid(ultimo, m.capturedStart() - ultimo) + QLatin1Char('?');
        ultimo = m.capturedEnd();
        nombresParametros_ << m.captured(1);
        if (!nombresUnicos_.contains(m.captured(1), Qt::CaseInsensitive))
            nombresUnicos_ << m.captured(1);
    }
    salida += texto.mid(ultimo);
    textoPosicional_ = salida;
    // Only the first name after the first "from" counts, so in a join it is the first table. A
    // text with no "from" leaves tablaViva_ empty, and TablaDeBloqueo then reports it empty, so
    // Edit refuses the query as read-only.
    static const QRegularExpression tabla(QStringLiteral("\\bfrom\\s+([A-Za-z_][A-Za-z0-9_]*)"),
                                          QRegularExpression::CaseInsensitiveOption);
    const auto m = tabla.match(texto);
    tablaViva_ = m.hasMatch() ? m.captured(1) : QString();
}

void TQuery::SetParam(const QString& nombre, const QVariant& valor) {
    if (!nombresUnicos_.contains(nombre, Qt::CaseInsensitive))
        throw EErrorDeDatos(QStringLiteral("La consulta ") + objectName() +
                            QStringLiteral(" no tiene el parámetro ") + nombre);
    parametros_.insert(nombre.toLower(), valor);
}

QVariant TQuery::Param(const QString& nombre) const {
    return parametros_.value(nombre.toLower());
}

void TQuery::SetDataSource(TDataSource* ds) {
    disconnect(enlace_);
    fuente_ = ds;
    if (fuente_)
        enlace_ = connect(fuente_, &TDataSource::DataChange, this, [this](TField* campo) {
            // Only a change with no field re-runs the query, and only while this query is open; a
            // change carrying one field's edit is ignored. Any pending edit here is posted or
            // cancelled first, and the cursor goes to the first row.
            if (!campo && Active()) {
                DejarEdicionAntesDeMover();
                RecargarConjunto();
                IrA(0);
            }
        });
}

QString TQuery::NombreDeColumna(const QString& columna) const {
    // Aggregates are named as the reports expect: "SUM OF Importe".
    static const QRegularExpression agregado(
        QStringLiteral("^(sum|count|avg|min|max)\\((\\w+)\\)$"),
        QRegularExpression::CaseInsensitiveOption);
    // Example: "sum(Importe)" gives "SUM OF Importe" and "avg(Precio)" gives "AVERAGE OF Precio".
    // "count(*)" does not match, since \w+ takes no "*", so it keeps its name.
    const auto m = agregado.match(columna.trimmed());
    if (!m.hasMatch()) return columna;
    QString f = m.captured(1).toUpper();
    if (f == QStringLiteral("AVG")) f = QStringLiteral("AVERAGE");
    return f + QStringLiteral(" OF ") + m.captured(2);
}

void TQuery::Ejecutar() {
    QVariantList valores;
    // One value goes in per marker, in marker order, so a name used twice is bound twice. A
    // same-named field of the master's open data set overrides any value set with SetParam. When
    // the master has no current record, that field gives a null.
    for (const QString& n : nombresParametros_) {
        QVariant v = parametros_.value(n.toLower());
        if (fuente_ && fuente_->DataSet() && fuente_->DataSet()->Active()) {
            if (const TField* f = fuente_->DataSet()->FindField(n)) {
                v = fuente_->DataSet()->PosicionActual() >= 0 ? f->Value() : QVariant();
                valores << Conexion()->ValorParaSql(v, f->DataType());
                continue;
            }
        }
        // A value set by hand carries no field type. Dates, times and date-times are typed from
        // the variant, and everything else is passed with the text type.
        TTipoCampo tipo = TTipoCampo::Texto;
        switch (v.typeId()) {
        case QMetaType::QDate:
            tipo = TTipoCampo::Fecha;
            break;
        case QMetaType::QTime:
            tipo = TTipoCampo::Hora;
            break;
        case QMetaType::QDateTime:
            tipo = TTipoCampo::FechaHora;
            break;
        default:
            break;
        }
        valores << Conexion()->ValorParaSql(v, tipo);
    }
    // Through the connection's own statement path: bound values, a prepared
    // statement kept for the next run, and a server connection restored
    // after it was lost.
    QSqlQuery* consulta = nullptr;
    try {
        consulta = &Conexion()->Ejecutar(Conexion()->AjustarConsulta(textoPosicional_), valores);
    } catch (const EErrorDeDatos& e) {
        throw EErrorDeDatos(QStringLiteral("Error en la consulta ") + objectName() +
                                QStringLiteral(": ") + e.Mensaje(),
                            e.Detalle());
    }
    QSqlQuery& q = *consulta;

    // Field definitions come from the table when a column is one of its
    // fields, else from the values.
    const QSqlRecord rec = q.record();
    const TDefTabla* def = nullptr;
    // When the lookup throws for an unknown or empty table name, def stays null and every column
    // is typed below from its name or its driver type.
    try {
        def = &Esquema::Tabla(tablaViva_);
    } catch (const EErrorDeDatos&) {
    }
    columnaId_ = -1;
    QVector<TDefCampo> defs;
    QVector<int> columnas;
    QVector<QVariantList> crudas;
    while (q.next()) {
        QVariantList fila;
        for (int i = 0; i < rec.count(); ++i)
            fila << Conexion()->ValorLeido(q, i);
        crudas << fila;
    }
    q.finish(); // the kept statement must not hold a read open
    for (int i = 0; i < rec.count(); ++i) {
        const QString nombre = rec.fieldName(i);
        // The Id column becomes no field. Its index is kept for ids_, and a query without one
        // refuses rereads and inserts.
        if (nombre.compare(QStringLiteral("Id"), Qt::CaseInsensitive) == 0) {
            columnaId_ = i;
            continue;
        }
        TDefCampo d{NombreDeColumna(nombre), TTipoCampo::Texto};
        bool conocido = false;
        if (def)
            for (const TDefCampo& f : def->Campos)
                if (f.Nombre.compare(nombre, Qt::CaseInsensitive) == 0) {
                    d = f;
                    conocido = true;
                }
        if (!conocido) {
            const QString n = d.Nombre;
            if (n.startsWith(QStringLiteral("COUNT OF")))
                d.Tipo = TTipoCampo::Entero;
            else if (n.startsWith(QStringLiteral("SUM OF")) ||
                     n.startsWith(QStringLiteral("AVERAGE OF")))
                d.Tipo = TTipoCampo::Flotante;
            else {
                // A column outside the table takes the driver's field type: integers and doubles
                // become numbers, and anything else stays text.
                const QMetaType::Type t = QMetaType::Type(rec.field(i).metaType().id());
                if (t == QMetaType::Int || t == QMetaType::LongLong)
                    d.Tipo = TTipoCampo::Entero;
                else if (t == QMetaType::Double)
                    d.Tipo = TTipoCampo::Flotante;
            }
        }
        defs << d;
        columnas << i;
    }
    defs << extra_;
    // Fields are redefined only when there are none or their count changed. A re-run with the same
    // number of columns keeps the fields defined before.
    if (Fields().empty() || int(Fields().size()) != defs.size()) DefinirCampos(defs);
    filas_.clear();
    ids_.clear();
    for (const QVariantList& fila : crudas) {
        TRegistro r(int(columnas.size()));
        for (int j = 0; j < columnas.size(); ++j)
            r[j] = Conexion()->ValorDesdeSql(fila[columnas[j]], defs[j].Tipo);
        filas_ << r;
        // Without an Id column, each row's id is its position: the third row read gets 2.
        // PosicionDeId then maps ids straight back to positions.
        ids_ << (columnaId_ >= 0 ? fila[columnaId_].toLongLong() : qint64(filas_.size() - 1));
    }
    // The filter runs on the rows just read. Rows and ids are dropped together, so ids_ stays
    // aligned with filas_.
    if (FiltroActivo()) {
        QVector<TRegistro> f;
        QVector<qint64> i;
        for (int k = 0; k < filas_.size(); ++k)
            if (Aceptado(filas_[k])) {
                f << filas_[k];
                i << ids_[k];
            }
        filas_ = f;
        ids_ = i;
    }
}

void TQuery::AbrirConjunto() {
    Ejecutar();
}
void TQuery::CerrarConjunto() {
    filas_.clear();
    ids_.clear();
}
void TQuery::RecargarConjunto() {
    Ejecutar();
    CambioDeConjunto();
}

qint64 TQuery::IdEn(int pos) const {
    return ids_[pos];
}
int TQuery::PosicionDeId(qint64 id) const {
    return int(ids_.indexOf(id));
}

TRegistro TQuery::ReleerRegistro(qint64 id) {
    if (!vivo_ || columnaId_ < 0)
        throw EErrorDeDatos(objectName() + QStringLiteral(" es de solo lectura"));
    return LeerDe(tablaViva_, id);
}

qint64 TQuery::InsertarRegistro(const TRegistro& r) {
    if (!vivo_ || columnaId_ < 0)
        throw EErrorDeDatos(objectName() + QStringLiteral(" es de solo lectura"));
    return InsertarEn(tablaViva_, r);
}

// There is no check here because Post reaches this only after Edit, whose ReleerRegistro already
// required a live query with an Id column.
void TQuery::ActualizarRegistro(qint64 id, const TRegistro& r) {
    ActualizarEn(tablaViva_, id, r);
}

void TQuery::BorrarRegistro(qint64 id) {
    BorrarDe(tablaViva_, id);
}
