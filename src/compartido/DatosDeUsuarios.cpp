/*
 * Guards access by user account. Passwords are stored as libsodium hashes, and logins are checked
 * against the Usuarios table, with a growing wait after repeated failures. Each role maps to a
 * fixed set of permissions. Puede and Exigir read the state a successful Ingresar leaves
 * (ingresado_, rol_); before a login, every permission is granted only while the Usuarios table is
 * empty. CrearUsuario admits the first user without a permission check but only as administrador,
 * and DesactivarIngreso empties the table, which brings that open state back.
 */
#include "DatosDeUsuarios.h"

#include "Conexion.h"
#include "ErrorDeDatos.h"
#include "Esquema.h"
#include "Modulo.h"

#include <QSqlQuery>
#include <algorithm>
#include <sodium.h>

namespace {
constexpr int LargoMinimoDeClave = 8;
constexpr int IntentosSinEspera = 2;
constexpr int EsperaMaxima = 300;

bool SodioListo() {
    // Initialization runs once, on first use; if it fails, every later hash throws and every check
    // answers false.
    static const bool listo = sodium_init() >= 0;
    return listo;
}

QByteArray Hash(const QString& clave) {
    if (!SodioListo()) throw EErrorDeDatos(QStringLiteral("Falta la biblioteca de cifrado"));
    QByteArray texto = clave.toUtf8();
    char hash[crypto_pwhash_STRBYTES];
    const int r =
        crypto_pwhash_str(hash, texto.constData(), size_t(texto.size()),
                          crypto_pwhash_OPSLIMIT_INTERACTIVE, crypto_pwhash_MEMLIMIT_INTERACTIVE);
    // The UTF-8 copy of the password is wiped whether or not hashing succeeded.
    sodium_memzero(texto.data(), size_t(texto.size()));
    if (r != 0) throw EErrorDeDatos(QStringLiteral("No hay memoria para guardar la contraseña"));
    return QByteArray(hash);
}

bool ClaveCorrecta(const QByteArray& hash, const QString& clave) {
    if (!SodioListo()) return false;
    QByteArray texto = clave.toUtf8();
    // An empty stored hash never matches, so a row without a hash cannot be entered.
    const bool bien =
        !hash.isEmpty() &&
        crypto_pwhash_str_verify(hash.constData(), texto.constData(), size_t(texto.size())) == 0;
    sodium_memzero(texto.data(), size_t(texto.size()));
    return bien;
}
} // namespace

TDatosDeUsuarios::TDatosDeUsuarios(TModulo& modulo) : TParteDeDatos(modulo) {}

bool TDatosDeUsuarios::RolPuede(TRol rol, TPermiso permiso) {
    switch (rol) {
    case TRol::Administrador:
        return true;
    case TRol::Clinico:
        return permiso != TPermiso::Seteos && permiso != TPermiso::Usuarios;
    case TRol::Recepcion:
        return permiso == TPermiso::Turnos || permiso == TPermiso::DatosPersonales ||
               permiso == TPermiso::Caja || permiso == TPermiso::Directorios;
    }
    return false;
}

QString TDatosDeUsuarios::NombreDelRol(TRol rol) {
    switch (rol) {
    case TRol::Recepcion:
        return QStringLiteral("Recepción");
    case TRol::Clinico:
        return QStringLiteral("Profesional");
    case TRol::Administrador:
        return QStringLiteral("Administrador");
    }
    return QString();
}

bool TDatosDeUsuarios::IngresoActivo() const {
    return Esquema::Filas(*Modulo().Conexion(), QStringLiteral("Usuarios")) > 0;
}

bool TDatosDeUsuarios::Puede(TPermiso permiso) const {
    if (ingresado_) return RolPuede(rol_, permiso);
    return !IngresoActivo();
}

void TDatosDeUsuarios::Exigir(TPermiso permiso, const QString& que) const {
    if (Puede(permiso)) return;
    throw EErrorDeDatos(
        QStringLiteral("Su usuario (%1) no tiene permiso para %2.")
            .arg(ingresado_ ? NombreDelRol(rol_) : QStringLiteral("sin ingresar"), que));
}

int TDatosDeUsuarios::Espera(int fallidos) {
    // The first two failures cost nothing; from the third the wait doubles from 5 seconds: 3 gives
    // 5, 4 gives 10, 5 gives 20, and 9 gives 320, cut to 300. Capping the shift at 10 keeps it
    // small for huge counts.
    if (fallidos <= IntentosSinEspera) return 0;
    const int pasos = std::min(fallidos - IntentosSinEspera - 1, 10);
    return std::min(5 << pasos, EsperaMaxima);
}

TDatosDeUsuarios::TIngreso TDatosDeUsuarios::Ingresar(const QString& usuario,
                                                      const QString& clave) {
    TConexion& c = *Modulo().Conexion();
    QSqlQuery& q = c.Ejecutar(QStringLiteral("SELECT Id, Clave, Rol, Fallidos, EsperarHasta FROM "
                                             "Usuarios WHERE Usuario = ?"),
                              {usuario});
    const bool existe = q.next();
    const qint64 id = existe ? q.value(0).toLongLong() : 0;
    const QByteArray hash = existe ? q.value(1).toString().toLatin1() : QByteArray();
    const int rol = existe ? q.value(2).toInt() : 0;
    const int fallidos = existe ? q.value(3).toInt() : 0;
    const QDateTime hasta =
        existe ? c.ValorDesdeSql(q.value(4), TTipoCampo::FechaHora).toDateTime() : QDateTime();
    q.finish();
    const QDateTime ahora = Reloj();
    // While a wait is running the password is not checked at all, and the seconds left are
    // reported, at least 1.
    if (existe && hasta.isValid() && ahora < hasta)
        return {TResultado::Esperar, int(std::max<qint64>(1, ahora.secsTo(hasta)))};
    // An unknown user costs the same time as a wrong password, so that
    // trying names tells nothing.
    const bool bien = ClaveCorrecta(existe ? hash : Hash(QStringLiteral("-")), clave) && existe;
    if (!bien) {
        // Only a known user's counter grows, and each failure recalculates the wait from the new
        // count; an unknown name writes nothing and answers Incorrecto.
        if (existe) {
            const int n = fallidos + 1;
            const int espera = Espera(n);
            c.Ejecutar(QStringLiteral("UPDATE Usuarios SET Fallidos = ?, EsperarHasta = ? WHERE "
                                      "Id = ?"),
                       {n,
                        espera > 0 ? c.ValorParaSql(ahora.addSecs(espera), TTipoCampo::FechaHora)
                                   : QVariant(),
                        id})
                .finish();
            if (espera > 0) return {TResultado::Esperar, espera};
        }
        return {TResultado::Incorrecto, 0};
    }
    // The counter and wait are cleared only when a failure was recorded, sparing a write on an
    // ordinary login.
    if (fallidos > 0)
        c.Ejecutar(QStringLiteral("UPDATE Usuarios SET Fallidos = 0, EsperarHasta = NULL WHERE "
                                  "Id = ?"),
                   {id})
            .finish();
    ingresado_ = true;
    usuario_ = usuario;
    // A stored role outside 0 to 2 is forced into that range rather than refused.
    rol_ = static_cast<TRol>(std::clamp(rol, 0, 2));
    c.FijarUsuario(usuario);
    return {TResultado::Hecho, 0};
}

void TDatosDeUsuarios::CrearUsuario(const QString& usuario, const QString& clave, TRol rol) {
    const bool primero = !IngresoActivo();
    // With no users yet, only an administrador can be created, and the permission check is skipped
    // for that first user.
    if (primero && rol != TRol::Administrador)
        throw EErrorDeDatos(QStringLiteral("El primer usuario tiene que ser administrador."));
    if (!primero) Exigir(TPermiso::Usuarios, QStringLiteral("agregar usuarios"));
    if (usuario.trimmed().isEmpty())
        throw EErrorDeDatos(QStringLiteral("Escriba el nombre del usuario."));
    // The minimum counts the UTF-16 characters of the password as given, untrimmed.
    if (clave.size() < LargoMinimoDeClave)
        throw EErrorDeDatos(QStringLiteral("La contraseña debe tener al menos %1 caracteres.")
                                .arg(LargoMinimoDeClave));
    TConexion& c = *Modulo().Conexion();
    // The name is trimmed for the duplicate check and the insert alike, so names differing only in
    // surrounding spaces clash.
    QSqlQuery& q = c.Ejecutar(QStringLiteral("SELECT COUNT(*) FROM Usuarios WHERE Usuario = ?"),
                              {usuario.trimmed()});
    const bool repetido = q.next() && q.value(0).toInt() > 0;
    q.finish();
    if (repetido) throw EErrorDeDatos(QStringLiteral("Ya existe el usuario ") + usuario.trimmed());
    c.Ejecutar(QStringLiteral("INSERT INTO Usuarios (Usuario, Clave, Rol, Fallidos) VALUES (?, ?, "
                              "?, 0)"),
               {usuario.trimmed(), QString::fromLatin1(Hash(clave)), int(rol)})
        .finish();
}

void TDatosDeUsuarios::DesactivarIngreso() {
    Exigir(TPermiso::Usuarios, QStringLiteral("quitar el ingreso con usuarios"));
    // With every user removed, IngresoActivo turns false, so Puede grants all permissions to
    // anyone not logged in.
    Modulo().Conexion()->Ejecutar(QStringLiteral("DELETE FROM Usuarios")).finish();
}
