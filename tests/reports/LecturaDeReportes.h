#pragma once
// Reading a report back: the texts, fills and lines of the page store, and
// the words of a PDF file with their positions (poppler's pdftotext).
#include "Paginas.h"

#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QtTest>

// The texts of one page (from 1), in the order they were laid out.
inline QStringList TextosDePagina(const TAlmacenDePaginas& a, int pagina) {
    QStringList t;
    for (const TTrazo& z : a.Pagina(pagina - 1).Trazos)
        if (z.Tipo == TTrazo::Letras) t << z.Texto;
    return t;
}

// The first stroke of a page holding that text; Area empty when none.
inline TTrazo TrazoDe(const TAlmacenDePaginas& a, int pagina, const QString& texto) {
    for (const TTrazo& z : a.Pagina(pagina - 1).Trazos)
        if (z.Tipo == TTrazo::Letras && z.Texto == texto) return z;
    return TTrazo();
}

// The fill under a point of a page (the last one drawn there wins); an
// invalid colour when there is none.
inline QColor RellenoEn(const TAlmacenDePaginas& a, int pagina, QPointF mm) {
    QColor c;
    for (const TTrazo& z : a.Pagina(pagina - 1).Trazos)
        if (z.Tipo == TTrazo::Relleno && z.Area.contains(mm)) c = z.Color;
    return c;
}

struct TPalabraPdf {
    int Pagina;
    QRectF Mm; // position on the sheet in millimetres
    QString Texto;
};

// Every word of a PDF with its box, through pdftotext -bbox.
inline QList<TPalabraPdf> PalabrasDePdf(const QString& archivo) {
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), archivo, QStringLiteral("-")});
    if (!p.waitForFinished(30000) || p.exitCode() != 0) return {};
    const QString html = QString::fromUtf8(p.readAllStandardOutput());
    QList<TPalabraPdf> palabras;
    static const QRegularExpression expr(
        QStringLiteral("<page |<word xMin=\"([\\d.]+)\" yMin=\"([\\d.]+)\" xMax=\"([\\d.]+)\" "
                       "yMax=\"([\\d.]+)\">([^<]*)</word>"));
    int pagina = 0;
    const qreal mm = 25.4 / 72.0;
    for (auto it = expr.globalMatch(html); it.hasNext();) {
        const auto m = it.next();
        if (m.captured(0).startsWith(QLatin1String("<page"))) {
            ++pagina;
            continue;
        }
        const QRectF r(QPointF(m.captured(1).toDouble() * mm, m.captured(2).toDouble() * mm),
                       QPointF(m.captured(3).toDouble() * mm, m.captured(4).toDouble() * mm));
        QString texto = m.captured(5);
        texto.replace(QLatin1String("&amp;"), QLatin1String("&"));
        palabras.append({pagina, r, texto});
    }
    return palabras;
}

// The text of a PDF, laid out as on the page (pdftotext -layout), one
// string per page.
inline QStringList TextoDePdf(const QString& archivo) {
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), archivo, QStringLiteral("-")});
    if (!p.waitForFinished(30000) || p.exitCode() != 0) return {};
    QStringList paginas = QString::fromUtf8(p.readAllStandardOutput()).split(QLatin1Char('\f'));
    if (!paginas.isEmpty() && paginas.last().trimmed().isEmpty()) paginas.removeLast();
    return paginas;
}
