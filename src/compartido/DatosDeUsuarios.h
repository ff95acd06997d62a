#pragma once
// Who works at this station and what the role lets them do. Sign-in is off
// while the office has no user (a one-person office never sees it); the
// first user made is an administrator and turns it on. Passwords are kept
// only as Argon2id hashes (libsodium's crypto_pwhash_str); wrong ones make
// the next try of that user wait longer and longer, on every station, since
// the count is in the database. The sections' data classes ask Puede or
// Exigir before they read or write what a role may not reach, so that a
// role's limits hold also where no window checks them.
#include "ParteDeDatos.h"

#include <QDateTime>
#include <QString>
#include <functional>

enum class TRol { Recepcion = 0, Clinico = 1, Administrador = 2 };

enum class TPermiso {
    Turnos,
    DatosPersonales,
    Caja,
    Directorios,
    Historia,    // the clinical history
    Odontograma, // the chart
    Imagenes,    // pictures and videos
    Seteos,
    Usuarios
};

class TDatosDeUsuarios : public TParteDeDatos {
    Q_OBJECT
public:
    explicit TDatosDeUsuarios(TModulo& modulo);

    // The roles × actions table, in one place.
    static bool RolPuede(TRol rol, TPermiso permiso);
    static QString NombreDelRol(TRol rol);

    // Whether the office asks for a user and password at start: it has at
    // least one user. Read from the table's kept row count.
    bool IngresoActivo() const;
    bool Ingresado() const { return ingresado_; }
    const QString& Usuario() const { return usuario_; }
    TRol Rol() const { return rol_; }

    // Sign-in off: everything. Signed in: what the role may do. On while
    // nobody signed in yet: nothing.
    bool Puede(TPermiso permiso) const;
    // Throws the store's error, in Spanish, naming que ("ver la historia
    // clínica"), when Puede(permiso) is false.
    void Exigir(TPermiso permiso, const QString& que) const;

    enum class TResultado { Hecho, Incorrecto, Esperar };
    struct TIngreso {
        TResultado resultado = TResultado::Incorrecto;
        int segundos = 0; // Esperar: how long before the next try
    };
    // Checks the password; on success this station works as that user (the
    // clinical trace names it). A wrong one counts against the user: from
    // the third on, the next try must wait 5 s, then 10, 20... up to 5 min.
    TIngreso Ingresar(const QString& usuario, const QString& clave);
    // The wait after n wrong passwords in a row, in seconds.
    static int Espera(int fallidos);

    // Adds a user. The first one must be an administrator (it turns sign-in
    // on); after that only a signed-in administrator adds users. Throws the
    // store's error with the reason.
    void CrearUsuario(const QString& usuario, const QString& clave, TRol rol);
    // Back to an office without sign-in: every user goes. Administrators only.
    void DesactivarIngreso();

    // For tests: the clock the waits are reckoned by.
    std::function<QDateTime()> Reloj = [] { return QDateTime::currentDateTime(); };

private:
    bool ingresado_ = false;
    QString usuario_;
    TRol rol_ = TRol::Recepcion;
};
