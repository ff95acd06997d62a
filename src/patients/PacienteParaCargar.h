#pragma once
// A patient's child rows (addresses, communications, clinical history,
// pictures and clips) need a patient to belong to: with the register empty,
// a row added would belong to no one and no list would ever show it.
class QString;
class QWidget;
class TDataSet;

// True when the register stands on a patient; otherwise says so, asking
// the user to add a patient first for the rows named by que, and is false.
bool PacienteParaCargar(const TDataSet& pacientes, const QString& que, QWidget* padre);
