/*
 * Splits a byte buffer into lines without copying; each line and its terminator are views into the
 * caller's bytes, valid while those bytes live.
 */
#include "Lineas.h"

void RecorrerLineas(const QByteArray& bytes,
                    const std::function<void(QByteArrayView linea, QByteArrayView fin)>& cada) {
    const QByteArrayView todo(bytes);
    qsizetype inicio = 0;
    const qsizetype largo = todo.size();
    while (inicio < largo) {
        qsizetype fin = inicio;
        while (fin < largo && todo[fin] != '\r' && todo[fin] != '\n')
            ++fin;
        qsizetype siguiente = fin;
        // CR then LF is one terminator, but "a\n\rb" gives "a" ended by LF, an empty line ended by
        // CR, then "b".
        if (siguiente < largo && todo[siguiente] == '\r') ++siguiente;
        if (siguiente < largo && todo[siguiente] == '\n') ++siguiente;
        cada(todo.sliced(inicio, fin - inicio), todo.sliced(fin, siguiente - fin));
        inicio = siguiente;
    }
}
