/*
 * Holds the cursor, the current record's buffer and the browse, edit and insert state shared by
 * tables and queries. Subclasses supply the rows through Cantidad, IdEn, PosicionDeId, LeerFila
 * and the record hooks. buffer_ holds the data fields first and the calculated and lookup fields
 * after them, and CompletarCalculados fills the latter whenever a record is loaded. Edit takes the
 * record's lock from the connection and reads the record again before any change. Post and Delete
 * write, then reload and reposition. Changes made by other stations come in through CambiosDeOtros
 * and wait in diferidos_ while an edit is open.
 */
#include "DataSet.h"

#include "Conexion.h"
#include "ErrorDeDatos.h"

#include <QSqlQuery>
#include <QTimer>

TDataSet::TDataSet(TConexion* conexion, QObject* padre) : QObject(padre), conexion_(conexion) {}

TDataSet::~TDataSet() = default;

// Example: the definitions [calculated A, data B, data C] give B index 0, C index 1 and A index 2,
// with cantidadDatos_ 2. buffer_.mid(0, cantidadDatos_) is then exactly what gets written.
void TDataSet::DefinirCampos(const QVector<TDefCampo>& defs) {
    if (Active())
        throw EErrorDeDatos(
            QStringLiteral("No se pueden cambiar los campos de un conjunto abierto"));
    campos_.clear();
    // Data fields first, in stored order; calculated and lookup ones after.
    for (const TDefCampo& d : defs)
        if (d.Clase == TClaseCampo::Datos)
            campos_.push_back(std::make_unique<TField>(this, int(campos_.size()), d));
    cantidadDatos_ = int(campos_.size());
    for (const TDefCampo& d : defs)
        if (d.Clase != TClaseCampo::Datos)
            campos_.push_back(std::make_unique<TField>(this, int(campos_.size()), d));
    buffer_ = TRegistro(int(campos_.size()));
}

TField* TDataSet::FindField(const QString& nombre) const {
    for (const auto& c : campos_)
        if (c->FieldName().compare(nombre, Qt::CaseInsensitive) == 0) return c.get();
    return nullptr;
}

TField* TDataSet::FieldByName(const QString& nombre) const {
    if (TField* c = FindField(nombre)) return c;
    throw EErrorDeDatos(QStringLiteral("No existe el campo ") + nombre + QStringLiteral(" en ") +
                        objectName());
}

void TDataSet::ComprobarActivo() const {
    if (!Active())
        throw EErrorDeDatos(QStringLiteral("La tabla ") + objectName() +
                            QStringLiteral(" está cerrada"));
}

void TDataSet::FijarEstado(TEstado e) {
    if (estado_ == e) return;
    estado_ = e;
    if (e != TEstado::Edicion) edicionPerdida_.clear();
    // Changes from other stations that were held during an edit are applied once browsing resumes.
    // Closing drops them, since a later Open reads everything anew.
    if (e == TEstado::Navegacion && !diferidos_.isEmpty())
        // Not from inside the post or cancel that ends the edit: their own
        // work on the set comes first.
        QMetaObject::invokeMethod(this, &TDataSet::AplicarDiferidos, Qt::QueuedConnection);
    if (e == TEstado::Inactivo) diferidos_.clear();
    Q_EMIT EstadoCambiado();
}

void TDataSet::AplicarDiferidos() {
    // Checked again because the state may have changed between queueing this call and running it.
    if (estado_ != TEstado::Navegacion || diferidos_.isEmpty()) return;
    TCambios c;
    c.swap(diferidos_);
    CambiosDeOtros(c);
}

void TDataSet::CambiosDeOtros(const TCambios& cambios) {
    if (!Active() || cambios.isEmpty()) return;
    if (estado_ != TEstado::Navegacion) {
        diferidos_ << cambios;
        return;
    }
    // A cursor not yet placed, at -1 or outside the rows is left where it is; only a placed cursor
    // is carried across the reread.
    const bool ubicado = !porUbicar_ && pos_ >= 0 && pos_ < Cantidad();
    const qint64 actual = ubicado ? IdEn(pos_) : -1;
    refrescandoCambios_ = true;
    try {
        if (!AplicarCambios(cambios)) {
            refrescandoCambios_ = false;
            return;
        }
        const int n = Cantidad();
        // The current record is followed by id. Example: pos_ is 5, showing id 42, and after the
        // reread 42 sits at 3, so pos_ becomes 3 and AfterScroll stays silent. If 42 is gone and 4
        // rows remain, pos_ becomes min(5, 3) = 3 and AfterScroll fires. With no rows left, pos_
        // becomes -1.
        int p = actual >= 0 ? PosicionSinLeer(actual) : -1;
        const bool mismo = p >= 0;
        if (ubicado) {
            if (!mismo) p = std::min(pos_, n - 1);
            pos_ = p;
            eof_ = bof_ = n == 0;
            CargarActual();
        }
        CambioDeConjunto();
        // The current record left for another one: whatever follows it
        // (details, the selection line) follows the new one.
        if (ubicado && !mismo && AfterScroll) AfterScroll(*this);
        AvisarControles(nullptr);
    } catch (const EErrorDeDatos&) {
        // Busy or gone for a moment. Nobody asked for this re-read, so no
        // message: what was read may be half done, and everything shown is
        // read again a little later instead.
        refrescandoCambios_ = false;
        // All the queued changes collapse into one entry on the first change's table, which is
        // retried after a second.
        diferidos_ = {{cambios.constFirst().Tabla, 0, '*'}};
        QTimer::singleShot(1000, this, &TDataSet::AplicarDiferidos);
        return;
    }
    refrescandoCambios_ = false;
}

// The default reads the whole set again. An override that returns false makes CambiosDeOtros stop
// without moving the cursor or signalling.
bool TDataSet::AplicarCambios(const TCambios&) {
    RecargarConjunto();
    return true;
}

TBookmark TDataSet::BookmarkEn(int pos) const {
    if (!Active() || pos < 0 || pos >= Cantidad()) return {};
    return {IdEn(pos)};
}

int TDataSet::PosicionLeida(const TBookmark& b) const {
    return Active() && b.Valido() ? PosicionSinLeer(b.Id) : -1;
}

void TDataSet::Open() {
    if (Active()) return;
    if (!conexion_)
        throw EErrorDeDatos(QStringLiteral("No hay conexión con la base de datos para abrir ") +
                            objectName());
    if (BeforeOpen) BeforeOpen(*this);
    AbrirConjunto();
    FijarEstado(TEstado::Navegacion);
    modificado_ = false;
    pos_ = -1;
    // porUbicar_ marks the cursor as not yet placed. UbicarAlPrincipio clears it and puts the
    // cursor on the first row, or on -1 when the set is empty.
    porUbicar_ = true;
    Q_EMIT ConjuntoCambiado();
    AvisarControles(nullptr);
}

void TDataSet::UbicarAlPrincipio() {
    porUbicar_ = false;
    const int n = Cantidad();
    pos_ = n > 0 ? 0 : -1;
    eof_ = bof_ = n == 0;
    CargarActual();
}

void TDataSet::Close() {
    if (!Active()) return;
    // Only an edit holds a lock; an insertion has none to release.
    if (estado_ == TEstado::Edicion) LiberarBloqueo();
    CerrarConjunto();
    modificado_ = false;
    porUbicar_ = false;
    pos_ = -1;
    eof_ = bof_ = true;
    buffer_.fill(QVariant());
    FijarEstado(TEstado::Inactivo);
    Q_EMIT ConjuntoCambiado();
    AvisarControles(nullptr);
}

int TDataSet::RecordCount() const {
    return Active() ? Cantidad() : 0;
}

int TDataSet::RecNo() const {
    Ubicar();
    // Counting starts at 1 for the first row. The result is 0 when the set is closed, inserting or
    // has no current row.
    if (!Active() || estado_ == TEstado::Insercion || pos_ < 0) return 0;
    const_cast<TDataSet*>(this)->HacerExacta(pos_);
    return pos_ + 1;
}

void TDataSet::CargarActual() {
    // The row from LeerFila is widened to one slot per field before the calculated ones are
    // filled. Outside the rows, every slot is null.
    if (pos_ >= 0 && pos_ < Cantidad()) {
        buffer_ = LeerFila(pos_);
        buffer_.resize(int(campos_.size()));
        CompletarCalculados(buffer_);
    } else {
        buffer_ = TRegistro(int(campos_.size()));
    }
}

void TDataSet::IrA(int pos, bool eventos) {
    porUbicar_ = false;
    const int n = Cantidad();
    if (n == 0) {
        pos_ = -1;
        eof_ = bof_ = true;
    } else {
        // Out-of-range targets are clamped: with 5 rows, 9 goes to 4 and -1 goes to 0. Both flags
        // are cleared here, and First, Last and MoveBy set them afterwards.
        pos_ = std::clamp(pos, 0, n - 1);
        eof_ = bof_ = false;
    }
    CargarActual();
    if (eventos && AfterScroll) AfterScroll(*this);
    AvisarControles(nullptr);
}

void TDataSet::IrAId(qint64 id, bool eventos) {
    // An id that is not found, or -1, keeps the same position capped to the last row. A cursor at
    // -1 in a set with rows goes to the first row.
    const int p = id >= 0 ? PosicionDeId(id) : -1;
    IrA(p >= 0 ? p : std::min(pos_, Cantidad() - 1), eventos);
}

void TDataSet::DejarEdicionAntesDeMover() {
    ComprobarActivo();
    // BeforeScroll runs even when nothing is being edited. A modified record is posted and an
    // untouched one cancelled, so no lock outlives the move.
    if (BeforeScroll) BeforeScroll(*this);
    if (estado_ == TEstado::Edicion || estado_ == TEstado::Insercion) {
        if (modificado_)
            Post();
        else
            Cancel();
    }
}

void TDataSet::First() {
    DejarEdicionAntesDeMover();
    IrA(0);
    bof_ = true;
}

void TDataSet::Last() {
    DejarEdicionAntesDeMover();
    IrA(Cantidad() - 1);
    eof_ = true;
}

void TDataSet::Next() {
    MoveBy(1);
}
void TDataSet::Prior() {
    MoveBy(-1);
}

void TDataSet::MoveBy(int n) {
    ComprobarActivo();
    Ubicar();
    if (n == 0) return;
    // At the edge a browsing set does not move: no event, only the flag.
    if (estado_ == TEstado::Navegacion) {
        const int total = Cantidad();
        // Example: at position 9 of 10 rows, Next sets eof_, clears bof_ and returns without
        // moving. An empty set sets both flags.
        if (total == 0 || (n > 0 && pos_ == total - 1) || (n < 0 && pos_ == 0)) {
            eof_ = total == 0 || n > 0;
            bof_ = total == 0 || n < 0;
            return;
        }
    }
    // The step is counted from where the record stands after its post: a
    // post that moves it in the order moves the starting point too.
    DejarEdicionAntesDeMover();
    if (pos_ >= 0) Alcanzar(pos_, n);
    const int total = Cantidad();
    if (total == 0) {
        eof_ = bof_ = true;
        return;
    }
    // Past the edge, IrA clamps the target but the flags still tell: a target of 13 among 10 rows
    // lands on 9 with eof_ set.
    const int destino = pos_ + n;
    IrA(destino);
    eof_ = destino >= total;
    bof_ = destino < 0;
}

void TDataSet::SetRecNo(int n) {
    DejarEdicionAntesDeMover();
    IrA(n - 1);
}

void TDataSet::ComprobarNavegacion(const char* operacion) const {
    ComprobarActivo();
    if (estado_ != TEstado::Navegacion)
        throw EErrorDeDatos(QStringLiteral("No se puede %1: la tabla %2 ya está en edición")
                                .arg(QString::fromUtf8(operacion), objectName()));
}

void TDataSet::Edit() {
    ComprobarActivo();
    Ubicar();
    if (estado_ == TEstado::Edicion || estado_ == TEstado::Insercion) return;
    if (Cantidad() == 0 || pos_ < 0) {
        // Editing an empty set starts a new record, as a typed key would.
        Append();
        return;
    }
    const QString tabla = TablaDeBloqueo();
    if (tabla.isEmpty()) throw EErrorDeDatos(objectName() + QStringLiteral(" es de solo lectura"));
    const qint64 id = IdEn(pos_);
    // The lock comes before the reread, so the values read cannot be changed by another station
    // while the lock is held. A reread that fails or comes back empty gives the lock back.
    conexion_->TomarBloqueo(tabla, id);
    TRegistro fresco;
    try {
        fresco = ReleerRegistro(id);
    } catch (...) {
        conexion_->LiberarBloqueo(tabla, id);
        throw;
    }
    if (fresco.isEmpty()) {
        conexion_->LiberarBloqueo(tabla, id);
        throw EErrorDeDatos(QStringLiteral("El registro fue eliminado por otro usuario"));
    }
    idBloqueado_ = id;
    // The connection's generation is recorded so that RecuperarEdicion can tell whether the
    // session was made again during the edit.
    generacion_ = conexion_->Generacion();
    edicionPerdida_.clear();
    fresco.resize(int(campos_.size()));
    CompletarCalculados(fresco);
    const bool cambio = fresco != buffer_;
    buffer_ = fresco;
    original_ = buffer_;
    modificado_ = false;
    FijarEstado(TEstado::Edicion);
    // FilaCambiada is called only when the fresh values differ from what was shown.
    if (cambio) FilaCambiada(id);
    AvisarControles(nullptr);
}

QString TDataSet::RecuperarEdicion() {
    if (estado_ != TEstado::Edicion || !conexion_) return {};
    // With the same generation nothing was lost in between, so the answer is the reason already
    // recorded, or empty if there is none.
    if (idBloqueado_ < 0 || generacion_ == conexion_->Generacion()) return edicionPerdida_;
    const QString tabla = TablaDeBloqueo();
    const qint64 id = idBloqueado_;
    QString motivo;
    if (!conexion_->RecuperarBloqueo(tabla, id)) {
        motivo = QStringLiteral("mientras no había conexión con el servidor, otra estación "
                                "empezó a modificarlo");
    } else {
        // Only data fields are compared with original_, the values read at Edit. Calculated fields
        // may differ without the record having changed.
        const TRegistro fresco = ReleerRegistro(id);
        if (fresco.isEmpty())
            motivo = QStringLiteral("otra estación lo eliminó mientras no había conexión con el "
                                    "servidor");
        else if (fresco.mid(0, cantidadDatos_) != original_.mid(0, cantidadDatos_))
            motivo = QStringLiteral("otra estación lo modificó mientras no había conexión con el "
                                    "servidor");
        // A record found changed or gone is given up: its lock is released here and idBloqueado_
        // is cleared below, so Post refuses it.
        if (!motivo.isEmpty()) conexion_->LiberarBloqueo(tabla, id);
    }
    generacion_ = conexion_->Generacion();
    if (!motivo.isEmpty()) {
        idBloqueado_ = -1;
        edicionPerdida_ = motivo;
    }
    return motivo;
}

void TDataSet::LiberarBloqueo() {
    if (idBloqueado_ < 0) return;
    const qint64 id = idBloqueado_;
    // Cleared before the call, so the set no longer counts the lock as held even when the release
    // throws.
    idBloqueado_ = -1;
    conexion_->LiberarBloqueo(TablaDeBloqueo(), id);
}

void TDataSet::Post() {
    ComprobarActivo();
    if (estado_ == TEstado::Navegacion) return;
    if (BeforePost) BeforePost(*this);
    TRegistro datos = buffer_.mid(0, cantidadDatos_);
    if (estado_ == TEstado::Insercion) {
        // A new record holds no lock. It is inserted, and the cursor goes to wherever the record
        // lands after the reload.
        const qint64 id = InsertarRegistro(datos);
        modificado_ = false;
        FijarEstado(TEstado::Navegacion);
        IrATrasGrabar(PosicionTrasGrabar(id, datos, nullptr));
        return;
    }
    // The post is refused when no lock is held. It is also refused when a session made again found
    // the record taken by another station, changed or deleted.
    if (!RecuperarEdicion().isEmpty() || idBloqueado_ < 0)
        throw EErrorDeDatos(
            QStringLiteral("No se puede grabar el registro: ") +
            (edicionPerdida_.isEmpty() ? QStringLiteral("no está bloqueado") : edicionPerdida_));
    const qint64 id = idBloqueado_;
    try {
        ActualizarRegistro(id, datos);
    } catch (const EErrorDeDatos&) {
        // The write itself found the session gone and made it again: the
        // lock is taken back, if the record is as it was, and the write
        // tried once more.
        if (conexion_->Generacion() == generacion_) throw;
        const QString motivo = RecuperarEdicion();
        if (!motivo.isEmpty())
            throw EErrorDeDatos(QStringLiteral("No se puede grabar el registro: ") + motivo);
        ActualizarRegistro(id, datos);
    }
    idBloqueado_ = -1;
    modificado_ = false;
    FijarEstado(TEstado::Navegacion);
    const TRegistro antes = original_.mid(0, cantidadDatos_);
    IrATrasGrabar(PosicionTrasGrabar(id, datos, &antes));
}

// The written record stays current: no scroll event, only a repaint.
void TDataSet::IrATrasGrabar(int pos) {
    IrA(pos >= 0 ? pos : std::min(pos_, Cantidad() - 1), false);
}

// The default reloads everything and finds the record again by its id; the old values are not
// needed here.
int TDataSet::PosicionTrasGrabar(qint64 id, const TRegistro& datos, const TRegistro*) {
    RecargarConjunto();
    RecordarFila(id, datos);
    return PosicionDeId(id);
}

void TDataSet::QuitarFila(int, qint64) {
    RecargarConjunto();
}

void TDataSet::Cancel() {
    if (!Active() || estado_ == TEstado::Navegacion) return;
    if (estado_ == TEstado::Edicion) {
        LiberarBloqueo();
        // The values read at Edit come back without another read.
        buffer_ = original_;
        modificado_ = false;
        FijarEstado(TEstado::Navegacion);
        AvisarControles(nullptr);
        return;
    }
    modificado_ = false;
    FijarEstado(TEstado::Navegacion);
    // A cancelled insertion returns to the row that was current before it.
    IrA(posAntesInsertar_, false);
}

void TDataSet::EntrarInsercion(bool) {
    DejarEdicionAntesDeMover();
    Ubicar();
    posAntesInsertar_ = pos_;
    buffer_ = TRegistro(int(campos_.size()));
    FijarEstado(TEstado::Insercion);
    modificado_ = false;
    // A failing OnNewRecord leaves no half-begun insertion behind.
    try {
        if (OnNewRecord) OnNewRecord(*this);
    } catch (...) {
        Cancel();
        throw;
    }
    CompletarCalculados(buffer_);
    AvisarControles(nullptr);
}

void TDataSet::Append() {
    EntrarInsercion(true);
}
void TDataSet::Insert() {
    EntrarInsercion(false);
}

void TDataSet::AppendRecord(const QVariantList& valores) {
    Append();
    try {
        // Values fill the data fields in order. Extra values are ignored, and fields beyond the
        // list keep what OnNewRecord gave them.
        for (int i = 0; i < valores.size() && i < cantidadDatos_; ++i)
            campos_[i]->SetValue(valores[i]);
        Post();
    } catch (...) {
        Cancel();
        throw;
    }
}

void TDataSet::Delete() {
    ComprobarActivo();
    Ubicar();
    if (estado_ == TEstado::Insercion) {
        Cancel();
        return;
    }
    if (Cantidad() == 0 || pos_ < 0)
        throw EErrorDeDatos(QStringLiteral("No hay ningún registro para eliminar"));
    const QString tabla = TablaDeBloqueo();
    if (tabla.isEmpty()) throw EErrorDeDatos(objectName() + QStringLiteral(" es de solo lectura"));
    const qint64 id = IdEn(pos_);
    const bool enEdicion = estado_ == TEstado::Edicion;
    // During an edit, the record's lock is already held and is used as it is.
    if (!enEdicion) conexion_->TomarBloqueo(tabla, id);
    try {
        BorrarRegistro(id);
    } catch (...) {
        // Nothing was deleted: a lock taken only for the delete must not
        // stay behind and keep the other stations out.
        if (!enEdicion) conexion_->LiberarBloqueo(tabla, id);
        throw;
    }
    idBloqueado_ = -1;
    modificado_ = false;
    FijarEstado(TEstado::Navegacion);
    const int pos = pos_;
    QuitarFila(pos, id);
    // The cursor keeps its index and so lands on the next record. Deleting position 3 of 5 leaves
    // it on 3; deleting the last, 4, leaves it on the new last, 3.
    IrA(std::min(pos, Cantidad() - 1));
}

void TDataSet::EliminarTodos() {
    ComprobarActivo();
    Ubicar();
    // The record being edited or added goes with the rest; its lock is
    // taken again below with the others'.
    if (estado_ != TEstado::Navegacion) Cancel();
    if (Cantidad() == 0) return;
    const QString tabla = TablaDeBloqueo();
    if (tabla.isEmpty()) throw EErrorDeDatos(objectName() + QStringLiteral(" es de solo lectura"));
    // All ids are collected before anything is deleted, and the loop then works by id only.
    std::vector<qint64> ids(static_cast<size_t>(Cantidad()));
    for (int i = 0; i < Cantidad(); ++i)
        ids[size_t(i)] = IdEn(i);
    size_t tomados = 0;
    try {
        // Everything runs in one transaction, so either every record is deleted or none is.
        conexion_->EnTransaccion([&] {
            for (const qint64 id : ids) {
                conexion_->TomarBloqueo(tabla, id);
                ++tomados;
                BorrarRegistro(id);
            }
        });
    } catch (...) {
        // Rolled back: no row was deleted and no lock row stays, but the
        // connection must forget the locks it counted as its own.
        for (size_t i = 0; i < tomados; ++i)
            conexion_->LiberarBloqueo(tabla, ids[i]);
        throw;
    }
    RecargarConjunto();
    IrA(0);
}

void TDataSet::Refresh() {
    ComprobarActivo();
    Ubicar();
    // The current record is followed by id across the reread. While editing or inserting, the
    // cursor is left where it is.
    const qint64 id = (pos_ >= 0 && pos_ < Cantidad()) ? IdEn(pos_) : -1;
    RecargarConjunto();
    if (estado_ == TEstado::Navegacion) IrAId(id);
}

TBookmark TDataSet::GetBookmark() const {
    Ubicar();
    if (!Active() || pos_ < 0 || pos_ >= Cantidad()) return {};
    return {IdEn(pos_)};
}

void TDataSet::GotoBookmark(const TBookmark& b) {
    if (!b.Valido()) return;
    // The post comes first: it may move records, and the bookmark's place
    // is the one after it.
    DejarEdicionAntesDeMover();
    const int p = PosicionDeId(b.Id);
    if (p < 0) throw EErrorDeDatos(QStringLiteral("El registro recordado ya no está en la lista"));
    IrA(p);
}

void TDataSet::DisableControls() {
    ++controlesPausados_;
}

void TDataSet::EnableControls() {
    // Calls nest, so two DisableControls need two EnableControls. Changes met meanwhile are
    // announced once, as a whole-set change, when the count reaches zero.
    if (controlesPausados_ > 0 && --controlesPausados_ == 0 && cambiosPendientes_) {
        cambiosPendientes_ = false;
        Q_EMIT ConjuntoCambiado();
        Q_EMIT DatosCambiados(nullptr);
    }
}

void TDataSet::AvisarControles(TField* campo) {
    if (controlesPausados_ > 0) {
        cambiosPendientes_ = true;
        return;
    }
    Q_EMIT DatosCambiados(campo);
}

void TDataSet::CorrerPosiciones(int desde, int hasta, int delta) {
    if (delta == 0) return;
    // Positions in [desde, hasta) move by delta. With desde 3, hasta 10 and delta -1, a cursor at
    // 5 goes to 4 and one at 10 stays. A cursor not yet placed is left alone.
    if (!porUbicar_ && pos_ >= desde && pos_ < hasta) pos_ += delta;
    if (posAntesInsertar_ >= desde && posAntesInsertar_ < hasta) posAntesInsertar_ += delta;
    if (avisoDeCorrimiento_) return;
    // Many shifts in one turn of the event loop produce a single queued notice.
    avisoDeCorrimiento_ = true;
    QMetaObject::invokeMethod(this, &TDataSet::AvisarCorrimiento, Qt::QueuedConnection);
}

void TDataSet::AvisarCorrimiento() {
    avisoDeCorrimiento_ = false;
    if (!Active()) return;
    try {
        CambioDeConjunto();
        AvisarControles(nullptr);
    } catch (const EErrorDeDatos&) {
        // A detail reading its records again met the database busy or a
        // server restarting. Nobody asked for this, so no message, and no
        // error may leave the event loop: the lists are told again later.
        avisoDeCorrimiento_ = true;
        QTimer::singleShot(1000, this, &TDataSet::AvisarCorrimiento);
    }
}

void TDataSet::CambioDeConjunto() {
    if (controlesPausados_ > 0) {
        cambiosPendientes_ = true;
        return;
    }
    Q_EMIT ConjuntoCambiado();
}

void TDataSet::SetFiltered(bool f) {
    if (filtrado_ == f) return;
    filtrado_ = f;
    if (Active()) {
        DejarEdicionAntesDeMover();
        Refresh();
    }
}

bool TDataSet::Aceptado(const TRegistro& r) {
    if (!FiltroActivo()) return true;
    // The handler reads the fields of the record being judged.
    TRegistro guardado = buffer_;
    buffer_ = r;
    buffer_.resize(int(campos_.size()));
    CompletarCalculados(buffer_);
    bool ok = false;
    try {
        ok = OnFilterRecord(*this);
    } catch (...) {
        buffer_ = guardado;
        throw;
    }
    buffer_ = guardado;
    return ok;
}

void TDataSet::FijarValor(int indice, const QVariant& v) {
    const TField& campo = *campos_[indice];
    // While calculated values are being filled, they go straight into the buffer, with no state
    // check and no notice.
    if (campo.Kind() != TClaseCampo::Datos && calculando_) {
        buffer_[indice] = v;
        return;
    }
    if (!calculando_) {
        if (estado_ != TEstado::Edicion && estado_ != TEstado::Insercion)
            throw EErrorDeDatos(QStringLiteral("La tabla ") + objectName() +
                                QStringLiteral(" no está en modo de edición"));
        if (campo.Kind() != TClaseCampo::Datos)
            throw EErrorDeDatos(QStringLiteral("El campo ") + campo.FieldName() +
                                QStringLiteral(" es calculado y no se puede modificar"));
    }
    const QVariant nuevo = campo.Convertir(v);
    // An equal value is no change. A null and a non-null value that compare equal still count as
    // one.
    if (buffer_[indice] == nuevo && buffer_[indice].isNull() == nuevo.isNull()) return;
    buffer_[indice] = nuevo;
    modificado_ = true;
    CompletarCalculados(buffer_);
    AvisarControles(campos_[indice].get());
}

void TDataSet::CompletarCalculados(TRegistro& r) {
    // There is nothing to do without calculated or lookup fields. calculando_ stops the recursion
    // through FijarValor and OnCalcFields.
    if (int(campos_.size()) == cantidadDatos_ || calculando_) return;
    TRegistro guardado;
    const bool esActual = &r == &buffer_;
    // Handlers read the current buffer, so a record other than the current one is swapped in and
    // swapped back, also on a throw.
    if (!esActual) {
        guardado = std::move(buffer_);
        buffer_ = r;
    }
    calculando_ = true;
    try {
        for (int i = cantidadDatos_; i < int(campos_.size()); ++i) {
            TField& c = *campos_[i];
            // Lookups are filled first and other calculated fields start null, so OnCalcFields can
            // read the lookups.
            buffer_[i] = c.Kind() == TClaseCampo::Busqueda ? ValorBusqueda(c, buffer_) : QVariant();
        }
        if (OnCalcFields) OnCalcFields(*this);
    } catch (...) {
        calculando_ = false;
        if (!esActual) buffer_ = std::move(guardado);
        throw;
    }
    calculando_ = false;
    if (!esActual) {
        r = std::move(buffer_);
        buffer_ = std::move(guardado);
    }
}

QVariant TDataSet::ValorBusqueda(const TField& campo, const TRegistro& r) {
    const TDefCampo& d = campo.Definicion();
    const TField* clave = FindField(d.CampoClave);
    // A missing or null key gives null without a query. A key with no matching row also gives
    // null, and when several rows match, the first one read counts.
    if (!clave || r[clave->Indice()].isNull()) return QVariant();
    // Names come from the fixed field definitions, never from input.
    QSqlQuery& q =
        conexion_->Ejecutar(QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ?")
                                .arg(d.ResultadoBusqueda, d.TablaBusqueda, d.ClaveBusqueda),
                            {r[clave->Indice()]});
    QVariant v = q.next() ? conexion_->ValorLeido(q, 0) : QVariant();
    q.finish();
    return v;
}

TRegistro TDataSet::RegistroEn(int pos) {
    Ubicar();
    // The current row comes from the buffer, with any unsaved edits. While inserting, the buffer
    // belongs to the new record, not to this position.
    if (pos == pos_ && estado_ != TEstado::Insercion) return buffer_;
    if (pos < 0 || pos >= Cantidad()) return {};
    TRegistro r = LeerFila(pos);
    r.resize(int(campos_.size()));
    CompletarCalculados(r);
    return r;
}

// --- Writes shared by tables and live queries ---------------------------
// Data fields are named as their columns; every value is bound.

TRegistro TDataSet::LeerDe(const QString& tabla, qint64 id) {
    // An id with no row gives an empty record, which Edit takes to mean another station deleted
    // it.
    QStringList columnas;
    for (int i = 0; i < cantidadDatos_; ++i)
        columnas << campos_[size_t(i)]->FieldName();
    QSqlQuery& q = conexion_->Ejecutar(QStringLiteral("SELECT %1 FROM %2 WHERE Id = ?")
                                           .arg(columnas.join(QStringLiteral(", ")), tabla),
                                       {id});
    TRegistro r;
    if (q.next()) {
        r.resize(cantidadDatos_);
        for (int i = 0; i < cantidadDatos_; ++i)
            r[i] = conexion_->ValorDesdeSql(conexion_->ValorLeido(q, i),
                                            campos_[size_t(i)]->DataType());
    }
    q.finish();
    return r;
}

qint64 TDataSet::InsertarEn(const QString& tabla, const TRegistro& r) {
    QStringList columnas;
    QVariantList valores;
    for (int i = 0; i < cantidadDatos_; ++i) {
        columnas << campos_[size_t(i)]->FieldName();
        valores << conexion_->ValorParaSql(r[i], campos_[size_t(i)]->DataType());
    }
    qint64 id = -1;
    // The new id is read inside the same transaction as the insert.
    conexion_->EnTransaccion([&] {
        QSqlQuery& q = conexion_->Ejecutar(
            QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)%4")
                .arg(tabla, columnas.join(QStringLiteral(", ")),
                     QStringList(cantidadDatos_, QStringLiteral("?")).join(QLatin1Char(',')),
                     conexion_->SufijoInsertar()),
            valores);
        id = conexion_->UltimoId(q, tabla);
        q.finish();
    });
    return id;
}

void TDataSet::ActualizarEn(const QString& tabla, qint64 id, const TRegistro& r) {
    QStringList asignaciones;
    QVariantList valores;
    for (int i = 0; i < cantidadDatos_; ++i) {
        asignaciones << campos_[size_t(i)]->FieldName() + QStringLiteral(" = ?");
        valores << conexion_->ValorParaSql(r[i], campos_[size_t(i)]->DataType());
    }
    // The id goes last to match the final marker, after one value per data field.
    valores << id;
    conexion_->EscribirBajoBloqueo(tabla, id,
                                   QStringLiteral("UPDATE %1 SET %2 WHERE Id = ?")
                                       .arg(tabla, asignaciones.join(QStringLiteral(", "))),
                                   valores, true);
}

void TDataSet::BorrarDe(const QString& tabla, qint64 id) {
    conexion_->EscribirBajoBloqueo(
        tabla, id, QStringLiteral("DELETE FROM %1 WHERE Id = ?").arg(tabla), {id}, false);
}
