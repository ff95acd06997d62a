#pragma once
// The application object with the general error handler: an error that no
// routine caught, raised while an event was being handled, is shown in a
// box with its own text and the program goes on with the next event.
#include <QApplication>

class TAplicacion : public QApplication {
    Q_OBJECT
public:
    // Also makes the office's Spanish the default of every format and loads
    // Qt's own Spanish texts, before any window is made.
    TAplicacion(int& argc, char** argv);
    bool notify(QObject* receptor, QEvent* evento) override;

    // Installs Qt's Spanish translations (standard buttons, Qt's own
    // dialogs) from the folder where the system keeps Qt's translations.
    // False when they are not installed: the program then goes on with
    // Qt's English texts, its own texts being Spanish all the same.
    static bool CargarTraduccionesDeQt();
};
