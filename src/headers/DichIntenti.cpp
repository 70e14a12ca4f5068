// The intent-declaration note of an invoice: which declarations, which template.
#include "headers/DichIntenti.h"

#include "company/ContestoAzienda.h"
#include "frame/StatoDb.h"
#include "frame/StatoFrame.h"
#include "frame/Transazioni.h"
#include "headers/DichIntentiValori.h"
#include "suite/db/GestRecordset.h"
#include "suite/db/UtilDbase.h"
#include "suite/host/MenuClient.h"
#include "suite/values/Errore.h"
#include "suite/values/ErroreCorrente.h"

namespace {

// The note's answer when there is nothing to quote. It is returned for a table with no matching
// active declaration, and it is NotaDaConto's default.
const QString kNo = QStringLiteral("NO");
// Personal-settings section that every template key is read from.
const QString kSezione = QStringLiteral("Fatture");
// Line break written after the legal formula of the standard template.
const QString kACapo = QStringLiteral("\r\n");

// The text between the first and the last character when both are `segno`.
bool Racchiuso(const QString& testo, QChar segno) {
    // Needs at least two characters, so "§" alone is not enclosed. "§§" is enclosed and has an
    // empty inside.
    return testo.size() >= 2 && testo.front() == segno && testo.back() == segno;
}

QString Interno(const QString& testo) {
    // Assumes Racchiuso held: "§x§" gives "x" and "§§" gives "".
    return testo.mid(1, testo.size() - 2);
}

QString ChiaveConto(const QString& gruppo, const QString& mastro, const QString& conto) {
    // Builds the WHERE clause of the customer account, with every part quoted as text. Callers
    // append further " And ..." conditions to it.
    return QStringLiteral(" Where Gruppo = ") + UtilDbase::FormattaSql(gruppo, kTipoTesto) +
           QStringLiteral(" And Mastro = ") + UtilDbase::FormattaSql(mastro, kTipoTesto) +
           QStringLiteral(" And Conto = ") + UtilDbase::FormattaSql(conto, kTipoTesto);
}

QString Personale(const ContestoAzienda& az, const QString& chiave) {
    // Returns the text of the setting, or "" when it is missing.
    return az.LeggiPersonal(kSezione, chiave, QString()).testo();
}

// The standard template: the legal formula, then either the tax agency's protocol or one
// line per declaration.
QString ModelloPredefinito(bool conProtocollo) {
    QString modello =
        QStringLiteral("Oper. non imponib.ai sensi ART.8/C DPR 633/72 e succ.mod.") + kACapo;
    // With a protocol there are no row markers. CompilaModelloDichIntenti then repeats the whole
    // text, formula included, once per declaration.
    if (conProtocollo) {
        return modello + QStringLiteral("Protocollo ricezione agenzia delle entrate: §ProtRicez§");
    }
    // The M-UL section holds the line break, so rows are separated by "\r\n" and the last row ends
    // without one.
    return modello +
           QStringLiteral(
               "§RigIni§Vostra dich. nr.§NrDich§ del  §DtDich§ - Nostra Reg. §NrRic§ "
               "del §DtRic§§M-UL§") +
           kACapo + QStringLiteral("§/M-UL§§RigFin§");
}

// The "£...£" passage of a template: replaced by the customer's own wording when there is
// one, otherwise kept without its "£" signs.
QString SostituisciPassaggio(QString modello, const QString& dicIntentiCli) {
    // Only customer wording written as "£...£" replaces the passage. "££" gives an empty
    // replacement, so the passage just loses its signs.
    const QString sostituto = Racchiuso(dicIntentiCli, u'£') ? Interno(dicIntentiCli) : QString();
    // The passage is the first "£" and the next one. A template with fewer than two signs comes
    // back unchanged.
    const qsizetype primo = modello.indexOf(u'£');
    const qsizetype secondo = primo < 0 ? -1 : modello.indexOf(u'£', primo + 1);
    if (secondo < 0) {
        return modello;
    }
    if (!sostituto.isEmpty()) {
        // Example: "A£x£B" with "£y£" gives "AyB".
        return modello.left(primo) + sostituto + modello.mid(secondo + 1);
    }
    // Removes every "£" of the template, not only the pair. Example: "A£x£B" gives "AxB".
    return modello.remove(u'£');
}

// The note from the declarations of the open recordset (at least one row).
QString NotaDaDichiarazioni(const ContestoAzienda& az, GestRecordset& rs, const QString& chiave,
                            const QString& dicIntentiCli, const QString& chiaveModello,
                            const QString& modelloRiserva) {
    QString modello;
    // The customer's own template wins outright and gets no passage substitution.
    if (Racchiuso(dicIntentiCli, u'§')) {
        modello = Interno(dicIntentiCli);
    } else {
        modello = Personale(az, chiaveModello);
        if (UtilDbase::Vuoto(modello)) {
            // Falls back from the setting to modelloRiserva, then to the standard template. The
            // standard one carries the protocol line when the current row's ProtRicezione is
            // filled.
            modello = !modelloRiserva.isEmpty() ? modelloRiserva
                                                : ModelloPredefinito(!UtilDbase::Vuoto(
                                                      rs.LeggiCampo(chiave, u"ProtRicezione")));
        }
        modello = SostituisciPassaggio(modello, dicIntentiCli);
    }
    return CompilaModelloDichIntenti(az, modello, rs, chiave);
}

// The note from the declaration data kept on the customer account.
QString NotaDaConto(const ContestoAzienda& az, GestRecordset& rs, const QString& gruppo,
                    const QString& mastro, const QString& conto) {
    // Reads the declaration data kept on the account itself, read-only.
    const QString chiave = rs.ApriRs(
        az.db, QString(),
        QStringLiteral("Select PianoConti.DicIntenti, PianoConti.NrPrgIntenti,"
                       "PianoConti.DataRicComIntenti,PianoConti.NrDichIntenti,"
                       "PianoConti.DataDichIntenti,PianoConti.ImportoDichIntenti from PianoConti") +
            ChiaveConto(gruppo, mastro, conto),
        false, kRsSoloLettura);
    // Stays "NO" when the account is missing, or when it has neither DicIntenti nor a positive
    // NrPrgIntenti.
    QString nota = kNo;
    if (!rs.NessunRecord(chiave)) {
        const Variant dicIntenti = rs.LeggiCampo(chiave, u"PianoConti.DicIntenti");
        if (!UtilDbase::Vuoto(dicIntenti)) {
            // Declaration in words: the host's message parameter, the account's text and the
            // "DichIntentiDopo" setting, joined by single spaces.
            nota = az.Host().LeggiParametro(QStringLiteral("Fat.MessDichIntenti")).testo() + u' ' +
                   dicIntenti.testo() + u' ' + Personale(az, QStringLiteral("DichIntentiDopo"));
        } else if (rs.LeggiCampo(chiave, u"PianoConti.NrPrgIntenti").numero() > 0) {
            // Only these four placeholders mean something here; the rest stays as written.
            nota = Personale(az, QStringLiteral("DichIntentiTesto"));
            const auto campo = [&](const char16_t* nome) {
                return rs.ValoreCampo(chiave, QStringView(nome));
            };
            nota.replace(QStringLiteral("§NrRic§"),
                         TestoCancelletti(campo(u"PianoConti.NrPrgIntenti")));
            nota.replace(QStringLiteral("§DtRic§"),
                         TestoDataDich(campo(u"PianoConti.DataRicComIntenti")));
            nota.replace(QStringLiteral("§NrDich§"),
                         TestoCancelletti(campo(u"PianoConti.NrDichIntenti")));
            nota.replace(QStringLiteral("§DtDich§"),
                         TestoDataDich(campo(u"PianoConti.DataDichIntenti")));
        }
    }
    // The recordset is closed before returning on every path that gets here.
    rs.ChiudiRs(chiave);
    return nota;
}

}  // namespace

EsitoDichIntenti PrepTestoDichIntenti(const ContestoAzienda& az, const QString& gruppo,
                                      const QString& mastro, const QString& conto,
                                      const QString& dicIntentiCli, const QString& chiaveModello,
                                      const QString& modelloRiserva, const Variant& codice) {
    // The recordsets of this call close with it, whatever happens.
    GestRecordset rs;
    try {
        // An invalid database raises, and the catch below turns it into a returned error.
        if (!az.db.Valida()) {
            SollevaErrore(ErrDriver, QStringLiteral("PrepTestoDichIntenti"));
        }
        // An empty code or "0" selects every active declaration, so a Variant 0 gives conCodice
        // false.
        const bool conCodice = !UtilDbase::Vuoto(codice) && codice.testo() != u"0";
        QString sql =
            QStringLiteral("Select * from PdcDicIntenti") + ChiaveConto(gruppo, mastro, conto);
        if (conCodice) {
            // As a long: codes beyond 32,767 are codes too.
            sql += QStringLiteral(" And PdcDicIntenti = ") +
                   UtilDbase::FormattaSql(codice, kTipoLungo);
        }
        bool daTabella = false;
        // Checks the table first, so that a company without it falls back to the account data
        // instead of failing the select.
        if (az.db.EsisteTabella(QStringLiteral("PdcDicIntenti"))) {
            // Probes for rows of the account (and code) with no Attivo filter. An account whose
            // declarations are all inactive therefore still takes the table path and gets "NO".
            const QString chiave = rs.ApriRs(az.db, QString(), sql, false, kRsSoloLettura);
            daTabella = !rs.NessunRecord(chiave);
            rs.ChiudiRs(chiave);
        }
        QString nota;
        if (daTabella) {
            if (!conCodice) {
                // The Attivo filter applies only without a code, so a declaration the document
                // names is used even when inactive.
                sql += QStringLiteral(" And Attivo = ") + UtilDbase::FormattaSql(u"S", kTipoTesto);
            }
            // Sorting by code sets the order of the rows in the note.
            sql += QStringLiteral(" order by PdcDicIntenti");
            const QString chiave = rs.ApriRs(az.db, QString(), sql, false, kRsSoloLettura);
            nota = rs.NessunRecord(chiave) ? kNo
                                           : NotaDaDichiarazioni(az, rs, chiave, dicIntentiCli,
                                                                 chiaveModello, modelloRiserva);
            rs.ChiudiRs(chiave);
        } else {
            nota = NotaDaConto(az, rs, gruppo, mastro, conto);
        }
        // Whitespace-only counts as empty. "NO" never triggers this error.
        if (nota.trimmed().isEmpty()) {
            return {QString(), kErrNotaDichIntentiVuota,
                    QStringLiteral("Il testo della dichiarazione d'intento è vuoto: controllare "
                                   "il modello del testo nelle impostazioni")};
        }
        return {nota, 0, QString()};
    } catch (...) {
        // Reads the error that was raised so that its number and text can be returned.
        const ErroreCorrente e = ErroreCorrente::Leggi();
        // A failure never reads as success, even one that carries no number.
        return {QString(), e.numero != 0 ? e.numero : 1, e.descrizione};
    }
}
