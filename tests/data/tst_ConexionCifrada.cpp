// Encrypted connections to the server, on a throwaway cluster of the test's
// own listening on TCP: a station whose service says nothing of TLS uses it
// and checks the server's certificate and name, connecting to a server with
// its own certificate; it refuses, in Spanish, a server that offers no TLS
// and one whose certificate is not the one it holds; and a technician's
// explicit sslmode in the service is still obeyed.
#include "Alias.h"
#include "Conexion.h"
#include "ErrorDeDatos.h"
#include "ServidorDePrueba.h"

#include <QProcess>
#include <QRandomGenerator>
#include <QSqlQuery>
#include <QtTest>
#include <memory>

namespace {
QString L(const char* s) {
    return QString::fromUtf8(s);
}
const QString Servicio = L("sarvendos_tls");

// A self-signed certificate for "localhost", made as the server guide
// makes one (openssl req -x509).
bool HacerCertificado(const QString& carpeta) {
    return QProcess::execute(L("openssl"),
                             {L("req"), L("-new"), L("-x509"), L("-days"), L("2"), L("-nodes"),
                              L("-newkey"), L("rsa:2048"), L("-keyout"), carpeta + L("/server.key"),
                              L("-out"), carpeta + L("/server.crt"), L("-subj"), L("/CN=localhost"),
                              L("-batch")}) == 0;
}

class TEscena {
public:
    explicit TEscena(bool tls) {
        QVERIFY(carpeta.isValid());
        QFile::setPermissions(carpeta.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                                  QFileDevice::ExeOwner | QFileDevice::ReadOther |
                                                  QFileDevice::ExeOther);
        puerto = 20000 + int(QRandomGenerator::global()->bounded(20000));
        servidor = std::make_unique<TServidorDePrueba>(carpeta.path(), L("tls"), puerto);
        QStringList ajustes{L("listen_addresses = '127.0.0.1'")};
        if (tls) {
            const QString certificados = carpeta.path() + L("/cert");
            QDir().mkpath(certificados);
            QVERIFY(HacerCertificado(certificados));
            if (::geteuid() == 0)
                QProcess::execute(L("chown"), {L("-R"), L("postgres:postgres"), certificados});
            QFile::setPermissions(certificados + L("/server.key"),
                                  QFileDevice::ReadOwner | QFileDevice::WriteOwner);
            ajustes << L("ssl = on") << L("ssl_cert_file = '%1/server.crt'").arg(certificados)
                    << L("ssl_key_file = '%1/server.key'").arg(certificados);
            raiz = certificados + L("/server.crt");
        } else
            ajustes << L("ssl = off");
        QVERIFY(servidor->Crear(ajustes));
        QVERIFY(servidor->Iniciar());
        qunsetenv("PGSSLMODE");
        for (const char* v :
             {"PGHOST", "PGPORT", "PGDATABASE", "PGUSER", "PGSERVICE", "PGSSLROOTCERT"})
            qunsetenv(v);
    }
    // The stations' service: TCP to localhost, the server's certificate
    // where the station keeps its copy, and whatever more `extra` says.
    void Servicio(const QString& raizDeLaEstacion, const QString& extra = {}) {
        QFile f(carpeta.path() + L("/pg_service.conf"));
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        QString texto = L("[%1]\nhost=localhost\nport=%2\ndbname=postgres\nuser=postgres\n")
                            .arg(::Servicio)
                            .arg(puerto);
        if (!raizDeLaEstacion.isEmpty()) texto += L("sslrootcert=%1\n").arg(raizDeLaEstacion);
        texto += extra;
        f.write(texto.toUtf8());
        f.close();
        qputenv("PGSERVICEFILE", f.fileName().toLocal8Bit());
    }
    std::unique_ptr<TConexion> Abrir() {
        TAlias a;
        a.motor = TAlias::Motor::Postgres;
        a.servicio = ::Servicio;
        return TConexion::Abrir(a);
    }
    // The message of the store's error when opening fails; empty if it opened.
    QString FallaAlAbrir() {
        try {
            Abrir();
        } catch (const EErrorDeDatos& e) {
            return e.Mensaje();
        }
        return QString();
    }

    QTemporaryDir carpeta;
    int puerto = 0;
    QString raiz;
    std::unique_ptr<TServidorDePrueba> servidor;
};
} // namespace

class TPruebaConexionCifrada : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init() {
        if (!TServidorDePrueba::Disponible()) QSKIP("PostgreSQL 15 no está instalado");
    }
    void ConCertificadoPropioViajaCifrada();
    void CertificadoAjenoRechazado();
    void ServidorSinTlsLoDiceEnCastellano();
};

void TPruebaConexionCifrada::ConCertificadoPropioViajaCifrada() {
    TEscena e(true);
    // No sslmode in the service: the program's default checks everything.
    e.Servicio(e.raiz);
    std::unique_ptr<TConexion> c = e.Abrir();
    QSqlQuery& q = c->Ejecutar(L("SELECT ssl FROM pg_stat_ssl WHERE pid = pg_backend_pid()"));
    QVERIFY(q.next());
    QVERIFY(q.value(0).toBool());
    q.finish();
    QCOMPARE(qgetenv("PGSSLMODE"), QByteArray("verify-full"));
}

void TPruebaConexionCifrada::CertificadoAjenoRechazado() {
    TEscena e(true);
    // Another machine's certificate, or none: the station refuses to talk.
    QTemporaryDir otra;
    QVERIFY(HacerCertificado(otra.path()));
    e.Servicio(otra.path() + L("/server.crt"));
    const QString ajeno = e.FallaAlAbrir();
    QVERIFY2(ajeno.contains(L("el certificado del servidor no es el que esta estación conoce")),
             qPrintable(ajeno));
    e.Servicio(otra.path() + L("/no-esta.crt"));
    const QString falta = e.FallaAlAbrir();
    QVERIFY2(falta.contains(L("falta en esta estación la copia del certificado del servidor")),
             qPrintable(falta));
}

void TPruebaConexionCifrada::ServidorSinTlsLoDiceEnCastellano() {
    TEscena e(false);
    e.Servicio(QString());
    const QString sinTls = e.FallaAlAbrir();
    QVERIFY2(sinTls.contains(L("el servidor no ofrece conexiones cifradas (TLS)")),
             qPrintable(sinTls));
    // A technician who wrote sslmode in the service decided: it is obeyed.
    e.Servicio(QString(), L("sslmode=disable\n"));
    QCOMPARE(e.FallaAlAbrir(), QString());
}

QTEST_MAIN(TPruebaConexionCifrada)
#include "tst_ConexionCifrada.moc"
