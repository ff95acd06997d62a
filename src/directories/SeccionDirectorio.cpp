#include "SeccionDirectorio.h"

#include "Modulo.h"

namespace {
struct TConfiguracion {
    const char16_t* Encabezado;
    const char16_t* Sufijo; // of the panels' names
    TDataSource* TModulo::*Fuente;
    const char16_t* Campo;
    bool Pedidos, Liquidaciones;
};

constexpr TConfiguracion Configuraciones[] = {
    {u"Laboratorios", u"Laboratorios", &TModulo::dLaboratorios, u"Laboratorio", true, false},
    {u"Obras sociales", u"ObrasSociales", &TModulo::dObrasSociales, u"ObraSocial", false, true},
    {u"Proveedores", u"Proveedores", &TModulo::dProveedores, u"Proveedor", false, false},
    {u"Tarjetas de credito", u"Tarjetas", &TModulo::dTarjetas, u"Tarjeta", false, true},
};

QString Q(const char16_t* s) {
    return QString::fromUtf16(s);
}

TDatosDeSeccion Datos(TDirectorio directorio, TModulo& m) {
    const TConfiguracion& c = Configuraciones[static_cast<int>(directorio)];
    const QString sufijo = Q(c.Sufijo);
    TDatosDeSeccion d{Q(c.Encabezado), {}, m.*c.Fuente, Q(c.Campo)};
    d.Items.append({QStringLiteral("Datos"), QStringLiteral("datos"),
                    QStringLiteral("pDatos") + sufijo, false});
    if (c.Pedidos)
        d.Items.append({QStringLiteral("Pedidos"), QStringLiteral("pedidos"),
                        QStringLiteral("pPedidos") + sufijo, true});
    if (c.Liquidaciones)
        d.Items.append({QStringLiteral("Liquidaciones"), QStringLiteral("liquidaciones"),
                        QStringLiteral("pLiquidaciones") + sufijo, true});
    d.Items.append({QStringLiteral("Cuenta corriente"), QStringLiteral("ctacte"),
                    QStringLiteral("pCtaCte") + sufijo, true});
    return d;
}
} // namespace

TSeccionDirectorio::TSeccionDirectorio(TDirectorio directorio, TModulo& modulo, QWidget* area,
                                       QObject* padre)
    : TSeccionProvisional(Datos(directorio, modulo), area, padre) {}
