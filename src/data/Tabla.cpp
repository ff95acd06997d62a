#include "Tabla.h"

#include "Conexion.h"
#include "DataSource.h"
#include "ErrorDeDatos.h"
#include "Esquema.h"

#include <QSqlQuery>
#include <algorithm>

namespace {
constexpr int TamanoPagina = 64;
} // namespace

TTable::TTable(TConexion* c, const QString& tabla, QObject* padre) : TDataSet(c, padre) {
    const TDefTabla& def = Esquema::Tabla(tabla);
    tabla_ = def.Nombre;
    setObjectName(QLatin1Char('t') + tabla_);
    QStringList cols;
    for (const TDefCampo& f : def.Campos)
        cols << f.Nombre;
    columnas_ = cols.join(QStringLiteral(", "));
    DefinirCampos(def.Campos);
}

void TTable::AgregarCampos(const QVector<TDefCampo>& extra) {
    QVector<TDefCampo> defs;
    for (const auto& f : Fields())
        defs << f->Definicion();
    defs << extra;
    DefinirCampos(defs);
}

void TTable::SetIndexFieldNames(const QString& campos) {
    QStringList nuevos;
    for (const QString& n : campos.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        TField* f = FieldByName(n.trimmed());
        if (f->Kind() != TClaseCampo::Datos)
            throw EErrorDeDatos(QStringLiteral("No se puede ordenar por el campo calculado ") + n);
        nuevos << f->FieldName();
    }
    if (nuevos == indice_) return;
    indice_ = nuevos;
    if (Active()) Reubicar();
}

// Positional markers for n values: "?" or "(?, ?, ...)".
QString TTable::Marcadores(int n) {
    if (n == 1) return QStringLiteral("?");
    return QLatin1Char('(') + QStringList(n, QStringLiteral("?")).join(QStringLiteral(", ")) +
           QLatin1Char(')');
}

QString TTable::Orden() const {
    QStringList partes;
    for (const QString& n : indice_)
        partes << Conexion()->ExprOrden(n, FieldByName(n)->DataType());
    partes << QStringLiteral("Id");
    return partes.join(QStringLiteral(", "));
}

// The first n index fields as an SQL row value, in the table's text order.
QString TTable::Tupla(int n) const {
    QStringList partes;
    for (int i = 0; i < n; ++i)
        partes << Conexion()->ExprOrden(indice_[i], FieldByName(indice_[i])->DataType());
    return n == 1 ? partes[0]
                  : QLatin1Char('(') + partes.join(QStringLiteral(", ")) + QLatin1Char(')');
}

bool TTable::EsTexto(int i) const {
    const TTipoCampo t = FieldByName(indice_[i])->DataType();
    return t == TTipoCampo::Texto || t == TTipoCampo::Memo;
}

// The first n index fields compared with n values (op is ">=" or "<="). A
// row value alone is answered by scanning the index on SQLite; the bound on
// the leading field, in the same collation, lets both engines seek to it.
QString TTable::Comparacion(int n, const QString& op, const QVariantList& v,
                            QVariantList& valores) const {
    const QString primero = Conexion()->ExprOrden(indice_[0], FieldByName(indice_[0])->DataType()) +
                            QLatin1Char(' ') + op + QStringLiteral(" ?");
    valores << v[0];
    if (n == 1) return primero;
    for (int i = 0; i < n; ++i)
        valores << v[i];
    return primero + QStringLiteral(" AND ") + Tupla(n) + QLatin1Char(' ') + op + QLatin1Char(' ') +
           Marcadores(n);
}

QVariantList TTable::ValoresClave(const QVariantList& v) const {
    if (v.size() > indice_.size())
        throw EErrorDeDatos(QStringLiteral("Se dieron más valores que campos de orden en ") +
                            objectName());
    QVariantList r;
    for (int i = 0; i < v.size(); ++i) {
        const TField* f = FieldByName(indice_[i]);
        r << Conexion()->ValorParaSql(f->Convertir(v[i]), f->DataType());
    }
    return r;
}

TTable::Condicion TTable::Restricciones() const {
    QStringList partes;
    QVariantList valores;
    if (master_) {
        if (camposMaestro_.size() > indice_.size())
            throw EErrorDeDatos(QStringLiteral("El enlace de ") + objectName() +
                                QStringLiteral(" tiene más campos que su orden"));
        for (int i = 0; i < camposMaestro_.size(); ++i) {
            partes << Conexion()->ExprOrden(indice_[i], FieldByName(indice_[i])->DataType()) +
                          QStringLiteral(" = ?");
            valores << valoresMaestro_.value(i);
        }
    }
    if (conRango_) {
        partes << Comparacion(int(desde_.size()), QStringLiteral(">="), desde_, valores);
        partes << Comparacion(int(hasta_.size()), QStringLiteral("<="), hasta_, valores);
    }
    Condicion c;
    c.sql = partes.join(QStringLiteral(" AND "));
    c.valores = valores;
    return c;
}

TRegistro TTable::LeerDeConsulta(QSqlQuery& q, int desde) const {
    TRegistro r(CantidadDatos());
    for (int i = 0; i < CantidadDatos(); ++i)
        r[i] = Conexion()->ValorDesdeSql(Conexion()->ValorLeido(q, desde + i),
                                         Fields()[size_t(i)]->DataType());
    return r;
}

void TTable::CargarIds() {
    pendiente_ = false;
    parcial_ = false;
    cabeza_.clear();
    cola_.clear();
    OlvidarIsla();
    // The master is asked only now: asking at opening would read the whole
    // master register at start-up, before anyone looks at either.
    if (master_) valoresMaestro_ = ValoresDelMaestro();
    ids_.clear();
    cache_.Vaciar();
    OlvidarPosiciones();
    const Condicion c = Restricciones();
    const QString donde = c.sql.isEmpty() ? QString() : QStringLiteral(" WHERE ") + c.sql;
    if (master_ && valoresMaestro_.contains(QVariant())) return; // master without record: nothing
    if (FiltroActivo()) {
        QSqlQuery& q = Conexion()->Ejecutar(QStringLiteral("SELECT Id, %1 FROM %2%3 ORDER BY %4")
                                                .arg(columnas_, tabla_, donde, Orden()),
                                            c.valores);
        std::vector<std::pair<qint64, TRegistro>> filas;
        while (q.next())
            filas.emplace_back(q.value(0).toLongLong(), LeerDeConsulta(q, 1));
        q.finish();
        for (auto& [id, r] : filas) {
            if (!Aceptado(r)) continue;
            ids_.push_back(id);
            if (!cache_.Lleno()) cache_.Guardar(id, std::move(r));
        }
        return;
    }
    QSqlQuery& q = Conexion()->Ejecutar(
        QStringLiteral("SELECT Id FROM %1%2 ORDER BY %3").arg(tabla_, donde, Orden()), c.valores);
    while (q.next())
        ids_.push_back(q.value(0).toLongLong());
    q.finish();
}

void TTable::Contar() {
    pendiente_ = false;
    if (master_) valoresMaestro_ = ValoresDelMaestro();
    ids_.clear();
    cabeza_.clear();
    cola_.clear();
    OlvidarIsla();
    cache_.Vaciar();
    OlvidarPosiciones();
    parcial_ = true;
    total_ = 0;
    if (master_ && valoresMaestro_.contains(QVariant())) return;
    const Condicion c = Restricciones();
    if (c.sql.isEmpty()) {
        // The whole table: its count is kept, where COUNT(*) would walk an
        // index of every record.
        total_ = int(Esquema::Filas(*Conexion(), tabla_));
        return;
    }
    // A range or a link is counted, in its own part of the index.
    QSqlQuery& q = Conexion()->Ejecutar(
        QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2").arg(tabla_, c.sql), c.valores);
    if (q.next()) total_ = q.value(0).toInt();
    q.finish();
}

// Reads the next cuantos keys after the head, or before the tail, skipping
// those already held: the cost follows how far the list has moved from that
// end, not the size of the table.
void TTable::LeerExtremo(bool cola, int cuantos) {
    std::vector<qint64>& destino = cola ? cola_ : cabeza_;
    const Condicion c = Restricciones();
    const QString donde = c.sql.isEmpty() ? QString() : QStringLiteral(" WHERE ") + c.sql;
    QString orden = Orden();
    if (cola) {
        QStringList partes;
        for (const QString& p : orden.split(QStringLiteral(", ")))
            partes << p + QStringLiteral(" DESC");
        orden = partes.join(QStringLiteral(", "));
    }
    QSqlQuery& q =
        Conexion()->Ejecutar(QStringLiteral("SELECT Id FROM %1%2 ORDER BY %3 LIMIT %4 OFFSET %5")
                                 .arg(tabla_, donde, orden)
                                 .arg(cuantos)
                                 .arg(destino.size()),
                             c.valores);
    std::vector<qint64> leidos;
    leidos.reserve(size_t(cuantos));
    while (q.next())
        leidos.push_back(q.value(0).toLongLong());
    q.finish();
    // Records deleted by another station since the count leave holes,
    // shown empty until the next refresh, as a row deleted after a full read.
    leidos.resize(size_t(cuantos), -1);
    if (cola)
        destino.insert(destino.begin(), leidos.rbegin(), leidos.rend());
    else
        destino.insert(destino.end(), leidos.begin(), leidos.end());
}

qint64 TTable::IdParcial(int pos) {
    constexpr int Trozo = 256;
    const int finCabeza = int(cabeza_.size());
    const int inicioCola = total_ - int(cola_.size());
    if (pos < finCabeza) return cabeza_[size_t(pos)];
    if (pos >= inicioCola) return cola_[size_t(pos - inicioCola)];
    if (!isla_.empty()) {
        const int fin = baseIsla_ + int(isla_.size());
        if (pos >= baseIsla_ && pos < fin) return isla_[size_t(pos - baseIsla_)];
        // What lies between is read from the nearer side. A walk off the
        // island's edge reads on from that edge: the record reached is the
        // one next to it, wherever the island turns out to stand.
        const int desde = baseIsla_;
        const int medio = inicioCola - finCabeza; // keys not at either end
        qint64 clave = -1;
        if (pos < baseIsla_ && pos - finCabeza < baseIsla_ - pos) {
            LeerExtremo(false, std::min(medio, pos - finCabeza + Trozo));
            if (pos < int(cabeza_.size())) clave = cabeza_[size_t(pos)];
        } else if (pos < baseIsla_) {
            ExtenderIsla(false, baseIsla_ - pos + Trozo);
            if (pos >= baseIsla_) clave = isla_[size_t(pos - baseIsla_)];
        } else if (inicioCola - pos <= pos - fin) {
            LeerExtremo(true, std::min(medio, inicioCola - pos + Trozo));
            const int inicio = total_ - int(cola_.size());
            if (pos >= inicio) clave = cola_[size_t(pos - inicio)];
        } else {
            ExtenderIsla(true, pos - fin + 1 + Trozo);
            if (pos < baseIsla_ + int(isla_.size())) clave = isla_[size_t(pos - baseIsla_)];
        }
        const int hasta = isla_.empty() ? desde : baseIsla_ + int(isla_.size());
        // A set counted again has its positions anew: the key is looked
        // for again at them.
        if (!Encajar(std::min(desde, baseIsla_), hasta)) clave = -1;
        if (clave >= 0) return clave;
        if (!parcial_) return pos < int(ids_.size()) ? ids_[size_t(pos)] : -1;
        return IdParcial(pos);
    }
    const bool haciaCola = inicioCola - pos < pos - finCabeza;
    const int falta = inicioCola - finCabeza;
    const int cuantos =
        std::min(falta, haciaCola ? inicioCola - pos + Trozo : pos - finCabeza + Trozo);
    LeerExtremo(haciaCola, cuantos);
    if (cuantos == falta) {
        // Both ends meet: the whole list is known.
        ids_ = std::move(cabeza_);
        ids_.insert(ids_.end(), cola_.begin(), cola_.end());
        cabeza_.clear();
        cola_.clear();
        parcial_ = false;
        return ids_[size_t(pos)];
    }
    return IdParcial(pos);
}

qint64 TTable::ClaveLeida(int pos) const {
    if (pos < 0) return -1;
    if (!parcial_) return pos < int(ids_.size()) ? ids_[size_t(pos)] : -1;
    if (pos >= total_) return -1;
    if (pos < int(cabeza_.size())) return cabeza_[size_t(pos)];
    const int inicioCola = total_ - int(cola_.size());
    if (pos >= inicioCola) return cola_[size_t(pos - inicioCola)];
    if (pos >= baseIsla_ && pos < baseIsla_ + int(isla_.size()))
        return isla_[size_t(pos - baseIsla_)];
    return -1;
}

std::optional<QVariantList> TTable::ValoresDeOrden(qint64 id) {
    QStringList campos;
    for (const QString& n : indice_)
        campos << n;
    campos << QStringLiteral("Id");
    QSqlQuery& q = Conexion()->Ejecutar(QStringLiteral("SELECT %1 FROM %2 WHERE Id = ?")
                                            .arg(campos.join(QStringLiteral(", ")), tabla_),
                                        {id});
    QVariantList v;
    bool nulo = false;
    if (q.next())
        for (int i = 0; i < indice_.size(); ++i) {
            const QVariant x = Conexion()->ValorLeido(q, i);
            if (x.isNull()) nulo = true;
            v << x;
        }
    q.finish();
    if (nulo) return std::nullopt;
    return v;
}

std::vector<qint64> TTable::Vecinos(const QVariantList& v, qint64 id, bool adelante, int n) {
    std::vector<qint64> r;
    if (n <= 0) return r;
    QString orden = Orden();
    if (!adelante) {
        QStringList partes;
        for (const QString& p : orden.split(QStringLiteral(", ")))
            partes << p + QStringLiteral(" DESC");
        orden = partes.join(QStringLiteral(", "));
    }
    const QString mayor = adelante ? QStringLiteral(" > ?") : QStringLiteral(" < ?");
    // (a, b, Id) > (x, y, i) as its ordered parts: a = x AND b = y AND
    // Id > i, then a = x AND b > y, then a > x; each one seeks in the index.
    const int m = int(indice_.size());
    for (int k = m; k >= 0 && int(r.size()) < n; --k) {
        QStringList partes;
        QVariantList valores;
        for (int i = 0; i < k; ++i) {
            partes << Conexion()->ExprOrden(indice_[i], FieldByName(indice_[i])->DataType()) +
                          QStringLiteral(" = ?");
            valores << v[i];
        }
        if (k == m) {
            partes << QStringLiteral("Id") + mayor;
            valores << id;
        } else {
            partes << Conexion()->ExprOrden(indice_[k], FieldByName(indice_[k])->DataType()) +
                          mayor;
            valores << v[k];
        }
        QSqlQuery& q =
            Conexion()->Ejecutar(QStringLiteral("SELECT Id FROM %1 WHERE %2 ORDER BY %3 LIMIT %4")
                                     .arg(tabla_, partes.join(QStringLiteral(" AND ")), orden)
                                     .arg(n - int(r.size())),
                                 valores);
        while (q.next())
            r.push_back(q.value(0).toLongLong());
        q.finish();
    }
    return r;
}

// A letter's place in the Spanish alphabet as a fraction, from the first
// letters of a text: a rough place in a register ordered by it.
static double FraccionDeTexto(const QString& texto) {
    const QString d = texto.normalized(QString::NormalizationForm_D).toLower();
    double f = 0, escala = 1;
    int letras = 0;
    for (int i = 0; i < d.size() && letras < 3; ++i) {
        const QChar c = d[i];
        if (c < QLatin1Char('a') || c > QLatin1Char('z')) continue;
        int n = c.unicode() - 'a';
        const bool tilde = i + 1 < d.size() && d[i + 1] == QChar(0x0303);
        if (c == QLatin1Char('n') && tilde)
            n = 14; // ñ between n and o
        else if (n > 13)
            ++n;
        escala /= 27;
        f += n * escala;
        ++letras;
    }
    return letras ? f : 0.5;
}

int TTable::EstimarBase(const QVariantList& v) const {
    const int desde = int(cabeza_.size()) + 1;
    const int hasta = total_ - int(cola_.size()) - int(isla_.size()) - 1;
    if (hasta <= desde) return desde;
    double f = 0.5;
    if (!indice_.isEmpty() && EsTexto(0) && !v.isEmpty()) f = FraccionDeTexto(v[0].toString());
    return desde + int(f * (hasta - desde));
}

int TTable::ArmarIsla(qint64 id) {
    const std::optional<QVariantList> v = ValoresDeOrden(id);
    if (!v) {
        // A null in the order leaves no seek to make: the keys are read.
        CargarIds();
        return PosicionDeId(id);
    }
    if (v->isEmpty()) return -1; // deleted by another station
    constexpr int Lado = 64;     // a screen and more on each side
    for (int vuelta = 0;; ++vuelta) {
        std::vector<qint64> antes = Vecinos(*v, id, false, Lado);
        const std::vector<qint64> despues = Vecinos(*v, id, true, Lado);
        OlvidarIsla();
        isla_.assign(antes.rbegin(), antes.rend());
        isla_.push_back(id);
        isla_.insert(isla_.end(), despues.begin(), despues.end());
        islaDesdeElPrincipio_ = int(antes.size()) < Lado;
        islaHastaElFinal_ = int(despues.size()) < Lado;
        baseIsla_ = EstimarBase(*v);
        // A new island: no position moves with it.
        if (Encajar(baseIsla_, baseIsla_)) return PosicionSinLeer(id);
        // The count was older than the keys: it was read again, and the
        // island is made again on it. Changes that keep coming between
        // the two reads have the keys read.
        if (!parcial_) return PosicionDeId(id);
        if (vuelta > 0) {
            CargarIds();
            return PosicionDeId(id);
        }
    }
}

// The records before the island's first one, counted as the order's
// parts like Vecinos seeks them. Counting walks the index up to there, so
// only RecNo asks for it: lists and walks go by the estimated place.
void TTable::HacerExacta(int pos) {
    // A count found older than the keys makes a new island around the
    // current record, which is then counted in its turn.
    for (int vuelta = 0; vuelta < 2; ++vuelta, pos = PosicionSinUbicar()) {
        if (!SoloExtremos() || isla_.empty() || islaExacta_) return;
        if (pos < baseIsla_ || pos >= baseIsla_ + int(isla_.size())) return;
        const std::optional<QVariantList> v = ValoresDeOrden(isla_.front());
        if (!v || v->isEmpty()) return;
        const int m = int(indice_.size());
        qint64 antes = 0;
        for (int k = m; k >= 0; --k) {
            QStringList partes;
            QVariantList valores;
            for (int i = 0; i < k; ++i) {
                partes << Conexion()->ExprOrden(indice_[i], FieldByName(indice_[i])->DataType()) +
                              QStringLiteral(" = ?");
                valores << (*v)[i];
            }
            if (k == m) {
                partes << QStringLiteral("Id < ?");
                valores << isla_.front();
            } else {
                partes << Conexion()->ExprOrden(indice_[k], FieldByName(indice_[k])->DataType()) +
                              QStringLiteral(" < ?");
                valores << (*v)[k];
            }
            QSqlQuery& q =
                Conexion()->Ejecutar(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2")
                                         .arg(tabla_, partes.join(QStringLiteral(" AND "))),
                                     valores);
            if (q.next()) antes += q.value(0).toLongLong();
            q.finish();
        }
        islaExacta_ = true;
        if (Encajar(baseIsla_, baseIsla_ + int(isla_.size()), int(antes))) return;
    }
}

// A step of n from a record on the island counts from that record: the
// island is read as far as the step reaches, and where that runs into an
// end the island takes its exact place first (moving the current record),
// so a step past the end stops at the last record, as in a list read whole.
void TTable::Alcanzar(int pos, int n) {
    if (!SoloExtremos() || isla_.empty()) return;
    const int fin = baseIsla_ + int(isla_.size());
    if (pos < baseIsla_ || pos >= fin) return;
    const int destino = pos + n;
    if (destino >= baseIsla_ && destino < fin) return;
    const int desde = baseIsla_;
    // A page more than the step: the next steps of a walk find their keys.
    constexpr int Trozo = 256;
    if (n > 0)
        ExtenderIsla(true, destino - fin + 1 + Trozo);
    else
        ExtenderIsla(false, baseIsla_ - destino + Trozo);
    if (!parcial_) return; // read whole: positions are exact
    Encajar(std::min(desde, baseIsla_), isla_.empty() ? fin : baseIsla_ + int(isla_.size()));
}

void TTable::ExtenderIsla(bool adelante, int n) {
    if ((adelante && islaHastaElFinal_) || (!adelante && islaDesdeElPrincipio_)) return;
    const qint64 borde = adelante ? isla_.back() : isla_.front();
    const std::optional<QVariantList> v = ValoresDeOrden(borde);
    if (!v || v->isEmpty()) {
        // The edge record is gone (or has a null in the order): the set is
        // read again as it is now.
        CargarIds();
        return;
    }
    const std::vector<qint64> k = Vecinos(*v, borde, adelante, n);
    if (adelante) {
        isla_.insert(isla_.end(), k.begin(), k.end());
        islaHastaElFinal_ = int(k.size()) < n;
    } else {
        isla_.insert(isla_.begin(), k.rbegin(), k.rend());
        baseIsla_ -= int(k.size());
        islaDesdeElPrincipio_ = int(k.size()) < n;
    }
}

bool TTable::Encajar(int desde, int hasta, std::optional<int> contada) {
    if (isla_.empty()) return true;
    const int cabeza = int(cabeza_.size()), cola = int(cola_.size());
    const int inicioCola = total_ - cola;
    const int largo = int(isla_.size());
    int base = contada ? *contada : baseIsla_;
    bool conCabeza = false, conCola = false;
    if (islaDesdeElPrincipio_) {
        base = 0;
        conCabeza = true;
    } else if (cabeza > 0) {
        const auto j = std::find(cabeza_.begin(), cabeza_.end(), isla_.front());
        if (j != cabeza_.end()) {
            base = int(j - cabeza_.begin());
            conCabeza = true;
        } else {
            const auto k = std::find(isla_.begin(), isla_.end(), cabeza_.back());
            if (k != isla_.end()) {
                base = cabeza - 1 - int(k - isla_.begin());
                conCabeza = true;
            }
        }
    }
    if (!conCabeza) {
        if (islaHastaElFinal_) {
            base = total_ - largo;
            conCola = true;
        } else if (cola > 0) {
            const auto j = std::find(cola_.begin(), cola_.end(), isla_.back());
            if (j != cola_.end()) {
                base = inicioCola + int(j - cola_.begin()) - largo + 1;
                conCola = true;
            } else {
                const auto k = std::find(isla_.begin(), isla_.end(), cola_.front());
                if (k != isla_.end()) {
                    base = inicioCola - int(k - isla_.begin());
                    conCola = true;
                }
            }
        }
    }
    if (!conCabeza && !conCola) {
        // Not met: at least one unread record lies on each side.
        const int minimo = cabeza + 1, maximo = inicioCola - largo - 1;
        if (maximo < minimo || (islaExacta_ && (base < cabeza || base + largo > inicioCola)))
            return Recontar(desde, hasta);
        if (!islaExacta_) base = std::clamp(base, minimo, maximo);
    } else {
        // Met: the island must lie within the count, reach its last
        // place when it reached the table's end, and hold the same keys
        // as the end where the two overlap.
        bool acuerdo =
            base >= 0 && base + largo <= total_ && (!islaHastaElFinal_ || base + largo == total_);
        for (int p = base; acuerdo && p < base + largo; ++p) {
            const qint64 k = isla_[size_t(p - base)];
            if (p < cabeza) acuerdo = cabeza_[size_t(p)] == k;
            if (acuerdo && p >= inicioCola) acuerdo = cola_[size_t(p - inicioCola)] == k;
        }
        if (!acuerdo) return Recontar(desde, hasta);
    }
    CorrerPosiciones(desde, hasta, base - baseIsla_);
    baseIsla_ = base;
    if (conCabeza) {
        // The island continues the head (or runs through it).
        if (base + largo > cabeza) {
            cabeza_.resize(size_t(base));
            cabeza_.insert(cabeza_.end(), isla_.begin(), isla_.end());
        }
        OlvidarIsla();
    } else if (conCola) {
        if (base < inicioCola) {
            std::vector<qint64> nueva(isla_.begin(), isla_.end());
            const int resto = total_ - (base + largo); // tail keys after the island
            if (resto > 0) nueva.insert(nueva.end(), cola_.end() - resto, cola_.end());
            cola_ = std::move(nueva);
        }
        OlvidarIsla();
    }
    if (int(cabeza_.size()) + int(cola_.size()) >= total_) {
        // Both ends meet: the whole list is known.
        const size_t doble = cabeza_.size() + cola_.size() - size_t(total_);
        if (doble > cola_.size() || cabeza_.size() > size_t(total_) ||
            !std::equal(cola_.begin(), cola_.begin() + qsizetype(doble),
                        cabeza_.end() - qsizetype(doble)))
            return Recontar(desde, hasta);
        ids_ = std::move(cabeza_);
        ids_.insert(ids_.end(), cola_.begin() + qsizetype(doble), cola_.end());
        cabeza_.clear();
        cola_.clear();
        OlvidarIsla();
        parcial_ = false;
        OlvidarPosiciones();
    }
    return true;
}

bool TTable::Recontar(int desde, int hasta) {
    const int p = PosicionSinUbicar();
    const int i = p - baseIsla_;
    const qint64 actual =
        p >= desde && p < hasta && i >= 0 && i < int(isla_.size()) ? isla_[size_t(i)] : -1;
    if (recontando_) {
        // Again while placing the current record on the new count: the
        // keys are read as they are now.
        CargarIds();
    } else {
        recontando_ = true;
        struct TFin {
            bool& b;
            ~TFin() { b = false; }
        } fin{recontando_};
        Contar();
    }
    if (actual >= 0) {
        const int nueva = parcial_ ? ArmarIsla(actual) : PosicionDeId(actual);
        if (nueva >= 0) CorrerPosiciones(p, p + 1, nueva - p);
    }
    return false;
}

void TTable::HacerMapaDePosiciones() const {
    cambios_.clear();
    posiciones_.clear();
    lugarPorId_.clear();
    posicionesAlDia_ = true;
    if (ids_.empty()) return;
    const auto [menor, mayor] = std::minmax_element(ids_.begin(), ids_.end());
    const qint64 rango = *mayor - *menor + 1;
    if (rango <= qint64(ids_.size()) * 4 + 1024) {
        idMinimo_ = *menor;
        lugarPorId_.assign(size_t(rango), -1);
        for (size_t i = 0; i < ids_.size(); ++i)
            lugarPorId_[size_t(ids_[i] - idMinimo_)] = int(i);
        return;
    }
    posiciones_.reserve(qsizetype(ids_.size()));
    for (size_t i = 0; i < ids_.size(); ++i)
        posiciones_.insert(ids_[i], int(i));
}

int TTable::PosicionDeId(qint64 id) const {
    // A search in a register nobody looked at yet counts it first, as
    // showing it would: the record is then placed between its ends.
    if (pendiente_ && !FiltroActivo()) const_cast<TTable*>(this)->Contar();
    if (SoloExtremos()) {
        // A record between the ends is placed by a few seeks, never by
        // reading every key.
        const int p = PosicionSinLeer(id);
        return p >= 0 ? p : const_cast<TTable*>(this)->ArmarIsla(id);
    }
    Asegurar();
    // Replaying changes costs a few nanoseconds each; after this many since
    // the keys were read, the map is made again.
    constexpr size_t LimiteCambios = 4096;
    if (!posicionesAlDia_ || cambios_.size() > LimiteCambios) HacerMapaDePosiciones();
    int p = -1;
    if (!lugarPorId_.empty()) {
        const qint64 i = id - idMinimo_;
        if (i >= 0 && i < qint64(lugarPorId_.size())) p = lugarPorId_[size_t(i)];
    } else {
        p = posiciones_.value(id, -1);
    }
    for (const TCambioDeLugar& c : cambios_) {
        if (c.id == id) {
            p = c.puesto;
            continue;
        }
        if (p < 0) continue;
        if (c.quitado >= 0 && p > c.quitado) --p;
        if (c.puesto >= 0 && p >= c.puesto) ++p;
    }
    return p;
}

// The master's linked values as the detail's SQL compares them; a master
// without a current record gives nulls, which match nothing.
QVariantList TTable::ValoresDelMaestro() const {
    QVariantList r;
    const TDataSet* m = master_ ? master_->DataSet() : nullptr;
    const bool conRegistro =
        m && m->Active() && (m->PosicionActual() >= 0 || m->State() == TEstado::Insercion);
    for (int i = 0; i < camposMaestro_.size(); ++i) {
        const TField* f = conRegistro ? m->FindField(camposMaestro_[i]) : nullptr;
        const QVariant v = f ? f->Value() : QVariant();
        r << (i < indice_.size() ? Conexion()->ValorParaSql(v, FieldByName(indice_[i])->DataType())
                                 : v);
    }
    return r;
}

// Opening only notes the conditions: the keys are read at first use.
void TTable::AbrirConjunto() {
    parcial_ = false;
    cabeza_.clear();
    cola_.clear();
    OlvidarIsla();
    ids_.clear();
    cache_.Vaciar();
    OlvidarPosiciones();
    pendiente_ = true;
}

void TTable::CerrarConjunto() {
    pendiente_ = false;
    parcial_ = false;
    cabeza_.clear();
    cola_.clear();
    OlvidarIsla();
    ids_.clear();
    cache_.Vaciar();
    OlvidarPosiciones();
}

void TTable::RecargarConjunto() {
    AbrirConjunto();
    // A whole table is counted again and read by its ends as it is shown;
    // the record to stay on is then placed by seeks (an island), never by
    // reading every key.
    if (!conRango_ && !master_ && !FiltroActivo())
        Contar();
    else
        CargarIds();
    CambioDeConjunto();
}

void TTable::RecordarFila(qint64 id, const TRegistro& datos) {
    if (PosicionSinLeer(id) >= 0) cache_.Guardar(id, datos.mid(0, CantidadDatos()));
}

void TTable::Reubicar() {
    DejarEdicionAntesDeMover();
    const TBookmark b = GetBookmark();
    RecargarConjunto();
    const int p = b.Valido() ? PosicionDeId(b.Id) : -1;
    IrA(p >= 0 ? p : 0);
}

TRegistro TTable::LeerFila(int pos) {
    const qint64 id = IdEn(pos);
    if (const TRegistro* r = cache_.Buscar(id)) return *r;
    // One page around the asked row, with a statement of fixed shape so it
    // is prepared once. Of a list read by its ends, only keys already read.
    // Reading the key may have moved an island: the page is taken around
    // where the key stands now.
    pos = std::max(0, PosicionSinLeer(id));
    const int desde = std::max(0, pos - TamanoPagina / 4);
    QVariantList claves;
    for (int i = desde; i < desde + TamanoPagina; ++i)
        claves << ClaveLeida(i);
    QSqlQuery& q = Conexion()->Ejecutar(
        QStringLiteral("SELECT Id, %1 FROM %2 WHERE Id IN (%3)")
            .arg(columnas_, tabla_,
                 QStringList(TamanoPagina, QStringLiteral("?")).join(QLatin1Char(','))),
        claves);
    cache_.HacerLugar(TamanoPagina);
    while (q.next())
        cache_.Guardar(q.value(0).toLongLong(), LeerDeConsulta(q, 1));
    q.finish();
    if (const TRegistro* r = cache_.Buscar(id)) return *r;
    // Deleted by another station since the set was read: shown empty until
    // the next refresh.
    return TRegistro(CantidadDatos());
}

TRegistro TTable::ReleerRegistro(qint64 id) {
    TRegistro r = LeerDe(tabla_, id);
    if (r.isEmpty())
        cache_.Quitar(id);
    else
        cache_.Guardar(id, r);
    return r;
}

qint64 TTable::InsertarRegistro(const TRegistro& r) {
    return InsertarEn(tabla_, r);
}

void TTable::ActualizarRegistro(qint64 id, const TRegistro& r) {
    cache_.Quitar(id);
    ActualizarEn(tabla_, id, r);
}

void TTable::BorrarRegistro(qint64 id) {
    cache_.Quitar(id);
    BorrarDe(tabla_, id);
}

qint64 TTable::BuscarVisible(const QString& condicion, const QVariantList& valores) {
    const Condicion c = Restricciones();
    QString donde = condicion;
    if (!c.sql.isEmpty()) donde = c.sql + QStringLiteral(" AND ") + condicion;
    QVariantList todos = c.valores;
    todos << valores;
    // Without a filter the first match is the answer; a server engine would
    // otherwise send every row after it.
    QSqlQuery& q = Conexion()->Ejecutar(
        QStringLiteral("SELECT Id FROM %1 WHERE %2 ORDER BY %3%4")
            .arg(tabla_, donde, Orden(), FiltroActivo() ? QString() : QStringLiteral(" LIMIT 1")),
        todos);
    qint64 hallado = -1;
    while (q.next()) {
        const qint64 id = q.value(0).toLongLong();
        // Under a filter the first match may be hidden: the next one may not be.
        if (!FiltroActivo() || PosicionDeId(id) >= 0) {
            hallado = id;
            break;
        }
    }
    q.finish();
    return hallado;
}

bool TTable::FindKey(const QVariantList& valores) {
    ComprobarActivo();
    if (valores.isEmpty()) return false;
    const QVariantList v = ValoresClave(valores);
    // A record in edit is posted before the search: the post may move it to
    // or away from the key sought.
    DejarEdicionAntesDeMover();
    QStringList partes;
    for (int i = 0; i < v.size(); ++i)
        partes << Conexion()->ExprOrden(indice_[i], FieldByName(indice_[i])->DataType()) +
                      QStringLiteral(" = ?");
    const qint64 id = BuscarVisible(partes.join(QStringLiteral(" AND ")), v);
    const int p = id >= 0 ? PosicionDeId(id) : -1;
    if (p < 0) return false;
    IrA(p);
    return true;
}

void TTable::FindNearest(const QVariantList& valores) {
    ComprobarActivo();
    QVariantList v = ValoresClave(valores);
    // An empty text is the lowest value of its field and the values after
    // it still count (", Zoe" finds Zoe among the patients without a
    // surname). A missing value of another type has no lowest value to
    // write: the values after it add nothing.
    for (int i = 0; i < v.size(); ++i) {
        if (v[i].isNull() && EsTexto(i)) v[i] = QString();
        if (v[i].isNull()) {
            v = v.mid(0, i);
            break;
        }
    }
    while (!v.isEmpty() && v.constLast().typeId() == QMetaType::QString &&
           v.constLast().toString().isEmpty())
        v.removeLast(); // an empty tail bounds nothing
    if (v.isEmpty()) {
        First();
        return;
    }
    DejarEdicionAntesDeMover();
    // (a, b) >= (x, y) is searched as its ordered parts, (a = x AND b >= y)
    // and then a > x: each is a seek in the index, where the row value, even
    // with a bound on a, walks every record of surname x before y.
    qint64 id = -1;
    for (int k = int(v.size()); k >= 1 && id < 0; --k) {
        QStringList partes;
        QVariantList valores;
        for (int i = 0; i < k; ++i) {
            const QString op = i < k - 1            ? QStringLiteral(" = ?")
                               : k == int(v.size()) ? QStringLiteral(" >= ?")
                                                    : QStringLiteral(" > ?");
            partes << Conexion()->ExprOrden(indice_[i], FieldByName(indice_[i])->DataType()) + op;
            valores << v[i];
        }
        id = BuscarVisible(partes.join(QStringLiteral(" AND ")), valores);
    }
    const int p = id >= 0 ? PosicionDeId(id) : -1;
    IrA(p >= 0 ? p : Cantidad() - 1);
}

void TTable::SetRange(const QVariantList& desde, const QVariantList& hasta) {
    ComprobarActivo();
    DejarEdicionAntesDeMover();
    const QVariantList desdeAntes = desde_, hastaAntes = hasta_;
    const bool conRangoAntes = conRango_;
    desde_ = ValoresClave(desde);
    hasta_ = ValoresClave(hasta);
    conRango_ = !desde_.isEmpty() && !hasta_.isEmpty();
    try {
        RecargarConjunto();
        IrA(0);
    } catch (const EErrorDeDatos&) {
        // A range the database refused must not stay behind, making every
        // later read fail the same way.
        desde_ = desdeAntes;
        hasta_ = hastaAntes;
        conRango_ = conRangoAntes;
        RecargarConjunto();
        IrA(0);
        throw;
    }
}

void TTable::CancelRange() {
    if (!conRango_) return;
    conRango_ = false;
    desde_.clear();
    hasta_.clear();
    if (Active()) Reubicar();
}

void TTable::SetMasterFields(const QString& campos) {
    camposMaestro_ = campos.split(QLatin1Char(';'), Qt::SkipEmptyParts);
    if (Active() && master_) Reubicar();
}

void TTable::SetMasterSource(TDataSource* master) {
    if (master_ == master) return;
    disconnect(enlaceMaestro_);
    master_ = master;
    if (master_)
        enlaceMaestro_ = connect(master_, &TDataSource::DataChange, this, [this](TField* campo) {
            if (!campo) MaestroCambio();
        });
    if (Active()) {
        DejarEdicionAntesDeMover();
        RecargarConjunto();
        IrA(0);
    }
}

void TTable::MaestroCambio() {
    // Keys not read yet: the first use reads the master's record then.
    if (!Active() || !master_ || pendiente_) return;
    const QVariantList antes = valoresMaestro_;
    const QVariantList ahora = ValoresDelMaestro();
    if (ahora == antes && !ids_.empty()) return;
    if (State() != TEstado::Navegacion) {
        if (Modified())
            Post();
        else
            Cancel();
    }
    RecargarConjunto();
    IrA(0);
}

// A large register must not be read again for each post: the written record
// is put in its place by a binary search whose comparisons the database
// makes, in the same order as its ORDER BY. Ranged, linked and filtered sets
// are small and are simply read again, which also applies their conditions.
int TTable::PosicionTrasGrabar(qint64 id, const TRegistro& datos, const TRegistro* antes) {
    bool mismaClave = antes != nullptr;
    for (const QString& n : indice_) {
        const int i = FieldByName(n)->Indice();
        if (antes && (*antes)[i] != datos[i]) mismaClave = false;
    }
    if (SoloExtremos()) return PosicionEnExtremos(id, datos, mismaClave);
    if (!SinRestricciones()) return TDataSet::PosicionTrasGrabar(id, datos, antes);
    // A large register read whole (a list scrolled from end to end) keeps
    // only its ends after a post that moves a record: moving a key inside
    // the whole list costs its length, the ends and an island around the
    // record a few seeks.
    constexpr size_t LimiteEntero = 1 << 16;
    if (!mismaClave && ids_.size() > LimiteEntero) {
        constexpr size_t Extremo = 256;
        total_ = int(ids_.size());
        cabeza_.assign(ids_.begin(), ids_.begin() + Extremo);
        cola_.assign(ids_.end() - Extremo, ids_.end());
        std::vector<qint64>().swap(ids_);
        OlvidarPosiciones();
        OlvidarIsla();
        parcial_ = true;
        return PosicionEnExtremos(id, datos, false);
    }
    const QVariantList claves = ClavesDeOrden(datos);
    if (claves.isEmpty()) return TDataSet::PosicionTrasGrabar(id, datos, antes);
    const int viejo = antes ? PosicionDeId(id) : -1;
    if (mismaClave && viejo >= 0) {
        cache_.Guardar(id, datos);
        return viejo;
    }
    if (viejo >= 0) ids_.erase(ids_.begin() + viejo);
    const std::optional<size_t> lugar = LugarEnOrden(claves, id);
    if (!lugar) return TDataSet::PosicionTrasGrabar(id, datos, antes);
    ids_.insert(ids_.begin() + qsizetype(*lugar), id);
    if (posicionesAlDia_) cambios_.push_back({id, viejo, int(*lugar)});
    cache_.Guardar(id, datos);
    CambioDeConjunto();
    return int(*lugar);
}

QVariantList TTable::ClavesDeOrden(const TRegistro& datos) const {
    QVariantList claves;
    for (const QString& n : indice_) {
        const TField* f = FieldByName(n);
        const QVariant& v = datos[f->Indice()];
        if (v.isNull()) return {};
        claves << Conexion()->ValorParaSql(v, f->DataType());
    }
    return claves;
}

std::optional<size_t> TTable::LugarEnOrden(const QVariantList& claves, qint64 id) {
    size_t desde = 0, hasta = ids_.size();
    while (desde < hasta) {
        const size_t medio = desde + (hasta - desde) / 2;
        const std::optional<bool> antesQue = VaAntes(ids_[medio], claves, id);
        if (!antesQue) return std::nullopt;
        if (*antesQue)
            desde = medio + 1;
        else
            hasta = medio;
    }
    return desde;
}

std::optional<bool> TTable::VaAntes(qint64 id, const QVariantList& claves, qint64 idNuevo) {
    // The order's own expressions, Id last, so the answer is the ORDER BY's.
    const QString izquierda = QLatin1Char('(') + Orden() + QLatin1Char(')');
    const QString derecha = Marcadores(int(indice_.size()) + 1);
    QVariantList valores = claves;
    valores << idNuevo;
    valores << claves;
    valores << idNuevo;
    valores << id;
    QSqlQuery& q = Conexion()->Ejecutar(
        QStringLiteral(
            "SELECT CASE WHEN %1 < %2 THEN 1 WHEN %1 > %2 THEN 0 END FROM %3 WHERE Id = ?")
            .arg(izquierda, derecha, tabla_),
        valores);
    std::optional<bool> r;
    if (q.next() && !q.value(0).isNull()) r = q.value(0).toInt() == 1;
    q.finish();
    return r;
}

// The cash book entered by its last movement, the register by its first
// screen: a post there reads the ends again instead of every key. The
// written record is looked for among them and, when it went past them, one
// page further from each end (a new patient at the very end of a register
// seen from its first screen); only a record that landed farther inside
// makes the set be read whole, as a look-up there would.
int TTable::PosicionEnExtremos(qint64 id, const TRegistro& datos, bool mismaClave) {
    int p = PosicionSinLeer(id);
    if (!mismaClave || p < 0) {
        ReleerExtremos(PosicionSinUbicar(), 1);
        p = PosicionSinLeer(id);
        // Elsewhere, an island around it: next to an end (a new movement
        // at the end of the book) it joins that end at its exact place.
        // Reading a page further from each end instead made the ends grow
        // by a page at every such post.
        if (p < 0 && parcial_) p = PosicionDeId(id);
        CambioDeConjunto();
    }
    if (p >= 0) cache_.Guardar(id, datos.mid(0, CantidadDatos()));
    return p;
}

void TTable::QuitarFila(int pos, qint64 id) {
    if (SoloExtremos() && pos >= baseIsla_ && pos < baseIsla_ + int(isla_.size()) &&
        isla_[size_t(pos - baseIsla_)] == id) {
        // Out of the island: the records after it move up by one, the
        // current position then shows the next one.
        isla_.erase(isla_.begin() + (pos - baseIsla_));
        --total_;
        cache_.Quitar(id);
        if (isla_.empty()) OlvidarIsla();
        CambioDeConjunto();
        return;
    }
    if (SoloExtremos()) {
        // Each end still reaches the place the record left.
        ReleerExtremos(pos, 1);
        CambioDeConjunto();
        return;
    }
    if (!SinRestricciones() || pos < 0 || pos >= int(ids_.size()) || ids_[size_t(pos)] != id) {
        TDataSet::QuitarFila(pos, id);
        return;
    }
    ids_.erase(ids_.begin() + pos);
    if (posicionesAlDia_) cambios_.push_back({id, pos, -1});
    cache_.Quitar(id);
    CambioDeConjunto();
}

// --- Other stations' changes ---------------------------------------------
// A small set (a day, a patient's details, a filtered list) is simply read
// again, which also applies its conditions to what changed. A large
// register costs what the changes touch: a record placed by the same binary
// search as a post, or, for a set read only at its ends, those ends read
// again as far as they had been read.

bool TTable::AplicarCambios(const TCambios& cambios) {
    if (pendiente_) return false; // nothing read yet: the first use reads it as it is
    bool todo = false;
    for (const TCambio& c : cambios) {
        if (c.Tipo == '*') todo = true;
        cache_.Quitar(c.Clave);
    }
    if (todo) cache_.Vaciar();
    if (conRango_ || master_ || FiltroActivo()) {
        CargarIds();
        return true;
    }
    // Each change moves the current record by one place at most: the keys
    // read again reach that far past it, so that it is found among them.
    const int holgura = int(cambios.size()) + 1;
    const int pos = PosicionSinUbicar();
    if (parcial_) {
        const qint64 actual = pos >= baseIsla_ && pos < baseIsla_ + int(isla_.size())
                                  ? isla_[size_t(pos - baseIsla_)]
                                  : -1;
        ReleerExtremos(pos, holgura);
        // The current record stood on an island, which the ends read again
        // do not hold: a new one is made around it, if it is still there.
        if (actual >= 0 && SoloExtremos() && PosicionSinLeer(actual) < 0) ArmarIsla(actual);
        return true;
    }
    // The keys from the nearer end as far as the current record and a page
    // past it: what the list is likely to show again.
    const int total = int(ids_.size());
    const auto releer = [&] {
        constexpr int Margen = 256;
        if (pos < total / 2)
            ReleerPaginas(std::max(0, pos) + Margen + holgura, 0);
        else
            ReleerPaginas(0, total - pos + Margen + holgura);
    };
    // Each change placed costs a few look-ups per doubling of the set;
    // past this many at once, reading the ends again costs less.
    constexpr int LimiteDeUnoEnUno = 32;
    if (todo || cambios.size() > LimiteDeUnoEnUno) {
        releer();
        return true;
    }
    if (!UbicarCambios(cambios)) releer();
    return true;
}

// The records a batch names are all taken out before any is placed. What
// stays are records the batch left alone, each where its values put it,
// so every comparison of the binary search is between values that agree
// with their places. Placed one by one where they stood, a record of the
// batch still at its old place but with its new values misleads the
// search of another (two renames in one transaction, "d" to "a0" and "g"
// to "bz", left "bz" after "c").
//
// A notice can come a batch late: a record another station changed after
// this batch was written stands at its old place with its new values. A
// comparison with it may be wrong, but its notice is on its way and takes
// it out and places it again. So each pair of neighbours this leaves is
// one the database answered in order, or one with such a record in it:
// the neighbours a record is placed between are both compared with it,
// and two records that end up side by side where taken-out ones stood are
// compared with each other. Once every notice is in, every pair is in
// order, which is the order a fresh read gives. A pair found out of order
// (a record misplaced against a late one) has the ends read again.
bool TTable::UbicarCambios(const TCambios& cambios) {
    struct TPorUbicar {
        qint64 id;
        TRegistro datos;
        QVariantList claves;
        int pista; // where it stood, among the records that stay; -1 when new
    };
    std::vector<qint64> claves;
    for (const TCambio& c : cambios)
        if (std::find(claves.begin(), claves.end(), c.Clave) == claves.end())
            claves.push_back(c.Clave);
    // Where each record stands now, and what it holds: a record written
    // twice, or added and deleted, is read once as it ends.
    std::vector<std::pair<int, qint64>> quitar; // (position, key)
    std::vector<TPorUbicar> porUbicar;
    for (const qint64 id : claves) {
        const int viejo = PosicionDeId(id);
        if (viejo >= 0) quitar.emplace_back(viejo, id);
        TRegistro datos = LeerDe(tabla_, id);
        if (datos.isEmpty()) continue;
        QVariantList orden = ClavesDeOrden(datos);
        // A null in the order leaves a record's place uncertain.
        if (orden.isEmpty()) return false;
        porUbicar.push_back({id, std::move(datos), std::move(orden), viejo});
    }
    std::sort(quitar.begin(), quitar.end());
    // The hint: the place among the records that stay.
    for (TPorUbicar& p : porUbicar) {
        if (p.pista < 0) continue;
        const auto antes =
            std::lower_bound(quitar.begin(), quitar.end(), std::make_pair(p.pista, qint64(-1)));
        p.pista -= int(antes - quitar.begin());
    }
    // The neighbours each taken-out record leaves side by side, as keys:
    // a record placed between them later separates them again.
    std::vector<std::pair<qint64, qint64>> vecinos;
    for (auto q = quitar.begin(); q != quitar.end(); ++q) {
        auto fin = q;
        while (fin + 1 != quitar.end() && (fin + 1)->first == fin->first + 1)
            ++fin;
        const size_t antes = size_t(q->first), despues = size_t(fin->first) + 1;
        if (antes > 0 && despues < ids_.size())
            vecinos.emplace_back(ids_[antes - 1], ids_[despues]);
        q = fin;
    }
    // Out from the last place to the first, so each noted place stays true
    // for the map's replay.
    for (auto q = quitar.rbegin(); q != quitar.rend(); ++q) {
        ids_.erase(ids_.begin() + q->first);
        if (posicionesAlDia_) cambios_.push_back({q->second, q->first, -1});
    }
    for (size_t k = 0; k < porUbicar.size(); ++k) {
        const TPorUbicar& p = porUbicar[k];
        std::optional<size_t> lugar;
        if (p.pista >= 0) {
            // Most changes leave the order alone: two look-ups at the
            // neighbours of its old place.
            const size_t h = size_t(p.pista);
            const bool trasAnterior =
                h == 0 || VaAntes(ids_[h - 1], p.claves, p.id) == std::optional<bool>(true);
            const bool anteSiguiente =
                trasAnterior && (h == ids_.size() ||
                                 VaAntes(ids_[h], p.claves, p.id) == std::optional<bool>(false));
            if (trasAnterior && anteSiguiente) lugar = h;
        }
        if (!lugar) lugar = LugarEnOrden(p.claves, p.id);
        if (!lugar) return false;
        ids_.insert(ids_.begin() + qsizetype(*lugar), p.id);
        if (posicionesAlDia_) cambios_.push_back({p.id, -1, int(*lugar)});
        cache_.Guardar(p.id, p.datos);
        for (size_t j = k + 1; j < porUbicar.size(); ++j)
            if (porUbicar[j].pista >= int(*lugar)) ++porUbicar[j].pista;
    }
    for (const auto& [a, b] : vecinos) {
        const int pa = PosicionDeId(a);
        if (pa < 0 || PosicionDeId(b) != pa + 1) continue;
        if (EnOrden(a, b) != std::optional<bool>(true)) return false;
    }
    return true;
}

std::optional<bool> TTable::EnOrden(qint64 a, qint64 b) {
    QStringList izquierda, derecha;
    for (const QString& n : indice_) {
        const TTipoCampo tipo = FieldByName(n)->DataType();
        izquierda << Conexion()->ExprOrden(QStringLiteral("a.") + n, tipo);
        derecha << Conexion()->ExprOrden(QStringLiteral("b.") + n, tipo);
    }
    izquierda << QStringLiteral("a.Id");
    derecha << QStringLiteral("b.Id");
    const QString i = QLatin1Char('(') + izquierda.join(QStringLiteral(", ")) + QLatin1Char(')');
    const QString d = QLatin1Char('(') + derecha.join(QStringLiteral(", ")) + QLatin1Char(')');
    QSqlQuery& q = Conexion()->Ejecutar(
        QStringLiteral("SELECT CASE WHEN %1 < %2 THEN 1 WHEN %1 > %2 THEN 0 END FROM %3 a, %3 b "
                       "WHERE a.Id = ? AND b.Id = ?")
            .arg(i, d, tabla_),
        {a, b});
    std::optional<bool> r;
    if (q.next() && !q.value(0).isNull()) r = q.value(0).toInt() == 1;
    q.finish();
    return r;
}

void TTable::ReleerPaginas(int cabeza, int cola) {
    Contar();
    if (cabeza + cola >= total_) {
        // The whole set was read before: it stays small enough to read again.
        CargarIds();
        return;
    }
    if (cabeza > 0) LeerExtremo(false, cabeza);
    if (cola > 0) LeerExtremo(true, cola);
}

void TTable::ReleerExtremos(int pos, int holgura) {
    int cabeza = int(cabeza_.size()), cola = int(cola_.size());
    if (pos >= 0 && pos < cabeza)
        cabeza = std::max(cabeza, pos + 1) + holgura;
    else if (pos >= 0 && pos >= total_ - cola)
        cola = std::max(cola, total_ - pos) + holgura;
    ReleerPaginas(cabeza, cola);
}

int TTable::PosicionSinLeer(qint64 id) const {
    if (pendiente_) return -1;
    if (!parcial_) return PosicionDeId(id);
    const auto c = std::find(cabeza_.begin(), cabeza_.end(), id);
    if (c != cabeza_.end()) return int(c - cabeza_.begin());
    const auto k = std::find(cola_.begin(), cola_.end(), id);
    if (k != cola_.end()) return total_ - int(cola_.size()) + int(k - cola_.begin());
    const auto i = std::find(isla_.begin(), isla_.end(), id);
    if (i != isla_.end()) return baseIsla_ + int(i - isla_.begin());
    return -1;
}
