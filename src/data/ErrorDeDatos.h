#pragma once
// The one error class of the table store. Callers catch it around a whole
// edit and show their own message; uncaught, the general handler shows
// Mensaje() as it stands.
#include "Error.h"

class EErrorDeDatos : public EError {
public:
    using EError::EError;
};

// The control numbers ran out. The store shows nothing: the caller above it
// tells the operator "Game Over" and lets the error go on.
class ENumerosAgotados : public EErrorDeDatos {
public:
    using EErrorDeDatos::EErrorDeDatos;
};

// The database server cannot be reached (down, restarting, or the network
// between). The connection keeps trying by itself; the caller may offer to
// try again.
class ESinServidor : public EErrorDeDatos {
public:
    using EErrorDeDatos::EErrorDeDatos;
};
