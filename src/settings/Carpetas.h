#pragma once
// The folders of an office, resolved once at start into one object for the
// whole process. Tests point it at a temporary office with Fijar; nothing
// in the product changes it otherwise, no environment variable nor switch.
//
// Program folder: the executable's folder, ending with '/'. It is shared by
// the office's stations and holds Sistema.Ini, Datos/, Imagenes/ and Videos/.
// Per-machine folder: where a Windows machine keeps its own settings; here
// the user's configuration folder for the program, without a separator at
// its end. It holds Zorv.Ini and Alias.Ini. Private folder: the table
// store's folder of this machine, Temp/Zorv under the per-machine folder.
#include <QString>

class TCarpetas {
public:
    // The process's folders. Resolved from the executable's location and
    // the user's configuration folder on first use, which needs the
    // application object to exist.
    static TCarpetas& Instancia();

    // Points the process at other folders (a test office). Separators at
    // the ends are set to the rules above whatever the caller gives.
    void Fijar(const QString& carpetaDelPrograma, const QString& carpetaDeMaquina,
               const QString& carpetaPrivada);

    const QString& CarpetaDelPrograma() const { return programa_; }
    const QString& CarpetaDeMaquina() const { return maquina_; }
    const QString& CarpetaPrivada() const { return privada_; }

    QString SistemaIni() const;                            // office settings
    QString ZorvIni() const;                               // this machine's settings
    QString AliasIni() const;                              // where this machine's database is
    QString ListaDeSeleccion(const QString& nombre) const; // Datos/ + name
    QString CarpetaDeImagenes() const;                     // no separator at the end
    QString CarpetaDeVideos() const;                       // no separator at the end

private:
    TCarpetas();

    QString programa_;
    QString maquina_;
    QString privada_;
};

// Short for TCarpetas::Instancia().
inline TCarpetas& Carpetas() {
    return TCarpetas::Instancia();
}
