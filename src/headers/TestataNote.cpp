// The notes of a target header: fixed notes of the document type and of the quote, the
// payment terms' note of an invoice, and the free note carried from the quote.
#include "headers/TestataEvasione.h"

#include "run/scEvaPrev.h"
#include "suite/db/GestRecordset.h"
#include "suite/db/UtilDbase.h"
#include "suite/values/ConfrontaTesti.h"

namespace {

bool Contiene(const QStringList& elenco, const QString& codice) {
    for (const QString& c : elenco) {
        if (c.compare(codice, Qt::CaseInsensitive) == 0) {
            return true;
        }
    }
    return false;
}

QString CampoNota(int n) {
    return QStringLiteral("NumNota%1").arg(n);
}

}  // namespace

void ScriviNoteTestata(const scEvaPrev& e, const PreventivoInCorso& s, GestRecordset& recs,
                       bool nuova, QString& psSegno) {
    const QString& kTes = s.msKeyTesDoc;
    const auto pre = [&](const QString& nome) { return recs.LeggiCampo(s.msKeyPre, nome); };

    // 1. The document type's fixed notes, packed, on a new header.
    const QStringList tipo =
        LeggiFattDocumento(e.Azienda(), recs.ValoreCampo(kTes, u"FattDocumento").testo(),
                           {QStringLiteral("Segno"), QStringLiteral("NumNota1"),
                            QStringLiteral("NumNota2"), QStringLiteral("NumNota3")});
    psSegno = tipo[0];
    if (nuova) {
        QStringList noteTipo;
        for (int n = 1; n <= 3; ++n) {
            if (!tipo[n].isEmpty()) {
                noteTipo << tipo[n];
            }
        }
        for (int n = 1; n <= noteTipo.size(); ++n) {
            recs.ScriviCampo(kTes, CampoNota(n), noteTipo[n - 1]);
        }
    }

    // 2. The quote's notes flagged for carrying, after the header's own, closed up.
    QStringList note;
    for (int n = 1; n <= 3; ++n) {
        const QString codice = recs.LeggiCampo(kTes, CampoNota(n)).testo();
        if (!codice.trimmed().isEmpty()) {
            note << codice;
        }
    }
    if (note.size() < 3) {
        for (int n = 1; n <= 3 && note.size() < 3; ++n) {
            const QString codice = pre(QStringLiteral("PreVenTest.NumNota%1").arg(n)).testo();
            if (Uguale(pre(QStringLiteral("NoteFisse%1.SuEvasione").arg(n)).testo(), "S") &&
                !codice.trimmed().isEmpty() && !Contiene(note, codice)) {
                note << codice;
            }
        }
        for (int n = 1; n <= 3; ++n) {
            recs.ScriviCampo(kTes, CampoNota(n), note.value(n - 1));
        }
    }

    // 3. An invoice prints the payment terms' note in the third place.
    const bool fattura = Uguale(e.osDocEvaTipo, "F");
    if (fattura) {
        const Variant notaPag = pre(QStringLiteral("Pagamenti.NotaFissa"));
        if (!UtilDbase::Vuoto(notaPag)) {
            recs.ScriviCampo(kTes, u"NumNota3", notaPag);
        }
    }

    // 4. The free note: appended on a line of its own when the quote carries it.
    const QString evasioneNota = pre(QStringLiteral("PreVenTest.EvasioneNota")).testo();
    if (Uguale(evasioneNota, "S") || Uguale(evasioneNota, "E")) {
        QString nota = recs.LeggiCampo(kTes, u"Nota").testo();
        if (!nota.isEmpty()) {
            nota += QStringLiteral("\r\n");
        }
        nota += pre(QStringLiteral("PreVenTest.Nota")).testo();
        recs.ScriviCampo(kTes, u"Nota", nota);
        recs.ScriviCampo(kTes, u"EvasioneNota", evasioneNota);
        recs.ScriviCampo(kTes, u"StampoNota",
                         Uguale(evasioneNota, "S") ? QStringLiteral("S") : QStringLiteral("N"));
    } else if (nuova && !fattura) {
        recs.ScriviCampo(kTes, u"EvasioneNota", QStringLiteral("N"));
    }
}
