#pragma once
// Root writes into read-only folders regardless, so for the time of a
// write a test run as root acts as an ordinary user.
#include <unistd.h>

class TComoUsuarioComun {
public:
    TComoUsuarioComun() {
        if (geteuid() == 0) FCambiado = seteuid(65534) == 0;
    }
    ~TComoUsuarioComun() {
        if (FCambiado) [[maybe_unused]]
            int r = seteuid(0);
    }
    bool Listo() const { return geteuid() != 0; }

private:
    bool FCambiado = false;
};
