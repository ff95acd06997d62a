#pragma once
// The line rule of the office's text files: a CR, an LF or a CR LF pair ends
// a line; a last line without a line end still counts; a final line end adds
// no line.
#include <QByteArray>
#include <QByteArrayView>
#include <functional>

// Calls cada with each line's text and the bytes that end it (empty for a
// last line without a line end), in order.
void RecorrerLineas(const QByteArray& bytes,
                    const std::function<void(QByteArrayView linea, QByteArrayView fin)>& cada);
