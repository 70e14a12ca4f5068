/*
 * Decodes a code typed into a line box through the help component. When the code is not found, it
 * opens the lookup list once and decodes the chosen code again. DecodCampo runs that loop.
 * DecodCodice decodes once without a list when told to or when the box is empty; otherwise it
 * hands over to DecodCampo with help allowed. DecodConto formats an account code first. While a
 * list is open, the context's giStatoAiuto is 1 and the list's RetZeroRec parameter is 1; both are
 * put back afterwards.
 */
#include "company/AiutoCampi.h"
#include "company/AiutoUtilPrg.h"
#include "company/ContestoAzienda.h"
#include "company/ParametriHost.h"
#include "frame/FunVarie.h"
#include "frame/MsgCom.h"
#include "suite/db/UtilDbase.h"
#include "suite/ui/ProprietaControlli.h"
#include "suite/values/ConfrontaTesti.h"

#include <QCoreApplication>
#include <QLineEdit>

namespace {

// True only for a non-empty value reading -1; a decode answer like that ends the loop in
// DecodCampo.
bool Vero(const Variant& v) {
    return !v.isVuotoONull() && UtilDbase::Valore(v) == -1;
}

QString TestoCampo(const QLineEdit* campo) {
    return campo ? campo->text() : QString();
}

// The key code of the list a missing code opens by itself.
int16_t TastoDecodifica(const ContestoAzienda& az, const QString& tabella) {
    // With personal keys on, a nonzero personal setting Hlp<table> n gives 111 + n (2 gives 113).
    // Otherwise "C" gives 113, "D" gives 114, a number n above 0 gives -(n + 1) (3 gives -4), and
    // anything else gives -1.
    if (az.gbDecodHelpPersKey) {
        const int16_t n = UtilDbase::Intero(LeggiPersonal(
            QStringLiteral("Tutti"), QStringLiteral("Hlp") + tabella, QStringLiteral("0")));
        if (n != 0) {
            return static_cast<int16_t>(111 + n);
        }
    }
    if (Uguale(az.gsDecodHelpAbil, QStringLiteral("C"))) {
        return 113;
    }
    if (Uguale(az.gsDecodHelpAbil, QStringLiteral("D"))) {
        return 114;
    }
    const int16_t n = UtilDbase::Intero(az.gsDecodHelpAbil);
    return n > 0 ? static_cast<int16_t>(-(n + 1)) : int16_t{-1};
}

}  // namespace

Variant DecodCampo(ContestoAzienda& az, const QString& psTabella, QLineEdit* pcCampo,
                   QWidget* pcDescrizione, const Variant& pvTipo, int16_t piSoloDecod,
                   const Variant& pvFlag, const QString& psTesto, Variant* pvCampi,
                   const QString& psFiltro, int16_t piAiutoAmmesso, const QString& psTestoRicerca,
                   int16_t piNoEventi) {
    TeskAiuto& aiuto = ComponenteAiuto();
    const QString filtroDecod = FiltroArticoliAttivi(psTabella, psFiltro, true);
    ParametriAiuto& elenco = aiuto.ParametriElenco();
    // Kept so it can be put back after the list, which runs with RetZeroRec set to 1.
    const int16_t retZeroRec = UtilDbase::Intero(elenco.ovLeggiPar(QStringLiteral("RetZeroRec")));
    // Each pass decodes into a fresh copy of the fields the caller sent, so a failed first decode
    // leaves nothing behind for the second. The copy goes back to pvCampi only on return.
    const Variant campiRicevuti = pvCampi ? *pvCampi : Variant(QString());
    QString tabella = psTabella;
    bool primoGiro = true;
    for (;;) {
        Variant copia = campiRicevuti;
        const Variant risposta = aiuto.Decodifica(tabella, pcCampo, pcDescrizione, pvTipo,
                                                  piSoloDecod, psTesto, pvFlag, copia, filtroDecod);
        // Returns the decode as it stands when the box is empty, the code was found, this is the
        // second pass, help is off ("N"), help is not allowed for this call, or a message is on
        // screen. So the list opens at most once per call.
        if (UtilDbase::Vuoto(TestoCampo(pcCampo)) || Vero(risposta) || !primoGiro ||
            Uguale(az.gsDecodHelpAbil, QStringLiteral("N")) || piAiutoAmmesso == 0 ||
            MsgComVisibile()) {
            if (pvCampi) {
                *pvCampi = copia;
            }
            return risposta;
        }
        // Lets pending events run before the list opens, unless the caller asked for none.
        if (piNoEventi == 0) {
            QCoreApplication::processEvents();
        }
        primoGiro = false;
        // The article list is opened under Articolo, not under the decoding name.
        if (Uguale(tabella, QStringLiteral("ArticoloCod"))) {
            tabella = QStringLiteral("Articolo");
        }
        int16_t tasto = TastoDecodifica(az, tabella);
        QString tenuto;
        // A search text is shown in the box while the list is open; the typed text is kept so it
        // can be put back if nothing is chosen.
        const bool sostituito = !psTestoRicerca.isEmpty();
        if (sostituito && pcCampo) {
            tenuto = pcCampo->text();
            pcCampo->setText(psTestoRicerca);
        }
        az.giStatoAiuto = 1;
        elenco.ovLeggiPar(QStringLiteral("RetZeroRec"), int16_t{1});
        int16_t scelto = 0;
        try {
            // A second search runs only when the first found nothing, that is, it answered 1 and
            // left the description showing kDescrizioneInesistente. It uses key 114 after 113,
            // otherwise 113.
            for (int ricerca = 0; ricerca < 2; ++ricerca) {
                const Variant r = PrepAiuto(tabella, pcCampo, pcDescrizione, tasto, pvTipo, scelto,
                                            QString(), int16_t{0}, psFiltro);
                const bool nienteTrovato =
                    r.isNumero() && r.numero() == 1 &&
                    Uguale(TestoControllo(pcDescrizione), kDescrizioneInesistente);
                if (!nienteTrovato) {
                    break;
                }
                tasto = tasto == 113 ? int16_t{114} : int16_t{113};
            }
        } catch (...) {
            // An error in the list restores the parameter and the state before passing on to the
            // caller.
            elenco.ovLeggiPar(QStringLiteral("RetZeroRec"), retZeroRec);
            az.giStatoAiuto = 0;
            throw;
        }
        elenco.ovLeggiPar(QStringLiteral("RetZeroRec"), retZeroRec);
        // Nothing chosen: the box gets its typed text back and the result is false, with no second
        // decode.
        if (scelto == 0) {
            if (sostituito && pcCampo) {
                pcCampo->setText(tenuto);
            }
            if (pvCampi) {
                *pvCampi = copia;
            }
            az.giStatoAiuto = 0;
            return false;
        }
        // An account picked with a search text is formatted as an account number before the next
        // pass decodes it.
        if (Uguale(tabella, QStringLiteral("Conto")) && sostituito && pcCampo) {
            pcCampo->setText(UtilDbase::FormattaNumero(pcCampo->text(), u"conto"));
        }
        az.giStatoAiuto = 0;
    }
}

Variant DecodCodice(ContestoAzienda& az, const QString& psTabella, QLineEdit* pcCampo,
                    QWidget* pcDescrizione, const Variant& pvTipo, int16_t piSoloDecod,
                    const Variant& pvFlag, const QString& psTesto, Variant* pvCampi,
                    const QString& psFiltro, int16_t piNoElenco, int16_t piNoEventi) {
    const QString filtro = FiltroArticoliAttivi(psTabella, psFiltro);
    // Decodes once, without a list, when no list is wanted, only decoding is asked or the box is
    // empty. Without pvCampi the decode writes into a local empty value.
    if (piNoElenco == -1 || piSoloDecod == -1 || UtilDbase::Vuoto(TestoCampo(pcCampo))) {
        Variant nessuno = QString();
        return ComponenteAiuto().Decodifica(psTabella, pcCampo, pcDescrizione, pvTipo, piSoloDecod,
                                            psTesto, pvFlag, pvCampi ? *pvCampi : nessuno, filtro);
    }
    // Only accounts get a search text: the typed code formatted as a Conto code.
    const QString ricerca = Uguale(psTabella, QStringLiteral("Conto"))
                                ? UtilDbase::FormattaCodice(TestoCampo(pcCampo), u"Conto")
                                : QString();
    return DecodCampo(az, psTabella, pcCampo, pcDescrizione, pvTipo, piSoloDecod, pvFlag, psTesto,
                      pvCampi, filtro, -1, ricerca, piNoEventi);
}

Variant DecodConto(ContestoAzienda& az, QLineEdit* pcCampo, QWidget* pcDescrizione,
                   int16_t piSoloDecod, int16_t piTipo, Variant* pvCampi, int16_t piAiutoAmmesso,
                   const QString&) {
    const QString digitato = TestoCampo(pcCampo);
    if (pcCampo) {
        // The box shows the typed text formatted as an account number, while the unformatted typed
        // text becomes the list's search text.
        pcCampo->setText(UtilDbase::FormattaNumero(digitato, u"conto"));
    }
    return DecodCampo(az, QStringLiteral("Conto"), pcCampo, pcDescrizione, piTipo, piSoloDecod,
                      int16_t{0}, QString(), pvCampi, QString(), piAiutoAmmesso, digitato, 0);
}

void FormattaConto(QLineEdit* pcCampo) {
    if (!pcCampo) {
        return;
    }
    // Formats the box as an account code, then selects text in its window.
    pcCampo->setText(UtilDbase::FormattaCodice(pcCampo->text(), u"conto"));
    SelezionaTesto(pcCampo->window());
}

// The overloads below work on the program's company context, AziendaPrg().
Variant DecodCodice(const QString& psTabella, QLineEdit* pcCampo, QWidget* pcDescrizione,
                    const Variant& pvTipo, int16_t piSoloDecod, const Variant& pvFlag,
                    const QString& psTesto, Variant* pvCampi, const QString& psFiltro,
                    int16_t piNoElenco, int16_t piNoEventi) {
    return DecodCodice(AziendaPrg(), psTabella, pcCampo, pcDescrizione, pvTipo, piSoloDecod, pvFlag,
                       psTesto, pvCampi, psFiltro, piNoElenco, piNoEventi);
}

Variant DecodConto(QLineEdit* pcCampo, QWidget* pcDescrizione, int16_t piSoloDecod, int16_t piTipo,
                   Variant* pvCampi, int16_t piAiutoAmmesso, const QString& psTesto) {
    return DecodConto(AziendaPrg(), pcCampo, pcDescrizione, piSoloDecod, piTipo, pvCampi,
                      piAiutoAmmesso, psTesto);
}
