#pragma once
// The busy animation of the backup: a sheet flying from one folder to
// another, in 35 frames played in a loop. It moves only while the copy lets
// the window paint, so it also keeps the longest wait between two such
// chances, which tells how long the window could have looked frozen (its
// own frames change only every 50 ms, so the time between two of its
// paintings is no measure of that).
#include <QElapsedTimer>
#include <QWidget>

class TAnimacionDeCopia : public QWidget {
    Q_OBJECT
public:
    static constexpr int Cuadros = 35; // frames 0 to 34
    static constexpr int MsPorCuadro = 50;

    explicit TAnimacionDeCopia(QWidget* padre = nullptr);

    void Iniciar();
    void Detener();
    bool Activa() const { return activa_; }
    int Cuadro() const { return cuadro_; }
    // Moves to the frame that the time since the start asks for and paints
    // it now; the copy calls this each time it lets the window paint.
    void Avanzar();

    // Since the last Iniciar: how many times it painted, and the longest
    // time in milliseconds the window went without a chance to paint
    // (between the start and the first call of Avanzar, or two calls).
    int Pinturas() const { return pinturas_; }
    qint64 MayorEsperaMs() const { return mayorEspera_; }

protected:
    void paintEvent(QPaintEvent* e) override;

private:
    bool activa_ = false;
    int cuadro_ = 0;
    int pinturas_ = 0;
    qint64 mayorEspera_ = 0;
    qint64 ultimaOcasion_ = 0;
    QElapsedTimer reloj_;
};
