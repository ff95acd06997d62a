#pragma once
// The application object with the general error handler: an error that no
// routine caught, raised while an event was being handled, is shown in a
// box with its own text and the program goes on with the next event.
#include <QApplication>

class TAplicacion : public QApplication {
    Q_OBJECT
public:
    TAplicacion(int& argc, char** argv);
    bool notify(QObject* receptor, QEvent* evento) override;
};
