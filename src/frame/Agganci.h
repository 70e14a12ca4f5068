#pragma once

#include "suite/db/BaseDati.h"
#include "suite/values/Variant.h"

#include <QString>
#include <functional>

class MenuClient;
class TeskAiuto;

// The program's routines that the frame reaches: the program's main module installs them once
// at start-up (src/app), and the frame's shared routines call them through the functions below.
// A routine not installed does nothing and answers false.
struct AgganciProgramma {
    // A command of the menu host: menu id, secondary key, command, parameter; the reply.
    std::function<void(const QString& psIdMenu, const QString& psKeySec, const QString& psCom,
                       const Variant& pvParam, Variant& pvRitComando)>
        EseguiComandoMenu;
    // Opens or brings forward a window of the program by its name, with or without the window
    // state, handing it the secondary key and the launcher's key, secondary key and parameter.
    std::function<void(const QString& psNome, bool pbConStato, const QString& psKeySec,
                       const QString& psKeyLancia, const QString& psKeySecLancia,
                       const QString& psParamLancia)>
        ApriFormRichiesta;
    // Closes every window and releases the links; true when it did.
    std::function<bool()> ChiudiTuttoPrg;
    // Closes the program at once (true) or arms the deferred close (false).
    std::function<void(bool& pbSubito)> ChiudiProgrammaPrg;
    // Releases the links to the database and the menu host.
    std::function<void()> FineCollegamenti;
    // Releases the links when the flag is set.
    std::function<void(bool pbTermina)> TerminaProgramma;
    // Brings the menu forward.
    std::function<void()> RitornaAlMenu;
    // The last window has been unloaded: the process ends once the running handler returns
    // (the entry quits its event loop with CodiceUscita(), frame/Chiusura.h).
    std::function<void()> FineProcesso;
    // Start-up, once the database is open: the program's company database and host link, as
    // just opened, for the company parameters to be read from.
    std::function<void(const BaseDati& pDb, MenuClient* pgHost)> ParametriAzienda;
    // Start-up: creates the lookup component with the holder that answers its events.
    std::function<TeskAiuto*()> CreaComponenteAiuto;
};

// Installs the program's routines; returns the ones it replaces (tests put them back).
AgganciProgramma InstallaAgganci(AgganciProgramma agganci);

void EseguiComandoMenu(const QString& psIdMenu, const QString& psKeySec, const QString& psCom,
                       const Variant& pvParam, Variant& pvRitComando);
void ApriFormRichiesta(const QString& psNome, bool pbConStato, const QString& psKeySec,
                       const QString& psKeyLancia, const QString& psKeySecLancia,
                       const QString& psParamLancia);
bool ChiudiTuttoPrg();
void ChiudiProgrammaPrg(bool& pbSubito);
void FineCollegamenti();
void TerminaProgramma(bool pbTermina);
void RitornaAlMenu();
void FineProcesso();
void ParametriAzienda(const BaseDati& pDb, MenuClient* pgHost);
// The component created, or null when no routine is installed.
TeskAiuto* CreaComponenteAiuto();
