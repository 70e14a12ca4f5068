#pragma once

#include <QString>
#include <cstdint>

// Start-up under the menu host: from the command line to the requested window on screen.

// The program's code in the suite.
inline constexpr int32_t kCodiceProgramma = 27;

// The mode handed to the lookup component.
extern QString gsModoAiuto;

// The process's command line as one text: its arguments joined by single blanks.
QString RigaComandoProgramma();

// The field "P" of the command line split into the program key (before the first blank) and
// the secondary key (everything after it; empty without a blank).
void DividiChiaviPrg(const QString& psCampoP, QString& psKeyPrg, QString& psKeySec);

// The whole start-up: command-line fields, the hidden main window, the link to the host
// (Registra, "PrepProcCorr"), the help file, the database, the company parameters, the screen
// factors, the lookup component, "AddSeg", the INI and personal options, and last the window
// named by field "F". A failure shows its message and requests the deferred close: the process
// then ends with a non-zero status. The command line is the process's own unless given.
void InizializzaProgramma(int32_t plCodicePrg,
                          const QString& psRigaComando = RigaComandoProgramma());

// False when the list (";" between names) is not empty and holds the terminal's name.
bool TerminaleAbilitato(const QString& psTerminale, const QString& psElenco);

// The entry's last step: whether this terminal may see prices (setting Preventivi /
// "DisabTermVisPrz"), into gbDisabTermVisPrz. Without a host link it stays false.
void LeggiDisabTermVisPrz();
