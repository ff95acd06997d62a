#pragma once
// A folder box: a path that cannot be typed into, with a browse button at its
// right end that opens the system's folder chooser. The owner is told before
// the chooser opens (to set its starting folder) and when the box is entered
// and left, which is when settings boxes read and write their key. F4 or
// Alt+Abajo in the box opens the chooser, for who works from the keyboard.
#include <QLineEdit>
#include <functional>

class QToolButton;

class TCajaDeCarpeta : public QLineEdit {
    Q_OBJECT
public:
    // tag tells the owner's one handler which box is asking; titulo is the
    // chooser's text.
    TCajaDeCarpeta(int tag, const QString& titulo, QWidget* padre = nullptr);
    int Tag() const { return tag_; }
    QToolButton* Boton() const { return boton_; }

    // Where the chooser starts; set by the owner in AntesDeElegir.
    void FijarCarpetaInicial(const QString& carpeta) { inicial_ = carpeta; }
    const QString& CarpetaInicial() const { return inicial_; }

    // Asked with the folder picked before the box takes it; false leaves the
    // box as it was (the owner says why).
    using Validador = std::function<bool(const QString& carpeta)>;
    void FijarValidador(Validador v) { validador_ = std::move(v); }

    // Test seam: when set, no chooser is shown; the chooser receives the
    // title and the starting folder and gives the folder picked (empty:
    // cancelled).
    using Selector = std::function<QString(const QString& titulo, const QString& inicial)>;
    static void FijarSelector(Selector s);

    // The browse button's work: announce, open the chooser, take its folder.
    void Elegir();

Q_SIGNALS:
    void AntesDeElegir(int tag);
    void Entrada(int tag);
    void Salida(int tag);

protected:
    void keyPressEvent(QKeyEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void focusInEvent(QFocusEvent* e) override;
    void focusOutEvent(QFocusEvent* e) override;

private:
    int tag_;
    QString titulo_;
    QString inicial_;
    Validador validador_;
    QToolButton* boton_;
};
