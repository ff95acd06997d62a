#pragma once
// The office-hours rule that shades the day's slots, shared by the day list
// and the printed appointments report so that both grey the same slots.
#include <QString>

// Whether a slot starting at hora ("hh:mm") falls outside the office hours
// of its weekday: morning desde1-hasta1, afternoon desde2-hasta2, all
// "hh:mm" texts, compared as texts (which orders them as times). A slot
// equal to one of the four bounds is inside.
//
// A half-day whose start equals its end is a half-day not worked (never set
// in the settings, all 00:00): every slot outside the other half-day is
// outside the office hours, and a weekday with both halves unset is grey all
// day. The office sees at once which days it does not work.
bool FueraDeHorario(const QString& hora, const QString& desde1, const QString& hasta1,
                    const QString& desde2, const QString& hasta2);
