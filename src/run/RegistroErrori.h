#pragma once

#include <QString>
#include <cstdint>

// Logs of the run-log form, kept by the engine, the footer calculator, the due-date calculation
// and the purchase-order creator: one line an error, at most 30 lines, then one line of 14 dots,
// then the errors are only counted (the count stops at its largest value rather than wrap).

// "Errore n°" number " : " text " in " where.
QString RigaErrore(int32_t plNumErr, const QString& psTesto, const QString& psDove);

// Appends the line (its CR LF added) to the log, or the dots, or nothing, and counts it.
void AggiungiRigaRegistro(QString& psErrori, int16_t& piNumErrori, const QString& psRiga);
