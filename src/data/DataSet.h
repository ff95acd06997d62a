#pragma once
// A dataset: an ordered set of visible records with a current record, the
// edit states, and the events that windows hang their code on. The table
// and the query give it their records; the connection gives it locks.
#include "AvisosDeCambios.h"
#include "Campo.h"

#include <QObject>
#include <QVector>
#include <functional>
#include <memory>
#include <vector>

class TConexion;

enum class TEstado { Inactivo, Navegacion, Edicion, Insercion };

using TRegistro = QVector<QVariant>;

// A remembered record: its surrogate key. Freed bookmarks are plain values.
struct TBookmark {
    qint64 Id = -1;
    bool Valido() const { return Id >= 0; }
};

class TDataSet : public QObject {
    Q_OBJECT
public:
    using Evento = std::function<void(TDataSet&)>;

    TDataSet(TConexion* conexion, QObject* padre = nullptr);
    ~TDataSet() override;

    TConexion* Conexion() const { return conexion_; }
    void FijarConexion(TConexion* c) { conexion_ = c; }

    // Fields: data fields in stored order, then calculated and lookup ones.
    void DefinirCampos(const QVector<TDefCampo>& defs);
    const std::vector<std::unique_ptr<TField>>& Fields() const { return campos_; }
    TField* FindField(const QString& nombre) const;
    TField* FieldByName(const QString& nombre) const; // throws when absent

    void Open();
    void Close();
    bool Active() const { return estado_ != TEstado::Inactivo; }
    TEstado State() const { return estado_; }
    bool Modified() const { return modificado_; }

    // Navigation over the visible records.
    void First();
    void Last();
    void Next();
    void Prior();
    void MoveBy(int n);
    bool Eof() const {
        Ubicar();
        return eof_;
    }
    bool Bof() const {
        Ubicar();
        return bof_;
    }
    bool IsEmpty() const { return RecordCount() == 0; }
    int RecordCount() const;
    int RecNo() const; // from 1; 0 when empty or inserting
    void SetRecNo(int n);

    void Edit();
    void Post();
    void Cancel();
    void Append();
    void Insert();
    void Delete();
    // Deletes every visible record (a detail's rows, a range), each under
    // its lock as Delete takes it, in one transaction (joining the caller's),
    // and reads the set once at the end: its cost grows with the rows, not
    // with their square. A row another station holds throws the store's
    // error and deletes nothing.
    void EliminarTodos();
    // After the connection to a server was made again: takes back the lock
    // of the record in edit and checks that nobody wrote the record while
    // this station was away. Empty when the edit may still be posted;
    // otherwise why not, and the record stays in edit with what was typed
    // (the user reads it, and cancels to see the record as it is now).
    QString RecuperarEdicion();
    // Adds a record from values in stored field order and posts it at once.
    void AppendRecord(const QVariantList& valores);
    virtual void Refresh();

    // Another station wrote records of this dataset's table (see
    // TAvisosDeCambios; a change of kind '*' stands for any record). Only
    // what they touch is read again; the current record stays on its key,
    // moving with it, and lists keep their place. A record in edit or being
    // added here is never touched: the changes wait until it is posted or
    // cancelled (the locks still decide who may write it).
    void CambiosDeOtros(const TCambios& cambios);
    // Whether the set is being brought up to date with another station's
    // changes: a list then keeps its place instead of showing the current
    // row.
    bool RefrescandoCambios() const { return refrescandoCambios_; }
    // The record at a visible position, and the position of a record among
    // those already read (-1 when it is not there): neither reads the rest
    // of a large set.
    TBookmark BookmarkEn(int pos) const;
    int PosicionLeida(const TBookmark& b) const;

    TBookmark GetBookmark() const;
    void GotoBookmark(const TBookmark& b);
    void FreeBookmark(TBookmark& b) { b = TBookmark{}; }

    void DisableControls();
    void EnableControls();
    bool ControlsDisabled() const { return controlesPausados_ > 0; }

    void SetFiltered(bool f);
    bool Filtered() const { return filtrado_; }

    Evento OnNewRecord, BeforeScroll, AfterScroll, OnCalcFields, BeforePost;
    // Runs before the set is read; an exception from it leaves it closed
    // (a role that may not read the table).
    Evento BeforeOpen;
    std::function<bool(TDataSet&)> OnFilterRecord;

    // Random access for lists: the record at a visible position (0-based),
    // with calculated and lookup fields computed, without moving the cursor.
    TRegistro RegistroEn(int pos);
    int PosicionActual() const {
        Ubicar();
        return pos_;
    }
    // Value of a field in the current record buffer (used by TField).
    const QVariant& ValorActual(int indice) const {
        Ubicar();
        return buffer_[indice];
    }
    void FijarValor(int indice, const QVariant& v);

Q_SIGNALS:
    // The current record moved or its data changed (campo is null when the
    // record moved).
    void DatosCambiados(TField* campo);
    // The visible set changed as a whole (open, close, refresh, range...).
    void ConjuntoCambiado();
    void EstadoCambiado();

protected:
    // What the concrete dataset provides.
    virtual void AbrirConjunto() = 0; // fill the visible set
    virtual void CerrarConjunto() = 0;
    virtual int Cantidad() const = 0;
    virtual qint64 IdEn(int pos) const = 0;
    virtual int PosicionDeId(qint64 id) const = 0;   // -1 when not visible
    virtual TRegistro LeerFila(int pos) = 0;         // data fields only
    virtual TRegistro ReleerRegistro(qint64 id) = 0; // from the database; empty when gone
    virtual qint64 InsertarRegistro(const TRegistro& r) = 0;
    // Both write under this session's lock and release it.
    virtual void ActualizarRegistro(qint64 id, const TRegistro& r) = 0;
    virtual void BorrarRegistro(qint64 id) = 0;
    virtual QString TablaDeBloqueo() const = 0; // empty when not editable
    // Re-reads the visible set after a post, keeping the order; the cursor
    // then goes to id.
    virtual void RecargarConjunto() = 0;
    virtual void FilaCambiada(qint64 id) { Q_UNUSED(id); }
    // Where a record just written stands in the visible set; by default the
    // set is read again.
    virtual int PosicionTrasGrabar(qint64 id, const TRegistro& datos, const TRegistro* antes);
    // Brings the visible set up to date with other stations' changes,
    // emitting nothing; false when nothing read so far was touched. By
    // default the set is read again.
    virtual bool AplicarCambios(const TCambios& cambios);
    // The position of a record among the keys already read; -1 otherwise.
    virtual int PosicionSinLeer(qint64 id) const { return PosicionDeId(id); }
    // Makes the position pos exact where it was estimated (moving the
    // current record's with it); what RecNo answers.
    virtual void HacerExacta(int pos) { Q_UNUSED(pos); }
    // Reads what a move of n records from pos needs to count from pos (its
    // place may be estimated): after it, pos_ + n is that record's place.
    virtual void Alcanzar(int pos, int n) {
        Q_UNUSED(pos);
        Q_UNUSED(n);
    }
    // Takes a deleted record out of the visible set; by default reads it again.
    virtual void QuitarFila(int pos, qint64 id);
    // A record just written, so that showing it needs no read.
    virtual void RecordarFila(qint64 id, const TRegistro& datos) {
        Q_UNUSED(id);
        Q_UNUSED(datos);
    }

    // Helpers for the concrete datasets.
    void ComprobarActivo() const;                      // throws for a closed dataset
    TRegistro LeerDe(const QString& tabla, qint64 id); // empty when gone
    qint64 InsertarEn(const QString& tabla, const TRegistro& r);
    void ActualizarEn(const QString& tabla, qint64 id, const TRegistro& r);
    void BorrarDe(const QString& tabla, qint64 id);
    int CantidadDatos() const { return cantidadDatos_; }
    int PosicionSinUbicar() const { return porUbicar_ ? -1 : pos_; }
    // The records at positions [desde, hasta) moved by delta places (an
    // estimated place found out): the current record moves with them, and
    // the lists are told once control returns to the event loop, since this
    // may happen while a list paints.
    void CorrerPosiciones(int desde, int hasta, int delta);
    bool Aceptado(const TRegistro& r);          // the filter handler's verdict
    void IrA(int pos, bool eventos = true);     // moves the cursor to a visible position
    void IrAId(qint64 id, bool eventos = true); // after a reload
    void CompletarCalculados(TRegistro& r);
    void CambioDeConjunto();
    bool FiltroActivo() const { return filtrado_ && OnFilterRecord; }
    void AvisarControles(TField* campo);
    void DejarEdicionAntesDeMover(); // BeforeScroll, then post or leave edit

private:
    // Opening does not read the visible set: the first use of the current
    // record does. A table of a million rows that is ranged before anyone
    // looks at it (the appointments) is never read whole.
    void Ubicar() const {
        if (porUbicar_) const_cast<TDataSet*>(this)->UbicarAlPrincipio();
    }
    void UbicarAlPrincipio();
    void CargarActual();
    void IrATrasGrabar(int pos);
    void ComprobarNavegacion(const char* operacion) const;
    void EntrarInsercion(bool alFinal);
    void LiberarBloqueo();
    void FijarEstado(TEstado e);
    QVariant ValorBusqueda(const TField& campo, const TRegistro& r);

    TConexion* conexion_;
    std::vector<std::unique_ptr<TField>> campos_;
    int cantidadDatos_ = 0;
    TEstado estado_ = TEstado::Inactivo;
    bool modificado_ = false;
    bool filtrado_ = false;
    bool eof_ = true, bof_ = true;
    bool porUbicar_ = false;
    int pos_ = -1; // visible position of the current record
    int posAntesInsertar_ = -1;
    qint64 idBloqueado_ = -1;
    int generacion_ = 0;     // the connection's session that took the lock
    QString edicionPerdida_; // why the record in edit can no longer be posted
    TRegistro buffer_, original_;
    int controlesPausados_ = 0;
    bool cambiosPendientes_ = false;
    bool calculando_ = false;
    bool refrescandoCambios_ = false;
    bool avisoDeCorrimiento_ = false;
    // Tells the lists of positions moved, from the event loop; a listener
    // that meets the database busy or gone is told again a second later.
    void AvisarCorrimiento();
    TCambios diferidos_; // others' changes that came while a record was in edit
    void AplicarDiferidos();
};
