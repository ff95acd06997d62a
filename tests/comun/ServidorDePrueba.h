#pragma once
// A throwaway PostgreSQL cluster of a test's own, in a folder of its own,
// reached only through a unix socket there: it can be stopped, started,
// restarted and killed under the stations, which a shared server cannot.
// Debian's PostgreSQL 15 tools; as root the server runs as the postgres
// user. Stopped (immediately) and removed at the end.
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>
#include <csignal>
#include <unistd.h>

class TServidorDePrueba {
public:
    static QString Binarios() { return QStringLiteral("/usr/lib/postgresql/15/bin/"); }
    static bool Disponible() { return QFile::exists(Binarios() + QStringLiteral("initdb")); }

    // nombre: the folder under raiz; puerto names the socket file only.
    TServidorDePrueba(const QString& raiz, const QString& nombre, int puerto)
        : datos_(raiz + QLatin1Char('/') + nombre), socket_(raiz + QStringLiteral("/s-") + nombre),
          puerto_(puerto) {
        QDir().mkpath(socket_);
        Entregar(raiz);
        Entregar(socket_);
    }
    ~TServidorDePrueba() {
        // A server killed leaves its pid file, which pg_ctl would wait on.
        if (Pid() > 0 && ::kill(pid_t(Pid()), 0) == 0)
            Ctl({QStringLiteral("stop"), QStringLiteral("-m"), QStringLiteral("immediate")});
    }

    // A new cluster, open to local connections without password.
    bool Crear(const QStringList& ajustes = {}) {
        if (!Correr(QStringLiteral("initdb"),
                    {QStringLiteral("-D"), datos_, QStringLiteral("-A"), QStringLiteral("trust"),
                     QStringLiteral("-U"), QStringLiteral("postgres"), QStringLiteral("-E"),
                     QStringLiteral("UTF8"), QStringLiteral("--locale=C.UTF-8")}))
            return false;
        return Ajustar(ajustes);
    }
    // A standby streaming from primario, with its own name for the
    // primary's synchronous list.
    bool CrearEspejoDe(const TServidorDePrueba& primario, const QString& nombre) {
        if (!Correr(QStringLiteral("pg_basebackup"),
                    {QStringLiteral("-D"), datos_, QStringLiteral("-h"), primario.socket_,
                     QStringLiteral("-p"), QString::number(primario.puerto_), QStringLiteral("-U"),
                     QStringLiteral("postgres"), QStringLiteral("-R"), QStringLiteral("-X"),
                     QStringLiteral("stream")}))
            return false;
        return Ajustar({QStringLiteral("primary_conninfo = 'host=%1 port=%2 user=postgres "
                                       "application_name=%3'")
                            .arg(primario.socket_)
                            .arg(primario.puerto_)
                            .arg(nombre),
                        // The copy brought the primary's list; a promoted
                        // standby with no standby of its own must not wait.
                        QStringLiteral("synchronous_standby_names = ''")});
    }
    bool Ajustar(const QStringList& ajustes) {
        QFile conf(datos_ + QStringLiteral("/postgresql.auto.conf"));
        if (!conf.open(QIODevice::Append)) return false;
        QStringList todos{QStringLiteral("listen_addresses = ''"),
                          QStringLiteral("unix_socket_directories = '%1'").arg(socket_),
                          QStringLiteral("port = %1").arg(puerto_), QStringLiteral("fsync = off"),
                          QStringLiteral("shared_buffers = 16MB")};
        todos << ajustes;
        conf.write(todos.join(QLatin1Char('\n')).toUtf8() + '\n');
        return true;
    }

    bool Iniciar() {
        return Ctl({QStringLiteral("start"), QStringLiteral("-w"), QStringLiteral("-t"),
                    QStringLiteral("60"), QStringLiteral("-l"), datos_ + QStringLiteral(".log")});
    }
    bool Detener() {
        return Ctl({QStringLiteral("stop"), QStringLiteral("-m"), QStringLiteral("fast")});
    }
    bool Reiniciar() {
        return Ctl({QStringLiteral("restart"), QStringLiteral("-m"), QStringLiteral("fast"),
                    QStringLiteral("-w"), QStringLiteral("-l"), datos_ + QStringLiteral(".log")});
    }
    bool Promover() { return Ctl({QStringLiteral("promote"), QStringLiteral("-w")}); }
    // kill -9 of the postmaster: its backends follow it, nothing is flushed.
    bool Matar() {
        const qint64 n = Pid();
        return n > 0 && ::kill(pid_t(n), SIGKILL) == 0;
    }
    qint64 Pid() const {
        QFile pid(datos_ + QStringLiteral("/postmaster.pid"));
        return pid.open(QIODevice::ReadOnly) ? pid.readLine().trimmed().toLongLong() : 0;
    }

    // Where the stations find it: the socket's folder and its number.
    QString Host() const { return socket_; }
    int Puerto() const { return puerto_; }
    QString Registro() const {
        QFile f(datos_ + QStringLiteral(".log"));
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    }

    // psql -tA as the superuser; the output, trimmed.
    QString Psql(const QString& sql) const {
        QString salida;
        Correr(QStringLiteral("psql"),
               {QStringLiteral("-h"), socket_, QStringLiteral("-p"), QString::number(puerto_),
                QStringLiteral("-U"), QStringLiteral("postgres"), QStringLiteral("-d"),
                QStringLiteral("postgres"), QStringLiteral("-tAX"), QStringLiteral("-c"), sql},
               &salida);
        return salida.trimmed();
    }

private:
    bool Ctl(const QStringList& args) const {
        return Correr(QStringLiteral("pg_ctl"), QStringList{QStringLiteral("-D"), datos_} + args);
    }
    // Runs a tool, as the postgres user when this is root; bounded in time.
    bool Correr(const QString& herramienta, const QStringList& args,
                QString* salida = nullptr) const {
        QProcess p;
        p.setProcessChannelMode(QProcess::MergedChannels);
        QStringList todo{Binarios() + herramienta};
        todo << args;
        if (::geteuid() == 0)
            p.start(QStringLiteral("runuser"),
                    QStringList{QStringLiteral("-u"), QStringLiteral("postgres"),
                                QStringLiteral("--")} +
                        todo);
        else
            p.start(todo.takeFirst(), todo);
        const bool ok =
            p.waitForFinished(90000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
        const QString texto = QString::fromLocal8Bit(p.readAll());
        if (salida) *salida = texto;
        if (!ok) qWarning("%s: %s", qPrintable(herramienta), qPrintable(texto));
        return ok;
    }
    // The server's user must reach and own what it writes.
    static void Entregar(const QString& carpeta) {
        if (::geteuid() != 0) return;
        QProcess::execute(QStringLiteral("chown"), {QStringLiteral("postgres:postgres"), carpeta});
        QFile::setPermissions(carpeta, QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                           QFileDevice::ExeOwner | QFileDevice::ReadGroup |
                                           QFileDevice::ExeGroup | QFileDevice::ReadOther |
                                           QFileDevice::ExeOther);
    }

    QString datos_, socket_;
    int puerto_;
};
