#include "ArchivoIni.h"

#include "EscrituraSegura.h"
#include "Lineas.h"
#include "Windows1252.h"

#include <QFile>
#include <QList>

#include <cctype>
#include <climits>

namespace {

// One line of the file as raw bytes, so that a write can copy every line it
// does not touch exactly as it was, line end included.
struct TLinea {
    QByteArray Contenido;
    QByteArray FinDeLinea; // "\r\n", "\n", "\r", or empty on a last line
    enum class TClase { Otra, Seccion, Clave } Clase = TClase::Otra;
    QString Nombre; // the section's or the key's name, trimmed
    QString Valor;  // a key's value, trimmed
};

void Clasificar(TLinea& linea) {
    const QString texto = Windows1252::Decodificar(linea.Contenido).trimmed();
    if (texto.startsWith(QLatin1Char('['))) {
        qsizetype cierre = texto.indexOf(QLatin1Char(']'));
        if (cierre < 0) cierre = texto.size();
        linea.Clase = TLinea::TClase::Seccion;
        linea.Nombre = texto.mid(1, cierre - 1).trimmed();
        return;
    }
    if (texto.startsWith(QLatin1Char(';'))) return;
    const qsizetype igual = texto.indexOf(QLatin1Char('='));
    if (igual <= 0) return;
    linea.Clase = TLinea::TClase::Clave;
    linea.Nombre = texto.left(igual).trimmed();
    linea.Valor = texto.mid(igual + 1).trimmed();
}

QList<TLinea> PartirEnLineas(const QByteArray& bytes) {
    QList<TLinea> lineas;
    RecorrerLineas(bytes, [&](QByteArrayView texto, QByteArrayView fin) {
        TLinea linea;
        linea.Contenido = texto.toByteArray();
        linea.FinDeLinea = fin.toByteArray();
        Clasificar(linea);
        lineas.append(linea);
    });
    return lineas;
}

bool MismoNombre(const QString& a, const QString& b) {
    // Qt folds case over all of Unicode ("É" with "é") while "é" and "e"
    // stay different letters.
    return QString::compare(a, b, Qt::CaseInsensitive) == 0;
}

// Index of the first section of that name, or -1.
qsizetype BuscarSeccion(const QList<TLinea>& lineas, const QString& seccion) {
    for (qsizetype i = 0; i < lineas.size(); ++i)
        if (lineas[i].Clase == TLinea::TClase::Seccion && MismoNombre(lineas[i].Nombre, seccion))
            return i;
    return -1;
}

// One past the last line of the section that opens at indiceSeccion.
qsizetype FinDeSeccion(const QList<TLinea>& lineas, qsizetype indiceSeccion) {
    qsizetype i = indiceSeccion + 1;
    while (i < lineas.size() && lineas[i].Clase != TLinea::TClase::Seccion)
        ++i;
    return i;
}

qsizetype BuscarClave(const QList<TLinea>& lineas, qsizetype indiceSeccion, const QString& clave) {
    const qsizetype fin = FinDeSeccion(lineas, indiceSeccion);
    for (qsizetype i = indiceSeccion + 1; i < fin; ++i)
        if (lineas[i].Clase == TLinea::TClase::Clave && MismoNombre(lineas[i].Nombre, clave))
            return i;
    return -1;
}

QString SinSaltos(QString texto) {
    texto.replace(QLatin1Char('\r'), QLatin1Char(' '));
    texto.replace(QLatin1Char('\n'), QLatin1Char(' '));
    return texto;
}

std::optional<int> Hexadecimal(QStringView digitos) {
    if (digitos.isEmpty() || digitos.size() > 8) return std::nullopt;
    for (QChar c : digitos)
        if (!std::isxdigit(static_cast<unsigned char>(c.toLatin1())) || c.unicode() > 0x7F)
            return std::nullopt;
    bool ok = false;
    const uint valor = digitos.toUInt(&ok, 16);
    if (!ok) return std::nullopt;
    return static_cast<int>(valor);
}

// The file's bytes with the key set to valor.
QByteArray ConClave(const QByteArray& bytes, const QString& seccion, const QString& clave,
                    const QString& valor) {
    QList<TLinea> lineas = PartirEnLineas(bytes);

    // New lines follow the file's own line ends; a new file gets CR LF.
    QByteArray finDeLinea = QByteArrayLiteral("\r\n");
    for (const TLinea& linea : lineas)
        if (!linea.FinDeLinea.isEmpty()) {
            finDeLinea = linea.FinDeLinea;
            break;
        }
    const auto NuevaLinea = [&](const QString& texto) {
        TLinea linea;
        linea.Contenido = Windows1252::Codificar(SinSaltos(texto));
        linea.FinDeLinea = finDeLinea;
        return linea;
    };
    const auto Insertar = [&](qsizetype posicion, const TLinea& linea) {
        // The line before may be the file's last, without a line end.
        if (posicion > 0 && lineas[posicion - 1].FinDeLinea.isEmpty())
            lineas[posicion - 1].FinDeLinea = finDeLinea;
        lineas.insert(posicion, linea);
    };

    const qsizetype indiceSeccion = BuscarSeccion(lineas, seccion);
    if (indiceSeccion < 0) {
        // A blank line keeps sections apart for whoever edits the file by hand.
        if (!lineas.isEmpty() && !lineas.last().Contenido.trimmed().isEmpty())
            Insertar(lineas.size(), NuevaLinea(QString()));
        Insertar(lineas.size(), NuevaLinea(QLatin1Char('[') + seccion + QLatin1Char(']')));
        Insertar(lineas.size(), NuevaLinea(clave + QLatin1Char('=') + valor));
    } else if (const qsizetype indiceClave = BuscarClave(lineas, indiceSeccion, clave);
               indiceClave >= 0) {
        // The key keeps the spelling it has in the file.
        TLinea& linea = lineas[indiceClave];
        linea.Contenido =
            Windows1252::Codificar(SinSaltos(linea.Nombre + QLatin1Char('=') + valor));
    } else {
        // After the section's last non-blank line, before the blank lines
        // that set it apart from the next one.
        qsizetype posicion = FinDeSeccion(lineas, indiceSeccion);
        while (posicion - 1 > indiceSeccion && lineas[posicion - 1].Contenido.trimmed().isEmpty())
            --posicion;
        Insertar(posicion, NuevaLinea(clave + QLatin1Char('=') + valor));
    }

    QByteArray contenido;
    contenido.reserve(bytes.size() + 64);
    for (const TLinea& linea : lineas)
        contenido += linea.Contenido + linea.FinDeLinea;
    return contenido;
}

} // namespace

TArchivoIni::TArchivoIni(const QString& ruta) : ruta_(ruta) {}

std::optional<int> TArchivoIni::InterpretarEntero(const QString& texto) {
    QStringView resto = QStringView(texto).trimmed();
    bool negativo = false;
    if (resto.startsWith(QLatin1Char('-')) || resto.startsWith(QLatin1Char('+'))) {
        negativo = resto.front() == QLatin1Char('-');
        resto = resto.mid(1);
    }
    std::optional<int> valor;
    if (resto.startsWith(QLatin1Char('$')))
        valor = Hexadecimal(resto.mid(1));
    else if (resto.startsWith(QLatin1String("0x"), Qt::CaseInsensitive))
        valor = Hexadecimal(resto.mid(2));
    else {
        // Digits only: toInt alone would also take blanks and a second sign.
        for (QChar c : resto)
            if (c < QLatin1Char('0') || c > QLatin1Char('9')) return std::nullopt;
        bool ok = false;
        const qlonglong numero = resto.toLongLong(&ok, 10);
        const qlonglong conSigno = negativo ? -numero : numero;
        if (!ok || conSigno < INT_MIN || conSigno > INT_MAX) return std::nullopt;
        return static_cast<int>(conSigno);
    }
    if (valor && negativo) valor = static_cast<int>(0u - static_cast<uint>(*valor));
    return valor;
}

std::optional<QString> TArchivoIni::LeerValor(const QString& seccion, const QString& clave) const {
    QFile archivo(ruta_);
    if (!archivo.open(QIODevice::ReadOnly)) return std::nullopt;
    const QList<TLinea> lineas = PartirEnLineas(archivo.readAll());
    const qsizetype indiceSeccion = BuscarSeccion(lineas, seccion);
    if (indiceSeccion < 0) return std::nullopt;
    const qsizetype indiceClave = BuscarClave(lineas, indiceSeccion, clave);
    if (indiceClave < 0) return std::nullopt;
    return lineas[indiceClave].Valor;
}

int TArchivoIni::LeerEntero(const QString& seccion, const QString& clave, int porDefecto) const {
    const std::optional<QString> texto = LeerValor(seccion, clave);
    if (!texto) return porDefecto;
    return InterpretarEntero(*texto).value_or(porDefecto);
}

QString TArchivoIni::LeerTexto(const QString& seccion, const QString& clave,
                               const QString& porDefecto) const {
    const std::optional<QString> texto = LeerValor(seccion, clave);
    if (!texto) return porDefecto;
    return texto->left(LargoMaximoDeTexto);
}

bool TArchivoIni::LeerBandera(const QString& seccion, const QString& clave, bool porDefecto) const {
    return LeerEntero(seccion, clave, porDefecto ? 1 : 0) != 0;
}

void TArchivoIni::EscribirEntero(const QString& seccion, const QString& clave, int valor) const {
    EscribirTexto(seccion, clave, QString::number(valor));
}

void TArchivoIni::EscribirBandera(const QString& seccion, const QString& clave, bool valor) const {
    EscribirTexto(seccion, clave, valor ? QStringLiteral("1") : QStringLiteral("0"));
}

void TArchivoIni::EscribirTexto(const QString& seccion, const QString& clave,
                                const QString& valor) const {
    ModificarArchivo(
        ruta_,
        [&](const std::optional<QByteArray>& actual) {
            return ConClave(actual.value_or(QByteArray()), seccion, clave, valor);
        },
        EErrorDeArchivo::TTipo::Escritura);
}
