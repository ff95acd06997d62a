#pragma once
// A temporary office for one test case: program folder with the default
// Sistema.Ini and pick lists, per-machine folder and private folder, all
// under a folder removed at the end. The process's folders point at it.
//
// The store's suites run on SQLite by default and on PostgreSQL when
// SARVENDOS_PRUEBA_PG names a libpq service (tests/comun/con_postgres.sh makes
// one on a throwaway server). There the office's alias names that service and
// each case starts from an empty database.
#include "CarpetaDeDefaults.h"
#include "Carpetas.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>
#ifdef SARVENDOS_PRUEBA_CON_BASE
#include "Alias.h"
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QUuid>
#endif

class TOficinaDePrueba {
public:
    TOficinaDePrueba() {
        QDir raiz(dir_.path());
        raiz.mkpath(QStringLiteral("programa/Datos"));
        raiz.mkpath(QStringLiteral("maquina"));
        programa_ = dir_.path() + QStringLiteral("/programa/");
        maquina_ = dir_.path() + QStringLiteral("/maquina");
        const QString defaults = CarpetaDeDefaults();
        if (!defaults.isEmpty()) {
            QDirIterator it(defaults, QDir::Files, QDirIterator::Subdirectories);
            while (it.hasNext()) {
                const QString origen = it.next();
                const QString destino = programa_ + QDir(defaults).relativeFilePath(origen);
                QDir().mkpath(QFileInfo(destino).absolutePath());
                QFile::copy(origen, destino);
            }
        }
        Carpetas().Fijar(programa_, maquina_, maquina_ + QStringLiteral("/Temp/Zorv"));
        if (EnPostgres()) {
            QFile alias(maquina_ + QStringLiteral("/Alias.Ini"));
            if (alias.open(QIODevice::WriteOnly))
                alias.write("[Sarvendo]\r\nMotor=PostgreSQL\r\nServicio=" +
                            ServicioPg().toLatin1() + "\r\n");
#ifdef SARVENDOS_PRUEBA_CON_BASE
            VaciarBase();
#endif
        }
    }
    static QString ServicioPg() {
        return qEnvironmentVariable("SARVENDOS_PRUEBA_PG");
    }
    static bool EnPostgres() {
        return !ServicioPg().isEmpty();
    }
    // Where a second process finds the database: the SQLite file, or
    // "postgres:" and the service.
    QString Destino() const {
        return EnPostgres() ? QStringLiteral("postgres:") + ServicioPg() : Base();
    }
#ifdef SARVENDOS_PRUEBA_CON_BASE
    TAlias Alias() const {
        TAlias a;
        if (EnPostgres()) {
            a.motor = TAlias::Motor::Postgres;
            a.servicio = ServicioPg();
        } else {
            a.archivo = Base();
        }
        return a;
    }
    static void VaciarBase() {
        const QString nombre = QUuid::createUuid().toString();
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), nombre);
            db.setConnectOptions(QStringLiteral("service=") + ServicioPg());
            if (!db.open())
                qFatal("no server for the PostgreSQL tests: %s", qPrintable(db.lastError().text()));
            QSqlQuery q(db);
            q.exec(QStringLiteral("SET client_min_messages = warning"));
            if (!q.exec(QStringLiteral("DROP SCHEMA public CASCADE")) ||
                !q.exec(QStringLiteral("CREATE SCHEMA public")))
                qFatal("could not empty the test database: %s", qPrintable(q.lastError().text()));
        }
        QSqlDatabase::removeDatabase(nombre);
    }
#endif
    const QString& Programa() const {
        return programa_;
    }
    const QString& Maquina() const {
        return maquina_;
    }
    QString Base() const {
        return programa_ + QStringLiteral("Datos/Sarvendo.db");
    }

private:
    QTemporaryDir dir_;
    QString programa_, maquina_;
};
