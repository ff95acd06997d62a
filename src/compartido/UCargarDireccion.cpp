/*
 * Builds the address dialog and moves its data to and from a dataset record. The kind combo and
 * eight length-limited boxes are laid out in two columns, each label above its field. A table maps
 * each field name to its box through a pointer to member, so Llenar, LlenarNueva and Escribir walk
 * the same eight pairs in the same order. LlenarNueva relies on that order to copy only the town
 * fields from the professional.
 */
#include "UCargarDireccion.h"

#include "DataSet.h"
#include "ListasDeSeleccion.h"
#include "Literal.h"
#include "PartesDeDialogo.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QShowEvent>
#include <QVBoxLayout>

TCargarDireccion::TCargarDireccion(QWidget* padre)
    : QDialog(padre, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                         Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint) {
    setObjectName(QStringLiteral("CargarDireccion"));
    setWindowTitle(QStringLiteral("Carga de Direcciones"));
    setFixedSize(356, 314);

    eTipo = ComboDeLista(ListasDeSeleccion::Direcciones, 30, this);
    eTipo->setObjectName(QStringLiteral("eTipo"));
    // The reference lets one lambda set each of the eight member pointers before the table below
    // dereferences them.
    const auto caja = [this](QLineEdit*& e, const char* nombre, int largo) {
        e = new QLineEdit(this);
        e->setObjectName(QString::fromLatin1(nombre));
        e->setMaxLength(largo);
    };
    caja(eCalle, "eCalle", 30);
    caja(eNro, "eNro", 10);
    caja(ePiso, "ePiso", 10);
    caja(eDpto, "eDpto", 10);
    caja(eCP, "eCP", 10);
    caja(eLocalidad, "eLocalidad", 30);
    caja(eProvincia, "eProvincia", 30);
    caja(ePais, "ePais", 30);

    auto* rejilla = new QGridLayout;
    rejilla->setVerticalSpacing(2);
    rejilla->setHorizontalSpacing(12);
    const auto poner = [&](const QString& rotulo, QWidget* w, int fila, int col) {
        auto* l = new QLabel(rotulo, this);
        l->setBuddy(w);
        // Row n takes grid rows 2n (label) and 2n+1 (box). Column 0 holds the street to the flat,
        // column 1 the postcode to the country.
        rejilla->addWidget(l, fila * 2, col);
        rejilla->addWidget(w, fila * 2 + 1, col);
    };
    poner(QStringLiteral("Tipo de dirección"), eTipo, 0, 0);
    poner(QStringLiteral("Calle"), eCalle, 1, 0);
    poner(QStringLiteral("Nro."), eNro, 2, 0);
    poner(QStringLiteral("Piso"), ePiso, 3, 0);
    poner(QStringLiteral("Dpto."), eDpto, 4, 0);
    poner(QStringLiteral("C.P."), eCP, 0, 1);
    poner(QStringLiteral("Localidad"), eLocalidad, 1, 1);
    poner(QStringLiteral("Provincia"), eProvincia, 2, 1);
    poner(QStringLiteral("Pais"), ePais, 3, 1);

    auto* todo = new QVBoxLayout(this);
    todo->addLayout(rejilla);
    todo->addStretch(1);
    todo->addWidget(BotoneraDeDialogo(this));
}

void TCargarDireccion::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    if (!e->spontaneous()) eTipo->setFocus();
}

namespace {
// The eight boxes of the dialog and their fields; the last four are where
// the office is.
struct TCampoCaja {
    const char* Campo;
    // A pointer to member: (this->*Caja) gives this dialog's own box for the field.
    QLineEdit* TCargarDireccion::*Caja;
};
const TCampoCaja CajasDeDireccion[] = {
    {"Calle", &TCargarDireccion::eCalle},
    {"Nro", &TCargarDireccion::eNro},
    {"Piso", &TCargarDireccion::ePiso},
    {"Dpto", &TCargarDireccion::eDpto},
    {"CP", &TCargarDireccion::eCP},
    {"Localidad", &TCargarDireccion::eLocalidad},
    {"Provincia", &TCargarDireccion::eProvincia},
    {"Pais", &TCargarDireccion::ePais},
};
// Index of "CP" in the table. Entries 4 to 7 (CP, Localidad, Provincia, Pais) are the ones
// LlenarNueva copies from the professional.
constexpr int PrimeraDelLugar = 4;
} // namespace

void TCargarDireccion::Llenar(const TDataSet& direccion) {
    eTipo->setEditText(direccion.FieldByName(QStringLiteral("Tipo"))->AsString());
    for (const TCampoCaja& c : CajasDeDireccion)
        (this->*c.Caja)->setText(direccion.FieldByName(L(c.Campo))->AsString());
}

void TCargarDireccion::LlenarNueva(const TDataSet& profesional) {
    eTipo->setEditText(QString());
    // Checked once. With a closed or empty professional record, every box is cleared, the town
    // fields included.
    const bool hay = profesional.Active() && !profesional.IsEmpty();
    for (int i = 0; i < int(std::size(CajasDeDireccion)); ++i) {
        const TCampoCaja& c = CajasDeDireccion[i];
        (this->*c.Caja)
            ->setText(i >= PrimeraDelLugar && hay ? profesional.FieldByName(L(c.Campo))->AsString()
                                                  : QString());
    }
}

void TCargarDireccion::Escribir(TDataSet& direccion) const {
    // Writes the combo's current text, not an index, so the record keeps whatever the combo shows.
    direccion.FieldByName(QStringLiteral("Tipo"))->SetAsString(eTipo->currentText());
    for (const TCampoCaja& c : CajasDeDireccion)
        direccion.FieldByName(L(c.Campo))->SetAsString((this->*c.Caja)->text());
}
