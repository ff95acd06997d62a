/*
 * A drop-down calculator: a read-only display over a grid of key buttons, each of which calls
 * Tecla with its own caption. Mostrar resets the state, fills the display and places the pop-up
 * under a widget. Digit and separator keys build the number shown. An operation key combines that
 * number with acumulado_ under the pending operacion_, and "=" hides the pop-up and emits
 * Resultado. nuevo_ marks that the next digit starts a fresh number instead of extending the one
 * shown.
 */
#include "Calculadora.h"

#include "Regional.h"

#include <QGridLayout>
#include <QLineEdit>
#include <QPushButton>

TCalculadora::TCalculadora(QWidget* padre) : QFrame(padre, Qt::Popup) {
    setObjectName(QStringLiteral("Calculadora"));
    setFrameStyle(QFrame::Panel | QFrame::Raised);
    auto* g = new QGridLayout(this);
    g->setContentsMargins(4, 4, 4, 4);
    g->setSpacing(2);
    Visor = new QLineEdit(this);
    Visor->setObjectName(QStringLiteral("Visor"));
    Visor->setReadOnly(true);
    Visor->setAlignment(Qt::AlignRight);
    g->addWidget(Visor, 0, 0, 1, 4);
    const QString coma = LocalEspanol().decimalPoint();
    const QStringList teclas = {QStringLiteral("7"), QStringLiteral("8"),
                                QStringLiteral("9"), QStringLiteral("/"),
                                QStringLiteral("4"), QStringLiteral("5"),
                                QStringLiteral("6"), QStringLiteral("*"),
                                QStringLiteral("1"), QStringLiteral("2"),
                                QStringLiteral("3"), QStringLiteral("-"),
                                QStringLiteral("0"), coma,
                                QStringLiteral("C"), QStringLiteral("+"),
                                QStringLiteral("=")};
    for (int i = 0; i < teclas.size(); ++i) {
        auto* b = new QPushButton(teclas[i], this);
        // Buttons take no focus, so the focus that Mostrar gives the display stays there while
        // keys are clicked.
        b->setFocusPolicy(Qt::NoFocus);
        b->setFixedSize(32, 26);
        const QString t = teclas[i];
        connect(b, &QPushButton::clicked, this, [this, t] { Tecla(t); });
        // Seventeen keys, four to a row: indexes 0 to 15 fill rows 1 to 4, and "=" (index 16)
        // lands on row 5 across all four columns.
        if (t == QStringLiteral("="))
            g->addWidget(b, 1 + i / 4, 0, 1, 4);
        else
            g->addWidget(b, 1 + i / 4, i % 4);
        // 4 * 32 + 6 is four buttons plus the three 2-pixel spacings between them, so "=" spans
        // the full row.
        if (t == QStringLiteral("=")) b->setFixedWidth(4 * 32 + 6);
    }
}

void TCalculadora::Mostrar(QWidget* bajo, double valor) {
    acumulado_ = 0;
    operacion_ = QChar();
    nuevo_ = true;
    Visor->setText(LocalEspanol().toString(valor, 'f', 2));
    adjustSize();
    move(bajo->mapToGlobal(QPoint(0, bajo->height())));
    show();
    Visor->setFocus();
}

double TCalculadora::Valor() const {
    bool ok = false;
    // A display that does not read as an amount counts as 0.
    const double v = LeerImporte(Visor->text(), &ok);
    return ok ? v : 0;
}

void TCalculadora::Tecla(const QString& tecla) {
    const QLocale& local = LocalEspanol();
    if (tecla.size() == 1 && tecla[0].isDigit()) {
        // A digit replaces the display after an operation or over a lone "0", so "0" then "5"
        // shows "5", not "05".
        Visor->setText(nuevo_ || Visor->text() == QStringLiteral("0") ? tecla
                                                                      : Visor->text() + tecla);
        nuevo_ = false;
        return;
    }
    if (tecla == local.decimalPoint()) {
        // The separator pressed right after an operation starts "0," instead of joining the
        // previous result; a second separator is ignored.
        if (nuevo_) Visor->setText(QStringLiteral("0"));
        if (!Visor->text().contains(tecla)) Visor->setText(Visor->text() + tecla);
        nuevo_ = false;
        return;
    }
    if (tecla == QStringLiteral("C")) {
        acumulado_ = 0;
        operacion_ = QChar();
        nuevo_ = true;
        Visor->setText(QStringLiteral("0"));
        return;
    }
    // An operation: work out the one pending with the number shown.
    const double v = Valor();
    double r = v;
    if (!operacion_.isNull()) {
        // Worked left to right: 2 + 3 * 4 = gives 5 at "*" and 20 at "=".
        switch (operacion_.unicode()) {
        case '+':
            r = acumulado_ + v;
            break;
        case '-':
            r = acumulado_ - v;
            break;
        case '*':
            r = acumulado_ * v;
            break;
        case '/':
            // Dividing by zero gives 0 rather than an infinite or undefined result.
            r = v == 0 ? 0 : acumulado_ / v;
            break;
        }
    }
    Visor->setText(local.toString(r, 'f', 2));
    acumulado_ = r;
    nuevo_ = true;
    if (tecla == QStringLiteral("=")) {
        operacion_ = QChar();
        hide();
        Q_EMIT Resultado(r);
    } else {
        // The first "+" finds nothing pending, so r is the number shown; it becomes acumulado_,
        // and this key waits for the next number.
        operacion_ = tecla[0];
    }
}
