#pragma once

#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>

class GestRecordset;
class IndicatoreAvanz;
struct EsitoAggMov;
struct ContestoAzienda;

// The posting module's one progress display, shared by the loops and the unload values.
IndicatoreAvanz& AvanzMovimenti();

// The rows of a movement of one kind ("D" detail rows, any other level rows) on the tables
// named, each joined with its article (level rows through their detail row, which gives
// them the article and the price lists to update). A row whose article is missing is not
// selected.
QString PrepSqlRigheMov(const ContestoAzienda& az, int16_t piAnno, int32_t plNumReg,
                        const QString& psTipoRiga, const QString& psTabDett,
                        const QString& psTabLiv);
// A selection with no row on the detail ("D") or level table, that receives copied rows.
QString PrepSqlVuotoMov(const QString& psTipoRiga, const QString& psTabDett,
                        const QString& psTabLiv);
// Opens the movement header joined with its reason under psMovTes, unless already open there.
// 0, or the error's number (shown in the error box); a header that does not exist is 3021.
int32_t LeggiTestMovCausale(const ContestoAzienda& az, int16_t piAnno, int32_t plNumReg,
                            GestRecordset& pgRecs, QString& psMovTes);

// Posts the staged rows of one kind (MovMagDettApp for "D", else MovMagLivApp) and moves each
// into MovMagDett or MovMagLiv: one transaction per row holds its postings, its copy and the
// deletion of the staged row. A row the database finds locked or changed is retried (then
// the user is asked); any other failure is rolled back whole and shown in the posting error
// window: that row stays staged, is skipped for the rest of the call and is counted in
// pEsito. The expense basis is the staged movement's total, taken once before any row.
// 0, or the number of the error that stopped the loop before its rows (shown in the error
// box): a header or selection that cannot be read, an expense basis that cannot be computed.
int32_t AggiornaMovimenti(const ContestoAzienda& az, int16_t piAnno, int32_t plNumReg,
                          GestRecordset& pgRecs, const QString& psTipoRiga, bool pbInElab,
                          QString& psMovTes, EsitoAggMov* pEsito = nullptr);
// Takes back the postings of the movement's rows of one kind and deletes them, one
// transaction per row, with the same retries and error window; a failed row stays posted.
// The row selection is left open under psMovDett for the caller to close.
int32_t DisaggiornaMovimenti(const ContestoAzienda& az, int16_t piAnno, int32_t plNumReg,
                             GestRecordset& pgRecs, QString& psMovDett, const QString& psTipoRiga,
                             bool pbInElab, QString& psMovTes, EsitoAggMov* pEsito = nullptr);

// The row posting the loops call for each row (AggiornaRigaMov). Installing another one (a
// test's, to make a row fail) returns the one it replaces; an empty one restores the real.
using FnRigaMov =
    std::function<void(const ContestoAzienda& az, const QString& psModo, GestRecordset& pgRecs,
                       const QString& psMovTes, const QString& psMovDett, const QString& psTipoRiga,
                       double& pdBaseRipart, QString& psModoRipart, QStringList* pcAvvisi)>;
FnRigaMov InstallaRigaMov(FnRigaMov fn);
