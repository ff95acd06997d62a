#pragma once
// A temporary office for one test case: program folder with the default
// Sistema.Ini and pick lists, per-machine folder and private folder, all
// under a folder removed at the end. The process's folders point at it.
#include "Carpetas.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

class TOficinaDePrueba {
public:
    TOficinaDePrueba() {
        QDir raiz(dir_.path());
        raiz.mkpath(QStringLiteral("programa/Datos"));
        raiz.mkpath(QStringLiteral("maquina"));
        programa_ = dir_.path() + QStringLiteral("/programa/");
        maquina_ = dir_.path() + QStringLiteral("/maquina");
        const QString defaults = qEnvironmentVariable("SARVENDOS_DEFAULTS");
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
    }
    const QString& Programa() const { return programa_; }
    const QString& Maquina() const { return maquina_; }
    QString Base() const { return programa_ + QStringLiteral("Datos/Sarvendo.db"); }

private:
    QTemporaryDir dir_;
    QString programa_, maquina_;
};
