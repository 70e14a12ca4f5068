#pragma once

#include <QString>

// The frame's module state: set once at start-up unless a routine says otherwise. The objects
// of the frame (the connection, the host link, the hidden main window) are declared beside
// the code that owns them.

// The program's title: message boxes, error boxes and the start-up window show it. Set by the
// process set-up; window captions are the forms' own and never carry it.
extern QString gsTitoloPrg;

// Command-line fields and start-up values.
extern QString gsIdMenu;
extern QString gsKeyPrg;
extern QString gsKeySec;
extern QString gsNomeDbPar;
extern QString gsConnect;
extern QString gsRispProcCorr;
extern QString gsBeepCome;
extern QString gsDataMinima;
extern bool gbSuona;
extern bool gbDisabTermVisPrz;

// The INI files and the database opened on the primary connection.
extern QString gsFileIni;
extern QString gsFileIniDb;
extern QString gsNomeDb;

// State read by the command protocol.
extern bool gbInChiusura;
extern QString gsRispFine;
extern QString gsKeyPrgPrim;
extern QString gsKeyPrgSec;

// The host link (owned by the menu-client holder; null until start-up creates it).
class MenuClient;
extern MenuClient* gMenuClient;

// The lookup component and its list window, which start-up creates through the program's hook
// (CreaComponenteAiuto) and which live until the process ends; null before.
class TeskAiuto;
class FinestraAiuto;
extern TeskAiuto* gAiuto;
extern FinestraAiuto* gFrmAiuto;
