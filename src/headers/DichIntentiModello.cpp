// Filling of an intent-declaration template for a set of declarations.
#include "headers/DichIntenti.h"

#include "headers/DichIntentiValori.h"
#include "suite/db/GestRecordset.h"

#include <functional>

namespace {

// Row-part markers, always searched without regard to case.
const QString kRigIni = QStringLiteral("§RigIni§");
const QString kRigFin = QStringLiteral("§RigFin§");

// The placeholders of the current declaration replaced in this order, so that a value that
// holds a later placeholder is replaced in turn.
QString SostituisciSegnaposti(const ContestoAzienda& az, QString testo, GestRecordset& rs,
                              const QString& chiave) {
    // Reads a column of the recordset's current row, so each call sees the declaration being
    // copied.
    const auto campo = [&](const char16_t* nome) {
        return rs.ValoreCampo(chiave, QStringView(nome));
    };
    // Binds az so that the amount fits the one-argument rendering of the table.
    const auto importo = [&az](const Variant& valore) { return TestoImportoDich(az, valore); };
    // Each entry links a placeholder to its column and to the function that writes it. DataRicAE
    // feeds both the year and the date placeholder.
    const struct {
        const char16_t* segnaposto;
        const char16_t* colonna;
        std::function<QString(const Variant&)> rendi;
    } segnaposti[] = {
        {u"§Codice§", u"PdcDicIntenti", TestoCancelletti},
        {u"§Descr§", u"Descrizione", TestoSempliceDich},
        {u"§ProtRicez§", u"ProtRicezione", TestoSempliceDich},
        {u"§AnnoRicAgEn§", u"DataRicAE", TestoAnnoDich},
        {u"§DtRicAgEn§", u"DataRicAE", TestoDataDich},
        {u"§NrRic§", u"NrPrgIntenti", TestoCancelletti},
        {u"§DtRic§", u"DataRicComIntenti", TestoDataDich},
        {u"§NrDich§", u"NrDichIntenti", TestoCancelletti},
        {u"§DtDich§", u"DataDichIntenti", TestoDataDich},
        {u"§Importo§", u"ImportoDichIntenti", importo},
        {u"§DataDa§", u"DataDAIntenti", TestoDataDich},
        {u"§DataA§", u"DataAIntenti", TestoDataDich},
    };
    for (const auto& s : segnaposti) {
        const QStringView segnaposto(s.segnaposto);
        // Columns are read and rendered only for placeholders the text holds.
        if (testo.contains(segnaposto)) {
            testo.replace(segnaposto.toString(), s.rendi(campo(s.colonna)));
        }
    }
    return testo;
}

}  // namespace

QString TrattaSezioneTesto(const QString& testo, const QString& tag, bool tieni) {
    const QString apertura = u'§' + tag + u'§';
    const QString chiusura = QStringLiteral("§/") + tag + u'§';
    const qsizetype l = apertura.size();
    QString risultato = testo;
    // Opening and closing markers are matched without regard to case.
    qsizetype p = risultato.indexOf(apertura, 0, Qt::CaseInsensitive);
    while (p >= 0) {
        // Only a closing marker after the opening one closes it: one standing before it is
        // stray text and stays.
        const qsizetype q = risultato.indexOf(chiusura, p + l, Qt::CaseInsensitive);
        if (q < 0) {
            // An opening marker with no closing marker after it ends the work. No later opening
            // marker can have one either, so all of them stay as written.
            break;
        }
        // Example: "a§M1§b§/M1§c" gives "abc" when kept and "ac" when dropped.
        QString nuovo = risultato.left(p);
        if (tieni) {
            nuovo += QStringView(risultato).mid(p + l, q - p - l);
        }
        nuovo += QStringView(risultato).mid(q + chiusura.size());
        risultato = std::move(nuovo);
        // From the start again: a kept section may hold an opening marker of its own.
        p = risultato.indexOf(apertura, 0, Qt::CaseInsensitive);
    }
    return risultato;
}

QString CompilaTestoDichIntenti(const ContestoAzienda& az, const QString& testoRiga,
                                GestRecordset& rs, const QString& chiave) {
    const int n = rs.NumRecord(chiave);
    // With zero rows diverse is true, but the loop never runs and the result is "".
    const bool diverse = n != 1;
    QString uscita;
    rs.MuoviPrimo(chiave);
    while (!rs.Eof(chiave)) {
        // 1-based row number. With n = 3, row 1 keeps M1 and M-UL, row 2 keeps M2 and M-UL, and
        // row 3 keeps MUL and M2. With n = 1 all four sections drop.
        const int r = rs.Posizione(chiave) + 1;
        QString copia = testoRiga;
        copia = TrattaSezioneTesto(copia, QStringLiteral("M1"), diverse && r == 1);
        copia = TrattaSezioneTesto(copia, QStringLiteral("MUL"), diverse && r == n);
        copia = TrattaSezioneTesto(copia, QStringLiteral("M2"), diverse && r > 1);
        copia = TrattaSezioneTesto(copia, QStringLiteral("M-UL"), diverse && r < n);
        // An empty reference keeps none of the three wordings.
        const double rif = rs.LeggiCampo(chiave, u"RifComunicIntenti").numero();
        copia = TrattaSezioneTesto(copia, QStringLiteral("Rif1"), rif == 1);
        copia = TrattaSezioneTesto(copia, QStringLiteral("Rif2"), rif == 2);
        copia = TrattaSezioneTesto(copia, QStringLiteral("Rif3"), rif == 3);
        // Placeholders are replaced only after the sections are resolved, so one inside a dropped
        // section is never read.
        uscita += SostituisciSegnaposti(az, std::move(copia), rs, chiave);
        rs.MuoviSucc(chiave);
    }
    return uscita;
}

QString CompilaModelloDichIntenti(const ContestoAzienda& az, const QString& modello,
                                  GestRecordset& rs, const QString& chiave) {
    const int n = rs.NumRecord(chiave);
    // M0 and Mn are resolved once on the whole template, before it is split into row parts.
    QString resto = TrattaSezioneTesto(modello, QStringLiteral("M0"), n == 1);
    resto = TrattaSezioneTesto(resto, QStringLiteral("Mn"), n > 1);
    // Without row markers the whole text is a single row part, repeated per declaration.
    if (!resto.contains(kRigIni, Qt::CaseInsensitive)) {
        return CompilaTestoDichIntenti(az, resto, rs, chiave);
    }
    QString risultato;
    do {
        const qsizetype p = resto.indexOf(kRigIni, 0, Qt::CaseInsensitive);
        // The closing marker is searched only after its opening marker.
        const qsizetype q = resto.indexOf(kRigFin, p + kRigIni.size(), Qt::CaseInsensitive);
        if (q < 0) {
            // A row part left open runs to the end, from where the previous one ended.
            risultato += CompilaTestoDichIntenti(az, resto, rs, chiave);
            resto.clear();
            break;
        }
        // Text before a row part is copied once. Example: "H§RigIni§r§RigFin§T" with two
        // declarations gives "H", r filled twice, then "T".
        risultato += QStringView(resto).left(p);
        risultato += CompilaTestoDichIntenti(
            az, resto.mid(p + kRigIni.size(), q - p - kRigIni.size()), rs, chiave);
        // The loop goes on with the text after "§RigFin§"; what is left when no "§RigIni§" remains
        // is appended once at the end.
        resto = resto.mid(q + kRigFin.size());
    } while (resto.contains(kRigIni, Qt::CaseInsensitive));
    return risultato + resto;
}
