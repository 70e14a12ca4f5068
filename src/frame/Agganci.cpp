/*
 * Holds one process-wide set of program routines and forwards each frame call to the installed
 * routine. An empty routine makes the call do nothing, or answer false or null. Installati keeps
 * the set in a function-local static. InstallaAgganci replaces the whole set at once and hands
 * back the previous one.
 */
#include "frame/Agganci.h"

namespace {

// The static is built on first use, so a call made before any InstallaAgganci finds every routine
// empty.
AgganciProgramma& Installati() {
    static AgganciProgramma agganci;
    return agganci;
}

}  // namespace

AgganciProgramma InstallaAgganci(AgganciProgramma agganci) {
    // Swapping leaves the old set in the by-value parameter, which is returned; a test installs
    // its fakes, keeps the result, and later installs that result to restore the program's
    // routines.
    std::swap(Installati(), agganci);
    return agganci;
}

void EseguiComandoMenu(const QString& psIdMenu, const QString& psKeySec, const QString& psCom,
                       const Variant& pvParam, Variant& pvRitComando) {
    // The routine is copied into f first, so the call runs on its own copy even if the routine
    // installs a new set while it runs.
    if (const auto f = Installati().EseguiComandoMenu) {
        f(psIdMenu, psKeySec, psCom, pvParam, pvRitComando);
    }
}

void ApriFormRichiesta(const QString& psNome, bool pbConStato, const QString& psKeySec,
                       const QString& psKeyLancia, const QString& psKeySecLancia,
                       const QString& psParamLancia) {
    if (const auto f = Installati().ApriFormRichiesta) {
        f(psNome, pbConStato, psKeySec, psKeyLancia, psKeySecLancia, psParamLancia);
    }
}

// With nothing installed the answer is false, as if nothing was closed.
bool ChiudiTuttoPrg() {
    const auto f = Installati().ChiudiTuttoPrg;
    return f ? f() : false;
}

void ChiudiProgrammaPrg(bool& pbSubito) {
    if (const auto f = Installati().ChiudiProgrammaPrg) {
        f(pbSubito);
    }
}

void FineCollegamenti() {
    if (const auto f = Installati().FineCollegamenti) {
        f();
    }
}

void TerminaProgramma(bool pbTermina) {
    if (const auto f = Installati().TerminaProgramma) {
        f(pbTermina);
    }
}

void RitornaAlMenu() {
    if (const auto f = Installati().RitornaAlMenu) {
        f();
    }
}

void FineProcesso() {
    if (const auto f = Installati().FineProcesso) {
        f();
    }
}

void ParametriAzienda(const BaseDati& pDb, MenuClient* pgHost) {
    if (const auto f = Installati().ParametriAzienda) {
        f(pDb, pgHost);
    }
}

TeskAiuto* CreaComponenteAiuto() {
    const auto f = Installati().CreaComponenteAiuto;
    return f ? f() : nullptr;
}
