/*
 * Builds the Italian texts shown when a record is locked, with lines joined by CR LF. The long
 * notice names the holder and then the unlock utility for the kind of work, which
 * NomeUtilitySblocco looks up. The short notice covers a lock row the database refused.
 */
#include "company/TestiBlocco.h"

namespace {

const QString kACapo = QStringLiteral("\r\n");

}  // namespace

QString NomeUtilitySblocco(const QString& psGestione) {
    static const struct {
        const char16_t* gestione;
        const char16_t* nome;
    } utility[] = {
        {u"M", u"Movimenti Interrotti"},
        {u"D", u"DDT Interrotti"},
        {u"F", u"Fatture Interrotte"},
        {u"O", u"Ordini Vendita Interrotti"},
        {u"A", u"Ordini Acquisto Interrotti"},
        {u"P", u"Preventivi Interrotti"},
        {u"E", u"Evasione Ddt in fattura: Interrotta"},
        {u"0", u"Evasione Ddt in fattura: Interrotta"},
        {u"1", u"Ripristino Ddt da stampa: Interrotto"},
        {u"C", u"Prima Nota Interrotti"},
    };
    // Letter case is ignored, so "m" finds "Movimenti Interrotti". "E" and "0" give the same
    // utility.
    for (const auto& u : utility) {
        if (psGestione.compare(QStringView(u.gestione), Qt::CaseInsensitive) == 0) {
            return QString::fromUtf16(u.nome);
        }
    }
    // An unknown kind gives an empty name, so TestoRecordInUso ends with "Gestione " and nothing
    // after it.
    return {};
}

QString TestoRecordInUso(const QString& psDescrizione, int16_t piAnno, int32_t plNumReg,
                         const QString& psUtente, const QString& psGestione) {
    // Year and number are written as plain decimals with no padding; number 15 shows as "Num.:
    // 15". The holder stands alone on the line after the first.
    return psDescrizione + QStringLiteral(" (anno: ") + QString::number(piAnno) +
           QStringLiteral(" - Num.: ") + QString::number(plNumReg) +
           QStringLiteral(") è in uso da:") + kACapo + psUtente + kACapo +
           QStringLiteral("Impossibile effettuare variazioni") + kACapo +
           QStringLiteral("Se nessuno lo sta usando sbloccare con l'utility: ") + kACapo +
           QStringLiteral("Gestione ") + NomeUtilitySblocco(psGestione);
}

QString TestoRecordInUsoBreve(const QString& psDescrizione) {
    return psDescrizione + QStringLiteral(" è in uso") + kACapo +
           QStringLiteral("Impossibile effettuare variazioni");
}
