#pragma once
// The encrypted backup, through libsodium (never a cipher of our own).
//
// A backup is made at closing, often without asking anybody, so the
// station cannot be asked for the passphrase then; nor may it keep the
// passphrase or anything that opens the backup. The passphrase therefore
// makes, through Argon2id (crypto_pwhash) and a random salt, a key pair of
// which only the public half is kept in the settings, with the salt: enough
// to encrypt and to check a passphrase typed again, useless to read a
// backup. Each file gets a random key of its own that encrypts it with
// crypto_secretstream_xchacha20poly1305 (authenticated, piece by piece) and
// that is sealed to the public key (crypto_box_seal). Restoring derives the
// private half from the passphrase again: a wrong passphrase or any byte
// changed in a file is found before anything is written in its place.
//
// A file's layout: "SARVCIF1", the salt, the Argon2id limits, the public
// key, the sealed file key, the stream header, then pieces of 64 KiB (the
// last marked final). The header travels as additional data of the first
// piece, so changing it is found too. Each file carries all a restore
// needs: the station's settings are not part of the backup.
#include "CopiaDeArchivos.h"

#include <QByteArray>
#include <QHash>
#include <QString>

// What the settings keep of the passphrase: the salt, the Argon2id limits
// and the public key. Empty when no passphrase was set.
struct TLlaveDeCopia {
    QByteArray Sal, Publica;
    quint64 Operaciones = 0, Memoria = 0;
    bool Valida() const;
    // As one line of text for the settings file, and back (an invalid key
    // for a line that is not one).
    QString Texto() const;
    static TLlaveDeCopia DeTexto(const QString& texto);
};

namespace CifradoDeCopia {

// Suffix of an encrypted file in the backup folder.
inline const QString Sufijo = QStringLiteral(".cifrado");

// The library is ready (sodium_init); false on a machine where it cannot
// run, which the callers report.
bool Disponible();

// A new salt and the key pair of the passphrase: what the settings keep.
// Takes a fraction of a second and some 64 MiB, on purpose.
TLlaveDeCopia CrearLlave(const QString& frase);
// Whether frase is the passphrase that made llave.
bool FraseCorrecta(const TLlaveDeCopia& llave, const QString& frase);

// Encrypts origen into destino, through a hidden temporary file beside it
// that takes destino's place only when whole. False when it could not.
bool CifrarArchivo(const QString& origen, const QString& destino, const TLlaveDeCopia& llave,
                   const TPausa& pausa);

enum class TDescifrado { Hecho, FraseIncorrecta, Danado, NoSePudo };

// Decrypts backup files with one passphrase, deriving its private key once
// per salt (the files of one backup share it).
class TDescifrador {
public:
    explicit TDescifrador(QString frase) : frase_(std::move(frase)) {}
    ~TDescifrador();
    // Writes the content of the encrypted file origen to destino; on any
    // failure destino is removed, so that nothing half-decrypted remains.
    TDescifrado Descifrar(const QString& origen, const QString& destino, const TPausa& pausa);

private:
    QString frase_;
    QHash<QByteArray, QByteArray> privadas_; // by salt + limits; wiped at the end
};

// Restoring a backup folder into a new office folder: the files of its top
// level and of Datos, Imagenes and Videos, the encrypted ones decrypted
// with frase, the others copied as they are. Everything goes first into a
// hidden folder beside destino, which takes destino's name only when every
// file came out whole: a wrong passphrase or a changed file leaves nothing
// behind, and an existing office is never written over (destino must not
// exist, or be an empty folder).
struct TRestauracion {
    enum class TResultado { Hecha, FraseIncorrecta, Danada, SinCifrar, DestinoOcupado, NoSePudo };
    TResultado resultado = TResultado::NoSePudo;
    QString archivo; // the file of the backup that failed, when one did
};
TRestauracion RestaurarCopia(const QString& copia, const QString& destino, const QString& frase,
                             const TPausa& pausa);
// The operator's words for a restore that did not end well.
QString MensajeDeRestauracion(const TRestauracion& r);

} // namespace CifradoDeCopia
