#pragma once
// An amount of money as a whole number of cents. Amounts are stored as
// REAL columns; they become a TImporte once, where they are read or typed,
// and are rounded there to the cent, halves away from zero. Sums,
// differences and the closing's balances are then exact, and every text of
// an amount is written from the cents, with the office's separators.
#include <QString>
#include <QtGlobal>
#include <compare>
#include <optional>

class TImporte {
public:
    constexpr TImporte() = default;

    static constexpr TImporte DeCentavos(qint64 centavos) { return TImporte(centavos); }
    // A value as a REAL column or a number box holds it, to the cent. The
    // double is first read as its shortest decimal (15 digits), so that 0.285
    // (0.28499999...) is the 0,29 that was typed, and 0,005 is 0,01. Values
    // beyond what the cents can hold are held at the largest ones.
    static TImporte DeDouble(double valor);
    // A typed amount: the office's Spanish, grouped or not ("1.234,56",
    // "1234,56"), or the plain form ("1234.56"); a sign may lead. A text
    // that reads as the Spanish grouping is read so: in Argentina "1.234"
    // is one thousand two hundred and thirty-four. More than two decimals
    // are rounded to the cent. Nothing for a text that is no amount.
    static std::optional<TImporte> Leer(const QString& texto);

    constexpr qint64 Centavos() const { return centavos_; }
    // The value for a REAL column or an amount box (the nearest double).
    double ComoDouble() const { return static_cast<double>(centavos_) / 100.0; }

    constexpr bool EsNegativo() const { return centavos_ < 0; }
    constexpr TImporte Absoluto() const { return TImporte(centavos_ < 0 ? -centavos_ : centavos_); }

    constexpr TImporte operator-() const { return TImporte(-centavos_); }
    constexpr TImporte operator+(TImporte o) const { return TImporte(centavos_ + o.centavos_); }
    constexpr TImporte operator-(TImporte o) const { return TImporte(centavos_ - o.centavos_); }
    constexpr TImporte operator*(qint64 cantidad) const { return TImporte(centavos_ * cantidad); }
    TImporte& operator+=(TImporte o) {
        centavos_ += o.centavos_;
        return *this;
    }
    TImporte& operator-=(TImporte o) {
        centavos_ -= o.centavos_;
        return *this;
    }
    constexpr auto operator<=>(const TImporte&) const = default;

    // Two decimals, the whole part grouped in threes, the office's
    // separators, a sign in front when below zero ("-1.234.567,50").
    QString Texto() const;
    // As a currency box shows it: "$ ", the absolute value, the sign in
    // front ("-$ 5,00").
    QString TextoDeMoneda() const;
    // The amount format of the cash book's lists and reports: Texto of the
    // amount rounded to eight significant digits, so from 1.000.000 up the
    // last decimals come out as zeros; an amount whose
    // rounding has more than eight digits before the point is written in
    // scientific notation with eight digits ("1,0000000E+8").
    QString TextoDeOchoCifras() const;

private:
    constexpr explicit TImporte(qint64 centavos) : centavos_(centavos) {}
    qint64 centavos_ = 0;
};
