#pragma once
// A date box chosen through its calendar only (the closing date, the
// report's range): no typing, no wheel and no keyboard steps, since a date
// nudged by a stray arrow key would close or print another day than the one
// looked at. The down arrow and F4 open the calendar; Tab, Escape and Return
// go on to the dialog as from any other box.
class QDateEdit;

void ElegirSoloPorCalendario(QDateEdit* fecha);
