#pragma once
// A table read in the order of its index fields, restricted by a range and a
// master link, with the client filter on top. Only the surrogate keys of the
// visible records are held; rows are fetched in pages as they are needed,
// and look-ups go to indexed SQL.
#include "CacheDeFilas.h"
#include "DataSet.h"

#include <QHash>
#include <QSqlQuery>
#include <optional>

class TDataSource;

class TTable : public TDataSet {
    Q_OBJECT
public:
    TTable(TConexion* c, const QString& tabla, QObject* padre = nullptr);

    const QString& TableName() const { return tabla_; }
    // Adds calculated and lookup fields to the table's own.
    void AgregarCampos(const QVector<TDefCampo>& extra);

    QString IndexFieldNames() const { return indice_.join(QLatin1Char(';')); }
    void SetIndexFieldNames(const QString& campos);

    bool FindKey(const QVariantList& valores);
    void FindNearest(const QVariantList& valores);
    void SetRange(const QVariantList& desde, const QVariantList& hasta);
    void CancelRange();

    // The detail shows the records whose leading index fields equal the
    // master's fields named here; a null source removes the link.
    void SetMasterSource(TDataSource* master);
    TDataSource* MasterSource() const { return master_; }
    void SetMasterFields(const QString& campos);
    QString MasterFields() const { return camposMaestro_.join(QLatin1Char(';')); }

protected:
    void AbrirConjunto() override;
    void CerrarConjunto() override;
    int Cantidad() const override {
        if (pendiente_ && !FiltroActivo()) const_cast<TTable*>(this)->Contar();
        if (parcial_) return total_;
        Asegurar();
        return int(ids_.size());
    }
    qint64 IdEn(int pos) const override {
        if (parcial_) return const_cast<TTable*>(this)->IdParcial(pos);
        Asegurar();
        return ids_[size_t(pos)];
    }
    int PosicionDeId(qint64 id) const override;
    TRegistro LeerFila(int pos) override;
    TRegistro ReleerRegistro(qint64 id) override;
    qint64 InsertarRegistro(const TRegistro& r) override;
    void ActualizarRegistro(qint64 id, const TRegistro& r) override;
    void BorrarRegistro(qint64 id) override;
    QString TablaDeBloqueo() const override { return tabla_; }
    void RecargarConjunto() override;
    void FilaCambiada(qint64 id) override { cache_.Quitar(id); }
    void RecordarFila(qint64 id, const TRegistro& datos) override;
    int PosicionTrasGrabar(qint64 id, const TRegistro& datos, const TRegistro* antes) override;
    void QuitarFila(int pos, qint64 id) override;
    bool AplicarCambios(const TCambios& cambios) override;
    int PosicionSinLeer(qint64 id) const override;
    void HacerExacta(int pos) override;
    void Alcanzar(int pos, int n) override;

private:
    struct Condicion {
        QString sql;
        QVariantList valores;
    };
    Condicion Restricciones() const;
    QString Orden() const;
    QString Tupla(int n) const;
    static QString Marcadores(int n);
    bool EsTexto(int i) const; // whether the i-th index field holds text
    QString Comparacion(int n, const QString& op, const QVariantList& v,
                        QVariantList& valores) const;
    QVariantList ValoresDelMaestro() const;
    QVariantList ValoresClave(const QVariantList& v) const;
    void CargarIds();
    // Reads every visible key when an open left them for later or only
    // counted them.
    void Asegurar() const {
        if (pendiente_ || parcial_) const_cast<TTable*>(this)->CargarIds();
    }
    // Counting and showing either end of a large set reads no other key:
    // the keys are read from each end, by pages, as the list moves there.
    void Contar();
    qint64 IdParcial(int pos);
    void LeerExtremo(bool cola, int cuantos);
    void Reubicar(); // after a change of order, range or link
    TRegistro LeerDeConsulta(QSqlQuery& q, int desde) const;
    qint64 BuscarVisible(const QString& condicion, const QVariantList& valores);
    void MaestroCambio();
    bool SinRestricciones() const {
        return !pendiente_ && !parcial_ && !FiltroActivo() && !conRango_ && !master_;
    }
    // Whether the record id stands before the key (claves, idNuevo) in the
    // table's order, asked of the database so that both orders agree; empty
    // when a null makes the answer uncertain.
    std::optional<bool> VaAntes(qint64 id, const QVariantList& claves, qint64 idNuevo);
    // The order's values of a record, as VaAntes takes them; empty when one
    // is null (its place is then uncertain).
    QVariantList ClavesDeOrden(const TRegistro& datos) const;
    // Where a record with these order values goes among ids_ (without it),
    // by a binary search the database answers; empty when uncertain.
    std::optional<size_t> LugarEnOrden(const QVariantList& claves, qint64 id);
    // Whether record a stands before record b in the table's order, both as
    // the database holds them now; empty when a null or a missing record
    // makes the answer uncertain.
    std::optional<bool> EnOrden(qint64 a, qint64 b);
    // Other stations' changes to a fully read, unrestricted set; false when
    // a place could not be found for certain.
    bool UbicarCambios(const TCambios& cambios);
    // Reads the keys of a large set again by their ends, as far as cabeza
    // and cola keys from each.
    void ReleerPaginas(int cabeza, int cola);
    // A set read only at its ends, after a write here or another station's
    // changes: the count and the ends are read again, as far as they had
    // been read and, on the side of the record at pos, holgura places past
    // it. The cost follows how far the list was read, never its size.
    void ReleerExtremos(int pos, int holgura);
    // Whether the keys are held only at the ends of the whole table (and
    // around the record last sought), with no range, link or filter: what
    // ReleerExtremos may bring up to date and where an island is made.
    bool SoloExtremos() const { return parcial_ && !conRango_ && !master_ && !FiltroActivo(); }

    // --- The island: keys read around a record sought in the middle ------
    // A search, a bookmark or a post that lands between the two ends reads
    // a page of keys on each side of the record by seeks in the index, and
    // keeps them as an island whose place is estimated; its keys, and every
    // walk from them, are exact. The place becomes exact when the island
    // meets an end (it then joins it); until then the rows between are read
    // from whichever side is nearer, and the island is moved, with the
    // current record on it, when what was read shows the estimate wrong.
    //
    // The order's values of a record, as the database holds them; empty
    // when it is gone, and nullopt when one is null.
    std::optional<QVariantList> ValoresDeOrden(qint64 id);
    // Up to n keys after (or before) the record with order values v and key
    // id, nearest first: the order's parts searched one by one, each a seek.
    std::vector<qint64> Vecinos(const QVariantList& v, qint64 id, bool adelante, int n);
    // Places a record not among the keys read; its position, -1 when gone.
    int ArmarIsla(qint64 id);
    // Reads n more keys at one side of the island.
    void ExtenderIsla(bool adelante, int n);
    // Joins the island to an end it reached, or keeps its estimated place
    // between them; the positions [desde, hasta) of the island as it was
    // move with it (the current record with them). contada is its place
    // when it was just counted. False when the keys read showed the count
    // older than them (another station's changes not heard of yet): the
    // set was then counted again (Recontar) and the island is gone.
    bool Encajar(int desde, int hasta, std::optional<int> contada = {});
    // The count and the keys read disagree: the set is counted again and
    // the current record, when it stood on the island at [desde, hasta),
    // placed again by seeks. A second disagreement while doing so has the
    // keys read. Always false, for Encajar to give back.
    bool Recontar(int desde, int hasta);
    bool recontando_ = false;
    // Where an island of these keys probably starts, between the ends.
    int EstimarBase(const QVariantList& v) const;
    // The key at a position among those read; -1 when it is not.
    qint64 ClaveLeida(int pos) const;
    // Where a record just written here stands in a set read only at its
    // ends; -1 when it is not visible.
    int PosicionEnExtremos(qint64 id, const TRegistro& datos, bool mismaClave);

    QString tabla_;
    QString columnas_; // data columns, comma-separated
    QStringList indice_;
    QVariantList desde_, hasta_;
    bool conRango_ = false;
    TDataSource* master_ = nullptr;
    QStringList camposMaestro_;
    QVariantList valoresMaestro_;
    QMetaObject::Connection enlaceMaestro_;

    std::vector<qint64> ids_;
    bool pendiente_ = false;
    // Counted but not read: the keys known at the start and at the end
    // (both in the table's order) of total_ visible records.
    bool parcial_ = false;
    int total_ = 0;
    std::vector<qint64> cabeza_, cola_;
    std::vector<qint64> isla_; // consecutive keys, the first at baseIsla_
    int baseIsla_ = 0;
    bool islaDesdeElPrincipio_ = false, islaHastaElFinal_ = false;
    bool islaExacta_ = false; // its place counted, not estimated
    void OlvidarIsla() {
        isla_.clear();
        islaDesdeElPrincipio_ = islaHastaElFinal_ = islaExacta_ = false;
    }
    // Key -> position, as of the last time it was made: a plain vector
    // indexed by key when the keys are dense (the usual case: made in one
    // pass, a few milliseconds for a million), a hash otherwise.
    mutable std::vector<int> lugarPorId_;
    mutable qint64 idMinimo_ = 0;
    mutable QHash<qint64, int> posiciones_;
    mutable bool posicionesAlDia_ = false;
    // Records placed or taken out since the map was made, in order; a
    // look-up replays them on the map's position, so a post never makes
    // the next look-up rebuild the map.
    struct TCambioDeLugar {
        qint64 id;
        int quitado; // position it left, -1 when new
        int puesto;  // position it took, -1 when deleted
    };
    mutable std::vector<TCambioDeLugar> cambios_;
    void OlvidarPosiciones() {
        posicionesAlDia_ = false;
        cambios_.clear();
    }
    void HacerMapaDePosiciones() const;
    TCacheDeFilas<qint64> cache_{4096}; // rows by Id
};
