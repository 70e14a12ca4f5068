/*
 * Keeps the supplier-article row (ArticoliFor) current from one movement row that is being posted.
 * The row's unit value and stock quantity are read first. The key is built from the article, its
 * level pair and the header's supplier account, and the matching row is opened as an editable
 * recordset. A missing row is inserted through CreaRigaSeManca and the selection is read again.
 * The last cost (unit value plus expense share), unit, currency and purchase date are then
 * written, unless the stored date is later. The header recordset under psMovTes and the row
 * recordset under psMovDett must already be open and standing on the row.
 */
#include "stock/ArticoliFor.h"

#include "company/ContestoAzienda.h"
#include "stock/ArticoliRighe.h"
#include "stock/ValoriRiga.h"
#include "suite/db/GestRecordset.h"
#include "suite/db/UtilDbase.h"
#include "suite/values/ConfrontaTesti.h"

void AggArticoliFor(const ContestoAzienda& az, GestRecordset& pgRecs, const QString& psMovTes,
                    const QString& psMovDett, const QString& psTipoRiga, const QString& psTab,
                    double pdBaseRipart, const QString& psModoRipart) {
    // Qualifies a field with the row's table name: with psTab "MovMagDettApp", campo("Qta") gives
    // "MovMagDettApp.Qta".
    const auto campo = [&](const char* nome) {
        return QString(psTab + u'.' + QLatin1String(nome));
    };
    // 1. Only a positive unit value and a stock quantity that is not negative.
    const double unitario = Numero(pgRecs, psMovDett, campo("ValUnitario"));
    const double qtaMag = Numero(pgRecs, psMovDett, campo("QtaAggMag"));
    // Numero reads Null as 0, so a row with no unit value also returns here, before anything is
    // opened or written.
    if (unitario <= 0 || qtaMag < 0) {
        return;
    }

    // 2-3. The row of the article, its price levels and the supplier.
    const QString articolo = Codice(pgRecs, psMovDett, campo("Articolo"));
    const int16_t livelliPrezzo =
        UtilDbase::Intero(pgRecs.ValoreCampo(psMovDett, u"Articoli.FlagLivLis"), true, true);
    // Only a level row ("L") keeps its levels, and livelliPrezzo bounds how many it keeps. For
    // example, FlagLivLis 1 keeps Livello1 and leaves Livello2 at the placeholder.
    const auto livelli =
        LivelliChiave(az, Uguale(psTipoRiga, "L"), pgRecs.ValoreCampo(psMovDett, campo("Livello1")),
                      pgRecs.ValoreCampo(psMovDett, campo("Livello2")), livelliPrezzo);
    const Variant gruppo = pgRecs.ValoreCampo(psMovTes, u"MovMagTes.GruppoCliFor");
    const Variant mastro = pgRecs.ValoreCampo(psMovTes, u"MovMagTes.MastroCliFor");
    const Variant conto = pgRecs.ValoreCampo(psMovTes, u"MovMagTes.ContoCliFor");
    // The select uses the same article, level pair and supplier values as chiave below, so the row
    // the insert creates is the one this select finds.
    const QString sql = QStringLiteral("Select * from ArticoliFor Where Articolo = ") +
                        UtilDbase::FormattaSql(articolo) + SqlLivelli(livelli) +
                        QStringLiteral(" And GruppoFor = ") + UtilDbase::FormattaSql(gruppo) +
                        QStringLiteral(" And MastroFor = ") + UtilDbase::FormattaSql(mastro) +
                        QStringLiteral(" And ContoFor = ") + UtilDbase::FormattaSql(conto);
    const std::vector<std::pair<QString, Variant>> chiave{
        {QStringLiteral("Articolo"), articolo},       {QStringLiteral("Livello1"), livelli.first},
        {QStringLiteral("Livello2"), livelli.second}, {QStringLiteral("GruppoFor"), gruppo},
        {QStringLiteral("MastroFor"), mastro},        {QStringLiteral("ContoFor"), conto}};

    // The values the row takes.
    const Variant dataReg = pgRecs.ValoreCampo(psMovTes, u"MovMagTes.DataReg");
    // Both the reason's split code and the header's expense amount feed the share, together with
    // the row's quantity, total and unit value.
    const double quota =
        CalcQuotaSpese(az, Codice(pgRecs, psMovTes, u"MagCausali.RipartSpese"),
                       Numero(pgRecs, psMovTes, u"MovMagTes.ImportoSpese"), pdBaseRipart,
                       psModoRipart, Numero(pgRecs, psMovDett, campo("Qta")),
                       Numero(pgRecs, psMovDett, campo("ValTotale")), unitario);
    // 4-9. The row, created when missing (one another workstation created meanwhile is
    // simply found), then rewritten unless a later movement wrote it.
    const QString k = pgRecs.ApriRs(az.db, {}, sql, false, kRsModificabile);
    // After the insert, or after the duplicate that CreaRigaSeManca turns into false, ImpostaRs
    // sets the same key k to the select again so the row can be edited.
    if (pgRecs.NessunRecord(k)) {
        CreaRigaSeManca(az, QStringLiteral("ArticoliFor"), chiave);
        pgRecs.ImpostaRs(k, sql);
    }
    pgRecs.Modifica(k);
    const Variant ultima = pgRecs.ValoreCampo(k, u"DataUltAcq");
    // Only a registration date strictly before the stored DataUltAcq skips the write. An equal
    // date rewrites the row, and a Null on either side always writes. Example: stored date D and
    // movement date D-1 give piuVecchia true, so the row is left unchanged.
    const bool piuVecchia = !ultima.isVuotoONull() && !dataReg.isVuotoONull() &&
                            dataReg.data().soloData() < ultima.data().soloData();
    if (!piuVecchia) {
        pgRecs.ScriviCampo(k, u"Moneta", pgRecs.ValoreCampo(psMovTes, u"MovMagTes.Moneta"));
        // Example: a unit value of 10 and an expense share of 1.5 give CostoUltimo 11.5.
        pgRecs.ScriviCampo(k, u"CostoUltimo", unitario + quota);
        pgRecs.ScriviCampo(k, u"UltUM", pgRecs.ValoreCampo(psMovDett, campo("UM")));
        pgRecs.ScriviCampo(k, u"DataUltAcq", dataReg);
        pgRecs.Aggiorna(k);
    }
    // 10. The close cannot fail the posting.
    try {
        pgRecs.ChiudiRs(k);
    } catch (...) {
    }
}
