#pragma once
// Marking the default of a record's children (an address, a communication)
// for every record that has them: patients and the directory entries.
class QString;
class QWidget;
class TDataSet;

// Stores numero in the record's field campo. A record being entered or
// changed keeps its lock: the post saves what was typed so far too, and the
// edit goes on afterwards. A store error (the record held by another
// station) is shown and leaves the record as it was; true when stored.
bool MarcarPredeterminado(TDataSet& registro, const QString& campo, int numero, QWidget* padre);
