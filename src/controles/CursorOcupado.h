#pragma once
// The busy cursor over a piece of work that may take a while (opening an
// office, entering a large register, a toolbar action, a report), from
// its start to its end. A modal window that opens meanwhile (a dialog, a
// question) gets the plain arrow back while it is shown: it waits for the
// user, not the user for it.
#include <QObject>

class TCursorOcupado : public QObject {
public:
    TCursorOcupado();
    ~TCursorOcupado() override;
    TCursorOcupado(const TCursorOcupado&) = delete;
    TCursorOcupado& operator=(const TCursorOcupado&) = delete;

    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    int flechas_ = 0; // arrows pushed for modal windows still shown
};
