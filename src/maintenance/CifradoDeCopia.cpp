/*
 * Encrypts backup files with a passphrase and restores an encrypted backup folder. The passphrase
 * and a random salt go through Argon2id to the seed of a libsodium box key pair. Only the salt,
 * the limits and the public key are kept as TLlaveDeCopia, so encrypting needs no passphrase. Each
 * file gets a fresh stream key, sealed to the public key in the file's header, and its contents go
 * through secretstream in 64 KiB pieces, the first bound to the header. Restoring derives each
 * private key once per salt and limits, decrypts into a hidden folder, and moves that folder into
 * place only after every file succeeds.
 */
#include "CifradoDeCopia.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>
#include <QtEndian>
#include <filesystem>
#include <sodium.h>

namespace {

// The eight bytes that open every encrypted file; Descifrar reports any file that does not start
// with them as damaged.
constexpr char Marca[] = "SARVCIF1";
constexpr int LargoMarca = 8;
// Plaintext bytes per piece. Each encrypted piece is ABYTES longer, and the last piece may be
// shorter.
constexpr int Pieza = 64 * 1024;
// The sealed stream key: the sealed-box overhead plus the key itself.
constexpr int LargoSellada = crypto_box_SEALBYTES + crypto_secretstream_xchacha20poly1305_KEYBYTES;
// The header layout is the marker, the salt, 16 bytes of limits (operations then memory, each a
// little-endian 64-bit value), the public key, the sealed stream key and the secretstream header.
// Its fixed length lets Descifrar read it with a single read.
constexpr int LargoEncabezado = LargoMarca + crypto_pwhash_SALTBYTES + 16 +
                                crypto_box_PUBLICKEYBYTES + LargoSellada +
                                crypto_secretstream_xchacha20poly1305_HEADERBYTES;
// A file may name no limits beyond these: a tampered header must not make
// a restore ask for gigabytes or hours.
constexpr quint64 MaximoDeOperaciones = 20;
// 1 GiB.
constexpr quint64 MaximoDeMemoria = 1024ull * 1024 * 1024;

// A buffer for secrets, wiped when it goes.
struct TSecreto {
    // Holds n bytes, starting at zero, and wipes them in the destructor, so every return path of a
    // function clears the keys it derived.
    explicit TSecreto(int n) : bytes(n, '\0') {}
    ~TSecreto() { sodium_memzero(bytes.data(), size_t(bytes.size())); }
    unsigned char* Datos() { return reinterpret_cast<unsigned char*>(bytes.data()); }
    QByteArray bytes;
};

// Views a byte array's contents as the unsigned char pointer that libsodium takes.
const unsigned char* U(const QByteArray& b) {
    return reinterpret_cast<const unsigned char*>(b.constData());
}

// The key pair of a passphrase and salt; false when Argon2id could not run
// (not enough memory).
bool DerivarPar(const QString& frase, const QByteArray& sal, quint64 ops, quint64 mem,
                QByteArray& publica, TSecreto& privada) {
    // The seed has the exact size crypto_box_seed_keypair expects. The same passphrase, salt and
    // limits always give the same seed, and so the same key pair, which is what FraseCorrecta and
    // Descifrar depend on.
    TSecreto semilla(crypto_box_SEEDBYTES);
    QByteArray texto = frase.toUtf8();
    const int r =
        crypto_pwhash(semilla.Datos(), crypto_box_SEEDBYTES, texto.constData(),
                      size_t(texto.size()), U(sal), ops, size_t(mem), crypto_pwhash_ALG_ARGON2ID13);
    // The UTF-8 copy of the passphrase is wiped before the result is looked at, so it is cleared
    // on failure too.
    sodium_memzero(texto.data(), size_t(texto.size()));
    if (r != 0) return false;
    publica = QByteArray(crypto_box_PUBLICKEYBYTES, '\0');
    crypto_box_seed_keypair(reinterpret_cast<unsigned char*>(publica.data()), privada.Datos(),
                            semilla.Datos());
    return true;
}

// Uses the error_code overload, so a failed rename returns false instead of throwing. An existing
// destination file is replaced.
bool Reemplazar(const QString& desde, const QString& hacia) {
    std::error_code e;
    std::filesystem::rename(QFile::encodeName(desde).constData(),
                            QFile::encodeName(hacia).constData(), e);
    return !e;
}

// For example, "/c/base.db" gives "/c/.base.db.parcial", a sibling file in the same folder, so the
// final rename does not move data between folders.
QString Temporal(const QString& destino) {
    const QFileInfo d(destino);
    // Hidden, so that a piece left by a copy cut short is never listed.
    return d.absolutePath() + QStringLiteral("/.") + d.fileName() + QStringLiteral(".parcial");
}

} // namespace

// A default key has empty salt and public key, so it always fails this check. The limits must lie
// between libsodium's minimums and this file's caps.
bool TLlaveDeCopia::Valida() const {
    return Sal.size() == crypto_pwhash_SALTBYTES && Publica.size() == crypto_box_PUBLICKEYBYTES &&
           Operaciones >= crypto_pwhash_OPSLIMIT_MIN && Operaciones <= MaximoDeOperaciones &&
           Memoria >= crypto_pwhash_MEMLIMIT_MIN && Memoria <= MaximoDeMemoria;
}

// Gives "argon2id:ops:mem:salt:public", with the salt and public key in Base64, or an empty string
// for an invalid key.
QString TLlaveDeCopia::Texto() const {
    if (!Valida()) return QString();
    return QStringLiteral("argon2id:%1:%2:%3:%4")
        .arg(Operaciones)
        .arg(Memoria)
        .arg(QString::fromLatin1(Sal.toBase64()), QString::fromLatin1(Publica.toBase64()));
}

// Anything that does not have exactly five parts starting with "argon2id" gives a default, invalid
// key. A number that toULongLong cannot read becomes 0 and fails Valida.
TLlaveDeCopia TLlaveDeCopia::DeTexto(const QString& texto) {
    const QStringList partes = texto.split(QLatin1Char(':'));
    TLlaveDeCopia l;
    if (partes.size() != 5 || partes[0] != QLatin1String("argon2id")) return {};
    l.Operaciones = partes[1].toULongLong();
    l.Memoria = partes[2].toULongLong();
    l.Sal = QByteArray::fromBase64(partes[3].toLatin1());
    l.Publica = QByteArray::fromBase64(partes[4].toLatin1());
    return l.Valida() ? l : TLlaveDeCopia{};
}

namespace CifradoDeCopia {

bool Disponible() {
    // sodium_init runs once, through this function-local static. Every public entry point checks
    // the cached result before using libsodium.
    static const bool listo = sodium_init() >= 0;
    return listo;
}

// Each call draws a new random salt, so the same passphrase gives a different key every time. The
// private key is wiped when the function returns, and a failed derivation returns a default,
// invalid key.
TLlaveDeCopia CrearLlave(const QString& frase) {
    TLlaveDeCopia l;
    if (!Disponible()) return l;
    l.Sal = QByteArray(crypto_pwhash_SALTBYTES, '\0');
    randombytes_buf(l.Sal.data(), size_t(l.Sal.size()));
    l.Operaciones = crypto_pwhash_OPSLIMIT_INTERACTIVE;
    l.Memoria = crypto_pwhash_MEMLIMIT_INTERACTIVE;
    TSecreto privada(crypto_box_SECRETKEYBYTES);
    if (!DerivarPar(frase, l.Sal, l.Operaciones, l.Memoria, l.Publica, privada)) return {};
    return l;
}

// Re-derives the pair with the stored salt and limits and compares the public keys in constant
// time. The sizes match, because Valida fixed the stored key's length and the derived one has the
// same length.
bool FraseCorrecta(const TLlaveDeCopia& llave, const QString& frase) {
    if (!Disponible() || !llave.Valida()) return false;
    QByteArray publica;
    TSecreto privada(crypto_box_SECRETKEYBYTES);
    return DerivarPar(frase, llave.Sal, llave.Operaciones, llave.Memoria, publica, privada) &&
           sodium_memcmp(publica.constData(), llave.Publica.constData(), size_t(publica.size())) ==
               0;
}

// Writes to a hidden temporary file and renames it over destino only when every step succeeds, so
// destino never holds a partial copy. The input is closed by QFile's destructor.
bool CifrarArchivo(const QString& origen, const QString& destino, const TLlaveDeCopia& llave,
                   const TPausa& pausa) {
    if (!Disponible() || !llave.Valida()) return false;
    QFile entrada(origen);
    if (!entrada.open(QIODevice::ReadOnly)) return false;
    QFile salida(Temporal(destino));
    if (!salida.open(QIODevice::WriteOnly | QIODevice::Truncate)) return false;

    // A new random stream key for each file. Only its sealed copy is written, so decrypting needs
    // the private key.
    TSecreto clave(crypto_secretstream_xchacha20poly1305_KEYBYTES);
    crypto_secretstream_xchacha20poly1305_keygen(clave.Datos());
    QByteArray encabezado;
    encabezado.append(Marca, LargoMarca);
    encabezado.append(llave.Sal);
    char limites[16];
    qToLittleEndian<quint64>(llave.Operaciones, limites);
    qToLittleEndian<quint64>(llave.Memoria, limites + 8);
    encabezado.append(limites, 16);
    encabezado.append(llave.Publica);
    QByteArray sellada(LargoSellada, '\0');
    crypto_box_seal(reinterpret_cast<unsigned char*>(sellada.data()), clave.Datos(),
                    crypto_secretstream_xchacha20poly1305_KEYBYTES, U(llave.Publica));
    encabezado.append(sellada);
    crypto_secretstream_xchacha20poly1305_state estado;
    QByteArray cabecera(crypto_secretstream_xchacha20poly1305_HEADERBYTES, '\0');
    crypto_secretstream_xchacha20poly1305_init_push(
        &estado, reinterpret_cast<unsigned char*>(cabecera.data()), clave.Datos());
    encabezado.append(cabecera);
    bool bien = salida.write(encabezado) == encabezado.size();

    bool primera = true;
    QByteArray cifrada(Pieza + crypto_secretstream_xchacha20poly1305_ABYTES, '\0');
    // A do-while, so an empty input still produces one piece, with zero bytes and the final tag,
    // and Descifrar finds the final piece it needs. A 150 KiB file gives pieces of 64, 64 and 22
    // KiB, and only the last is tagged final.
    do {
        QByteArray pieza = entrada.read(Pieza);
        if (entrada.error() != QFileDevice::NoError) bien = false;
        const unsigned char etiqueta =
            entrada.atEnd() ? crypto_secretstream_xchacha20poly1305_TAG_FINAL : 0;
        unsigned long long largo = 0;
        crypto_secretstream_xchacha20poly1305_push(
            &estado, reinterpret_cast<unsigned char*>(cifrada.data()), &largo, U(pieza),
            size_t(pieza.size()), primera ? U(encabezado) : nullptr,
            primera ? size_t(encabezado.size()) : 0, etiqueta);
        // Wipes the plaintext piece as soon as it is encrypted.
        sodium_memzero(pieza.data(), size_t(pieza.size()));
        primera = false;
        bien = bien && salida.write(cifrada.constData(), qint64(largo)) == qint64(largo);
        if (pausa) pausa();
    } while (bien && !entrada.atEnd());
    sodium_memzero(&estado, sizeof estado);
    salida.close();
    // Renames only after a clean close, because close flushes the last writes. Otherwise the
    // temporary file is removed.
    bien = bien && salida.error() == QFileDevice::NoError && Reemplazar(salida.fileName(), destino);
    if (!bien) salida.remove();
    return bien;
}

// Wipes each cached private key when the decryptor goes.
TDescifrador::~TDescifrador() {
    for (QByteArray& p : privadas_)
        sodium_memzero(p.data(), size_t(p.size()));
}

// NoSePudo covers failures to open, read, write or derive. Danado covers a wrong marker,
// out-of-range limits, a seal or stream that fails, or extra bytes. FraseIncorrecta is returned
// only when the derived public key differs from the one in the header.
TDescifrado TDescifrador::Descifrar(const QString& origen, const QString& destino,
                                    const TPausa& pausa) {
    if (!Disponible()) return TDescifrado::NoSePudo;
    QFile entrada(origen);
    if (!entrada.open(QIODevice::ReadOnly)) return TDescifrado::NoSePudo;
    const QByteArray encabezado = entrada.read(LargoEncabezado);
    if (encabezado.size() != LargoEncabezado || !encabezado.startsWith(Marca))
        return TDescifrado::Danado;
    int pos = LargoMarca;
    const QByteArray sal = encabezado.mid(pos, crypto_pwhash_SALTBYTES);
    pos += crypto_pwhash_SALTBYTES;
    const quint64 ops = qFromLittleEndian<quint64>(encabezado.constData() + pos);
    const quint64 mem = qFromLittleEndian<quint64>(encabezado.constData() + pos + 8);
    pos += 16;
    const QByteArray publica = encabezado.mid(pos, crypto_box_PUBLICKEYBYTES);
    pos += crypto_box_PUBLICKEYBYTES;
    const QByteArray sellada = encabezado.mid(pos, LargoSellada);
    pos += LargoSellada;
    const QByteArray cabecera = encabezado.mid(pos);
    const TLlaveDeCopia llave{sal, publica, ops, mem};
    // The limits read from the header are checked against the caps before Argon2id runs with them.
    if (!llave.Valida()) return TDescifrado::Danado;

    // The private key of this salt, derived once for the whole backup.
    const QByteArray indice = encabezado.mid(LargoMarca, crypto_pwhash_SALTBYTES + 16);
    if (!privadas_.contains(indice)) {
        QByteArray derivada;
        TSecreto privada(crypto_box_SECRETKEYBYTES);
        if (!DerivarPar(frase_, sal, ops, mem, derivada, privada)) return TDescifrado::NoSePudo;
        if (sodium_memcmp(derivada.constData(), publica.constData(), size_t(publica.size())) != 0)
            return TDescifrado::FraseIncorrecta;
        privadas_.insert(indice, privada.bytes);
    }
    const QByteArray& privada = privadas_[indice];
    TSecreto clave(crypto_secretstream_xchacha20poly1305_KEYBYTES);
    // A seal that does not open with this pair means the header was changed.
    if (crypto_box_seal_open(clave.Datos(), U(sellada), LargoSellada, U(publica), U(privada)) != 0)
        return TDescifrado::Danado;
    crypto_secretstream_xchacha20poly1305_state estado;
    if (crypto_secretstream_xchacha20poly1305_init_pull(&estado, U(cabecera), clave.Datos()) != 0)
        return TDescifrado::Danado;

    QFile salida(Temporal(destino));
    if (!salida.open(QIODevice::WriteOnly | QIODevice::Truncate)) return TDescifrado::NoSePudo;
    TDescifrado r = TDescifrado::Hecho;
    bool primera = true, final = false;
    QByteArray clara(Pieza, '\0');
    while (r == TDescifrado::Hecho && !final) {
        // Reads at most one full encrypted piece. The last piece may be shorter.
        const QByteArray pieza = entrada.read(Pieza + crypto_secretstream_xchacha20poly1305_ABYTES);
        if (entrada.error() != QFileDevice::NoError) {
            r = TDescifrado::NoSePudo;
            break;
        }
        unsigned long long largo = 0;
        unsigned char etiqueta = 0;
        // A piece cut short or changed fails here; so does a file that ends
        // before its final piece.
        if (pieza.isEmpty() ||
            crypto_secretstream_xchacha20poly1305_pull(
                &estado, reinterpret_cast<unsigned char*>(clara.data()), &largo, &etiqueta,
                U(pieza), size_t(pieza.size()), primera ? U(encabezado) : nullptr,
                primera ? size_t(encabezado.size()) : 0) != 0) {
            r = TDescifrado::Danado;
            break;
        }
        primera = false;
        // The loop ends at the piece tagged final.
        final = etiqueta == crypto_secretstream_xchacha20poly1305_TAG_FINAL;
        if (salida.write(clara.constData(), qint64(largo)) != qint64(largo))
            r = TDescifrado::NoSePudo;
        if (pausa) pausa();
    }
    sodium_memzero(clara.data(), size_t(clara.size()));
    sodium_memzero(&estado, sizeof estado);
    // Anything after the final piece was added to the file.
    if (r == TDescifrado::Hecho && !entrada.atEnd()) r = TDescifrado::Danado;
    salida.close();
    if (r == TDescifrado::Hecho &&
        (salida.error() != QFileDevice::NoError || !Reemplazar(salida.fileName(), destino)))
        r = TDescifrado::NoSePudo;
    // Any failure removes the temporary file, so destino is never created or replaced.
    if (r != TDescifrado::Hecho) salida.remove();
    return r;
}

} // namespace CifradoDeCopia

namespace CifradoDeCopia {

// destino must not exist or must be an empty folder, with hidden and system entries counting as
// content. Files are decrypted or copied into a hidden sibling folder, which is renamed to destino
// only after every file succeeds.
TRestauracion RestaurarCopia(const QString& copia, const QString& destino, const QString& frase,
                             const TPausa& pausa) {
    using R = TRestauracion::TResultado;
    TRestauracion r;
    const QFileInfo info(destino);
    if (info.exists() &&
        (!info.isDir() || !QDir(destino).isEmpty(QDir::AllEntries | QDir::NoDotAndDotDot |
                                                 QDir::Hidden | QDir::System))) {
        r.resultado = R::DestinoOcupado;
        return r;
    }
    const QString carpetaDeCopia = QDir::cleanPath(copia) + QLatin1Char('/');
    // For example, "/c/restaurado" gives "/c/.restaurado.restaurando".
    const QString preparada = info.absolutePath() + QStringLiteral("/.") + info.fileName() +
                              QStringLiteral(".restaurando");
    // A folder left by an interrupted restore is removed before starting again.
    QDir(preparada).removeRecursively();
    // Whatever way it ends but the good one, the hidden folder goes.
    struct TLimpieza {
        QString carpeta;
        bool conservar = false;
        ~TLimpieza() {
            if (!conservar) QDir(carpeta).removeRecursively();
        }
    } limpieza{preparada};
    if (!QDir().mkpath(preparada)) return r;

    TDescifrador descifrador(frase);
    bool cifrada = false;
    // The copy's own folder is always read. Each of the three subfolders is read only when it
    // exists.
    for (const QString& sub : {QString(), QStringLiteral("Datos"), QStringLiteral("Imagenes"),
                               QStringLiteral("Videos")}) {
        const QString desde = carpetaDeCopia + (sub.isEmpty() ? QString() : sub + QLatin1Char('/'));
        const QString hacia =
            preparada + QLatin1Char('/') + (sub.isEmpty() ? QString() : sub + QLatin1Char('/'));
        if (!sub.isEmpty()) {
            if (!QFileInfo(desde).isDir()) continue;
            QDir().mkpath(hacia);
        }
        QStringList archivos;
        // A std::exception from the listing is reported with the folder's path.
        try {
            archivos = ArchivosDeLaCarpeta(desde);
        } catch (const std::exception&) {
            r.archivo = QDir::toNativeSeparators(desde);
            return r;
        }
        for (const QString& a : archivos) {
            const QString mostrado = QDir::toNativeSeparators(desde + a);
            if (!a.endsWith(Sufijo)) {
                // An earlier unencrypted copy's file beside an encrypted one
                // of the same name is left out: the encrypted one is newer.
                if (archivos.contains(a + Sufijo)) continue;
                // Files without the suffix are copied unchanged.
                if (!CopiarArchivo(desde + a, hacia + a, pausa)) {
                    r.archivo = mostrado;
                    return r;
                }
                continue;
            }
            cifrada = true;
            // The decrypted file takes the name without the suffix. The first result other than
            // Hecho ends the restore and names that file.
            switch (descifrador.Descifrar(desde + a, hacia + a.chopped(Sufijo.size()), pausa)) {
            case TDescifrado::Hecho:
                continue;
            case TDescifrado::FraseIncorrecta:
                r.resultado = R::FraseIncorrecta;
                break;
            case TDescifrado::Danado:
                r.resultado = R::Danada;
                break;
            case TDescifrado::NoSePudo:
                r.resultado = R::NoSePudo;
                break;
            }
            r.archivo = mostrado;
            return r;
        }
    }
    // A folder with no encrypted file is reported as SinCifrar. Anything already copied is removed
    // along with the hidden folder.
    if (!cifrada) {
        r.resultado = R::SinCifrar;
        return r;
    }
    // An existing empty destino is removed first, so the rename can take its name.
    if (info.exists()) QDir().rmdir(destino);
    if (!QDir().rename(preparada, destino)) return r;
    limpieza.conservar = true;
    r.resultado = R::Hecha;
    return r;
}

// A successful restore gives an empty message. NoSePudo names the failed file or folder when one
// was recorded.
QString MensajeDeRestauracion(const TRestauracion& r) {
    using R = TRestauracion::TResultado;
    switch (r.resultado) {
    case R::Hecha:
        return QString();
    case R::FraseIncorrecta:
        return QStringLiteral("La contraseña de la copia no es correcta. No se restauró nada.");
    case R::Danada:
        return QStringLiteral("La copia de seguridad fue alterada o está dañada (%1): no se puede "
                              "confiar en ella. No se restauró nada.")
            .arg(r.archivo);
    case R::SinCifrar:
        return QStringLiteral("La carpeta elegida no tiene una copia de seguridad cifrada. Una "
                              "copia sin cifrar se abre como un consultorio más, sin restaurarla.");
    case R::DestinoOcupado:
        return QStringLiteral("La carpeta donde restaurar ya tiene archivos: elija una carpeta "
                              "nueva o vacía. No se restauró nada.");
    case R::NoSePudo:
        break;
    }
    return r.archivo.isEmpty()
               ? QStringLiteral("No se pudo restaurar la copia de seguridad. No se restauró nada.")
               : QStringLiteral("No se pudo restaurar la copia de seguridad: falló %1. No se "
                                "restauró nada.")
                     .arg(r.archivo);
}

} // namespace CifradoDeCopia
