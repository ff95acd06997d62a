#pragma once
// Control numbers: three counters of the one-row table Control, shared by
// every station. A draw is one atomic transaction, so two stations never get
// the same number; numbers once given are never given back.
class TTable;

// Limit of the counters: a counter never reaches this value.
constexpr int LimiteDeControl = 2147483640;

// Kind 1 Control, 2 ControlComunicar, 3 ControlDirecciones; any other kind
// gives -1 and changes nothing. At the limit it raises ENumerosAgotados and
// leaves the counter: no number is handed out twice. A draw that cannot get the
// database within the store's wait raises a store error too.
int NumeroDeControl(TTable& tabla, int clase);
