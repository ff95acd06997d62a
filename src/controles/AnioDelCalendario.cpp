#include "AnioDelCalendario.h"

#include "Mensajes.h"
#include "Regional.h"

#include <QCalendarWidget>
#include <QDateEdit>
#include <QKeyEvent>
#include <QLineEdit>
#include <QSpinBox>
#include <QTimer>

QDateEdit* CajaDeFecha(const QString& nombre, QWidget* padre) {
    auto* f = new QDateEdit(padre);
    f->setObjectName(nombre);
    f->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    f->setCalendarPopup(true);
    f->setDateRange(PrimeraFechaAdmitida(), UltimaFechaAdmitida());
    f->calendarWidget()->setWindowTitle(QStringLiteral("Seleccione una fecha"));
    TAnioDelCalendario::Vigilar(f->calendarWidget());
    f->setLocale(LocalEspanol());
    return f;
}

void TAnioDelCalendario::Vigilar(QCalendarWidget* calendario) {
    if (!calendario) return;
    calendario->setDateRange(PrimeraFechaAdmitida(), UltimaFechaAdmitida());
    calendario->setDateEditEnabled(false);
    // Qt's own name for the box that opens on a click on the year.
    auto* anio = calendario->findChild<QSpinBox*>(QStringLiteral("qt_calendar_yearedit"));
    if (!anio || anio->findChild<TAnioDelCalendario*>()) return;
    new TAnioDelCalendario(calendario, anio);
}

QString TAnioDelCalendario::Mensaje(const QString& anio, int primero, int ultimo) {
    return QStringLiteral("El año %1 está fuera del calendario: escriba un año entre %2 y %3.")
        .arg(anio)
        .arg(primero)
        .arg(ultimo);
}

TAnioDelCalendario::TAnioDelCalendario(QCalendarWidget* calendario, QSpinBox* anio)
    : QObject(anio), calendario_(calendario), anio_(anio) {
    anio_->installEventFilter(this);
}

bool TAnioDelCalendario::FueraDelCalendario(const QString& texto) const {
    if (texto.isEmpty()) return false; // nothing typed: Qt keeps the year shown
    bool numero = false;
    const qlonglong v = texto.toLongLong(&numero);
    return !numero || v < calendario_->minimumDate().year() ||
           v > calendario_->maximumDate().year();
}

// Back to the year the box held before typing: the calendar reads the box's
// text, not its value, when it is left by a click elsewhere.
void TAnioDelCalendario::Volver() {
    if (QLineEdit* linea = anio_->findChild<QLineEdit*>())
        linea->setText(QString::number(anio_->value()));
}

void TAnioDelCalendario::Avisar(const QString& anio) {
    Mensajes::Informar(
        Mensaje(anio, calendario_->minimumDate().year(), calendario_->maximumDate().year()),
        calendario_->window());
}

bool TAnioDelCalendario::eventFilter(QObject* objeto, QEvent* evento) {
    if (objeto != anio_) return false;
    QLineEdit* linea = anio_->findChild<QLineEdit*>();
    if (!linea) return false;
    if (evento->type() == QEvent::KeyPress) {
        const auto* tecla = static_cast<QKeyEvent*>(evento);
        if (tecla->key() == Qt::Key_Return || tecla->key() == Qt::Key_Enter) {
            const QString texto = linea->text().trimmed();
            if (!FueraDelCalendario(texto)) return false;
            Volver();
            Avisar(texto);
            return true; // the box stays open for another year
        }
        // A digit that would make the year longer than the last one offered
        // is refused by the box without a word.
        const QString escrito = tecla->text();
        if (escrito.size() == 1 && escrito[0].isDigit()) {
            QString resultado = linea->text();
            if (linea->hasSelectedText())
                resultado.replace(linea->selectionStart(), linea->selectedText().size(), escrito);
            else
                resultado.insert(linea->cursorPosition(), escrito);
            resultado = resultado.trimmed();
            if (resultado.toLongLong() > calendario_->maximumDate().year()) {
                Avisar(resultado);
                return true;
            }
        }
    } else if (evento->type() == QEvent::FocusOut ||
               (evento->type() == QEvent::Hide && anio_->isHidden())) {
        // Left by a click elsewhere with a year outside: the box puts its
        // year back when it loses the focus, and the calendar reads the text
        // right after hiding it. (A box hidden with its window is no choice
        // of the user.)
        const QString texto = linea->text().trimmed();
        if (FueraDelCalendario(texto)) {
            Volver();
            // Not from inside the calendar's own closing of the box.
            QTimer::singleShot(0, this, [this, texto] { Avisar(texto); });
        }
    }
    return false;
}
