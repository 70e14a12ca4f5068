#pragma once

#include "suite/values/Variant.h"

#include <QString>

// The dispatcher of the menu host's commands (the command is matched without regard to case):
//   "fine"            closes every window; reply "" when none is left, else the kept refusal
//                     reason ("Maschera Modal" while a modal window is open) or "No Chiudi"
//   "esiste"          reply the flag true
//   "ritornoa" name   back to that window when it is loaded, else refresh the lookup list
//   "attiva"          open or bring forward the window of the launch object's field "F"
//   "preppassaa"      PassaA on every loaded window that offers it
//   "passaa" name     open or bring forward that window
//   "keyprgprim", "keyprgsec"  the keys last delivered by the lookup component
//   "paramprgclie"    "$Default$"
//   "FEInvio", "FEAttesa" [.., .., code, text, .., .., sent]  electronic-invoice results shown
// Any other command answers "". A command that fails (a parameter of the wrong kind, an array
// too short, a host call that fails) answers "" after the program's error box.
void GestComandoMenu(const QString& psIdMenu, const QString& psKeySec, const QString& psCom,
                     const Variant& pvParam, Variant& pvRitComando);
