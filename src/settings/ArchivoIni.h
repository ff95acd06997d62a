#pragma once
// One settings file of the INI kind, named by its full path. Nothing is kept
// between calls: each read opens the file, each write rewrites it at once
// (see EscrituraSegura.h), so the last writer of a key wins and every reader
// sees the latest value.
//
// Rules: Windows-1252 text; section and key names match regardless of letter
// case, accents included in the folding, but an accented letter never equals
// its plain one ("Sabado" is not "Sábado"). When a section or key appears
// twice, the first one counts. Keys and values are trimmed of surrounding
// blanks; a line starting with ';' is a comment.
#include <QString>
#include <optional>

class TArchivoIni {
public:
    // Longest text that LeerTexto gives; the rest of a longer value is cut.
    static constexpr int LargoMaximoDeTexto = 2047;

    explicit TArchivoIni(const QString& ruta);

    const QString& Ruta() const { return ruta_; }

    // Absent file or key gives the default. A number is decimal, or
    // hexadecimal after "0x", "0X" or "$" (up to 8 digits, two's complement),
    // optionally signed; anything else gives the default.
    int LeerEntero(const QString& seccion, const QString& clave, int porDefecto) const;
    // A key present with an empty value gives an empty text, not the default.
    QString LeerTexto(const QString& seccion, const QString& clave,
                      const QString& porDefecto) const;
    // Read as a whole number; any value but 0 is on.
    bool LeerBandera(const QString& seccion, const QString& clave, bool porDefecto) const;

    // Each write creates the file, the section and the key as needed and
    // leaves every other line byte for byte as it was. Raises
    // EErrorDeArchivo naming the file when it cannot write; the file then
    // stays as it was.
    void EscribirEntero(const QString& seccion, const QString& clave, int valor) const;
    // Line breaks in the value become blanks: the format has no way to keep
    // them.
    void EscribirTexto(const QString& seccion, const QString& clave, const QString& valor) const;
    // Written as "1" or "0".
    void EscribirBandera(const QString& seccion, const QString& clave, bool valor) const;

    // The number rule of LeerEntero, for a text already read.
    static std::optional<int> InterpretarEntero(const QString& texto);

private:
    std::optional<QString> LeerValor(const QString& seccion, const QString& clave) const;

    QString ruta_;
};
