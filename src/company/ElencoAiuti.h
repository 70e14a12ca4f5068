#pragma once

#include "suite/ui/TeskAiuto.h"

// Every lookup the program asks the help component for, by the name the program passes:
//
//   name            table          code                    description
//   "FattDocumento" FattDocumenti  FattDocumento           Descrizione   document types
//   "MagCausale"    MagCausali     MagCausale              Descrizione   warehouse reasons
//   "Causale"       Causali        Causale                 Descrizione   accounting causals
//   "Moneta"        Monete         Moneta                  Descrizione   currencies
//   "Conto"         PianoConti     Gruppo, Mastro, Conto   Descrizione   accounts (TipoConto)
//   "Articolo"      Articoli       Articolo                Descrizione   articles
//
// "ArticoloCod" is the article lookup under its decoding name. The exchange rates are the
// rows of Cambi (Moneta, DataCambio, Cambio).
const CatalogoAiuti& CatalogoAiutiAzienda();
